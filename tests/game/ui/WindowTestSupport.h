#pragma once
// A UI world the way the game has it: the shipped UI root with its four canvases and the shipped
// shared templates (close button, mask, loading window), plus small dialog classes whose
// templates a test writes with the WindowInfo it needs. Every hook a dialog runs is written
// into one log as "Name.Hook", so a test reads the order in which things happened.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiScreen.h"
#include "game/core/GameStart.h"
#include "game/core/TypeName.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/RuntimeFixture.h"

namespace window_test {

using Strings = std::vector<std::string>;

inline Strings& HookLog() {
    static Strings log;
    return log;
}

template <class T>
class Recorded : public game::BaseWindowWrapper<T> {
public:
    void InitCtrl() override { Note("InitCtrl"); }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void OnOpen() override { Note("OnOpen"); }
    void OnPreClose() override { Note("OnPreClose"); }
    void OnClose() override {
        game::BaseWindow::OnClose();
        Note("OnClose");
    }
    void InitMsg() override { Note("InitMsg"); }
    void ClearMsg() override { Note("ClearMsg"); }
    void InitBtn() override { Note("InitBtn"); }
    void OnCover() override {
        game::BaseWindow::OnCover();
        Note("OnCover");
    }
    void OnRecover() override {
        game::BaseWindow::OnRecover();
        Note("OnRecover");
    }

private:
    void Note(const char* hook) { HookLog().push_back(game::ShortTypeName<T>() + "." + hook); }
};

class DialogA : public Recorded<DialogA> {};
class DialogB : public Recorded<DialogB> {};
class DialogC : public Recorded<DialogC> {};
class MainScreen : public Recorded<MainScreen> {};
class NoTemplateWindow : public Recorded<NoTemplateWindow> {};

class WindowTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        game::RegisterGameComponents();
        engine::ComponentRegistry::Register<DialogA>("DialogA");
        engine::ComponentRegistry::Register<DialogB>("DialogB");
        engine::ComponentRegistry::Register<DialogC>("DialogC");
        engine::ComponentRegistry::Register<MainScreen>("MainScreen");
        // The shipped UI templates, beside the ones each test writes.
        std::filesystem::copy(FLOORFALL_SOURCE_DIR "/resources/ui", tempDir / "ui",
                              std::filesystem::copy_options::recursive);
        engine::Resources::SetRoot(tempDir);
        SetScreen(1080, 1920);
        HookLog().clear();
    }
    void TearDown() override {
        HookLog().clear();
        RuntimeFixture::TearDown();
    }

    static void SetScreen(int w, int h) {
        engine::Screen::SetResolution(w, h);
        engine::UiScreen::SetSize({static_cast<float>(w), static_cast<float>(h)});
    }

    // The start scene's UI root, from its shipped template.
    static game::UIRootTwoD* MakeRoot() {
        const engine::Template* t = engine::Resources::LoadTemplate("ui/UIRoot");
        if (!t) return nullptr;
        engine::GameObject* go = engine::Prefabs::Instantiate(*t);
        return go->GetComponent<game::UIRootTwoD>();
    }

    // A dialog template: a full-screen root carrying the window and its WindowInfo (settings
    // given as JSON members, e.g. R"("mask": true, "group": 0)"), and a 600 x 400 panel in the
    // middle of the screen with a button "Root/btnOk".
    void WriteDialog(const std::string& name, const std::string& info) {
        WriteFile("ui/Win_" + name + ".json", R"({
  "name": ")" + name + R"(", "layer": "UI",
  "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
     "offsetMin": [0, 0], "offsetMax": [0, 0]},
    {"type": "WindowInfo")" + (info.empty() ? "" : ", " + info) +
                                                  R"(},
    {"type": ")" + name + R"("}
  ],
  "children": [
    {"name": "Root", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 400]},
      {"type": "Image", "color": "#404040FF"}
    ], "children": [
      {"name": "btnOk", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 80]},
        {"type": "Image"}, {"type": "Button"}
      ]}
    ]}
  ]
})");
    }

    static game::WindowMgr& mgr() { return *game::WindowMgr::Instance(); }
    static engine::EventSystem& events() { return engine::EventSystem::current(); }
    static Strings& hooks() { return HookLog(); }
    static Strings OpenNames() { return mgr().openList(); }
    static std::vector<game::BaseWindow*> OpenWindows() { return mgr().OpenWindowList(); }
};

}  // namespace window_test
