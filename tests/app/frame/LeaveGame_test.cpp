// A quick double tap on a button that switches the screen must not leave the game through whatever
// the second tap lands on in the new screen (more games and rate stand where Next and done were).
#include "app/frame/LeaveGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/frame/ScreenManager.h"
#include "app/frame/Screens.h"
#include "app/frame/globals.h"
#include "engine/platform/platform.h"
#include "engine/testing/script.h"
#include "engine/ui/modal.h"
#include "support/screen_test.h"

using namespace eng;

namespace {

class DoubleTap : public ScreenTest {
protected:
    // Into `screen` through `open`, once its fade has ended and its story card has handed back (a
    // screen left while its card was up leaves the card's page number behind, so the pop-up is asked).
    bool into(const std::string& screen, const std::function<void()>& open) {
        open();
        const bool in = driver->runUntil(
            [&] {
                return sceneClassName(driver->scene()) == screen && !Director::get().isInTransition() &&
                       !ModalLayer::isOpenIn(driver->scene()) && RingIndex == 0;
            },
            12);
        EXPECT_TRUE(in) << "into " << screen;
        return in;
    }
    // The activity's end: the completion card has gone, the poll shows the Next button.
    Node* nextButton(const char* name) {
        LevelNumber = 9;
        Node* next = driver->find(name);
        EXPECT_TRUE(next && driver->runUntil([&] { return next->isVisible(); }, 1)) << name;
        return next;
    }
    // The drawer's home, once the drawer is out.
    Node* home() {
        tapImage("BT_Menu.png");
        driver->advance(0.5f);
        return image("BT_Home.png");
    }
    // Both twins carried into the cradle: the more-games button becomes the finish button.
    Node* decorationFinish() {
        for (const char* baby : {"boy", "girl"}) {
            Rect box = driver->find(baby)->getBoundingBox();
            Vec2 grip{box.minX() + box.size.width * 0.3f, box.minY() + box.size.height * 0.2f};
            driver->drag(grip, Driver::worldCenter(driver->find(std::string(baby) + "Target")), 10);
            driver->advance(1.1f);
        }
        driver->advance(1);
        return driver->find("finishButton");
    }
    long leavingCalls() const {
        return host->count("showMoreApps") + static_cast<long>(Platform::get().openedUrls().size());
    }
    // The first tap, then the second `gap` seconds after the first went down.
    void doubleTap(Vec2 p, float gap) {
        driver->tap(p);
        driver->advance(gap - 2 * Driver::kFrame);
        driver->tap(p);
    }
};

void toCare() { Director::get().replaceSceneWithFade(Sleeping_care::createScene(), 0.25f); }
void toDecoration() {
    indexScene = 1;
    Director::get().replaceSceneWithFade(RoomDecore::createScene(), 0.25f);
}
std::string bubbleFile(int k) { return "BT_Level_Select_" + std::to_string(k) + ".png"; }

TEST_P(DoubleTap, NoButtonThatSwitchesTheScreenLeavesTheGameThroughTheNextScreen) {
    struct Row {
        std::string what, on;
        std::function<void()> open;
        std::function<Node*()> button;
        std::string to;  // the screen the first tap switches to
    };
    std::vector<Row> rows = {
        {"the bath's Next", "Bath", ScreenManager::onBath, [&] { return nextButton("nextButton"); }, "LevelSelect"},
        {"the care scene's Next", "Sleeping_care", toCare, [&] { return nextButton("nextButton"); }, "LevelSelect"},
        {"the doctor's Next", "Doctor", ScreenManager::onDoctor, [&] { return nextButton("next"); }, "LevelSelect"},
        {"the colouring book's done", "Painting", ScreenManager::onPainting, [&] { return driver->find("done"); },
         "BabyPlay"},
        {"the decoration's finish", "RoomDecore", toDecoration, [&] { return decorationFinish(); }, "LevelSelect"},
        {"an activity's home", "Garden", ScreenManager::onGarden, [&] { return home(); }, "LevelSelect"},
        {"the menu's home", "LevelSelect", ScreenManager::onLevelSelect, [&] { return home(); }, "Splash"},
    };
    const char* bubbleScreens[] = {"Bath",     "feeding",     "Sleeping", "Dressup",
                                   "BabyPlay", "RoomSorting", "Garden",   "Doctor"};
    for (int k = 1; k <= 8; ++k)
        rows.push_back({"bubble " + std::to_string(k), "LevelSelect", ScreenManager::onLevelSelect,
                        [&, k] { return static_cast<Node*>(image(bubbleFile(k))); }, bubbleScreens[k - 1]});

    for (const Row& row : rows) {
        for (float gap : {0.1f, 0.25f, 0.4f}) {
            SCOPED_TRACE(row.what + ", the second tap " + std::to_string(gap) + " s after the first");
            if (!into(row.on, row.open)) continue;
            Node* button = row.button();
            ASSERT_NE(button, nullptr);
            const long before = leavingCalls();
            doubleTap(Driver::worldCenter(button), gap);
            EXPECT_TRUE(driver->runUntil([&] { return sceneClassName(driver->scene()) == row.to; }, 4))
                << "the first tap switches to " << row.to;
            driver->advance(1);
            EXPECT_EQ(leavingCalls(), before) << "nothing left the game";
        }
    }
}

TEST_P(DoubleTap, MoreGamesAnswersASingleTapOnceTheScreenHasSettled) {
    ASSERT_TRUE(into("Sleeping_care", toCare));
    driver->tap(nextButton("nextButton"));
    ASSERT_TRUE(driver->runUntil([&] { return sceneClassName(driver->scene()) == "LevelSelect"; }, 1));
    const double shown = Director::get().getSceneShownTime();
    driver->advance(kLeaveSettle - float(driver->time() - shown) - Driver::kFrame);
    tapImage("BT_Level_MoreApps.png");
    EXPECT_EQ(host->count("showMoreApps"), 0) << "a touch that began just before the settle time";
    driver->advance(0.5f);  // the pulse of the refused press never ran, the wait is for the next
    tapImage("BT_Level_MoreApps.png");
    EXPECT_EQ(host->count("showMoreApps"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DoubleTap, ::testing::ValuesIn(kScreenSizes), sizeName);

}  // namespace
