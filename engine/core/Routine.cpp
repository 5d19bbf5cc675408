/*
 * Adapts a plain callable to the Routine interface: each Step calls it once, so whatever must last
 * between steps has to live in the callable itself.
 */
#include "engine/core/Routine.h"

namespace engine {
namespace {

class FunctionRoutine : public Routine {
public:
    FunctionRoutine(std::string name, std::function<Yield()> step)
        : Routine(std::move(name)), step_(std::move(step)) {}
    Yield Step() override { return step_(); }

private:
    std::function<Yield()> step_;
};

}  // namespace

std::unique_ptr<Routine> MakeRoutine(std::string name, std::function<Yield()> step) {
    return std::make_unique<FunctionRoutine>(std::move(name), std::move(step));
}

}  // namespace engine
