#pragma once
// How --open shows each window. Most open by name; a window that is always opened with an
// argument (a boost to offer, an entry to explain, a zombie kind) gets a representative one in
// the table of DialogPreviews.cpp.
#include <string>

namespace app {

void OpenForLook(const std::string& name);

}  // namespace app
