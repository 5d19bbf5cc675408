// Where pointer input goes, kept apart from the SDL event handling so that every window backend
// hands its pointer to the same place.
#include "engine/render/WindowInput.h"

namespace engine {
namespace {

PointerSink& Sink() {
    static PointerSink sink;
    return sink;
}

}  // namespace

void WindowInput::SetPointerSink(PointerSink sink) {
    Sink() = sink;
}

const PointerSink& WindowInput::pointerSink() {
    return Sink();
}

}  // namespace engine
