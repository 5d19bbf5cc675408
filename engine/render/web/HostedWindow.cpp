// The browser page as the host of the frame loop: a WebGL 2 context on the page's canvas, the
// canvas's events through Emscripten's html5 API, and requestAnimationFrame as the loop.
#include "engine/render/HostedWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSync.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/WindowInput.h"
#include "engine/render/WorldDrawing.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// While nothing on screen changes, the loop runs on every fourth display refresh (15 a second
// on a 60 Hz screen), so an idle game keeps the phone cool; the game's timers still run.
constexpr int kIdleRefreshes = 4;
constexpr float kFixedStep = 1.0f / 60.0f;

struct Page {
    FrameRenderer renderer;
    long frames = 0;  // 0: no end
    long frame = 0;
    // A fixed step instead of the measured frame time (the page asked for it), so that a test's
    // frame N is the executable's frame N.
    bool fixedStep = false;
    double last = 0;
    // The drawing buffer in pixels and the canvas in CSS pixels, as of the last frame.
    int width = 0, height = 0;
    double cssWidth = 0, cssHeight = 0;
    // The canvas's top-left corner in the page's viewport, in CSS pixels.
    double left = 0, top = 0;
    bool changed = true;
    bool hidden = false;
    bool idle = false;
    bool mouseDown = false;
    long finger = -1;  // the touch acting as the pointer, or -1
    Vector2 lastDown;  // where the pointer last went down, in pixels
};

Page* current = nullptr;

// The viewport's CSS pixels (an event's client position) to drawing-buffer pixels from the
// canvas's lower-left corner, as the UI counts. Events outside the canvas (a mouse let go beyond
// it) land outside the screen.
Vector2 ToPixels(const Page& p, double clientX, double clientY) {
    double sx = p.cssWidth > 0 ? p.width / p.cssWidth : 1;
    double sy = p.cssHeight > 0 ? p.height / p.cssHeight : 1;
    return {static_cast<float>((clientX - p.left) * sx),
            static_cast<float>(p.height - (clientY - p.top) * sy)};
}

void Send(void (*f)(Vector2), Vector2 v) {
    if (f) f(v);
}

// Sizes the drawing buffer to the canvas's CSS size at the device's pixel ratio.
void FitCanvas(Page& p) {
    double cw = 0, ch = 0;
    emscripten_get_element_css_size(kCanvas, &cw, &ch);
    const double ratio = emscripten_get_device_pixel_ratio();
    int w = std::max(1, static_cast<int>(std::lround(cw * ratio)));
    int h = std::max(1, static_cast<int>(std::lround(ch * ratio)));
    p.cssWidth = cw;
    p.cssHeight = ch;
    p.left = EM_ASM_DOUBLE({ return Module["canvas"].getBoundingClientRect().left; });
    p.top = EM_ASM_DOUBLE({ return Module["canvas"].getBoundingClientRect().top; });
    if (w == p.width && h == p.height) return;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    p.width = w;
    p.height = h;
    p.changed = true;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    Page& p = *current;
    const PointerSink& sink = WindowInput::pointerSink();
    if (p.finger >= 0) return EM_FALSE;
    Vector2 at = ToPixels(p, e->clientX, e->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            Send(sink.move, at);
            break;
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_MOUSEUP: {
            if (e->button != 0) break;
            bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
            if (down == p.mouseDown) break;
            p.mouseDown = down;
            if (down) p.lastDown = at;
            Send(sink.move, at);
            Send(down ? sink.down : sink.up, at);
            break;
        }
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            if (!p.mouseDown && sink.leave) sink.leave();
            break;
        default:
            break;
    }
    return EM_TRUE;
}

// One finger at a time acts as the pointer, as in the desktop window. Handled touches are not
// turned into mouse events by the browser, nor into scrolling or zooming the page.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    Page& p = *current;
    const PointerSink& sink = WindowInput::pointerSink();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Vector2 at = ToPixels(p, t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (p.finger >= 0 || p.mouseDown) continue;
            p.finger = t.identifier;
            p.lastDown = at;
            Send(sink.move, at);
            Send(sink.down, at);
        } else if (t.identifier == p.finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                Send(sink.move, at);
            } else {
                // A cancelled touch (the system took it) still lets go of what it pressed.
                Send(sink.up, at);
                p.finger = -1;
            }
        }
    }
    return EM_TRUE;
}

// A hidden tab is a phone app sent to the background: it loses focus and pauses, which saves.
void SetHidden(bool hidden) {
    Page& p = *current;
    if (hidden == p.hidden) return;
    p.hidden = hidden;
    if (hidden) {
        App::Focus(false);
        App::Pause(true);
    } else {
        App::Pause(false);
        App::Focus(true);
        p.last = emscripten_get_now();
        p.changed = true;
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SetHidden(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    current->changed = true;
    return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void*) {
    current->changed = true;
    return EM_FALSE;
}

void Finish(Page& p) {
    emscripten_cancel_main_loop();
    FrameRenderer::Attach(nullptr);
    App::Quit();
    PlayerPrefs::Close();
    EM_ASM(
        {
            if (Module["onFinished"]) Module["onFinished"]($0);
        },
        p.frame);
}

void Frame() {
    Page& p = *current;
    FitCanvas(p);
    if (p.changed) p.renderer.ForceRedraw();
    p.changed = false;
    p.renderer.SetTargetSize(p.width, p.height);
    WorldDrawing::SetScreenSize(p.width, p.height);
    const double now = emscripten_get_now();
    const float dt =
        p.fixedStep ? kFixedStep : static_cast<float>(std::min((now - p.last) / 1000.0, 0.1));
    p.last = now;
    App::Frame(dt);
    ++p.frame;
    const bool drew = p.renderer.drew();
    EM_ASM(
        {
            if (Module["onFrame"]) Module["onFrame"]($0, $1);
        },
        p.frame, drew);
    if (p.frames > 0 && p.frame >= p.frames) {
        Finish(p);
        return;
    }
    if (!p.fixedStep && drew == p.idle) {
        p.idle = !drew;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, p.idle ? kIdleRefreshes : 1);
    }
}

}  // namespace

bool HostedWindow::Run(const HostedWindowSettings& settings, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        error = "this browser gives no WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context);

    // Lives as long as the page: the host calls back into it until the tab closes.
    static Page page;
    current = &page;
    page.frames = settings.frames;
    page.fixedStep = EM_ASM_INT({ return Module["fixedStep"] ? 1 : 0; }) != 0;
    if (!page.renderer.Init(error)) {
        error = "cannot start the renderer: " + error;
        return false;
    }
    page.renderer.skipUnchanged = true;
    FrameRenderer::Attach(&page.renderer);
    WorldDrawing::Install();
    Log::Info("window on a browser page, WebGL 2");

    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnResize);
    emscripten_set_orientationchange_callback(nullptr, EM_TRUE, OnOrientation);
    // The html5 API has no page-hide event; the page's script forwards it. Closing a tab or
    // leaving the page may not hide it first, so this saves too.
    EM_ASM({
        window.addEventListener(
            "pagehide", function() { Module["_floorfall_page_hide"](); });
    });

    page.last = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 1);
    return true;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void floorfall_page_hide() {
    if (engine::current) engine::SetHidden(true);
}

// For the page's tests: a string preference read and written through the game's own store, so a
// test can leave a mark before a reload and look for it after. The result stays valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* floorfall_pref_string(const char* key) {
    static std::string value;
    value = engine::PlayerPrefs::GetString(key);
    return value.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void floorfall_set_pref_string(const char* key, const char* value) {
    engine::PlayerPrefs::SetString(key, value);
}

// For the page's tests: the name of the control that takes a press where the pointer last went
// down ("" for none), so a test can tell that a tap lands where the UI draws it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* floorfall_press_receiver() {
    static std::string name;
    const engine::GameObject* go =
        engine::current ? engine::EventSystem::current().PressReceiverAt(engine::current->lastDown)
                        : nullptr;
    name = go ? go->name : "";
    return name.c_str();
}
