#pragma once
// Routines that wait across frames, written as small resumable step objects: Step() runs until
// the routine has to wait and says what for. The first step runs at once when it is started.
//
//   struct Blink : Routine {
//       int step = 0;
//       Yield Step() override {
//           switch (step++) {
//               case 0: Show(); return Yield::Seconds(0.5f);
//               case 1: Hide(); return Yield::Done();
//           }
//           return Yield::Done();
//       }
//   };
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Yield {
public:
    enum class Kind { NextFrame, Seconds, RealtimeSeconds, Routine, Done };

    static Yield NextFrame() { return Yield(Kind::NextFrame); }
    // Game time: a time scale of 0 holds the routine.
    static Yield Seconds(float s) { return Yield(Kind::Seconds, s); }
    static Yield RealtimeSeconds(float s) { return Yield(Kind::RealtimeSeconds, s); }
    // Resumes once the other routine has finished (or at once if it is not running).
    static Yield Until(RoutineHandle other) {
        Yield y(Kind::Routine);
        y.other_ = other;
        return y;
    }
    static Yield Done() { return Yield(Kind::Done); }

    Kind kind() const { return kind_; }
    float seconds() const { return seconds_; }
    RoutineHandle other() const { return other_; }

private:
    explicit Yield(Kind k, float s = 0) : kind_(k), seconds_(s) {}
    Kind kind_;
    float seconds_;
    RoutineHandle other_;
};

class Routine {
public:
    explicit Routine(std::string name = {}) : name_(std::move(name)) {}
    virtual ~Routine() = default;
    virtual Yield Step() = 0;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// A routine from one callable, called at every resume until it returns Yield::Done().
std::unique_ptr<Routine> MakeRoutine(std::string name, std::function<Yield()> step);

}  // namespace engine
