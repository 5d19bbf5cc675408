/*
 * Moves the component count at both ends of a filter's life, leaving cached rectangles valid.
 */
#include "engine/ui/RaycastFilter.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RaycastFilter::RaycastFilter() {
    RectTransform::NotePartsChanged();
}

RaycastFilter::~RaycastFilter() {
    RectTransform::NotePartsChanged();
}

}  // namespace engine
