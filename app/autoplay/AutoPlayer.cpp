/*
 * Plays the game by tapping, holding and dragging its own controls, and keeps the report of what
 * came of it. Each Step first observes the game, even while the player rests, and then acts on one
 * thing at most: a full-screen ad, else the topmost dialog, else the main screen. A tap on a buy
 * button is only noted as pending; Observe books the purchase once the game's state shows it.
 * Every wait is measured on clock_, the sum of the dt values passed in. Floor falls and level
 * changes arrive through handlers, so the game's managers must exist before a player is built.
 */
#include "app/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ads/AdOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/FloorUnlockUI.h"
#include "game/battle/LevelScene.h"
#include "game/core/Send.h"
#include "game/economy/GameMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/refdata/RefUpgradeData.h"
#include "game/screens/MainWindow.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseStats.h"

namespace app {

namespace {

// The idle player comes back this often, and stays at most this long each time.
constexpr double kVisitEvery = 120.0;
constexpr double kVisitLength = 30.0;
// A dialog is tapped once its open animation is surely over.
constexpr double kDialogSettle = 0.45;
// A dialog the player finds nothing to do in for this long is closed.
constexpr double kDialogGiveUp = 15.0;
// The starting interval in seconds; Observe doubles it each time the report thins its samples.
constexpr double kSampleEvery = 30.0;

engine::EventSystem& Events() {
    return engine::EventSystem::current();
}

// False for a missing root or path as well, and for an object whose parent is hidden.
bool ActiveAt(engine::Transform* root, const char* path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t && t->gameObject()->activeInHierarchy();
}

// Finds hidden objects too, so a caller that needs the control on show has to test that itself.
engine::GameObject* At(engine::Transform* root, const char* path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The active children of a list's content, in order: the rows on show.
engine::Transform* ActiveChild(engine::Transform* content, int index) {
    if (!content) return nullptr;
    int seen = 0;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* c = content->GetChild(i);
        if (!c->gameObject()->activeSelf()) continue;
        // `index` counts active children only: with A hidden and B and C on show, index 1 gives C.
        // Choice rows are looked up this way, so they must be numbered over the visible rows.
        if (seen++ == index) return c;
    }
    return nullptr;
}

// GrowCapacity is an upgrade by its kind but is bought in the zombie window, so it is left out
// here and taken in by IsZombieDialog. The two together decide which dialog the player opens for a
// choice.
bool IsUpgradeDialog(const Choice& c) {
    return c.kind == Choice::Kind::Upgrade &&
           c.upgrade->RefData->UpgradeItem != game::EnumUpgradeItem::GrowCapacity;
}

bool IsZombieDialog(const Choice& c) {
    return c.kind == Choice::Kind::Unlock || c.kind == Choice::Kind::ZombieLevel ||
           (c.kind == Choice::Kind::Upgrade &&
            c.upgrade->RefData->UpgradeItem == game::EnumUpgradeItem::GrowCapacity);
}

// Whether the purchase the player asked for has happened.
bool Done(const Choice& c) {
    // Judged from the game's state and not from the tap, since a tap may land without buying.
    // Levels are compared with >=, so a level that has already gone past the wanted one counts as
    // bought.
    switch (c.kind) {
        case Choice::Kind::Upgrade:
            return c.upgrade->Level() >= c.nextLevel;
        case Choice::Kind::Unlock:
            return c.corpse->IsUnlock.Value();
        case Choice::Kind::ZombieLevel:
            return c.corpse->Level() >= c.nextLevel;
        case Choice::Kind::Floor:
            return c.floor->IsUnlock && c.floor->IsUnlock->Value();
    }
    return false;
}

}  // namespace

// An unknown word leaves `out` as it was, so the caller's default stands.
bool AutoPlayer::ParseKind(const std::string& text, Kind& out) {
    if (text == "steady")
        out = Kind::Steady;
    else if (text == "idle")
        out = Kind::Idle;
    else if (text == "eager")
        out = Kind::Eager;
    else
        return false;
    return true;
}

const char* AutoPlayer::KindName(Kind kind) {
    switch (kind) {
        case Kind::Steady:
            return "steady";
        case Kind::Idle:
            return "idle";
        case Kind::Eager:
            return "eager";
    }
    return "steady";
}

// The seed is folded into 1 to 2147483646, the range of states minstd_rand can have: seed 0 gives
// 1, and 2147483646 gives 1 again.
AutoPlayer::AutoPlayer(Config config)
    : config_(std::move(config)),
      random_(static_cast<std::minstd_rand::result_type>(config_.seed % 2147483646ULL + 1)) {
    // Reads config_, because the parameter has been moved from by now.
    report_.player = KindName(config_.kind);
    report_.seed = config_.seed;
    // The handlers hold `this`, so the player must stay at one address while registered, and the
    // destructor must name the same two methods to take them off.
    game::Send::RegisterMsg(game::SendType::BuildLayerDeath,
                            engine::MakeHandler(this, &AutoPlayer::OnLayerDeath));
    game::GameMgr::Instance()->Level->AddListener(
        engine::MakeHandler(this, &AutoPlayer::OnLevelChange));
    gameLevel_ = game::GameMgr::Instance()->GameLevel();
    // The same list is refilled twice a second for the whole run, so its room is set aside once.
    choices_.reserve(32);
    sampleEvery_ = kSampleEvery;
    report_.Prepare(0, sampleEvery_);
    // The idle player's first visit comes at once: it has just opened the game.
    nextVisit_ = 0;
}

// Replaces the zero length the constructor prepared the report with; AutoplayHand calls it before
// the first Step.
void AutoPlayer::PlanRun(double minutes) {
    report_.Prepare(minutes, sampleEvery_);
}

AutoPlayer::~AutoPlayer() {
    game::Send::UnregisterMsg(game::SendType::BuildLayerDeath,
                              engine::MakeHandler(this, &AutoPlayer::OnLayerDeath));
    // At the end of a run the manager or its level value may already be gone, and then there is no
    // listener left to remove.
    if (game::GameMgr::HasInstance() && game::GameMgr::Instance()->Level)
        game::GameMgr::Instance()->Level->RemoveListener(
            engine::MakeHandler(this, &AutoPlayer::OnLevelChange));
}

void AutoPlayer::Rest(double minSeconds, double maxSeconds) {
    std::uniform_real_distribution<double> d(minSeconds, maxSeconds);
    // Counted from now, so a second call in the same step replaces the first pause and does not
    // add to it. The generator is seeded, so equal seeds draw the same row of pauses.
    nextAction_ = clock_ + d(random_);
}

bool AutoPlayer::Tap(engine::GameObject* control) {
    // When the click is not taken, no pause is set and nothing is traced, so the caller can try
    // another control in the same step. The dialogs' chains of fallbacks rely on this.
    if (!control || !Events().Click(control)) return false;
    Trace("tap", control);
    const bool eager = config_.kind == Kind::Eager;
    // In a dialog the finger moves from button to button; on the main screen it looks first.
    const bool dialog = topName_ != "MainWindow";
    if (eager)
        Rest(0.2, 0.3);
    else if (dialog)
        Rest(0.25, 0.5);
    else
        Rest(0.3, 0.8);
    return true;
}

bool AutoPlayer::Tap(engine::Transform* root, const char* path) {
    return Tap(At(root, path));
}

bool AutoPlayer::Shown(engine::Transform* root, const char* path) const {
    return ActiveAt(root, path);
}

bool AutoPlayer::TapInList(engine::GameObject* control, engine::Transform* viewport) {
    // Returns true when something was done, whether a tap or only a drag. After a drag the caller
    // comes back on a later step and finds the control nearer.
    if (!control || !control->activeInHierarchy()) return false;
    if (Tap(control)) return true;
    auto* view = viewport ? viewport->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    auto* rt = control->GetComponent<engine::RectTransform>();
    engine::Rect area;
    engine::Vector2 at;
    // Without both screen positions there is no telling which way to drag.
    if (!view || !rt || !view->GetScreenRect(area) || !rt->GetScreenCenter(at)) return false;
    const bool inside =
        at.x >= area.xMin() && at.x <= area.xMax() && at.y >= area.yMin() && at.y <= area.yMax();
    if (inside) return false;  // in view but covered: it cannot be bought now
    // Drag the list so that the control comes towards the middle, at most most of a viewport
    // at a time; the list settles before the next look.
    const engine::Vector2 centre{area.x + area.width / 2, area.y + area.height / 2};
    // For a viewport 500 high with its centre at y 350 and a control at y -50, dy is 400 and is
    // cut to 200, so the finger goes from y 250 to y 450.
    float dy = centre.y - at.y;
    const float most = area.height * 0.4f;
    dy = std::clamp(dy, -most, most);
    // The stroke lies evenly about the centre, at most a fifth of the height to either side, so
    // both of its ends stay inside the viewport.
    const engine::Vector2 from{centre.x, centre.y - dy / 2};
    Events().DragAt(from, {from.x, from.y + dy}, 8);
    Trace("drag", control);
    Rest(0.6, 0.9);
    return true;
}

void AutoPlayer::Trace(const char* what, const engine::GameObject* control) const {
    if (!config_.trace || !config_.print) return;
    std::string path = control ? control->name : "?";
    // Walks up through the parents and puts each name in front, so the line shows the full path
    // from the root.
    for (const engine::Transform* t = control ? control->transform()->parent() : nullptr; t;
         t = t->parent())
        path = t->gameObject()->name + "/" + path;
    char head[32];
    std::snprintf(head, sizeof head, "%9.1f s  ", clock_);
    config_.print(head + std::string(what) + " " + path + "  [" + topName_ + "]");
}

void AutoPlayer::Press(engine::GameObject* button) {
    if (holding_ || !button) return;
    // The hold begins only if the press was taken; otherwise the next step is free to try again.
    if (Events().Press(button)) {
        Trace("press", button);
        holding_ = true;
        held_ = button;
    }
}

void AutoPlayer::ReleaseHold() {
    if (!holding_) return;
    // Cleared whether or not the button can still take the release, so that a button hidden in
    // mid-hold cannot leave the player holding forever.
    holding_ = false;
    // The release sends the last zombie of the hold.
    if (held_ && held_->activeInHierarchy()) Events().Release(held_);
    Trace("release", held_);
    held_ = nullptr;
}

bool AutoPlayer::WindowMissing(const char* name) const {
    const auto& all = game::WindowMgr::Instance()->allList();
    auto it = all.find(name);
    // True only for a name that is listed with a null window. A name not listed at all is not held
    // to be missing, so the player still taps the button that leads to it.
    return it != all.end() && it->second == nullptr;
}

void AutoPlayer::Observe(float dt) {
    clock_ += dt;
    game::GameMgr* gm = game::GameMgr::Instance();
    // Ads as they come up on screen.
    engine::LocalAdNetwork& ads = engine::LocalAdNetwork::Instance();
    const std::optional<engine::AdFormat> full = ads.FullScreenShowing();
    // Counts an ad once, in the step it comes up; adShowing_ holds the count back while it stays
    // on screen.
    if (full && !adShowing_) {
        if (*full == engine::AdFormat::Rewarded) ++report_.videos;
        if (*full == engine::AdFormat::Interstitial) ++report_.interstitials;
    }
    adShowing_ = full.has_value();

    if (game::MainWindow* w = game::MainWindow::Instance(); w && w->createCorpseCount) {
        // The first value seen is the baseline, so zombies sent earlier are left out: 40 at first
        // and 55 now report 15.
        if (sentBefore_ < 0) sentBefore_ = w->createCorpseCount->Value();
        report_.zombiesSent = w->createCorpseCount->Value() - sentBefore_;
    }
    report_.zombiesKilled = game::CorpseStats::Instance().Killed;

    if (pending_) {
        // Tested before the time limit, so a purchase that shows up in the same step the limit
        // passes is still booked.
        if (Done(pending_->choice)) {
            Bought(pending_->choice, pending_->byVideo);
            pending_.reset();
        } else if (clock_ - pending_->time > 3.0) {
            // After 3 s without effect the tap counts as failed and is forgotten, so that a later
            // change of the same thing is not credited to it.
            pending_.reset();
        }
    }
    if (clock_ >= nextSample_) {
        // Once the report has thinned its samples the interval doubles, which keeps their number
        // bounded on long runs. If that happens at 900 s with a 30 s interval, the next sample is
        // due at 960 s.
        if (report_.ThinSamplesIfFull()) sampleEvery_ *= 2;
        // Advances from the planned time and not from clock_, so late frames do not add up to a
        // drift.
        nextSample_ += sampleEvery_;
        report_.samples.push_back({clock_, gm->Coin->Value(), gm->GetEarnPerSec(), gm->GameLevel(),
                                   static_cast<int>(report_.floors.size()), ResidentKB()});
    }
    if (clock_ >= nextHour_) {
        nextHour_ += 3600;
        report_.CloseHour();
    }
}

void AutoPlayer::Step(float dt) {
    // Comes before the rest check, because the clock has to run and purchases have to be booked
    // while the player pauses.
    Observe(dt);
    if (clock_ < nextAction_) return;
    if (HandleAd()) return;
    const auto& open = game::WindowMgr::Instance()->OpenWindowList();
    game::BaseWindow* top = open.empty() ? nullptr : open.back();
    const std::string name = top ? top->WindowName() : std::string();
    if (name != topName_) {
        topName_ = name;
        // Starts the dialog's time, from which both the settling delay and the giving up are
        // counted.
        topSince_ = clock_;
    }
    game::MainWindow* w = game::MainWindow::Instance();
    // With no window open at all, control goes on to HandleMain, which copes with a missing or
    // closed main window.
    if (top && top != w) {
        // A dialog lies over the create button, so a hold under way has to end before the dialog
        // is handled.
        ReleaseHold();
        // A dialog on its way out takes no more taps.
        if (!top->hasOpen) return;
        HandleDialog(top, name);
        return;
    }
    HandleMain(w);
}

bool AutoPlayer::HandleAd() {
    engine::LocalAdNetwork& ads = engine::LocalAdNetwork::Instance();
    // Answers true for as long as an ad is up, even when nothing was tapped, so that Step leaves
    // the screens underneath alone.
    if (!ads.FullScreenShowing()) return false;
    ReleaseHold();
    // A person sits the video out and closes the page once it lets them.
    auto* screens = dynamic_cast<engine::AdOverlay*>(ads.overlay());
    // A video may be closed at any time but pays only once it has run to its end.
    const bool done = ads.CanClose() && ads.SecondsLeft() <= 0;
    if (done && screens && screens->closeButton()) Tap(screens->closeButton()->gameObject());
    return true;
}

void AutoPlayer::Choose() {
    // Listing and ranking runs at most twice a second of game time; in between, callers go on with
    // the last list. Bought sets nextChoose_ to 0 to force a fresh one.
    if (clock_ < nextChoose_) return;
    nextChoose_ = clock_ + 0.5;
    SendStyle style;
    style.rare = config_.kind == Kind::Idle;
    ListChoices(style, choices_);
    // Coins and diamonds are separate purses, so each has a best choice of its own and its own
    // waiting time.
    for (bool diamonds : {false, true}) {
        const Choice* best = Best(choices_, diamonds);
        if (!best) continue;
        const std::string key = best->Key();
        // emplace keeps the first time: a choice that became best at 100 and is best again at 130
        // still counts from 100. The affordable times below work alike.
        bestSince_.emplace(key, clock_);
    }
    for (const Choice& c : choices_)
        if (c.Affordable()) affordableSince_.emplace(c.Key(), clock_);
}

void AutoPlayer::Bought(const Choice& c, bool byVideo) {
    Purchase p;
    p.time = clock_;
    p.what = c.What();
    // A floor reports the level it was offered at and an unlock counts as level 1; the others read
    // the level they have now, after the purchase.
    p.level = c.kind == Choice::Kind::Floor ? c.nextLevel
              : c.kind == Choice::Kind::Upgrade
                  ? c.upgrade->Level()
                  : (c.kind == Choice::Kind::Unlock ? 1 : c.corpse->Level());
    p.gameLevel = game::GameMgr::Instance()->GameLevel();
    p.diamonds = c.diamonds;
    p.price = byVideo ? 0 : c.price;
    p.gain = c.gain;
    p.byVideo = byVideo;
    const std::string key = c.Key();
    // The saving runs from when it became the best choice, or from the purse's last purchase if
    // that came later: until then the purse was being spent on something else.
    double& lastBuy = lastBuy_[c.diamonds ? 1 : 0];
    auto b = bestSince_.find(key);
    // Best since 100, with the purse last used at 140 and the purchase at 200, gives a wait of 60
    // s. A choice that was never seen as best gives 0.
    const double since = b != bestSince_.end() ? std::max(b->second, lastBuy) : clock_;
    p.waitedSinceBest = clock_ - since;
    lastBuy = clock_;
    auto a = affordableSince_.find(key);
    // Stays 0 for something never seen as affordable, such as an item taken for a video before the
    // coins were there.
    p.waitedSinceAffordable = a != affordableSince_.end() ? clock_ - a->second : 0;
    report_.purchases.push_back(p);
    nextChoose_ = 0;  // look again at once: the offer has changed
}

void AutoPlayer::HandleDialog(game::BaseWindow* top, const std::string& name) {
    // The time runs from when the dialog became topmost, since taps during its opening animation
    // could miss.
    if (clock_ - topSince_ < kDialogSettle) return;
    engine::Transform* root = top->transform();
    const bool videos = config_.kind != Kind::Idle;
    if (name == "UpgradeWindow") {
        HandleUpgradeWindow(top);
    } else if (name == "SpecialZombieWindow") {
        HandleZombieWindow(top);
    } else if (name == "TaskWindow") {
        HandleTaskWindow(top);
    } else if (name == "BoostWindow") {
        // Tap fails when the video button cannot be clicked, and the dialog is then closed
        // instead; the idle player goes straight to closing.
        if (!(videos && Tap(root, "Root/BG/btnAutoCollect"))) Tap(root, "Root/BG/btnClose");
    } else if (name == "OfflineWindow") {
        if (!(videos && Tap(root, "Root/BG/btnCollect"))) Tap(root, "Root/BG/btnClose");
    } else if (name == "InformationWindow") {
        // Tries the richest button first, then the plain one, then the button of tips that have no
        // reward to collect.
        if (!(videos && Tap(root, "Root/BG/btnADCollect")) && !Tap(root, "Root/BG/btnCollect"))
            Tap(root, "Root/BG/btnHire");
    } else if (name == "RateWindow") {
        Tap(root, "Root/BG/btnNo");
    } else if (name == "NewZombieWindow") {
        Tap(root, "Root/BG/btnHire");
    } else if (name == "LoadingWindow") {
        // Leaves before the giving-up check, so a loading screen is never tapped away however long
        // it takes.
        return;
    } else if (!Tap(root, "Root/BG/btnClose")) {
        Tap(root, "Root/btnNext");
    }
    if (clock_ - topSince_ > kDialogGiveUp) {
        // Nothing to do here that works: leave, by the close button or the empty area.
        if (!Tap(root, "Root/BG/btnClose") && top->emptyClose) Tap(top->emptyClose);
        // Set so that the settling delay has just passed: the next step may act at once, while
        // giving up again takes another 14.55 s.
        topSince_ = clock_ - kDialogSettle;
    }
}

void AutoPlayer::HandleUpgradeWindow(game::BaseWindow* win) {
    engine::Transform* root = win->transform();
    Choose();
    const Choice* coin = Best(choices_, false);
    const Choice* epic = Best(choices_, true);
    const Choice* want = nullptr;
    // An affordable coin upgrade goes first, then a diamond one. A coin choice that belongs to the
    // zombie window is passed over here.
    if (coin && IsUpgradeDialog(*coin) && coin->Affordable())
        want = coin;
    else if (epic && epic->Affordable())
        want = epic;
    const bool eager = config_.kind == Kind::Eager;
    // Only the eager player, and only when nothing can be paid for, goes for the video button of
    // the best coin upgrade.
    const bool adFor = !want && eager && coin && IsUpgradeDialog(*coin);
    if (adFor) want = coin;
    if (want) {
        const char* page = want->diamonds ? "Root/BG/epicBG" : "Root/BG/commonBG";
        if (!Shown(root, page)) {
            Tap(root, want->diamonds ? "Root/BG/btnEpic" : "Root/BG/btnCommon");
            // Changing the page is this step's whole action; the next one finds the page on show
            // and goes on to the row.
            return;
        }
        const std::string base = std::string(page) + "/Scroll View/Viewport";
        engine::Transform* viewport = root->Find(base);
        engine::Transform* row = ActiveChild(root->Find(base + "/Content"), want->row);
        if (row) {
            engine::GameObject* button = At(row, adFor ? "btnAdUpgrade" : "btnCollect");
            if (TapInList(button, viewport)) {
                // A drag gets here as well as a tap. While the same choice is already pending its
                // start time is kept, so repeated tries do not stretch the 3 s that Observe
                // allows.
                if (!pending_ || pending_->choice.Key() != want->Key())
                    pending_ = Pending{*want, clock_, adFor, want->price};
                return;
            }
        }
    }
    // Reached when nothing here is wanted, or when the wanted row is missing or covered; closing
    // returns the player to the main screen.
    Tap(root, "Root/BG/btnClose");
}

void AutoPlayer::HandleZombieWindow(game::BaseWindow* win) {
    engine::Transform* root = win->transform();
    Choose();
    const Choice* coin = Best(choices_, false);
    const bool eager = config_.kind == Kind::Eager;
    // Affordable choices are paid for with coins; the eager player also takes one that is too
    // dear, by its video button. Diamond choices are left to the upgrade window.
    if (coin && IsZombieDialog(*coin) && (coin->Affordable() || eager)) {
        const bool byVideo = !coin->Affordable();
        const char* path = nullptr;
        // The three kinds of row are built differently, so each has its own paths to the coin
        // button and the video button.
        if (coin->kind == Choice::Kind::Upgrade)
            path = byVideo ? "btnAdUpgrade" : "btnCollect";
        else if (coin->kind == Choice::Kind::Unlock)
            path = byVideo ? "lock/btnUnlockAd" : "lock/btnUnlock";
        else
            path = byVideo ? "BG/btnAD" : "BG/btnCollect";
        engine::Transform* viewport = root->Find("Root/BG/Items/Scroll View/Viewport");
        engine::Transform* row =
            ActiveChild(root->Find("Root/BG/Items/Scroll View/Viewport/Content"), coin->row);
        if (row && TapInList(At(row, path), viewport)) {
            // As in the upgrade window, a second try at the same choice keeps the first time.
            if (!pending_ || pending_->choice.Key() != coin->Key())
                pending_ = Pending{*coin, clock_, byVideo, coin->price};
            return;
        }
    }
    Tap(root, "Root/BG/btnClose");
}

void AutoPlayer::HandleTaskWindow(game::BaseWindow* win) {
    engine::Transform* root = win->transform();
    engine::Transform* list = root->Find("Root/BG/missions");
    if (list)
        for (int i = 0; i < list->childCount(); ++i) {
            engine::Transform* row = list->GetChild(i);
            if (!row->gameObject()->activeInHierarchy()) continue;
            // A running mission's button is covered, and a tap there does nothing.
            if (Shown(row, "BG/btnCollect/None")) continue;
            // Collects one mission per step; the window stays open until a step finds none left
            // and falls through to the close button.
            if (Tap(row, "BG/btnCollect")) return;
        }
    Tap(root, "Root/BG/btnClose");
}

void AutoPlayer::HandleMain(game::MainWindow* w) {
    if (!w || !w->hasOpen || !w->canCreateCount) {
        // The screen closes while a floor drops: the finger comes off and waits for it.
        holding_ = false;
        // Only forgotten, without a release event, because the button's screen is no longer open
        // to take one.
        held_ = nullptr;
        return;
    }
    engine::Transform* root = w->transform();
    engine::GameObject* button = At(root, "Root/BG/BtnCollect");
    const bool idle = config_.kind == Kind::Idle;
    const bool videos = !idle;
    if (idle) {
        if (visitEnds_ < 0) {
            if (clock_ < nextVisit_) return;
            // A visit lasts 30 s at most. A negative visitEnds_ means that none is under way.
            visitEnds_ = clock_ + kVisitLength;
            // Advances from the planned time, so visits fall due at 0, 120 and 240 s however long
            // each one lasted.
            nextVisit_ += kVisitEvery;
            visitSent_ = false;
        }
        if (clock_ > visitEnds_) {
            ReleaseHold();
            visitEnds_ = -1;
            return;
        }
    }
    const int stock = w->canCreateCount->Value();
    // A hold under way goes on until the stock runs dry.
    if (holding_) {
        // Stops at 1 and not at 0, because letting go sends one more zombie itself.
        if (stock <= 1 || !button || !button->activeInHierarchy()) {
            ReleaseHold();
            visitSent_ = true;
            Rest(0.1, 0.3);
        }
        // While holding, the finger is busy, so nothing further down is looked at.
        return;
    }
    // The flying reward, the tips, the missions, then what to buy.
    if (videos && Shown(root, "Root/fly") && Tap(root, "Root/fly")) return;
    // Tries the tips in order and stops at the first that takes the tap.
    if (engine::Transform* tips = root->Find("Root/TIPS"))
        for (int i = 0; i < tips->childCount(); ++i)
            if (Tap(tips->GetChild(i), "Root/BtnTip")) return;
    if (Shown(root, "Root/BtnTask/tip") && !WindowMissing("TaskWindow") &&
        Tap(root, "Root/BtnTask"))
        return;
    // Refreshes the list before the two best choices are read from it.
    Choose();
    const Choice* coin = Best(choices_, false);
    const Choice* epic = Best(choices_, true);
    if (coin && coin->Affordable()) {
        if (coin->kind == Choice::Kind::Floor) {
            // A floor has no dialog: its unlock button is looked up in the world, and the purchase
            // becomes pending right here. The other kinds become pending in their dialogs.
            auto* unlock = engine::World::Instance().FindObjectOfType<game::FloorUnlockUI>();
            if (unlock && unlock->btnUnlock && Tap(unlock->btnUnlock->gameObject())) {
                pending_ = Pending{*coin, clock_, false, coin->price};
                return;
            }
        } else if (IsUpgradeDialog(*coin) && Shown(root, "Root/BG/BtnShop/tip") &&
                   !WindowMissing("UpgradeWindow") && Tap(root, "Root/BG/BtnShop")) {
            return;
        } else if (IsZombieDialog(*coin) && !WindowMissing("SpecialZombieWindow") &&
                   Tap(root, "Root/BtnSpecial")) {
            return;
        }
    }
    // Reached when no coin purchase led to a tap, so diamonds do not hold up the coin purse.
    if (epic && epic->Affordable() && !WindowMissing("UpgradeWindow") &&
        Tap(root, "Root/BG/BtnShop"))
        return;
    if (config_.kind == Kind::Eager && coin && !coin->Affordable() &&
        engine::LocalAdNetwork::Instance().IsLoaded(engine::AdFormat::Rewarded)) {
        // Free levels and unlocks for a video, in the dialog that offers them.
        const double since = clock_ - bestSince_[coin->Key()];
        // The eager player lets a choice stand as best for more than 20 s before it takes the
        // video: best since 300, the dialog is opened after 320.
        if (since > 20 && IsUpgradeDialog(*coin) && !WindowMissing("UpgradeWindow") &&
            Tap(root, "Root/BG/BtnShop"))
            return;
        if (since > 20 && IsZombieDialog(*coin) && !WindowMissing("SpecialZombieWindow") &&
            Tap(root, "Root/BtnSpecial"))
            return;
    }
    // The create button: pressed once the stock is full (the best rhythm the button allows),
    // held until it runs dry.
    if (!button || !button->activeInHierarchy()) return;
    // The idle player does not wait for a full stock on the first hold of a visit, but needs more
    // than 1, since a hold at 1 would end at once.
    if (static_cast<float>(stock) >= w->MaxCreateCount() || (idle && !visitSent_ && stock > 1)) {
        if (fullSince_ < 0) fullSince_ = clock_;
        const double notice = config_.kind == Kind::Steady ? 0.8 : 0.0;
        // The steady player takes 0.8 s to notice a full stock, the other two none. If the stock
        // drops below full meanwhile, the time starts over.
        if (clock_ - fullSince_ >= notice) {
            Press(button);
            fullSince_ = -1;
        }
    } else {
        fullSince_ = -1;
        if (idle && visitSent_) {
            // Sent and bought: the idle player puts the phone down.
            visitEnds_ = clock_;
        }
    }
}

double AutoPlayer::GameOverFor() const {
    // Looks at fallen buildings and not at the current level, because the last level is reached
    // long before its building is down.
    for (const FloorFall& b : report_.buildings)
        if (b.level >= game::GameMgr::MaxLevel) return clock_ - b.time;
    return -1;
}

void AutoPlayer::Finish() {
    // Ends a hold under way first, so that the game is not left with a pressed button when the
    // player goes.
    ReleaseHold();
    game::GameMgr* gm = game::GameMgr::Instance();
    report_.endTime = clock_;
    report_.endLevel = gm->GameLevel();
    report_.endCoins = gm->Coin->Value();
    report_.endDiamonds = gm->Diamond->Value();
    // Closes the hour still running, which Observe would only do at the next full 3600 s.
    report_.CloseHour();
}

void AutoPlayer::OnLayerDeath(const game::MsgArgs& objs) {
    const game::BuildLayer* floor = objs.Get<game::BuildLayer*>(0);
    if (!floor) return;
    game::GameMgr* gm = game::GameMgr::Instance();
    const int level = floor->Building()->LevelScene()->Level;
    FloorFall f{level, floor->Layer(), clock_, gm->Coin->Value()};
    report_.floors.push_back(f);
    // The fall of the topmost layer brings the building down: with 5 layers, layer 5 enters the
    // fall in both lists. GameOverFor depends on this second list.
    if (floor->Layer() >= floor->Building()->TotalLayers()) report_.buildings.push_back(f);
    Line("level " + std::to_string(level) + "  floor " + std::to_string(floor->Layer()) + " fell",
         true);
}

void AutoPlayer::OnLevelChange(int level) {
    ++levelsRisen_;
    gameLevel_ = level;
    // Common upgrades and zombies start again: so do the wait clocks.
    bestSince_.clear();
    affordableSince_.clear();
    // Only the coin purse starts afresh; the diamond purse keeps the time of its last purchase
    // across levels.
    lastBuy_[0] = clock_;
    // A purchase asked for on the old level must not be checked against the new one, where levels
    // and unlocks differ.
    pending_.reset();
    Line("level " + std::to_string(level) + " begins", false);
}

void AutoPlayer::Line(const std::string& what, bool withBuilding) {
    if (!config_.print) return;
    game::GameMgr* gm = game::GameMgr::Instance();
    char head[32];
    std::snprintf(head, sizeof head, "%9.1f s  ", clock_);
    const game::CorpseStats& z = game::CorpseStats::Instance();
    char tail[240];
    // snprintf cuts the text at the buffer's size, so very large figures shorten the line and
    // cannot overrun it.
    std::snprintf(tail, sizeof tail,
                  "  zombies inside %d  coins %.0f  killed %d  raised %d  laughs %d  coin drops %d"
                  "  blasts %d  shielded %d  bought %zu",
                  gm->BuildingCorpseCount(), gm->Coin->Value(), z.Killed, z.Raised, z.Laughs,
                  z.CoinDrops, z.Blasts, z.Shielded, report_.purchases.size());
    config_.print(head + what + (withBuilding ? tail : ""));
}

}  // namespace app
