#include "engine/base/reset.h"

#include <vector>

#include "engine/director/director.h"

namespace eng {
namespace {
std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> h;
    return h;
}
}  // namespace

void addResetHook(std::function<void()> fn) { hooks().push_back(std::move(fn)); }

void resetEngine() {
    // Scenes first: their destructors may still talk to the other singletons.
    Director::get().reset();
    for (auto& fn : hooks()) fn();
    AutoreleasePool::drain();
}

}  // namespace eng
