// Clips of animator states: keyframed curves that move, turn, scale, colour, fade and switch the
// objects below an animator over the clip's length, blended across transitions, on the
// animator's own clock; the state's length is the clip's, so exit times follow it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// A button that dips its icon when pressed (half a second), then fades away over a second,
// switching the icon off at the end; "Wobble" turns the icon back and forth for as long as it
// plays. Steps of 1/8 s land exactly on the keys.
const char* kButton =
    R"({"name": "btn", "components": [{"type": "CanvasGroup"}, {"type": "Animator",
  "parameters": [{"name": "Press", "type": "Trigger"}, {"name": "Wobble", "type": "Trigger"}],
  "default": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Press", "transitions": [{"to": "Hide", "exitTime": 1, "duration": 0.25}],
     "clip": {"curves": [
       {"path": "Icon", "property": "scale", "keys": [[0, [1, 1, 1]], [0.25, [0.8, 0.8, 1]], [0.5, [1, 1, 1]]]},
       {"path": "Icon", "property": "position", "keys": [[0, [0, 0, 0]], [0.25, [0, -10, 0]]]},
       {"path": "Icon", "property": "alpha", "keys": [[0, 1], [0.5, 0.5]]}]}},
    {"name": "Hide", "clip": {"length": 1, "curves": [
       {"path": "", "property": "groupAlpha", "keys": [[0, 1], [1, 0]]},
       {"path": "Icon", "property": "active", "keys": [[0, true], [1, false]]}]}},
    {"name": "Wobble", "clip": {"loop": true, "curves": [
       {"path": "Icon", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.25, [0, 0, 20]], [0.5, [0, 0, 0]]]},
       {"path": "Icon", "property": "color", "interpolation": "Constant",
        "keys": [[0, "#FF0000"], [0.25, [0, 0, 1, 1]]]}]}}],
  "anyState": [{"to": "Press", "trigger": "Press"}, {"to": "Wobble", "trigger": "Wobble"}]}],
  "children": [{"name": "Icon", "components": [{"type": "Image"}]}]})";

// An eighth of a second is a power of two, so adding it up in floating point loses nothing: two
// steps make exactly 0.25 and four exactly 0.5. A step such as 0.1 would drift and could fall just
// short of a key or of a clip's end, moving the checks that count frames by one.
constexpr float kStep = 0.125f;

// Tests build buttons with Make, advance them with Frames and then read the result off the objects
// rather than off the clip. The template is shared by the buttons of one test, while their
// animators and icons are separate.
class AnimatorClips : public testing_support::RuntimeFixture {
protected:
    // Component types must be registered before Make parses kButton, because a template that names
    // an unknown type is refused.
    void SetUp() override {
        RuntimeFixture::SetUp();
        RegisterEngineComponents();
    }
    // Parses on the first call and reuses the template afterwards, so a test that needs two
    // buttons gets two independent objects built from one definition.
    GameObject* Make() {
        if (!tpl) tpl = Template::Parse(kButton, "btn.json");
        return Prefabs::Instantiate(*tpl);
    }
    static Animator* Anim(GameObject* go) { return go->GetComponent<Animator>(); }
    // Looks the child up by name at the time of the call and does not check the result; use it
    // only while the icon exists.
    static Transform* Icon(GameObject* go) { return go->transform()->Find("Icon"); }
    // This is the alpha of the image's own colour, which the "alpha" curve drives. The
    // "groupAlpha" curve drives the CanvasGroup on the root instead, so the two fades are checked
    // separately.
    static float Alpha(GameObject* go) {
        return Icon(go)->gameObject()->GetComponent<Image>()->color.a;
    }
    std::unique_ptr<Template> tpl;
};

TEST_F(AnimatorClips, APressMovesScalesAndFadesOverItsLengthAndItsExitFollowsTheClip) {
    GameObject* btn = Make();
    Animator* a = Anim(btn);
    Frames(3, kStep);
    EXPECT_EQ(Icon(btn)->localScale(), Vector3::one()) << "Idle has no clip and moves nothing";

    a->SetTrigger("Press");
    // The frame that takes the trigger only enters the state. Clip time is still 0 after it, so
    // the samples below count their frames from here.
    Frames(1, kStep);  // taken: the clip starts at its first key
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    ASSERT_TRUE(info.IsName("Press"));
    EXPECT_FLOAT_EQ(info.length, 0.5f) << "the state is as long as its clip's last key";
    EXPECT_FALSE(info.loop);

    struct Sample {
        float scale, y, alpha;
    };
    // Values at 0.125, 0.25 and 0.375 s. The scale goes from 1 to 0.8 in a quarter second and
    // back, so it is 0.9 on both sides of the dip. The position has no key after 0.25 s and stays
    // at -10. The alpha loses 0.5 in half a second, which gives 1 - 0.125 = 0.875 for the first
    // row.
    const Sample samples[] = {{0.9f, -5, 0.875f}, {0.8f, -10, 0.75f}, {0.9f, -10, 0.625f}};
    for (const Sample& s : samples) {
        Frames(1, kStep);
        SCOPED_TRACE(a->GetCurrentAnimatorStateInfo(0).normalizedTime);
        EXPECT_NEAR(Icon(btn)->localScale().x, s.scale, 1e-5f);
        EXPECT_NEAR(Icon(btn)->localScale().z, 1, 1e-5f);
        EXPECT_NEAR(Icon(btn)->localPosition().y, s.y, 1e-4f);
        EXPECT_NEAR(Alpha(btn), s.alpha, 1e-5f);
        EXPECT_FALSE(a->IsInTransition(0));
    }

    // At the clip's end the exit time fires and the fade is the next state, one second long.
    Frames(1, kStep);
    // The fourth step brings Press to 0.5 s, a normalized time of 1, which meets its exit time.
    // Press stays the current state until the 0.25 s blend is over; Hide is only the next state
    // until then.
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1, 1e-5f);
    AnimatorStateInfo next = a->GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(next.IsName("Hide"));
    EXPECT_FLOAT_EQ(next.length, 1.0f);
    EXPECT_NEAR(Icon(btn)->localScale().x, 1, 1e-5f);
    EXPECT_NEAR(Alpha(btn), 0.5f, 1e-5f);

    // Half way through the blend the group's alpha is half way to the fade's own value.
    auto* group = btn->GetComponent<CanvasGroup>();
    Frames(1, kStep);
    // One step is half of the 0.25 s blend. Hide alone would give 1 - 0.125 = 0.875, and Press has
    // no curve for the group, so the blend starts from the group's own 1: 1 + (0.875 - 1) * 0.5 =
    // 0.9375.
    EXPECT_NEAR(group->alpha, 1 + (0.875f - 1) * 0.5f, 1e-5f);
    Frames(1, kStep);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
    EXPECT_FALSE(a->IsInTransition(0));
    // Hide's clock has run since the blend began, not since it ended, so two steps put it at 0.25
    // s and the group at 0.75.
    EXPECT_NEAR(group->alpha, 0.75f, 1e-5f);
    // A switch does not blend towards its next key: the icon stays on until the key at 1 s is
    // reached.
    EXPECT_TRUE(Icon(btn)->gameObject()->activeSelf());

    // The fade ends holding its last keys: the icon switched off, the state past its end.
    Frames(6, kStep);
    // Six more steps bring Hide from 0.25 s to exactly 1 s, where its last keys apply.
    EXPECT_NEAR(group->alpha, 0, 1e-5f);
    EXPECT_FALSE(Icon(btn)->gameObject()->activeSelf());
    EXPECT_GE(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
    // Hide has no transition and does not loop, so further frames must neither restart the fade
    // nor move the group off its last value.
    Frames(4, kStep);
    EXPECT_NEAR(group->alpha, 0, 1e-5f);
}

TEST_F(AnimatorClips, UnscaledClipsPlayWhileTheGameIsStoppedAndLoopsWrap) {
    GameObject* scaledBtn = Make();
    GameObject* unscaledBtn = Make();
    Anim(unscaledBtn)->updateMode = AnimatorUpdateMode::UnscaledTime;
    // Play enters Wobble at once, without waiting for a frame. Both buttons therefore start from
    // the same state and time, and only their clocks differ once the time scale is 0.
    for (GameObject* go : {scaledBtn, unscaledBtn})
        Anim(go)->Play("Wobble");
    Time::SetTimeScale(0);
    // 1/8 s in, then a whole loop later again: the turn and the stepped colour repeat.
    for (int frames : {1, 4}) {
        // The clip sets no length, so it is 0.5 s long, the time of its last key. One step reaches
        // 0.125 s; four more reach 0.625 s, which wraps to 0.125 s again. Half way from 0 to 20
        // degrees is 10 both times.
        Frames(frames, kStep);
        SCOPED_TRACE(frames);
        EXPECT_NEAR(Icon(unscaledBtn)->localEulerAngles().z, 10, 1e-3f);
        // Constant interpolation holds red until the blue key at 0.25 s; a blend would already
        // show a mixture here.
        EXPECT_EQ(Icon(unscaledBtn)->gameObject()->GetComponent<Image>()->color, Color::red());
        EXPECT_NEAR(Icon(scaledBtn)->localEulerAngles().z, 0, 1e-3f);
    }
    Frames(1, kStep);
    EXPECT_EQ(Icon(unscaledBtn)->gameObject()->GetComponent<Image>()->color, Color::blue());
    // Normalized time keeps counting whole loops instead of wrapping: six steps are 0.75 s, or 1.5
    // loops of 0.5 s. The clip itself is then at 0.25 s, on the blue key.
    EXPECT_NEAR(Anim(unscaledBtn)->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-5f);
    EXPECT_EQ(Anim(scaledBtn)->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorClips, ACopyMovesItsOwnChildrenAndSavesTheSameClips) {
    GameObject* original = Make();
    GameObject* copy = Prefabs::Instantiate(original);
    nlohmann::json a, b;
    // Comparing the saved form compares the controllers' definitions, clips included, without
    // walking through them by hand.
    Anim(original)->Save(a);
    Anim(copy)->Save(b);
    EXPECT_EQ(a, b);
    Anim(copy)->Play("Press");
    // Two steps are enough to reach the 0.25 s key, because Play uses up no frame the way a
    // trigger does.
    Frames(2, kStep);
    EXPECT_NEAR(Icon(copy)->localScale().x, 0.8f, 1e-5f);
    // The path "Icon" has to be resolved below the copy; if the copy kept the original's target,
    // this icon would shrink instead.
    EXPECT_EQ(Icon(original)->localScale(), Vector3::one());
    // What was saved reads back into the same controller.
    auto again = Template::Parse(
        nlohmann::json{{"name", "again"}, {"components", nlohmann::json::array({[&] {
                                               // A component entry needs its type to be built. It
                                               // is added to a copy of the saved settings so that b
                                               // stays unchanged for the last comparison.
                                               nlohmann::json c = b;
                                               c["type"] = "Animator";
                                               return c;
                                           }()})}}
            .dump(),
        "again.json");
    // This object has no Icon child, which does not matter here: nothing is played, and only the
    // definition is compared.
    GameObject* rebuilt = Prefabs::Instantiate(*again);
    nlohmann::json c;
    Anim(rebuilt)->Save(c);
    EXPECT_EQ(c, b);
}

TEST_F(AnimatorClips, ACurveWithNothingToMoveIsReportedOnce) {
    GameObject* btn = Make();
    // The icon goes before the clip starts, so no frame of Press ever has a target for its curves.
    World::Instance().DestroyImmediate(Icon(btn)->gameObject());
    LogCapture log;
    Anim(btn)->Play("Press");
    Frames(4, kStep);
    // Press has three curves on Icon and runs for four frames, yet one message is expected:
    // neither curves nor frames may multiply it.
    EXPECT_EQ(log.Count("finds nothing to move at 'Icon'"), 1);
}

TEST_F(AnimatorClips, AClipThatSwitchesOffItsOwnObjectStopsItAndTheOthersPlayOn) {
    // Three of them, so the one switching off leaves its place in the list mid-step.
    auto tpl = Template::Parse(R"({"name": "popup", "components": [{"type": "Animator",
        "default": "Out", "states": [{"name": "Out", "clip": {"curves": [
          {"property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [0, 0, 0]]]},
          {"property": "active", "keys": [[0, true], [0.5, false]]}]}}]}]})",
                               "popup.json");
    GameObject* first = Prefabs::Instantiate(*tpl);
    // This gives the first popup a lead of 0.25 s, so it reaches its end while the other two are
    // half way.
    Frames(2, kStep);
    GameObject* second = Prefabs::Instantiate(*tpl);
    GameObject* third = Prefabs::Instantiate(*tpl);
    Frames(2, kStep);  // the first is at its end and switches itself off
    EXPECT_FALSE(first->activeSelf());
    // The last scale key still applies in the very step that switches the object off.
    EXPECT_NEAR(first->transform()->localScale().x, 0, 1e-5f);
    // Had the removal made the step skip a neighbour, that one would be only 0.125 s in, with a
    // scale of 0.75 instead of 0.5.
    EXPECT_NEAR(second->transform()->localScale().x, 0.5f, 1e-5f) << "stepped this frame too";
    EXPECT_NEAR(third->transform()->localScale().x, 0.5f, 1e-5f);
    Frames(2, kStep);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(third->activeSelf());
}

TEST_F(AnimatorClips, BadClipsAreRefusedWithTheirPlace) {
    struct Case {
        const char* clip;
        const char* message;
    };
    // A curve without a path acts on the animator's own object, hence the '' in the message about
    // two curves. That case also shows that property names match whatever their capitals. A single
    // key at 0 gives a clip of no length, which is refused. The misspelt field names are
    // deliberate.
    const Case cases[] = {
        {R"({"curves": []})", "a clip needs at least one curve"},
        {R"({"curves": [{"property": "size", "keys": [[0, 1]]}]})", "unknown property 'size'"},
        {R"({"curves": [{"property": "alpha"}]})", "a curve needs an array of keys"},
        {R"({"curves": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]})",
         "keys must be in increasing time"},
        {R"({"curves": [{"property": "alpha", "keys": [[-1, 1]]}]})", "must not be negative"},
        {R"({"curves": [{"property": "scale", "keys": [[0, [1, 1]]]}]})",
         "keys[0], \"value\": expected [x, y, z]"},
        {R"({"curves": [{"property": "active", "keys": [[0, 1]]}]})", "expected true or false"},
        {R"({"curves": [{"property": "alpha", "keys": [0, 1]}]})",
         "a key is [time in seconds, value]"},
        {R"({"curves": [{"property": "alpha", "keys": [[0, 1]]}]})", "must be more than 0 seconds"},
        {R"({"curves": [{"property": "alpha", "interpolation": "Bouncy", "keys": [[0, 1]]}]})",
         "unknown interpolation 'Bouncy'"},
        {R"({"curves": [{"property": "alpha", "keys": [[0, 1], [1, 0]]},
                        {"property": "Alpha", "keys": [[0, 1], [1, 0]]}]})",
         "two curves of 'Alpha' on ''"},
        {R"({"curves": [{"property": "alpha", "interpolaton": "Smooth", "keys": [[0, 1], [1, 0]]}]})",
         "unknown field \"interpolaton\""},
        {R"({"lenght": 2, "curves": [{"property": "alpha", "keys": [[0, 1], [1, 0]]}]})",
         "unknown field \"lenght\""},
    };
    for (const Case& c : cases) {
        std::string text =
            std::string(R"({"name": "x", "components": [{"type": "Animator", "states": [)") +
            R"({"name": "A", "clip": )" + c.clip + "}]}]}";
        try {
            Template::Parse(text, "bad.json");
            // Reached only if Parse returned. ADD_FAILURE records the failure without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.clip;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
    }
    // A state with a clip has one length: the clip's.
    try {
        // The clip is valid on its own and lasts 1 s; only the second length, given on the state,
        // makes this an error.
        Template::Parse(
            R"({"name": "x", "components": [{"type": "Animator", "states": [{"name": "A", "length": 2,
                "clip": {"curves": [{"property": "alpha", "keys": [[0, 1], [1, 0]]}]}}]}]})",
            "bad.json");
        ADD_FAILURE() << "a length beside a clip was accepted";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("takes its length and loop from the clip"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
