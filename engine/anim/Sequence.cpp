/*
 * Builds a timeline by making tweens the children of a sequence's slot, each with a start time.
 * Tweens and callbacks all go in through Place, while an interval just lengthens the duration,
 * which is where the next Append starts. Ordering, playing and freeing the children is left to
 * TweenManager.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"

namespace engine {

Sequence Sequence::Create() {
    std::uint32_t index = TweenManager::Alloc(TweenKind::Sequence, 0, true);
    return Sequence(index, TweenManager::At(index).generation);
}

bool Sequence::Place(float at, Tween child, bool advancesEnd) {
    TweenSlot* seq = Slot();
    if (!seq) return false;
    if (seq->started) {
        Log::Error("Sequence: cannot add to a sequence that has already started");
        return false;
    }
    TweenSlot* c = child.Slot();
    if (!c || c == seq) {
        Log::Warning("Sequence: the tween to add is not active");
        return false;
    }
    // A tween waiting in its delay has not started but has elapsed time, so both are tested.
    if (c->hasParent || c->started || c->elapsed > 0) {
        Log::Error("Sequence: a tween that already runs or sits in a sequence cannot be added");
        return false;
    }
    if (!std::isfinite(at) || at < 0) at = 0;
    c->hasParent = true;
    // The child's delay becomes part of its start: placed at 1 with a delay of 0.5 and a duration
    // of 2, it starts at 1.5 and the sequence lasts at least 3.5.
    const float start = at + c->delay;
    c->delay = 0;
    seq->children.push_back({child.index_, start});
    seq->duration = std::max(seq->duration, start + c->duration);
    // Callbacks leave this alone, so a Join after a callback still lines up with the tween before
    // it.
    if (advancesEnd) seq->lastPlacedStart = at;
    return true;
}

Sequence& Sequence::Append(Tween t) {
    if (TweenSlot* seq = Slot()) Place(seq->duration, t, true);
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    if (TweenSlot* seq = Slot()) Place(seq->lastPlacedStart, t, true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
    Place(atSeconds, t, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenSlot* seq = Slot();
    if (seq && !seq->started && seconds > 0 && std::isfinite(seconds)) seq->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenSlot* seq = Slot()) return InsertCallback(seq->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (!Slot()) return *this;
    // Made like any tween: once placed the sequence owns it, and if it cannot be placed the
    // next step frees it.
    std::uint32_t index = TweenManager::Alloc(TweenKind::Callback, 0, true);
    TweenManager::At(index).onComplete = std::move(callback);
    if (!Place(atSeconds, TweenManager::HandleOf(index), false))
        TweenManager::At(index).killed = true;
    return *this;
}

}  // namespace engine
