/*
 * Keeps routines in a list ordered by id, runs the first step inside Start and resumes the ready
 * ones on each Step. Resume runs a step and records its wait, which Ready tests on later frames.
 * Stopping only marks an entry dead, since the request may come from a step that is still running;
 * Compact erases dead entries once depth_ is back to 0.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

// A null routine gives an empty handle. A routine that finishes in its first step still gives a
// valid one, for which IsRunning is false.
RoutineHandle RoutineScheduler::Start(Component* owner, std::unique_ptr<Routine> routine) {
    if (!routine) return {};
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    e.routine = std::move(routine);
    RoutineHandle handle{e.id};
    entries_.push_back(std::move(e));
    // The first step runs now. The entry is looked up again: the step may start other routines.
    Entry* started = FindEntry(handle.id);
    if (!Resume(*started)) {
        started = FindEntry(handle.id);
        if (started) started->dead = true;
        // Inside another routine's step the erase would shift the entries an outer pass is
        // indexing, so that pass cleans up instead.
        if (depth_ == 0) Compact();
    }
    return handle;
}

// The reference e must not be used after the step, because a Start inside it can move the entries.
// The routine object itself stays put on the heap.
bool RoutineScheduler::Resume(Entry& e) {
    std::uint64_t id = e.id;
    e.lastFrame = Time::frameCount();
    ++depth_;
    Yield y = e.routine->Step();
    --depth_;
    Entry* self = FindEntry(id);  // the vector may have grown during the step
    // A step may stop its own routine; that wins over whatever it yielded.
    if (!self || self->dead) return false;
    if (y.kind() == Yield::Kind::Done) return false;
    self->wait = y;
    if (y.kind() == Yield::Kind::Seconds)
        self->resumeAt = static_cast<double>(Time::time()) + y.seconds();
    else if (y.kind() == Yield::Kind::RealtimeSeconds)
        self->resumeAt = static_cast<double>(Time::unscaledTime()) + y.seconds();
    return true;
}

bool RoutineScheduler::Ready(const Entry& e) const {
    if (e.lastFrame == Time::frameCount()) return false;  // never twice in one frame
    switch (e.wait.kind()) {
        case Yield::Kind::NextFrame:
            return true;
        case Yield::Kind::Seconds:
            return Time::time() >= e.resumeAt;
        case Yield::Kind::RealtimeSeconds:
            return Time::unscaledTime() >= e.resumeAt;
        case Yield::Kind::Routine:
            // A waiter later in the list than its target can resume in the very pass where the
            // target ends; an earlier one resumes a frame later.
            return !IsRunning(e.wait.other());
        case Yield::Kind::Done:
            return false;
    }
    return false;
}

void RoutineScheduler::Step() {
    ++depth_;
    // Routines started during this pass have run their first step; they wait for next frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].dead || !Ready(entries_[i])) continue;
        std::uint64_t id = entries_[i].id;
        if (!Resume(entries_[i])) {
            Entry* e = FindEntry(id);
            if (e) e->dead = true;
        }
    }
    --depth_;
    if (depth_ == 0) Compact();
}

// Survivors keep their order, which the binary search in FindEntry depends on.
void RoutineScheduler::Compact() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
        entries_.end());
}

// Returns dead entries too, so callers check the flag. Ids start at 1, so an empty handle finds
// nothing. The pointer lasts only until entries_ grows or is compacted.
RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) {
    // Entries are kept in start order, so ids are ascending.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, std::uint64_t v) { return e.id < v; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) const {
    return const_cast<RoutineScheduler*>(this)->FindEntry(id);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id)) e->dead = true;
}

void RoutineScheduler::Stop(const Component* owner, const Routine* routine) {
    for (Entry& e : entries_)
        if (e.owner == owner && e.routine.get() == routine) e.dead = true;
}

void RoutineScheduler::Stop(const Component* owner, const std::string& name) {
    for (Entry& e : entries_)
        if (e.owner == owner && !e.dead && e.routine->name() == name) e.dead = true;
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (Entry& e : entries_)
        if (e.owner == owner) e.dead = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = FindEntry(handle.id);
    return e && !e->dead;
}

int RoutineScheduler::Count() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

// nextId_ keeps counting, so a handle from before the clear cannot match a later routine.
void RoutineScheduler::Clear() {
    entries_.clear();
    depth_ = 0;
}

}  // namespace engine
