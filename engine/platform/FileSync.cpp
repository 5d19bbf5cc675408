#include "engine/platform/FileSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void FileSync::Changed() {
#ifdef __EMSCRIPTEN__
    // The page's script owns the IndexedDB side (it mounted it before the game started).
    EM_ASM({
        if (Module["syncSaves"]) Module["syncSaves"]();
    });
#endif
}

}  // namespace engine
