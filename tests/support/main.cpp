#include <gtest/gtest.h>

#include "engine/base/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; keep stderr for errors only.
    eng::setLogEcho(false);
    return RUN_ALL_TESTS();
}
