// The title screen and the activity menu as pictures, at 4:3 and 16:9, so a layout fault shows.
#include <gtest/gtest.h>

#include "app/frame/ScreenManager.h"
#include "support/golden.h"
#include "support/screen_test.h"

namespace {
class ScreenPictures : public ScreenTest {
protected:
    std::string name(const char* screen) const {
        return std::string(screen) + "_" + std::to_string(int(GetParam().width)) + "x" +
               std::to_string(int(GetParam().height));
    }
};
}  // namespace

TEST_P(ScreenPictures, TitleScreen) {
    ScreenManager::onSplash();
    driver->advance(0.5f);
    golden::expectScreenMatches(*driver, name("splash"));
}

TEST_P(ScreenPictures, ActivityMenu) {
    ScreenManager::onLevelSelect();
    driver->advance(0.3f);
    golden::expectScreenMatches(*driver, name("level_select"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenPictures, ::testing::ValuesIn(kScreenSizes), sizeName);
