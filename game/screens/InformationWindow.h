#pragma once
// One entry of the information table opened from a tip button: its title and text, an icon for
// its reward, and the buttons that pay the reward: OK for a plain tip (it only closes), for
// diamonds and for boost time; for coins a button that takes them and one that takes five
// times as much for a video. A diamond tip is followed by an interstitial a second after the
// window closes.
#include "game/core/MsgArgs.h"
#include "game/refdata/RewardType.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class RefInformation;

class InformationWindow : public BaseWindowWrapper<InformationWindow> {
public:
    static constexpr int VideoTimes = 5;
    static constexpr float InterstitialDelay = 1.0f;

    const RefInformation* information = nullptr;

    engine::Text* txtTittle = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Button* btnOk = nullptr;
    engine::Text* txtBtn = nullptr;
    engine::GameObject* goCoin = nullptr;
    engine::Text* txtCoin = nullptr;
    engine::GameObject* goDiamond = nullptr;
    engine::Text* txtDiamond = nullptr;
    engine::GameObject* goIconTip = nullptr;
    engine::GameObject* goIconCoin = nullptr;
    engine::GameObject* goIconDiamond = nullptr;
    engine::GameObject* goIconGet = nullptr;
    engine::GameObject* goIconSpeed = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::Button* btnAd = nullptr;
    engine::Image* imgAdIcon = nullptr;
    engine::Text* txtAdCount = nullptr;
    engine::GameObject* goNoneAd = nullptr;

    // Shows the entry; nothing when there is none.
    void Open(const RefInformation* data);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

private:
    void OnOkClick();
    void OnCollectClick();
    void OnAdClick();
    // Pays the reward of the entry shown at open `shown`, `times` over, once, and closes.
    void Collect(int shown, int times);
    void RefreshNoneAd();
    void OnRewardAdLoad(const MsgArgs& objs);

    RewardType type_ = RewardType::None;
    int count_ = 0;
    // Each open shows a new entry; one entry pays once however its buttons are tapped.
    int shown_ = 0;
    int paid_ = 0;
    bool listening_ = false;
};

}  // namespace game
