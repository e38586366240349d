#pragma once
#include <functional>

namespace eng {

// Engine singletons register how to return to their start state; resetEngine() runs them all
// (the test driver calls it between cases, so no state leaks from one test into the next).
void addResetHook(std::function<void()> fn);
void resetEngine();

}  // namespace eng
