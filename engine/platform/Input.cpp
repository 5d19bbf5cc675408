/*
 * Turns key reports, which come at any moment, into steady per-frame answers. PressKey and
 * ReleaseKey change the held set at once and mark a pending edge; Latch, run in the Input stage,
 * moves the pending edges into the sets that GetKeyDown and GetKeyUp read. All of it is one shared
 * state, emptied by a reset.
 */
#include "engine/platform/Input.h"

#include <array>
#include <bitset>

#include "engine/core/App.h"
#include "engine/core/Reset.h"

namespace engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct Keys {
    std::bitset<kKeys> held;
    // Reported since the last Input stage, then what this frame reads.
    std::bitset<kKeys> pendingDown, pendingUp;
    std::bitset<kKeys> down, up;
};

Keys& State() {
    static Keys keys;
    static ResetHook hook([] { keys = Keys{}; });
    return keys;
}

// An out-of-range key becomes 0, the slot of None, which the callers treat as no key.
size_t Index(KeyCode key) {
    size_t i = static_cast<size_t>(key);
    return i < kKeys ? i : 0;
}

void Latch() {
    Keys& k = State();
    k.down = k.pendingDown;
    k.up = k.pendingUp;
    // Without this clearing, one press would read as down again in each later frame.
    k.pendingDown.reset();
    k.pendingUp.reset();
}

void Listen() {
    App::AddStageHandler(FrameStage::Input, &Latch);
}

// In the order of KeyCode, which indexes it; a key added to one must go at the same place in the
// other.
constexpr std::array<const char*, kKeys> kNames{
    "None",      "Escape",     "Return", "Space",  "Backspace", "Tab",    "UpArrow", "DownArrow",
    "LeftArrow", "RightArrow", "Alpha0", "Alpha1", "Alpha2",    "Alpha3", "Alpha4",  "Alpha5",
    "Alpha6",    "Alpha7",     "Alpha8", "Alpha9", "A",         "B",      "C",       "D",
    "E",         "F",          "G",      "H",      "I",         "J",      "K",       "L",
    "M",         "N",          "O",      "P",      "Q",         "R",      "S",       "T",
    "U",         "V",          "W",      "X",      "Y",         "Z",      "F1",      "F2",
    "F3",        "F4",         "F5",     "F6",     "F7",        "F8",     "F9",      "F10",
    "F11",       "F12"};

}  // namespace

void Input::PressKey(KeyCode key) {
    size_t i = Index(key);
    if (i == 0) return;
    Keys& k = State();
    Listen();
    if (k.held[i]) return;  // a held key's repeats are not new presses
    k.held[i] = true;
    k.pendingDown[i] = true;
}

void Input::ReleaseKey(KeyCode key) {
    size_t i = Index(key);
    if (i == 0) return;
    Keys& k = State();
    Listen();
    // A release without a press before it leaves no up edge.
    if (!k.held[i]) return;
    k.held[i] = false;
    k.pendingUp[i] = true;
}

void Input::ReleaseAll() {
    // Going through ReleaseKey gives each key its up edge, so readers see an ordinary release.
    for (size_t i = 1; i < kKeys; ++i)
        if (State().held[i]) ReleaseKey(static_cast<KeyCode>(i));
}

bool Input::GetKey(KeyCode key) {
    size_t i = Index(key);
    // Read live, not latched: a key tapped between two frames is already false here while its down
    // and up edges both read true.
    return i != 0 && State().held[i];
}

bool Input::GetKeyDown(KeyCode key) {
    size_t i = Index(key);
    return i != 0 && State().down[i];
}

bool Input::GetKeyUp(KeyCode key) {
    size_t i = Index(key);
    return i != 0 && State().up[i];
}

bool Input::anyKeyDown() {
    return State().down.any();
}

std::string_view Input::KeyName(KeyCode key) {
    return kNames[Index(key)];
}

}  // namespace engine
