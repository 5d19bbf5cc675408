#pragma once
// Makes its toggles exclusive: turning one on turns the others off; with allowSwitchOff the last
// one may also be turned off, leaving none on.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles of the group that are on, in the order they joined.
    void ActiveToggles(std::vector<Toggle*>& out) const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    ~ToggleGroup() override;
    void Awake() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool sendCallback);

    std::vector<Toggle*> toggles_;
};

}  // namespace engine
