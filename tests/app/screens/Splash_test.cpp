/*
 * Drives the title screen from its first frame on and checks its buttons, its quit and social
 * pages, its sound switch and its repeating milk scene. Open pages and a pressed play button stop
 * the screen from taking input, so many tests tap again at such a moment and expect no further
 * sound, page or host call. Timed behaviour is pinned by advancing the simulated clock to just
 * before and just after the expected moment. The fixture shows the screen without stepping a
 * frame, which leaves each test to decide when the start-up happens.
 */
#include "app/screens/Splash.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/LeaveGame.h"
#include "app/frame/ScreenManager.h"
#include "app/host/StoreLinks.h"
#include "engine/input/input_queue.h"
#include "engine/testing/script.h"
#include "support/screen_test.h"

using namespace eng;

namespace {
constexpr int kQuitPageTag = 999;

class SplashScreen : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // No step follows, unlike in the activity menu's fixture, because the first test needs to
        // act before any frame has run.
        ScreenManager::onSplash();
    }
    Node* screen() const { return driver->scene()->getChildren()[0]; }
    // Counts the pages instead of looking one up, so a second page stacked on the first would be
    // noticed.
    int quitPages() const {
        const auto& kids = screen()->getChildren();
        return static_cast<int>(
            std::count_if(kids.begin(), kids.end(), [](Node* n) { return n->getTag() == kQuitPageTag; }));
    }
    void becomeReady() { driver->step(2); }
};
}  // namespace

TEST_P(SplashScreen, BackKeyAndBadgeWaitForTheScreenToBeReady) {
    // Both in the very first frame, before the start-up step.
    InputQueue::get().keyReleased(KeyCode::Back);
    // Queued directly, so that the single step below delivers the key and the touch together in
    // the screen's first frame.
    InputQueue::get().touchDown(0, Driver::worldCenter(image("BT_Level_MoreApps.png")));
    driver->step();
    driver->up(Driver::worldCenter(image("BT_Level_MoreApps.png")));
    EXPECT_EQ(quitPages(), 0);
    // The screen's own start-up call and nothing else: the key did not ask isAvailAd and the badge
    // did not ask for showMoreApps.
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"hideAd"});
    EXPECT_EQ(sounds("button_tap_new.mp3"), 0);

    becomeReady();
    driver->back();
    EXPECT_EQ(quitPages(), 1);
    EXPECT_EQ(AlertIndexEx, 51);
    EXPECT_EQ(host->count("isAvailAd"), 1);
    driver->back();  // the page is open: nothing more
    EXPECT_EQ(quitPages(), 1);
    EXPECT_EQ(host->count("isAvailAd"), 1);
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1);

    // Once the page has closed, the poll hands input back and the key works again.
    tapImage("BT_No.png");
    driver->advance(0.5f);
    EXPECT_EQ(quitPages(), 0);
    EXPECT_EQ(RingIndex, 0);
    driver->back();
    EXPECT_EQ(quitPages(), 1);
    EXPECT_EQ(host->count("isAvailAd"), 2);
}

TEST_P(SplashScreen, QuitPagesYesReportsTheQuitAndLeavesTheScreenStill) {
    struct Case {
        bool interstitialReady;
        std::vector<std::string> reports;  // setValueForCheckScreen's argument, then loadAdmob
        std::vector<std::string> calls;
    };
    // With an interstitial ready, the quit is reported as closeApp and loadAdmob follows; with
    // none it is closeApp1 and no load.
    const Case cases[] = {
        {true, {"closeApp"}, {"isAvailAd", "setValueForCheckScreen", "loadAdmob"}},
        {false, {"closeApp1"}, {"isAvailAd", "setValueForCheckScreen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interstitialReady ? "interstitial ready" : "none ready");
        // The quit page of the previous case is still open and holds its screen still, so that
        // screen could not serve again.
        ScreenManager::onSplash();  // a fresh title screen each time
        driver->advance(0.5f);
        host->clearCalls();
        driver->back();
        // Set between the key press, which makes the game ask isAvailAd, and the tap on Yes, whose
        // outcome depends on the answer.
        isAvail = c.interstitialReady;  // the host's answer
        tapImage("BT_Yes.png");
        driver->advance(1);
        EXPECT_EQ(hostMethods(), c.calls);
        EXPECT_EQ(hostArgs("setValueForCheckScreen"), c.reports);
        // Holds for the ready case too: the answer is used up by the quit.
        EXPECT_FALSE(isAvail);
        EXPECT_EQ(quitPages(), 1) << "the host ends the game; the page stays";
        driver->back();
        tapImage("play_btn.png");
        // Still the one question from the first key press, so the second press did nothing.
        EXPECT_EQ(host->count("isAvailAd"), 1);
        EXPECT_EQ(sounds("particle.mp3"), 0);
        audio().clearJournal();
    }
}

TEST_P(SplashScreen, RateAndBadgeOpenTheirStorePages) {
    struct Case {
        const char* button;
        const char* address;
    };
    const Case cases[] = {{"BT_Splash_Rateus.png", links::kRateUs}, {"BT_Level_MoreApps.png", links::kMoreGames}};
    becomeReady();
    driver->advance(kLeaveSettle);  // a touch on a screen just shown does not leave the game
    for (const Case& c : cases) {
        // Leaves just this button's address in the record for the comparison below.
        host->clearCalls();
        tapImage(c.button);
        EXPECT_EQ(hostArgs("showMoreApps"), std::vector<std::string>{c.address}) << c.button;
        driver->advance(0.5f);  // the press pulse
    }
    EXPECT_EQ(sounds("button_tap_new.mp3"), 2);
}

TEST_P(SplashScreen, PlayPressedTwiceSwitchesOnceToTheMenuAfterItsWait) {
    becomeReady();
    tapImage("play_btn.png");
    tapImage("play_btn.png");
    EXPECT_EQ(sounds("particle.mp3"), 1) << "the menu is off after the first press";
    // The wait ends between 1.3 and 1.6 seconds after the press.
    driver->advance(1.3f);
    EXPECT_EQ(sceneClassName(driver->scene()), "Splash");
    driver->advance(0.3f);
    EXPECT_EQ(sceneClassName(driver->scene()), "LevelSelect");
    EXPECT_EQ(indexScene, 1);
    EXPECT_EQ(LevelNumber, 0);
    // Time for a second delayed switch to arrive, if the second press had started one; each menu
    // arrival asks for loadAdmob, so the count would be 2.
    driver->advance(2);
    EXPECT_EQ(host->count("loadAdmob"), 1) << "one activity menu was made";
}

TEST_P(SplashScreen, SocialPageKeepsTheScreenStillUntilItCloses) {
    becomeReady();
    tapImage("BT_info.png");
    EXPECT_EQ(AlertIndexEx, 3);
    tapImage("BT_Level_MoreApps.png");
    EXPECT_EQ(host->count("showMoreApps"), 0) << "the badge is still while the page is open";
    driver->advance(1.5f);  // the board settles before it takes taps
    tapImage("web_close.png");
    driver->advance(2.5f);  // it folds away
    tapImage("BT_Level_MoreApps.png");
    EXPECT_EQ(host->count("showMoreApps"), 1);
}

TEST_P(SplashScreen, SwitchingSoundOnStartsTheMusicFromItsBeginning) {
    becomeReady();
    EXPECT_EQ(audio().count("playBackgroundMusic", "bensound-buddy_bg.mp3"), 1);
    tapImage("BT_Sound.png");
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(audio().getEffectsVolume(), 0);
    EXPECT_FALSE(store().getBoolForKey("isSound"));
    driver->advance(0.5f);

    tapImage("BT_Mute.png");
    // A second play call and no resume is what tells a restart from picking the paused track up
    // where it stopped.
    EXPECT_EQ(audio().count("playBackgroundMusic", "bensound-buddy_bg.mp3"), 2);
    EXPECT_EQ(audio().count("resumeBackgroundMusic"), 0);
    EXPECT_EQ(audio().getEffectsVolume(), 1);
    EXPECT_TRUE(store().getBoolForKey("isSound"));
    EXPECT_NE(image("BT_Sound.png"), nullptr);
}

TEST_P(SplashScreen, TheBoyThrowsMilkEveryEightAndAHalfSecondsAndHisMotherReacts) {
    becomeReady();
    SkeletonAnimation* mother = skeleton("Mom_body_animation");
    ASSERT_NE(mother, nullptr);
    driver->advance(5.4f);  // the wind-up
    EXPECT_EQ(sounds("throw.mp3"), 0);
    EXPECT_EQ(mother->getCurrentAnimationName(), "") << "still until the first throw";
    driver->advance(0.2f);
    EXPECT_EQ(sounds("throw.mp3"), 1);
    EXPECT_EQ(sounds("boy_smile.mp3"), 0);
    driver->advance(0.8f);  // the milk lands
    EXPECT_EQ(sounds("boy_smile.mp3"), 1);
    EXPECT_EQ(mother->getCurrentAnimationName(), "new animation 1");
    // The first throw came about 5.5 seconds in and the clock now stands near 14.9. That is past
    // the second throw at about 14 and well short of a third at about 22.5.
    driver->advance(8.5f);
    EXPECT_EQ(sounds("throw.mp3"), 2);
}

TEST_P(SplashScreen, TenMinutesOnTheTitleKeepItsNodeCountBounded) {
    std::size_t firstMinute = 0, later = 0;  // the most nodes seen, a sample a second
    for (int second = 1; second <= 600; ++second) {
        driver->advance(1);
        // Samples 1 to 60 feed the first peak and 61 to 600 the second. The first minute already
        // holds about seven throws, so its peak covers the whole milk cycle.
        std::size_t& peak = second <= 60 ? firstMinute : later;
        peak = std::max(peak, driver->nodeCount());
    }
    EXPECT_EQ(sceneClassName(driver->scene()), "Splash");
    // Even one node left behind per throw would add some sixty over the remaining nine minutes and
    // push the later peak above the first.
    EXPECT_LE(later, firstMinute);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SplashScreen, ::testing::ValuesIn(kScreenSizes), sizeName);
