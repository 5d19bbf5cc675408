#pragma once
// A control that is on or off; a click flips it and tells the value-changed listeners. Its
// graphic (the check mark) is shown only while on. In a ToggleGroup only one is on at a time.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Graphic* graphic() const;
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* g);

    bool HandlesPointer(EventTriggerType type) const override;
    void OnPointerEvent(EventTriggerType type, PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    ~Toggle() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Graphic* graphic_ = nullptr;
    ToggleGroup* group_ = nullptr;
    std::string graphicPath_, groupPath_;
};

}  // namespace engine
