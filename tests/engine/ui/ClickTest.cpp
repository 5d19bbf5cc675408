// What a press and a release do: clicks only on the control that took the press, raw pointer
// events on triggers, controls that are covered or switched off, toggles and their groups, and
// objects destroyed under the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Each test queues pointer input through events(), runs frames so that it is delivered, and then
// checks what came out: the strings in log, the click counters, or the state of the controls.
// Recorder supplies the log entries, and their order matters as much as their content, since the
// tests compare whole lists. Input does nothing until a frame runs, so a check made before Frames
// sees the old state.
class Clicks : public ui_test::UiTest {
protected:
    // An event trigger that writes every event it gets into `log` as "Name:Kind".
    EventTrigger* Recorder(GameObject* go, std::vector<EventTriggerType> kinds) {
        auto* trigger = go->AddComponent<EventTrigger>();
        for (EventTriggerType k : kinds) {
            std::string entry = go->name + ":" + Name(k);
            // The handler id combines the trigger with the event kind, so one trigger can hold a
            // listener for each kind. The entry is captured by value because the local string dies
            // with this loop pass; log is reached through the fixture.
            trigger->AddListener(
                k, EventTrigger::Callback::HandlerType(
                       HandlerId::Tagged(trigger, static_cast<std::uintptr_t>(k)),
                       [this, entry](const PointerEventData&) { log.push_back(entry); }));
        }
        return trigger;
    }
    static std::string Name(EventTriggerType k) {
        // The enum's number is used as the index, so these names must stay in the enum's order: a
        // kind with value 2 gives "Down". There is no range check, so only values 0 to 7 may be
        // passed.
        const char* names[] = {"Enter", "Exit",      "Down", "Up",
                               "Click", "BeginDrag", "Drag", "EndDrag"};
        return names[static_cast<int>(k)];
    }
    std::vector<std::string> log;
};

using E = EventTriggerType;

TEST_F(Clicks, DownOnOneAndUpOnAnotherClicksNeitherAndTheUpGoesToThePressed) {
    Canvas* canvas = MakeCanvas("Canvas");
    Recorder(Box(canvas, "A", 0, 0, 100, 100), {E::PointerDown, E::PointerUp, E::PointerClick});
    Recorder(Box(canvas, "B", 200, 0, 100, 100), {E::PointerDown, E::PointerUp, E::PointerClick});
    events().PressAt({50, 50});
    // The release lands on B, but the control that took the press gets the Up. A gets no Click
    // because the release was not over it, and B gets nothing because it was never pressed.
    events().ReleaseAt({250, 50});
    EXPECT_TRUE(log.empty()) << "input waits for the frame";
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:Down", "A:Up"}));

    log.clear();
    events().ClickAt({250, 50});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B:Down", "B:Up", "B:Click"}));

    // Leaving the control while pressed and coming back still clicks it.
    log.clear();
    events().PressAt({50, 50});
    // The path between press and release does not count, only where the release lands: (60, 60) is
    // inside A again. A's recorder does not listen for Enter or Exit, so the detour leaves no
    // entries.
    events().PointerMove({250, 50});
    events().PointerMove({60, 60});
    events().ReleaseAt({60, 60});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:Down", "A:Up", "A:Click"}));
}

TEST_F(Clicks, HeldTriggerGetsDownThenUpFramesLaterAndTouchEntersAndLeaves) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* button = Box(canvas, "Create", 0, 0, 200, 200);
    Recorder(button, {E::PointerEnter, E::PointerExit, E::PointerDown, E::PointerUp});
    ASSERT_TRUE(events().Press(button));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Create:Enter", "Create:Down"}));
    EXPECT_TRUE(events().isPressed());
    // Holding sends no repeated events: after thirty more frames the log still has its two
    // entries.
    Frames(30);
    EXPECT_EQ(log.size(), 2u);
    ASSERT_TRUE(events().Release(button));
    Frames(1);
    EXPECT_EQ(
        log, (std::vector<std::string>{"Create:Enter", "Create:Down", "Create:Up", "Create:Exit"}));
    // A lifted finger is over nothing, so Exit follows Up in the same frame. The mouse test below
    // shows the other case, where the hover survives the release.
    EXPECT_FALSE(events().IsPointerOverGameObject());
}

TEST_F(Clicks, AMouseHoversIntoNestedObjectsAndOutAgainInnermostFirst) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton(canvas, "Button", 0, 0, 400, 400, &clicks);
    Recorder(button->gameObject(), {E::PointerEnter, E::PointerExit});
    // The icon is a child covering only the corner 0..100 of the 400-unit button, so (300, 300)
    // hits the button alone and (50, 50) hits the icon inside it.
    GameObject* icon = Box(button, "Icon", 0, 0, 100, 100);
    Recorder(icon, {E::PointerEnter, E::PointerExit});
    // With touch off the pointer acts as a mouse and can hover without pressing.
    events().touchInput = false;
    events().PointerMove({300, 300});
    Frames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    events().PointerMove({50, 50});
    // The icon has no button of its own, so the press on it is taken by the button above it in the
    // hierarchy.
    events().PointerDown({50, 50});
    Frames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    events().PointerUp({50, 50});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted)
        << "a mouse stays over what it released on";
    events().PointerMove({800, 800});
    Frames(1);
    // Going onto the icon gives no Button:Exit, because the pointer is still within the button's
    // hierarchy. Leaving both at once reports the child first.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Button:Enter", "Icon:Enter", "Icon:Exit", "Button:Exit"}));
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
}

TEST_F(Clicks, ACoveredButtonCannotBePressedAndNothingElseIsTapped) {
    Canvas* canvas = MakeCanvas("Canvas");
    int under = 0, cover = 0;
    Button* button = MakeButton(canvas, "Under", 0, 0, 200, 200, &under);
    Button* dialog = MakeButton(canvas, "Dialog", 0, 0, 1080, 1920, &cover);
    // The helper checks that the point would really reach this button. When it would not, it
    // returns false and queues nothing, so the dialog is not clicked by accident either.
    EXPECT_FALSE(events().Click(button));
    EXPECT_FALSE(events().hasQueuedInput());
    Frames(1);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(cover, 0);
    // A cover without anything to press still covers.
    dialog->SetEnabled(false);
    EXPECT_FALSE(events().Click(button));
    // Disabling the Button component left the object in place and still covering; deactivating the
    // whole object is what uncovers the button below.
    dialog->gameObject()->SetActive(false);
    EXPECT_TRUE(events().Click(button));
    Frames(1);
    EXPECT_EQ(under, 1);
    // A point tap reaches the cover even so: only the helper refuses.
    dialog->gameObject()->SetActive(true);
    dialog->SetEnabled(true);
    events().ClickAt({100, 100});
    Frames(1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(cover, 1);
}

TEST_F(Clicks, NonInteractableGroupsBlockWithoutClickingAndNonBlockingOnesPassThrough) {
    Canvas* canvas = MakeCanvas("Canvas");
    int below = 0, inside = 0;
    MakeButton(canvas, "Below", 0, 0, 400, 400, &below);
    GameObject* panel = Box(canvas, "Panel", 0, 0, 400, 400);
    Button* inPanel = MakeButton(panel, "InPanel", 0, 0, 200, 200, &inside);
    Recorder(Box(panel, "Trigger", 200, 200, 200, 200), {E::PointerDown});
    auto* group = panel->AddComponent<CanvasGroup>();

    group->interactable = false;
    EXPECT_FALSE(events().Click(inPanel));
    // Both clicks are queued for the same frame: (100, 100) falls on InPanel and (300, 300) on
    // Trigger, with Below lying under both.
    events().ClickAt({100, 100});
    events().ClickAt({300, 300});
    Frames(1);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(below, 0) << "a group that is not interactable still blocks";
    EXPECT_TRUE(log.empty()) << "and its triggers do not react";
    EXPECT_EQ(inPanel->currentSelectionState(), Selectable::SelectionState::Disabled);

    group->interactable = true;
    // The group's setting reaches its children too, so InPanel no longer takes the point and the
    // click falls through to Below.
    group->blocksRaycasts = false;
    events().ClickAt({100, 100});
    Frames(1);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(below, 1) << "a group that does not block is clicked through";

    group->blocksRaycasts = true;
    inPanel->SetInteractable(false);
    EXPECT_FALSE(events().Click(inPanel));
    events().ClickAt({100, 100});
    Frames(1);
    EXPECT_EQ(inside, 0);
    // The count of 1 is left from the click-through step above; staying at 1 shows that this click
    // did not reach Below.
    EXPECT_EQ(below, 1) << "a switched-off button still takes the press";
    inPanel->SetInteractable(true);
    EXPECT_TRUE(events().Click(inPanel));
    Frames(1);
    EXPECT_EQ(inside, 1);
}

TEST_F(Clicks, TogglesFlipOnClickAndAGroupKeepsExactlyOneOn) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* groupObject = Box(canvas, "Tabs", 0, 0, 600, 100, false);
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Box(groupObject, "Tab" + std::to_string(i), i * 200.0f, 0, 200, 100);
        GameObject* mark = Box(go, "Check", 50, 25, 100, 50);
        auto* t = go->AddComponent<Toggle>();
        t->SetGraphic(mark->GetComponent<Image>());
        t->onValueChanged.Add(Handler<bool>(HandlerId::Tagged(t, 0), [&changes, i](bool on) {
            changes.push_back(std::to_string(i) + (on ? "+" : "-"));
        }));
        toggles.push_back(t);
    }
    // This toggle is switched on before any joins the group, so the group starts with one on. The
    // changes logged by this setup are cleared before the real checks.
    toggles[0]->SetIsOn(true);
    for (Toggle* t : toggles)
        t->SetGroup(group);
    changes.clear();

    // Switching on tab 2 makes the group switch off tab 0, and listeners hear the "0-" before the
    // "2+".
    ASSERT_TRUE(events().Click(toggles[2]->gameObject()));
    Frames(1);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(toggles[0]->graphic()->rendererAlpha, 0);
    EXPECT_EQ(toggles[2]->graphic()->rendererAlpha, 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));

    // Clicking the one that is on keeps it on while the group does not allow none.
    changes.clear();
    events().Click(toggles[2]->gameObject());
    Frames(1);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(changes.empty());
    // The same click that was just refused now switches the last toggle off, leaving the group
    // with none on.
    group->allowSwitchOff = true;
    events().Click(toggles[2]->gameObject());
    Frames(1);
    EXPECT_FALSE(group->AnyTogglesOn());

    // A toggle outside any group simply flips; without notify it tells nobody.
    toggles[1]->SetGroup(nullptr);
    changes.clear();
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(changes.empty());
}

TEST_F(Clicks, ObjectsDestroyedUnderThePointerAreLetGo) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* a = Box(canvas, "A", 0, 0, 100, 100);
    Recorder(a, {E::PointerEnter, E::PointerExit, E::PointerDown, E::PointerUp, E::PointerClick});
    events().touchInput = false;
    events().PressAt({50, 50});
    Frames(1);
    // A is destroyed while it is both hovered and pressed. The frame that follows lets the
    // destruction finish, and clearing the log drops whatever A reported before it went.
    World::Instance().Destroy(a);
    Frames(1);
    log.clear();
    // Releasing over what used to be there reaches nothing, and nothing dangles.
    events().ReleaseAt({50, 50});
    events().PointerMove({500, 500});
    Frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(events().isPressed());
}

TEST_F(Clicks, PartsDestroyedOnTheirOwnAreForgottenByTheControlsThatNamedThem) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* groupObject = Box(canvas, "Tabs", 0, 0, 400, 100, false);
    auto* group = groupObject->AddComponent<ToggleGroup>();
    GameObject* tab = Box(groupObject, "Tab", 0, 0, 200, 100);
    GameObject* mark = Box(tab, "Check", 0, 0, 50, 50);
    auto* toggle = tab->AddComponent<Toggle>();
    toggle->SetGraphic(mark->GetComponent<Image>());
    toggle->SetTargetGraphic(mark->GetComponent<Image>());
    toggle->SetGroup(group);
    // Only the Image component goes; its object stays. The toggle names that image twice, as
    // graphic and as target graphic, and both references must be cleared. They are checked after a
    // frame has run.
    World::Instance().Destroy(mark->GetComponent<Image>());
    World::Instance().Destroy(group);
    Frames(1);
    EXPECT_EQ(toggle->graphic(), nullptr);
    EXPECT_EQ(toggle->targetGraphic(), nullptr);
    EXPECT_EQ(toggle->group(), nullptr);
    // Without graphic, target or group the toggle must still work: it goes from off to on.
    ASSERT_TRUE(events().Click(toggle));
    Frames(1);
    EXPECT_TRUE(toggle->isOn());
    // And the other way round: a toggle that goes leaves its group.
    auto* group2 = groupObject->AddComponent<ToggleGroup>();
    toggle->SetGroup(group2);
    World::Instance().Destroy(tab);
    Frames(1);
    EXPECT_TRUE(group2->toggles().empty());
}

TEST_F(Clicks, ASecondPressWithoutReleaseReleasesTheFirst) {
    Canvas* canvas = MakeCanvas("Canvas");
    Recorder(Box(canvas, "A", 0, 0, 100, 100), {E::PointerDown, E::PointerUp, E::PointerClick});
    Recorder(Box(canvas, "B", 200, 0, 100, 100), {E::PointerDown, E::PointerUp, E::PointerClick});
    events().PressAt({50, 50});
    // The second press first ends the one on A, and that counts as a full click there: A gets Up
    // and Click before B gets Down. In the first test, a release over B gave A no Click.
    events().PressAt({250, 50});
    events().ReleaseAt({250, 50});
    Frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"A:Down", "A:Up", "A:Click", "B:Down", "B:Up", "B:Click"}));
}

}  // namespace
