// UI components read from templates: a window tree with references by child path, settings
// errors that name the place, and copies of live objects that keep every setting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Each test here starts from template JSON. Two write the window to disk, load it through
// Resources and build it with Prefabs, then compare the live components with the text. The third
// hands its text straight to Template::Parse, so no object is built.
class UiTemplates : public ui_test::UiTest {
protected:
    // The base set-up goes first: it fixes the screen at 1080 x 1920, on which the pixel values
    // below depend, and tempDir comes from the fixtures underneath. Resource paths are then
    // relative to that directory.
    void SetUp() override {
        UiTest::SetUp();
        Resources::SetRoot(tempDir);
    }
};

// A reference is a path that starts at the object holding the component: Label and
// Viewport/Content lie below it, while Tabs is a sibling of Tab. BtnShop names Label before Label
// appears in the text, so references cannot be settled in reading order. Enum settings appear both
// as names and as numbers, as in the EventTrigger entries.
const char* kWindow = R"({
  "name": "Win_Test",
  "components": [
    {"type": "Canvas", "sortingOrder": 3},
    {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1},
    {"type": "CanvasGroup", "alpha": 0.5, "interactable": true}
  ],
  "children": [
    {"name": "Root", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "BtnShop", "components": [
         {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
          "anchoredPosition": [-10, 10], "sizeDelta": [100, 50]},
         {"type": "Image", "color": "#FF000080", "imageType": "filled", "fillMethod": "Horizontal",
          "fillOrigin": 1, "fillAmount": 0.25},
         {"type": "Button", "targetGraphic": "Label", "colors": {"pressedColor": [0, 0, 1]}},
         {"type": "EventTrigger", "entries": ["PointerDown", 3]}],
       "children": [
         {"name": "Label", "components": [
            {"type": "Text", "text": "Shop", "fontSize": 30, "alignment": "MiddleCenter",
             "resizeTextForBestFit": true}]}]},
      {"name": "Tabs", "components": [{"type": "ToggleGroup"}]},
      {"name": "Tab", "components": [
         {"type": "Image"}, {"type": "Toggle", "isOn": true, "group": "Tabs", "graphic": "Mark"}],
       "children": [{"name": "Mark", "components": [{"type": "Image"}]}]},
      {"name": "Scroll View", "components": [
         {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
          "horizontal": false, "movementType": "Clamped"}],
       "children": [{"name": "Viewport", "components": [{"type": "RectMask2D"}],
                     "children": [{"name": "Content"}]}]}
    ]}
  ]
})";

// Builds the window once and checks each kind of setting on the live components. The layout is
// read without running a frame.
TEST_F(UiTemplates, AWindowTreeIsBuiltWithItsSettingsAndReferences) {
    WriteFile("ui/Win_Test.json", kWindow);
    // The resource path is the file's path without its .json ending.
    const Template* tpl = Resources::LoadTemplate("ui/Win_Test");
    // A fatal check, because the template is dereferenced next.
    ASSERT_NE(tpl, nullptr);
    GameObject* win = Prefabs::Instantiate(*tpl);
    auto* canvas = win->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);  // 1920 / 960, matching the height
    EXPECT_FLOAT_EQ(win->GetComponent<CanvasGroup>()->alpha, 0.5f);

    Transform* shop = win->transform()->Find("Root/BtnShop");
    ASSERT_NE(shop, nullptr);
    Rect r;
    ASSERT_TRUE(shop->gameObject()->GetComponent<RectTransform>()->GetScreenRect(r));
    // Anchor and pivot are both the lower-right corner, so the offset (-10, 10) is the gap to the
    // screen's edges. At scale 2 it becomes 20 pixels each way, and the width of 100 becomes 200.
    EXPECT_NEAR(r.xMax(), 1080 - 20, 1e-3f);
    EXPECT_NEAR(r.y, 20, 1e-3f);
    EXPECT_NEAR(r.width, 200, 1e-3f);
    auto* image = shop->gameObject()->GetComponent<Image>();
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin, Image::Right);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    // The last two hex digits of the colour are alpha: 0x80 is 128.
    EXPECT_FLOAT_EQ(image->color.a, 128 / 255.0f);
    // The group's alpha fades what the image draws.
    EXPECT_FLOAT_EQ(image->DrawColor().a, 64 / 255.0f);
    auto* button = shop->gameObject()->GetComponent<Button>();
    // The path names an object, but the button ends up with the Text on it.
    EXPECT_EQ(button->targetGraphic(), shop->Find("Label")->gameObject()->GetComponent<Text>());
    // Three numbers give an opaque colour; alpha is filled in as 1.
    EXPECT_EQ(button->colors.pressedColor, (Color{0, 0, 1, 1}));
    auto* trigger = shop->gameObject()->GetComponent<EventTrigger>();
    EXPECT_TRUE(trigger->HandlesPointer(EventTriggerType::PointerDown));
    // This entry was written as the number 3 in the template.
    EXPECT_TRUE(trigger->HandlesPointer(EventTriggerType::PointerUp));
    EXPECT_FALSE(trigger->HandlesPointer(EventTriggerType::PointerClick));
    auto* label = shop->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->text(), "Shop");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->resizeTextForBestFit);

    auto* toggle = win->transform()->Find("Root/Tab")->gameObject()->GetComponent<Toggle>();
    EXPECT_EQ(toggle->group(),
              win->transform()->Find("Root/Tabs")->gameObject()->GetComponent<ToggleGroup>());
    // The toggle starts on, so its mark must already be fully visible.
    EXPECT_EQ(toggle->graphic()->rendererAlpha, 1);
    auto* scroll =
        win->transform()->Find("Root/Scroll View")->gameObject()->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content()->gameObject()->name, "Content");
    EXPECT_EQ(scroll->viewport()->gameObject()->name, "Viewport");
    EXPECT_FALSE(scroll->horizontal);
}

// The changes are made after the window is built, so copying from the template instead would bring
// back (-10, 10), 0.25 and Shop.
TEST_F(UiTemplates, ACopyOfALiveObjectKeepsItsCurrentSettings) {
    WriteFile("ui/Win_Test.json", kWindow);
    GameObject* win = Prefabs::Instantiate(*Resources::LoadTemplate("ui/Win_Test"));
    Transform* shop = win->transform()->Find("Root/BtnShop");
    shop->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({-30, 40});
    shop->gameObject()->GetComponent<Image>()->SetFillAmount(0.75f);
    shop->Find("Label")->gameObject()->GetComponent<Text>()->SetText("Closed");
    GameObject* copy = Prefabs::Instantiate(shop->gameObject(), shop->parent());
    auto* rt = copy->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-30, 40}));
    // Size and pivot were not touched after loading and must come across as well.
    EXPECT_EQ(rt->sizeDelta(), (Vector2{100, 50}));
    EXPECT_EQ(rt->pivot(), (Vector2{1, 0}));
    EXPECT_FLOAT_EQ(copy->GetComponent<Image>()->fillAmount(), 0.75f);
    EXPECT_EQ(copy->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text(),
              "Closed");
    // A reference inside the copied tree points at the copy's own Label. If it still pointed at
    // the original's, the two buttons would share one graphic.
    EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic(),
              copy->transform()->Find("Label")->gameObject()->GetComponent<Text>());
    EXPECT_TRUE(copy->GetComponent<EventTrigger>()->HandlesPointer(EventTriggerType::PointerUp));
}

// Parsing alone must reject these settings, before anything is instantiated.
TEST_F(UiTemplates, BadSettingsAreErrorsThatNameTheSetting) {
    struct Case {
        const char* component;
        const char* expect;
    };
    // The expected word is the setting's key when its value is out of range, the key is unknown or
    // it clashes with another, as offsetMin does with sizeDelta. It is the value itself when a
    // name cannot be resolved, such as Round or Atlas/none.
    const Case cases[] = {
        {R"({"type": "Image", "fillAmount": 2})", "fillAmount"},
        {R"({"type": "Image", "imageType": "Round"})", "Round"},
        {R"({"type": "Image", "fillMethod": "Horizontal", "fillOrigin": 3})", "fillOrigin"},
        {R"({"type": "Image", "sprite": "Atlas/none"})", "Atlas/none"},
        {R"({"type": "Text", "colour": [1, 0, 0]})", "colour"},
        {R"({"type": "Canvas", "renderMode": 7})", "renderMode"},
        {R"({"type": "CanvasScaler", "referenceResolution": [0, 960]})", "referenceResolution"},
        {R"({"type": "CanvasGroup", "alpha": -1})", "alpha"},
        {R"({"type": "EventTrigger", "entries": ["PointerHover"]})", "PointerHover"},
        {R"({"type": "RectTransform", "offsetMin": [0, 0], "sizeDelta": [1, 1]})", "offsetMin"},
        {R"({"type": "Button", "colors": {"pressed": [1, 1, 1]}})", "pressed"},
        {R"({"type": "ScrollRect", "movementType": "Bouncy"})", "Bouncy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The bad component sits on child X, so the error has to come up from below the root
        // object.
        std::string text =
            std::string(R"({"name": "W", "children": [{"name": "X", "components": [)") +
            c.component + "]}]}";
        try {
            Template::Parse(text, "ui/Bad.json");
            // Reached only when Parse did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const TemplateError& e) {
            std::string what = e.what();
            // The message must carry the path given to Parse as well as the offending word.
            EXPECT_NE(what.find("ui/Bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
        }
    }
}

}  // namespace
