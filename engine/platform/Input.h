#pragma once
// The keyboard as the game reads it: which keys are held, and which went down or up since the
// last frame. The platform reports keys as they happen (the window's keyboard; a phone's back
// button arrives as Escape); the Input stage of each frame makes them this frame's presses, so
// every reader of one frame sees the same. Headless runs and tests press keys the same way.
#include <string_view>

namespace engine {

enum class KeyCode {
    None,
    Escape,  // also a phone's back button
    Return,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

class Input {
public:
    // What the platform reports. A key pressed and let go between two frames still reads as
    // down and up in the next one.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // Every held key is let go (the window lost the keyboard).
    static void ReleaseAll();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // The key's name as written in code ("Escape", "A", "F5"); "None" for none.
    static std::string_view KeyName(KeyCode key);
};

}  // namespace engine
