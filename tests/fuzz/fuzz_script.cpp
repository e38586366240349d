// A runner script of any content is parsed and, when it parses, played against hooks that count
// what reaches them (a cap on frames keeps long waits short).
#include "engine/testing/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ScriptParse parsed = eng::parseScript(fuzz::text(data, size));
    if (!parsed.ok()) {
        if (parsed.error.empty() || parsed.errorLine <= 0) __builtin_trap();
        return 0;
    }
    long steps = 0;
    eng::ScriptHooks hooks;
    hooks.step = [&] { ++steps; };
    hooks.touch = [](eng::TouchPhase, eng::Vec2) {};
    hooks.back = [] {};
    hooks.screenshot = [](const std::string& f) {
        if (f.empty()) __builtin_trap();
    };
    hooks.other = [](const eng::ScriptCommand&) {};
    eng::playScript(parsed.commands, hooks, {1024, 768}, [&] { return steps < 20000; });
    return 0;
}
