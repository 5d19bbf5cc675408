/*
 * Builds the ad screens once, hidden, and afterwards only switches them on and off and rewrites
 * their texts and colours. The constructor hangs a banner and a full-screen page under one root
 * canvas and hands the two callbacks to their buttons. ShowFullScreen picks the wording for the
 * ad's format and clears the record of what was last shown. UpdateFullScreen relies on both, so it
 * must come after it; it moves the bar on each call but touches the rest only when something
 * visible changed. HideFullScreen leaves the close button ready for the next ad.
 */
#include "engine/ads/AdOverlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Handler.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr Color kPage = Color::FromHex(0x0B0D14);  // opaque: a video hides the game
constexpr Color kAmber = Color::FromHex(0xF2C14E);
constexpr Color kLight = Color::FromHex(0xF4F1E8);
constexpr Color kMuted = Color::FromHex(0xA9B0C2);
constexpr Color kDim = Color::FromHex(0x3A4052);
constexpr Color kInk = Color::FromHex(0x1E2230);

// A child stretched between two anchor points of its parent (fractions of its size).
GameObject* Stretch(GameObject* parent, const char* name, Vector2 min, Vector2 max) {
    GameObject* go = World::Instance().CreateGameObject(name, parent->transform());
    // Layers pass down from parent to child at creation, so the root's layer has to be set before
    // anything is built under it.
    go->layer = parent->layer;
    RectTransform* rt = RectTransform::Ensure(go);
    rt->SetAnchorMin(min);
    rt->SetAnchorMax(max);
    // Zero offsets put the edges right on the anchors: 0.06 to 0.94 of a 1080 wide page is 950.4
    // units. Where both anchors are the same point the size is zero until the caller sets one.
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return go;
}

Text* AddText(GameObject* go, int size, Color color, bool bold) {
    Text* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
    // The text may shrink to half its size to fit its box, so a 96 title can go down to 48 but
    // never above 96.
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = size / 2;
    t->resizeTextMaxSize = size;
    // Labels don't catch the pointer; a press goes to the image behind them.
    t->raycastTarget = false;
    return t;
}

Image* AddImage(GameObject* go, Color color, bool raycast) {
    Image* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

}  // namespace

std::unique_ptr<AdScreens> AdOverlay::Make(std::function<void()> close,
                                           std::function<void()> bannerClick) {
    return std::make_unique<AdOverlay>(std::move(close), std::move(bannerClick));
}

AdOverlay::AdOverlay(std::function<void()> close, std::function<void()> bannerClick) {
    World& world = World::Instance();
    root_ = world.CreateGameObject("LocalAdOverlay");
    root_->layer = LayerMask::NameToLayer("UI");
    // The members below are plain pointers into this tree, so a scene load must not destroy it.
    world.DontDestroyOnLoad(root_);
    auto* canvas = root_->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root_->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    // Weighs width and height equally. A 540 × 960 screen is half the reference both ways, so
    // everything is drawn at half size.
    scaler->SetMatchWidthOrHeight(0.5f);

    // The banner first, so the full-screen page, a later sibling, covers it.
    banner_ = Stretch(root_, "Banner", {0, 0}, {1, 0});
    // The anchors span the full width at zero height; raising the top edge by 150 makes the strip.
    RectTransform* brt = RectTransform::Ensure(banner_);
    brt->SetPivot({0.5f, 0});
    brt->SetOffsetMax({0, 150});
    AddImage(banner_, kAmber, true);
    bannerButton_ = banner_->AddComponent<Button>();
    // Tag 2 here and tag 1 on the close button keep the two handler ids of this one owner apart.
    bannerButton_->onClick.Add(Handler<>(HandlerId::Tagged(this, 2), std::move(bannerClick)));
    AddText(Stretch(banner_, "Text", {0.04f, 0.1f}, {0.96f, 0.9f}), 48, kInk, true)
        ->SetText("Ad  -  Floorfall's local test banner");
    banner_->SetActive(false);

    fullScreen_ = Stretch(root_, "FullScreen", {0, 0}, {1, 1});
    AddImage(fullScreen_, kPage, true);  // takes every tap meant for the game below
    GameObject* tag = Stretch(fullScreen_, "Tag", {0, 1}, {0, 1});
    RectTransform* trt = RectTransform::Ensure(tag);
    // Anchor and pivot share the top-left corner, so the tag starts 48 units in from the left and
    // 56 down, and its 140 × 80 grows right and downwards.
    trt->SetPivot({0, 1});
    trt->SetSizeDelta({140, 80});
    trt->SetAnchoredPosition({48, -56});
    AddImage(tag, kAmber, false);
    AddText(Stretch(tag, "Text", {0, 0}, {1, 1}), 48, kInk, true)->SetText("Ad");

    title_ =
        AddText(Stretch(fullScreen_, "Title", {0.06f, 0.62f}, {0.94f, 0.72f}), 96, kLight, true);
    body_ =
        AddText(Stretch(fullScreen_, "Body", {0.06f, 0.54f}, {0.94f, 0.61f}), 48, kMuted, false);
    countdown_ = AddText(Stretch(fullScreen_, "Countdown", {0.06f, 0.43f}, {0.94f, 0.52f}), 84,
                         kAmber, true);
    GameObject* bar = Stretch(fullScreen_, "Progress", {0.12f, 0.395f}, {0.88f, 0.41f});
    AddImage(bar, kDim, false);
    // The fill spans the whole bar and is cut by its fill amount from the left, so 0.25 shows the
    // left quarter.
    progress_ = AddImage(Stretch(bar, "Fill", {0, 0}, {1, 1}), kAmber, false);
    progress_->type = Image::Type::Filled;
    progress_->fillMethod = Image::FillMethod::Horizontal;
    progress_->fillOrigin = Image::Left;

    // Built last, so it lies over the page's own image, which would otherwise take its taps. As a
    // child of the page it hides with it.
    GameObject* btn = Stretch(fullScreen_, "btnClose", {1, 1}, {1, 1});
    RectTransform* crt = RectTransform::Ensure(btn);
    crt->SetPivot({1, 1});
    crt->SetSizeDelta({320, 128});
    crt->SetAnchoredPosition({-48, -48});
    closeImage_ = AddImage(btn, kLight, true);
    closeButton_ = btn->AddComponent<Button>();
    closeButton_->onClick.Add(Handler<>(HandlerId::Tagged(this, 1), std::move(close)));
    closeLabel_ = AddText(Stretch(btn, "Text", {0.05f, 0.1f}, {0.95f, 0.9f}), 56, kInk, true);
    closeLabel_->SetText("Close");
    fullScreen_->SetActive(false);
}

void AdOverlay::ShowFullScreen(AdFormat format) {
    format_ = format;
    shownSeconds_ = -1;
    // The real state runs from 0 to 3, so -1 can't match and the next UpdateFullScreen is sure to
    // write the texts, even if the last ad ended on the same second.
    shownState_ = -1;
    const bool video = format == AdFormat::Rewarded;
    title_->SetText(video ? "Rewarded video" : "Advertisement");
    // Set for each ad, since earning a reward overwrites this line.
    body_->SetText(video ? "Watch to the end for your reward" : "A short break from the battle");
    fullScreen_->SetActive(true);
}

void AdOverlay::UpdateFullScreen(float secondsLeft, float shownFraction, bool canClose,
                                 bool rewarded) {
    // Stands before the early return so that the bar moves smoothly between whole seconds.
    progress_->SetFillAmount(shownFraction);
    // Rounds up: 4.2 s left reads as 5, and 0 appears only once no time is left.
    const int seconds = static_cast<int>(std::ceil(secondsLeft));
    // Packs both flags into one number, 1 for closable and 2 for rewarded. It is compared along
    // with the seconds because a flag can change within the same second.
    const int state = (canClose ? 1 : 0) + (rewarded ? 2 : 0);
    if (seconds == shownSeconds_ && state == shownState_) return;
    shownSeconds_ = seconds;
    shownState_ = state;
    const std::string s = std::to_string(seconds);
    if (format_ == AdFormat::Rewarded) {
        // This branch doesn't read canClose: the button stays active throughout, and only its look
        // and label follow the reward.
        countdown_->SetText(rewarded ? "Reward earned!" : "Reward in " + s + " s");
        if (rewarded) body_->SetText("Close the video to collect it");
        // Closing is always allowed; before the end it gives up the reward, so it looks quiet.
        closeImage_->color = rewarded ? kAmber : kDim;
        closeLabel_->color = rewarded ? kInk : kMuted;
        closeLabel_->SetText(rewarded ? "Close" : "Skip");
    } else {
        countdown_->SetText(canClose ? "" : "You can close it in " + s + " s");
        // Other formats hide the button until closing is allowed, while the countdown says how
        // long that takes.
        closeButton_->gameObject()->SetActive(canClose);
        closeImage_->color = kAmber;
        closeLabel_->color = kInk;
        closeLabel_->SetText("Close");
    }
}

void AdOverlay::HideFullScreen() {
    fullScreen_->SetActive(false);
    // An interstitial hidden before it could be closed leaves the button inactive, and the
    // rewarded branch never switches it on, so it is restored here.
    closeButton_->gameObject()->SetActive(true);
}

void AdOverlay::ShowBanner() {
    banner_->SetActive(true);
}

void AdOverlay::HideBanner() {
    banner_->SetActive(false);
}

}  // namespace engine
