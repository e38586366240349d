#include "activities/doctor/DoctorAlertGirl.h"

#include <gtest/gtest.h>

#include <string>

#include "activities/doctor/doctor_test.h"

using namespace eng;

namespace {

// Board points in the order of the nodes: index 0 is growth1, so burnAt(3) reaches growth4.
constexpr Vec2 kGrowths[5] = {{120, 261}, {249, 442}, {578, 448}, {360, 238}, {657, 185}};
constexpr Vec2 kLaserGrip{450, 40};   // the laser's top, showing above the board's lower edge
constexpr Vec2 kScrapeAt{420, 25};    // the scraper's tip then lies on the coating
constexpr int kScrapesToClean = 127;  // 255 down to 1, two a move

class GirlPopupTest : public DoctorTest {
protected:
    // playTo stops with the given step's move still to be made, so nose() is what opens the
    // pop-up. A failed ASSERT returns from this helper, not from the test that called it.
    void openNose() {
        start();
        playTo(kGirlSeated);
        nose();
        driver->step();
        ASSERT_NE(girlPopup(), nullptr);
        ASSERT_EQ(girlPopup()->mode(), kNoseLaser);
    }
    void openScraping() {
        start();
        playTo(kGirlNoseDone);
        mouth();
        driver->step();
        ASSERT_NE(girlPopup(), nullptr);
        ASSERT_EQ(girlPopup()->mode(), kTongueScraping);
    }
    // The finger on a growth: the laser's detector, hanging from the laser's top, covers it.
    void burnAt(int growth) { driver->move(onBoard(kGrowths[growth].x, kGrowths[growth].y)); }
    // Reads the tag rather than the opacity, because a growth counts at the touch, while its
    // pictures and fade are still running.
    int burnt() const {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += onBoardNode("growth" + std::to_string(i))->getTag() == 1;
        return n;
    }
    // Swings the finger between x 419 and 421, so that successive moves differ. The loop ends once
    // the pop-up has gone, since onBoard would then return the raw board point as if it were on
    // screen.
    void scrape(int moves) {
        for (int i = 0; i < moves && girlPopup(); ++i)
            driver->move(onBoard(kScrapeAt.x + (i % 2 ? 1.f : -1.f), kScrapeAt.y));
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, GirlPopupTest, ::testing::ValuesIn(kScreenSizes), sizeName);
// The board's games are played in the board's own units, and the board goes by s: what a gesture
// does on it must not change on a small or a big tablet.
INSTANTIATE_TEST_SUITE_P(RuleSizes, GirlPopupTest, ::testing::Values(Size{800, 600}, Size{2048, 1536}), sizeName);

TEST_P(GirlPopupTest, TheLaserBurnsEachGrowthThroughItsPicturesAndFiveCleanTheNose) {
    openNose();
    EXPECT_EQ(DoctorTask, kGirlNose);
    Node* beam = onBoardNode("noseLaser")->getChildByName("laserBeam");
    EXPECT_FALSE(beam->isVisible());
    driver->down(onBoard(kLaserGrip.x, kLaserGrip.y));
    EXPECT_EQ(sounds("lazer_pick_up.mp3"), 1);
    burnAt(0);
    EXPECT_TRUE(beam->isVisible()) << "the beam while the laser is held";
    auto* growth = static_cast<Sprite*>(onBoardNode("growth1"));
    EXPECT_EQ(sounds("laser.mp3"), 1);
    driver->advance(0.12f);
    EXPECT_EQ(growth->getFileName(), "nose_inside_foli2.png");
    driver->advance(0.1f);
    EXPECT_EQ(growth->getFileName(), "nose_inside_foli3.png");
    driver->advance(0.35f);
    EXPECT_EQ(growth->getOpacity(), 0);
    EXPECT_EQ(sounds("magic_wand_success.mp3"), 1);
    driver->up(onBoard(kGrowths[0].x, kGrowths[0].y));
    EXPECT_FALSE(beam->isVisible()) << "let go, the beam goes";
    driver->advance(0.25f);
    EXPECT_EQ(onBoardNode("noseLaser")->getPosition(), Vec2(450, -280)) << "home in 0.2 s";

    driver->down(onBoard(kLaserGrip.x, kLaserGrip.y));
    for (int g = 1; g < 5; ++g) burnAt(g);
    EXPECT_EQ(DoctorTask, kGirlNoseDone) << "written at the fifth burn";
    driver->up(onBoard(kGrowths[4].x, kGrowths[4].y));
    // Long enough for the last fade, yet short of the 0.8 s close, so the board is still there to
    // be searched.
    driver->advance(0.6f);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(onBoardNode("growth" + std::to_string(i))->getOpacity(), 0) << i;
    ASSERT_TRUE(driver->runUntil([&] { return girlPopup() == nullptr; }, 0.5f)) << "closed 0.8 s after the fifth";
}

// Growths burnt in one quick sweep each run their own pictures and fade, and each counts at its burn,
// so the nose always completes; moves after the fifth schedule nothing more.
TEST_P(GirlPopupTest, GrowthsBurntInOneSweepEachFinishAndTheNoseCompletes) {
    openNose();
    driver->down(onBoard(kLaserGrip.x, kLaserGrip.y));
    burnAt(0);
    burnAt(3);  // within the first one's 0.3 s
    EXPECT_EQ(burnt(), 2);
    driver->advance(0.6f);
    EXPECT_EQ(onBoardNode("growth1")->getOpacity(), 0) << "the first of the sweep faded too";
    EXPECT_EQ(onBoardNode("growth4")->getOpacity(), 0);
    burnAt(1);
    burnAt(2);
    burnAt(4);
    EXPECT_EQ(DoctorTask, kGirlNoseDone);
    ASSERT_NE(girlPopup(), nullptr);
    // Taken after the fifth burn, so whatever that burn started is already counted; a higher
    // number after the second sweep would mean that a finished nose had started something again.
    const int pending = girlPopup()->getNumberOfRunningActions();
    for (int g = 0; g < 5; ++g) burnAt(g);
    EXPECT_EQ(girlPopup()->getNumberOfRunningActions(), pending);
    driver->up(onBoard(kGrowths[4].x, kGrowths[4].y));
    ASSERT_TRUE(driver->runUntil([&] { return girlPopup() == nullptr; }, 1));
    driver->advance(2);
    EXPECT_EQ(node("magnifier")->getPosition(), F(236, 455)) << "the room's nose row: the magnifier comes";
}

TEST_P(GirlPopupTest, ACleanTongueTakesExactly127ScrapesWithOneScrapingSoundASecond) {
    openScraping();
    EXPECT_EQ(DoctorTask, kGirlScraping);
    audio().clearJournal();
    driver->down(atOnBoard("scraper"));
    scrape(kScrapesToClean - 1);
    EXPECT_EQ(DoctorTask, kGirlScraping);
    // One scrape short of the end: 255 - 2 * 126 = 3, and the step must not have changed yet.
    EXPECT_EQ(onBoardNode("coating")->getOpacity(), 3);
    scrape(1);
    EXPECT_EQ(DoctorTask, kGirlScraped);
    EXPECT_EQ(onBoardNode("coating")->getOpacity(), 1);
    // 127 moves, one a frame, are 2.1 s: the sound at 0, 1 and 2 s.
    EXPECT_EQ(sounds("paper.mp3"), 3);
    scrape(5);
    EXPECT_EQ(onBoardNode("coating")->getOpacity(), 1) << "the coating keeps its last bit";
    ASSERT_TRUE(driver->runUntil([&] { return girlPopup() == nullptr; }, 0.6f)) << "closed 0.5 s after the last scrape";
}

TEST_P(GirlPopupTest, TheToolsGoHomeWhenLetGoAndTheCloseButtonKeepsTheStep) {
    openScraping();
    driver->down(atOnBoard("scraper"));
    scrape(10);
    driver->up(onBoard(kScrapeAt.x, kScrapeAt.y));
    driver->advance(0.25f);
    EXPECT_EQ(onBoardNode("scraper")->getPosition(), Vec2(750, 125));
    audio().clearJournal();
    closeEarly();
    EXPECT_EQ(DoctorIndex, kTreatmentClosed);
    EXPECT_EQ(DoctorTask, kGirlScraping);
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
}
