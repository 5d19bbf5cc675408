#pragma once
// FLOORFALL_ASSERT(condition, message) states an invariant the code relies on: an id that must be
// valid, a call that must not come from inside a callback, a stage that must not run twice at once.
// It is checked where FLOORFALL_ASSERTIONS is on (the dev preset, in which the whole test suite
// also runs) and compiled out of the release build, where the condition is not even evaluated.
// A failed check prints the message, the condition and the place, then aborts: a broken
// invariant is a bug to fix, not a state to carry on from.

namespace engine {

[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file,
                                  int line);

// Whether this build checks its assertions (tests of the checks themselves skip without them).
constexpr bool kAssertionsOn =
#if defined(FLOORFALL_ASSERTIONS) && FLOORFALL_ASSERTIONS
    true;
#else
    false;
#endif

}  // namespace engine

#if defined(FLOORFALL_ASSERTIONS) && FLOORFALL_ASSERTIONS
#define FLOORFALL_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0)      \
                 : ::engine::AssertionFailed(#condition, message, __FILE__, __LINE__))
#else
// sizeof keeps the names in the condition used, so a release build warns about nothing.
#define FLOORFALL_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
