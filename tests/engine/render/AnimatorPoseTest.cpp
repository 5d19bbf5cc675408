// State names read as the poses that stand in for clips, and the poses themselves: a dying zombie
// ends on its back, a climbing one shakes less as it gets out, unknown states leave it alone.
#include <gtest/gtest.h>

#include "engine/render/AnimatorPose.h"

namespace {

using engine::AnimatorPose;
using engine::Matrix4;
using engine::PoseKind;
using engine::Vector3;

TEST(AnimatorPose, StateNamesReadAsPoses) {
    struct Case {
        const char* name;
        PoseKind kind;
    } const cases[] = {
        {"Climb", PoseKind::Climb},   {"born", PoseKind::Climb},
        {"Run", PoseKind::Run},       {"walk", PoseKind::Run},
        {"Attack", PoseKind::Attack}, {"atk01", PoseKind::Attack},
        {"Die", PoseKind::Die},       {"dead", PoseKind::Die},
        {"FallDown", PoseKind::Die},  {"buildBeActtack", PoseKind::Struck},
        {"Idle", PoseKind::Idle},     {"Wave", PoseKind::None},
        {"", PoseKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimatorPose::Classify(c.name), c.kind) << c.name;
}

TEST(AnimatorPose, PosesMoveTheDrawingOnly) {
    // Dead: the head (1.8 up) ends near the ground, behind the feet; and stays there.
    for (float t : {0.5f, 1.0f, 3.0f}) {
        Vector3 head = AnimatorPose::Pose(PoseKind::Die, t, t).MultiplyPoint({0, 1.8f, 0});
        EXPECT_LT(head.y, 0.1f) << t;
        EXPECT_LT(head.z, -1.7f) << t;
    }
    // Climbing shakes at first and stands straight when out.
    Matrix4 start = AnimatorPose::Pose(PoseKind::Climb, 0.05f, 0.1f);
    Matrix4 out = AnimatorPose::Pose(PoseKind::Climb, 1.0f, 2.0f);
    EXPECT_GT((start.MultiplyPoint({0, 1, 0}) - Vector3(0, 1, 0)).magnitude(), 0.1f);
    EXPECT_LT((out.MultiplyPoint({0, 1, 0}) - Vector3(0, 1, 0)).magnitude(), 1e-4f);
    // Running bobs up and never below the ground.
    for (float t = 0; t < 1; t += 0.05f)
        EXPECT_GE(AnimatorPose::Pose(PoseKind::Run, t, t).MultiplyPoint({0, 0, 0}).y, -1e-5f);
    Matrix4 none = AnimatorPose::Pose(PoseKind::None, 0.3f, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(none.m[i], Matrix4::Identity().m[i]);
}

}  // namespace
