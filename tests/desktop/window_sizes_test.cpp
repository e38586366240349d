#include <gtest/gtest.h>

#include "desktop/window.h"

using namespace eng;

namespace {
struct SizeCase {
    const char* display;
    Size room;
    bool given;
    Size asked, game, window;
};
const SizeCase kSizes[] = {
    // Room for both: the larger of the game's sizes.
    {"full HD", {1904, 1032}, false, {}, {1280, 720}, {1280, 720}},
    // 1366 x 768 less a panel and a title bar: neither fits, the wide one shows larger scaled down.
    {"1366x768", {1350, 690}, false, {}, {1280, 720}, {1227, 690}},
    // A 4:3 screen's room fits 1024 x 768 scaled less than 1280 x 720.
    {"1024x768", {1008, 700}, false, {}, {1024, 768}, {933, 700}},
    // A given size is the game's; the window fits it.
    {"given, fits", {1904, 1032}, true, {800, 600}, {800, 600}, {800, 600}},
    {"given, too big", {1350, 690}, true, {1024, 768}, {1024, 768}, {920, 690}},
};
}  // namespace

TEST(WindowSizes, TheGameTakesTheLargestOfItsSizesThatFitsAndTheWindowFitsTheDisplay) {
    for (const SizeCase& c : kSizes) {
        const WindowSizes s = chooseWindowSizes(c.room, c.given ? &c.asked : nullptr);
        EXPECT_EQ(s.game, c.game) << c.display;
        EXPECT_EQ(s.window, c.window) << c.display;
    }
}
