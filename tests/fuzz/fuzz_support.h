#pragma once
// What every fuzz target shares: one headless engine for the whole process, quiet logs, and a
// small screen so that drawing what was read stays cheap.
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/testing/driver.h"

namespace fuzz {

inline eng::Driver& engine() {
    static std::unique_ptr<eng::Driver> d = [] {
        eng::setLogEcho(false);
        return std::make_unique<eng::Driver>(eng::Size{96, 64});
    }();
    return *d;
}

inline std::string text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
