#pragma once
// Building blocks for UI tests: an overlay canvas the size of the screen (1 canvas unit = 1
// pixel unless a scaler says otherwise) and boxes placed by their screen rectangle.
#include <string>

#include "engine/core/Handler.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "tests/support/RuntimeFixture.h"

namespace ui_test {

class UiTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::UiScreen::SetSize({1080, 1920});
    }

    static engine::EventSystem& events() { return engine::EventSystem::current(); }

    static engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = engine::World::Instance().CreateGameObject(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A box whose lower-left corner sits at (x, y) of its parent's lower-left, w by h.
    static engine::GameObject* Box(engine::GameObject* parent, const std::string& name, float x,
                                   float y, float w, float h, bool image = true) {
        return Box(parent->transform(), name, x, y, w, h, image);
    }
    static engine::GameObject* Box(engine::Component* parent, const std::string& name, float x,
                                   float y, float w, float h, bool image = true) {
        return Box(parent->transform(), name, x, y, w, h, image);
    }
    static engine::GameObject* Box(engine::Transform* parent, const std::string& name, float x,
                                   float y, float w, float h, bool image = true) {
        engine::GameObject* go = engine::World::Instance().CreateGameObject(name, parent);
        auto* rt = engine::RectTransform::Ensure(go);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        if (image) go->AddComponent<engine::Image>();
        return go;
    }

    // A button with a click counter.
    template <class Parent>
    engine::Button* MakeButton(Parent* parent, const std::string& name, float x, float y, float w,
                               float h, int* clicks) {
        engine::GameObject* go = Box(parent, name, x, y, w, h);
        auto* b = go->AddComponent<engine::Button>();
        b->onClick.Add(engine::Handler<>(engine::HandlerId::Tagged(b, 1), [clicks] { ++*clicks; }));
        return b;
    }
};

}  // namespace ui_test
