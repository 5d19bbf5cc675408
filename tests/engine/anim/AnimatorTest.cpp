// Animators built from templates: states, transitions on triggers, bools and exit times, Play,
// state info and hashes, clocks, and what disabling keeps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// A zombie-like controller: climbs out, runs on "Run", waves while "Show", gets hit from any
// state, and a one-shot hit goes back to running at its end.
const char* kZombie = R"({"name": "zombie", "components": [{"type": "Animator",
  "parameters": [{"name": "Run", "type": "Trigger"}, {"name": "Hit", "type": "Trigger"},
                 {"name": "Show", "type": "Bool"}],
  "default": "Climb",
  "states": [
    {"name": "Climb", "length": 2, "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Idle", "length": 1, "loop": true,
     "transitions": [{"to": "Run", "trigger": "Run"},
                     {"to": "Wave", "bool": "Show", "value": true, "duration": 0.2}]},
    {"name": "Run", "length": 0.8, "loop": true, "speed": 2},
    {"name": "Wave", "length": 1.5, "loop": true,
     "transitions": [{"to": "Idle", "bool": "Show", "value": false, "exitTime": 0.5}]},
    {"name": "Hurt", "length": 0.5, "transitions": [{"to": "Run", "exitTime": 1}]}],
  "anyState": [{"to": "Hurt", "trigger": "Hit", "canTransitionToSelf": false}]}]})";

class Animators : public testing_support::RuntimeFixture {
protected:
    // Parses anew on each call and drops the previous template. Tests that call it twice go on
    // using the first animator after its template is gone, so an animator must not rely on the
    // template staying alive.
    Animator* Make(const char* text = kZombie) {
        tpl = Template::Parse(text, "zombie.json");
        return Prefabs::Instantiate(*tpl)->GetComponent<Animator>();
    }
    // During a blend the current state is still the one being left, so this turns true for the new
    // state only when the blend is over.
    static bool In(const Animator* a, const char* state) {
        return a->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    std::unique_ptr<Template> tpl;
};

TEST_F(Animators, HashesAreCrc32OfTheNameAndStateInfoCarriesThem) {
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // This is the standard CRC-32 check value for these nine digits. It does not fit a positive
    // int, so the hash comes out negative (-873187034); code that stores or compares hashes must
    // keep them signed.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_NE(Animator::StringToHash("Run"), Animator::StringToHash("run"));
    Animator* a = Make();
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Climb"));
    // The full path puts the layer's name before the state's, so it hashes differently from the
    // short name.
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Climb"));
    EXPECT_EQ(info.length, 2.0f);
    // Outside a transition there is no next state, and the info carries hash 0, the same value as
    // for an empty name.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).shortNameHash, 0);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(3).shortNameHash, 0);  // no such layer
    a->Play("Run");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.4f);  // 0.8 s at double speed
}

TEST_F(Animators, ExitTimeMovesOnAtTheEndAndTriggersAreUsedUpByTheTransitionTheyFire) {
    Animator* a = Make();
    // 1.9 s of Climb's 2 s, one step short of its exit.
    Frames(19, 0.1f);
    EXPECT_TRUE(In(a, "Climb"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.95f, 1e-4f);
    // Steps of 0.1 are not exact in floating point, so twenty of them may land just under 2 s. The
    // extra frame makes sure the end has been passed.
    Frames(2, 0.1f);
    EXPECT_TRUE(In(a, "Idle"));
    a->SetTrigger("Run");
    Frames(1, 0.1f);
    EXPECT_TRUE(In(a, "Run"));
    // The trigger was used: hitting from Run goes to Hurt, and Hurt's end goes back to Run
    // without the stale trigger sending it anywhere else.
    a->SetTrigger("Hit");
    Frames(1, 0.1f);
    EXPECT_TRUE(In(a, "Hurt"));
    a->SetTrigger("Hit");  // no transition from Hurt to itself: stays set, unused
    // Hurt lasts 0.5 s, so these five steps reach its exit to Run. The pending hit is not taken in
    // the same frame; it needs the next one, from Run.
    Frames(5, 0.1f);
    EXPECT_TRUE(In(a, "Run"));
    Frames(1, 0.1f);
    EXPECT_TRUE(In(a, "Hurt"));  // the pending hit fires as soon as it can
}

TEST_F(Animators, BoolsBlendIntoTheNextStateAndALoopingExitWaitsForItsPoint) {
    Animator* a = Make();
    // Skips the two seconds of climbing; Run and Wave are entered only from Idle or by Play.
    a->Play("Idle");
    a->SetBool("Show", true);
    EXPECT_TRUE(a->GetBool("Show"));
    // This frame only starts the 0.2 s blend; the two frames after it complete it.
    Frames(1, 0.1f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Wave"));
    Frames(2, 0.1f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Wave"));
    // Wave leaves only when its loop passes half way with Show off. It began 0.2 s in (the
    // blend), so three frames later it is a third through.
    Frames(3, 0.1f);
    // 0.2 s of blend and three steps of 0.1 s make 0.5 s of Wave's 1.5 s.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f / 3.0f, 1e-4f);
    a->SetBool("Show", false);
    Frames(2, 0.1f);  // 0.47
    EXPECT_TRUE(In(a, "Wave"));
    // 0.8 s of 1.5 s is 0.53. The exit needs both its point in the loop and Show being off, and it
    // has no duration, so Idle is current at once.
    Frames(1, 0.1f);  // passes 0.5
    EXPECT_TRUE(In(a, "Idle"));
    // With Show on again, the next pass of the half-way point keeps it waving.
    a->SetBool("Show", true);
    // One frame takes the transition out of Idle and two more finish the blend, so Wave has become
    // current by the third.
    Frames(3, 0.1f);
    EXPECT_TRUE(In(a, "Wave"));
}

TEST_F(Animators, PlayStartsAtOnceWhereAskedAndLeavesARunningStateAloneUnlessAsked) {
    Animator* a = Make();
    a->Play("Wave", 0, 0.5f);
    EXPECT_TRUE(In(a, "Wave"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // Show is off, but starting exactly on the 0.5 exit point does not count as passing it, so
    // Wave plays on to (0.75 + 0.3) / 1.5 = 0.7.
    Frames(3, 0.1f);
    float n = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a->Play("Wave");  // already playing: carries on
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, n);
    // Giving a start time is what forces a restart; the call above without one left the running
    // state alone. Layer -1 still reaches the state on the only layer.
    a->Play("Wave", -1, 0);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    LogCapture log;
    // Unknown names are logged as warnings and leave the animator as it was, so a wrong name does
    // not stop the game.
    a->Play("Fly");
    a->SetBool("Missing", true);
    EXPECT_TRUE(In(a, "Wave"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'zombie': no state named 'Fly'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter 'Missing' does not exist"));
}

TEST_F(Animators, ScaledAnimatorsStopWithTheGameAndUnscaledOnesDoNot) {
    Animator* scaled = Make();
    Animator* unscaled = Make();
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0);
    Frames(10, 0.1f);
    EXPECT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Ten steps of 0.1 s are half of Climb's 2 s, while the scaled animator has not moved at all.
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(Animators, DisablingResetsUnlessTheStateIsToBeKept) {
    Animator* fresh = Make();
    Animator* kept = Make();
    kept->keepAnimatorStateOnDisable = true;
    // Both animators get the same treatment with no frame in between, so the differences below
    // come from switching the object off and on, not from stepping.
    for (Animator* a : {fresh, kept}) {
        a->Play("Wave", 0, 0.25f);
        a->SetBool("Show", true);
        a->gameObject()->SetActive(false);
        a->gameObject()->SetActive(true);
    }
    EXPECT_TRUE(In(fresh, "Climb"));
    // The reset covers parameters as well as the state: a bool set before disabling does not
    // survive it.
    EXPECT_FALSE(fresh->GetBool("Show"));
    EXPECT_TRUE(In(kept, "Wave"));
    EXPECT_TRUE(kept->GetBool("Show"));
    // Inactive animators do not step.
    kept->gameObject()->SetActive(false);
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(kept->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(Animators, ACopiedObjectGetsTheSameControllerAndFlags) {
    Animator* a = Make();
    a->applyRootMotion = true;
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    Animator* b = Prefabs::Instantiate(a->gameObject())->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->applyRootMotion);
    EXPECT_EQ(b->updateMode, AnimatorUpdateMode::UnscaledTime);
    nlohmann::json ja, jb;
    a->Save(ja);
    b->Save(jb);
    EXPECT_EQ(ja, jb);
    EXPECT_EQ(b->controller().layers[0].states.size(), 5u);
    // Acting on the copy shows that its parameters and its any-state transition work, not just
    // that they were saved alike.
    b->SetTrigger("Hit");
    Frames(1, 0.1f);
    EXPECT_TRUE(In(b, "Hurt"));
}

TEST_F(Animators, BadDefinitionsAreRefusedWithTheirPlace) {
    struct Case {
        const char* settings;
        const char* message;
    };
    // These settings are placed straight into an Animator component, so an entry may break its
    // parameters or its update mode as well as its states. Names used by transitions are checked
    // while parsing: a missing state or trigger is refused before any object is built.
    const Case cases[] = {
        {R"("states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}])",
         "no state named 'B'"},
        {R"("states": [{"name": "A", "length": 0}])", "must be more than 0 seconds"},
        {R"("states": [{"name": "A"}, {"name": "A"}])", "two states named 'A'"},
        {R"("states": [{"name": "A", "transitions": [{"to": "A", "trigger": "Go"}]}])",
         "no parameter named 'Go'"},
        {R"("parameters": [{"name": "P", "type": "Vector"}])", "unknown parameter type"},
        {R"("states": [{"name": "A", "transitions": [{"to": "A"}]}])",
         "needs an exit time or a condition"},
        {R"("updateMode": "Fast")", "expected \"Normal\" or \"UnscaledTime\""},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({"name": "x", "components": [{"type": "Animator", )") +
                           c.settings + "}]}";
        try {
            Template::Parse(text, "bad.json");
            ADD_FAILURE() << "accepted: " << c.settings;
        } catch (const TemplateError& e) {
            // Both the reason and the file name must be in the one message, so that an error can
            // be traced to its template.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
