/*
 * Translates SDL events into pointer callbacks, key presses and the app's focus and pause. Handle
 * branches on the event type; mouse positions go through PointsToPixels, while touch positions
 * arrive as fractions and are scaled in place, and both end in the same pointer sink. mouseDown_
 * and finger_ decide who owns the pointer: a press by one is ignored while the other is held, so
 * the two are never set together.
 */
#include "engine/render/WindowInput.h"

#include <SDL2/SDL.h>

#include "engine/core/App.h"
#include "engine/platform/Input.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

void Send(void (*f)(Vector2), Vector2 p) {
    if (f) f(p);
}

// The three ranges are mapped by offset, so KeyCode must keep its letters, digits and function
// keys consecutive, as SDL does: SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2. Keypad digits
// lie outside these ranges and give None.
KeyCode ToKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            break;
    }
    return KeyCode::None;
}

}  // namespace

// In a 540x960 window with a 1080x1920 drawable both factors are 2, so the point (100, 200)
// becomes (200, 1920 - 400) = (200, 1520). A window side of 0 uses factor 1 instead of dividing by
// it.
Vector2 WindowInput::PointsToPixels(float x, float y) const {
    int pw, ph, dw, dh;
    window_.PointSize(pw, ph);
    window_.DrawableSize(dw, dh);
    float sx = pw > 0 ? static_cast<float>(dw) / static_cast<float>(pw) : 1;
    float sy = ph > 0 ? static_cast<float>(dh) / static_cast<float>(ph) : 1;
    return {x * sx, static_cast<float>(dh) - y * sy};
}

bool WindowInput::Handle(const SDL_Event& e) {
    const PointerSink& sink = pointerSink();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    App::Focus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys let go elsewhere never reach us: none stays held.
                    Input::ReleaseAll();
                    App::Focus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    App::Pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    App::Pause(false);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // While a button or finger is held the pointer is still in use, so a press
                    // dragged over the edge does not count as leaving.
                    if (!mouseDown_ && finger_ < 0 && sink.leave) sink.leave();
                    break;
                default:
                    break;
            }
            // The breaks above leave only the inner switch, so window events without a case of
            // their own, such as a resize, also reach this line.
            changed_ = true;
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) Input::PressKey(ToKey(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            Input::ReleaseKey(ToKey(e.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            // SDL can synthesise mouse events from touches; taking them as well would report one
            // touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
            Send(sink.move,
                 PointsToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                finger_ >= 0)
                break;
            Vector2 p =
                PointsToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops repeats, and also a release whose press was ignored: a button pressed during a
            // touch and let go after it finds mouseDown_ still false.
            if (down == mouseDown_) break;
            mouseDown_ = down;
            Send(down ? sink.down : sink.up, p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (mouseDown_) break;
            int dw, dh;
            window_.DrawableSize(dw, dh);
            // SDL gives touches as fractions of the window with y down: on a 1080x1920 drawable
            // (0.5, 0.25) becomes (540, 1440).
            Vector2 p{e.tfinger.x * static_cast<float>(dw),
                      (1 - e.tfinger.y) * static_cast<float>(dh)};
            long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (finger_ >= 0) break;
                finger_ = id;
                // A finger has no hover before it lands, so the sink is told the position before
                // the press.
                Send(sink.move, p);
                Send(sink.down, p);
            } else if (id == finger_) {
                if (e.type == SDL_FINGERMOTION) {
                    Send(sink.move, p);
                } else {
                    Send(sink.up, p);
                    // Another finger still on the glass does not take over, since its id does not
                    // match; the next pointer needs a new SDL_FINGERDOWN.
                    finger_ = -1;
                }
            }
            break;
        }
        default:
            break;
    }
    return true;
}

}  // namespace engine
