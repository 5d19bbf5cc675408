#pragma once
// Calls made once after a time of scaled game time, for what a battle schedules per event (a
// hit's effect going back to the pool, a zombie's next step, the body it leaves): scheduling
// one allocates nothing once TimerUpdate's list has grown to the most it ever held at once.
//
//   DelayedCalls::After(2.0f, this, [this, life = life] { if (life == this->life) Next(); });
//   DelayedCalls::Cancel(this);  // in the destructor: nothing of this object runs any more
//
// A call is plain data kept inline: a callable of at most InlineSize bytes that can be copied
// byte for byte (pointers, numbers, flags), so no memory is owned and none is taken. Each call
// names an owner; Cancel(owner) drops every call of that owner, which is how an owner that goes
// away takes its calls with it. A callable that holds more or owns memory belongs on a Timer.
//
// A call sits in TimerUpdate's list among the timers and is walked exactly as a one-shot Timer
// in its place would be: from the game time at scheduling, advanced by every frame's scaled
// delta, it is made in the first walk in which its time has passed, and then leaves the list.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace game {

class TimerUpdate;

class DelayedCalls {
public:
    static constexpr std::size_t InlineSize = 32;

    template <class F>
    static void After(float seconds, const void* owner, F f) {
        static_assert(std::is_invocable_r_v<void, F&>, "a delayed call takes no arguments");
        static_assert(sizeof(F) <= InlineSize, "too much captured for a delayed call: use a Timer");
        static_assert(alignof(F) <= alignof(std::max_align_t), "over-aligned delayed call");
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "a delayed call holds plain data only (it is copied byte for byte)");
        Slot s;
        ::new (static_cast<void*>(s.storage)) F(std::move(f));
        s.invoke = [](void* p) { (*static_cast<F*>(p))(); };
        s.owner = owner;
        Add(s, seconds);
    }

    // Drops every waiting call of the owner, also while the list is being walked.
    static void Cancel(const void* owner);
    // Calls waiting, of all owners or of one.
    static int Count();
    static int Count(const void* owner);

private:
    friend class TimerUpdate;
    struct Slot {
        alignas(std::max_align_t) unsigned char storage[InlineSize];
        void (*invoke)(void*) = nullptr;
        const void* owner = nullptr;
        std::uint64_t id = 0;  // finds the call again after it has been made
        float curTime = 0;     // the call's own clock, advanced by every frame
        float endTime = 0;
    };
    static_assert(std::is_trivially_copyable_v<Slot>);

    static void Add(Slot s, float seconds);
};

}  // namespace game
