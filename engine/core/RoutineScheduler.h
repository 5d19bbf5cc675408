#pragma once
// Runs the routines of every component once a frame, after Update.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineHandle Start(Component* owner, std::unique_ptr<Routine> routine);
    void Stop(RoutineHandle handle);
    void Stop(const Component* owner, const Routine* routine);
    void Stop(const Component* owner, const std::string& name);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int Count() const;

    // Resumes every routine whose wait is over.
    void Step();
    void Clear();

private:
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        std::unique_ptr<Routine> routine;
        Yield wait = Yield::NextFrame();
        double resumeAt = 0;  // game or real time, for the timed waits
        std::int64_t lastFrame = -1;
        bool dead = false;
    };
    // Runs one step and records what it waits for; false when the routine has finished.
    bool Resume(Entry& e);
    bool Ready(const Entry& e) const;
    void Compact();
    Entry* FindEntry(std::uint64_t id);
    const Entry* FindEntry(std::uint64_t id) const;

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while Step runs; removal is deferred then
};

}  // namespace engine
