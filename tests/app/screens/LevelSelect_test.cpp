/*
 * Drives the activity menu through taps, the back key and simulated time, and checks what the
 * player and the host would notice: the running scene, sounds, host calls and globals such as
 * loadingScreenTag and LevelNumber. The fixture brings the menu up before each test, and tests
 * that leave it come back through the same arrival helper. A chosen bubble switches after a delay,
 * so the tests look at the state on both sides of that wait. Recorded sounds and host calls pile
 * up within a test, so checks that need a fresh count clear the record first.
 */
#include "app/screens/LevelSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/frame/LeaveGame.h"
#include "app/frame/ScreenManager.h"
#include "app/host/StoreLinks.h"
#include "engine/testing/script.h"
#include "support/screen_test.h"

using namespace eng;

namespace {
// Bubble k, the activity it opens and the card number once it runs (its switch's, or its story
// card's where the scene sets one of its own: the diaper change's 1, the play room's 3, the doctor's 2).
struct BubbleCase {
    int k;
    const char* screen;
    int levelNumber;
};
// LevelNumber takes two values in turn: k at the tap, then levelNumber once the activity runs.
// Bubble 1 gives 1 and then 5.
const BubbleCase kBubbleCases[] = {
    {1, "Bath", 5},     {2, "feeding", 4},     {3, "Sleeping", 1}, {4, "Dressup", 1},
    {5, "BabyPlay", 3}, {6, "RoomSorting", 1}, {7, "Garden", 4},   {8, "Doctor", 2},
};

std::string bubbleFile(int k) { return "BT_Level_Select_" + std::to_string(k) + ".png"; }

class ActivityMenu : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        arrive();
    }
    // The step is needed because a scene replacement takes effect at a frame; without it the old
    // scene would still be running.
    void arrive() {
        ScreenManager::onLevelSelect();
        driver->step();
    }
    std::string screen() const { return sceneClassName(driver->scene()); }
    // The screen's own calls as it starts; the banner strip goes on asking for "hideAd" after.
    std::vector<std::string> arrivalCalls() const {
        std::vector<std::string> calls = hostMethods();
        // The min keeps resize from padding a shorter list with empty strings, which would blur a
        // failure message.
        calls.resize(std::min<std::size_t>(calls.size(), 2));
        return calls;
    }
};
}  // namespace

TEST_P(ActivityMenu, EachBubbleOpensItsActivityAfterTheTwinsHaveCried) {
    for (const BubbleCase& c : kBubbleCases) {
        SCOPED_TRACE(c.screen);
        // The rows share one test, so without this the second bubble would find two particle
        // sounds instead of one.
        audio().clearJournal();
        tapImage(bubbleFile(c.k));
        EXPECT_EQ(loadingScreenTag, c.k);
        EXPECT_EQ(LevelNumber, c.k);
        EXPECT_EQ(sounds("particle.mp3"), 1);
        EXPECT_EQ(sounds("girl_cry.mp3"), 1);
        EXPECT_EQ(skeleton("Boy_Setting_Face_Animation")->getCurrentAnimationName(), "Boy_Eating_Cry_Animation");
        EXPECT_EQ(skeleton("Girl_Setting_Face_Animation")->getCurrentAnimationName(), "Girl_Eating_Cry_Animation");

        // Input is off during the wait: another bubble is not taken.
        tapImage(bubbleFile(c.k % 8 + 1));
        // The second tap went to the next bubble round, 3 to 4 and 8 back to 1, so it is never the
        // same one, and a tap that got through would change this tag.
        EXPECT_EQ(loadingScreenTag, c.k);
        // The two advances bracket the delay: still the menu after 2.3 seconds, the activity by
        // 2.8.
        driver->advance(2.3f);
        EXPECT_EQ(screen(), "LevelSelect");
        driver->advance(0.5f);
        EXPECT_EQ(screen(), c.screen);
        EXPECT_EQ(indexScene, 1);
        EXPECT_EQ(LevelNumber, c.levelNumber);
        arrive();
    }
}

TEST_P(ActivityMenu, ATapBetweenBubblesDoesNothing) {
    // Design coordinates, which driver->design turns into screen points for the size under test.
    const Vec2 gaps[] = {{258, 560}, {512, 384}, {518, 605}, {145, 377}, {875, 377}};
    for (Vec2 gap : gaps) driver->tap(driver->design(gap.x, gap.y));
    // Longer than the 2.8 seconds within which a chosen bubble opens its activity, so a tap
    // wrongly taken would show as a changed screen.
    driver->advance(3);
    EXPECT_EQ(screen(), "LevelSelect");
    EXPECT_EQ(loadingScreenTag, 0);
    EXPECT_EQ(sounds("particle.mp3"), 0);
}

TEST_P(ActivityMenu, APointInTwoBubblesSelectsOnlyTheHigherNumbered) {
    // Bubble 2 pushed half over bubble 1, as a swelling bubble could reach a neighbour.
    Sprite* first = image(bubbleFile(1));
    Sprite* second = image(bubbleFile(2));
    // With a first bubble 120 wide, the second moves 60 to the right and the tap lands at 40:
    // still inside the first, and 20 short of the second's position.
    second->setPosition(first->getPosition() + Vec2(first->getBoundingBox().size.width / 2, 0));
    driver->tap(first->getPosition() + Vec2(first->getBoundingBox().size.width / 3, 0));
    EXPECT_EQ(loadingScreenTag, 2);
    EXPECT_EQ(sounds("particle.mp3"), 1) << "one selection, so one delayed switch";
    EXPECT_EQ(sounds("girl_cry.mp3"), 1);
    driver->advance(4);
    EXPECT_EQ(screen(), "feeding");
    EXPECT_EQ(sounds("girl_cry.mp3"), 1) << "one selection, so one switch";
}

TEST_P(ActivityMenu, BackKeyDuringTheWaitOnlyPlaysTheTapSound) {
    tapImage(bubbleFile(4));
    driver->back();
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
    driver->advance(3);
    // The key neither cancels the pending switch nor leads to the title, which would have set
    // indexScene to 0.
    EXPECT_EQ(screen(), "Dressup");
    EXPECT_EQ(indexScene, 1);
}

TEST_P(ActivityMenu, EveryArrivalHidesTheBannerAsksForAnInterstitialAndLowersTheMusic) {
    EXPECT_EQ(arrivalCalls(), (std::vector<std::string>{"hideAd", "loadAdmob"}));
    EXPECT_TRUE(AdManage);
    Node* strip = driver->scene()->getChildren()[0]->getChildByTag(500);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getLocalZOrder(), 105);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.45f);

    // Into an activity that raises the music, and back.
    tapImage(bubbleFile(1));
    driver->advance(3);
    // Raised by the test itself, so the 0.45 read after the second arrival can come from that
    // arrival alone.
    audio().setBackgroundMusicVolume(1);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1);
    host->clearCalls();
    arrive();
    EXPECT_EQ(arrivalCalls(), (std::vector<std::string>{"hideAd", "loadAdmob"}));
    // Counts the whole record, where arrivalCalls looks no further than the first two calls.
    EXPECT_EQ(host->count("loadAdmob"), 1);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.45f);
}

TEST_P(ActivityMenu, HomeAndTheBackKeyFadeToTheTitle) {
    struct Way {
        const char* name;
        std::function<void()> go;
    };
    const Way ways[] = {
        {"home",
         [this] {
             tapImage("BT_Menu.png");
             driver->advance(0.3f);  // the drawer slides out
             tapImage("BT_Home.png");
         }},
        {"back key", [this] { driver->back(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        audio().clearJournal();
        way.go();
        // One frame is enough to start the fade, and indexScene is already 0 while the transition
        // still runs.
        driver->step();
        EXPECT_TRUE(Director::get().isInTransition());
        EXPECT_EQ(indexScene, 0);
        driver->advance(0.3f);
        EXPECT_EQ(screen(), "Splash");
        arrive();
    }
}

TEST_P(ActivityMenu, MoreGamesIgnoresAPressWhileItStillPulses) {
    driver->advance(kLeaveSettle);
    tapImage("BT_Level_MoreApps.png");
    tapImage("BT_Level_MoreApps.png");
    // A single entry shows that the second press was dropped; half a second later the pulse is
    // over and a press counts again.
    EXPECT_EQ(hostArgs("showMoreApps"), std::vector<std::string>{links::kMoreGames});
    driver->advance(0.5f);
    tapImage("BT_Level_MoreApps.png");
    EXPECT_EQ(host->count("showMoreApps"), 2);
}

TEST_P(ActivityMenu, TheTwinsSmileVoicesTakeTurnsUntilABubbleIsChosen) {
    driver->advance(5.05f);
    EXPECT_EQ(sounds("boy_smile.mp3"), 1);
    EXPECT_EQ(sounds("girl_smile.mp3"), 0);
    driver->advance(5);
    EXPECT_EQ(sounds("girl_smile.mp3"), 1);
    EXPECT_EQ(skeleton("Girl_Setting_Face_Animation")->getCurrentAnimationName(), "Girl_Smile_Seeting_Animation");
    driver->advance(4);
    // About 14 seconds have passed since arrival and the boy is due at 15. The 2 seconds that
    // follow run past his turn but end before the delayed switch, so his count staying at 1 means
    // the choice stopped the voices.
    tapImage(bubbleFile(5));  // a second before the boy's next turn
    driver->advance(2);
    EXPECT_EQ(screen(), "LevelSelect");
    EXPECT_EQ(sounds("boy_smile.mp3"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ActivityMenu, ::testing::ValuesIn(kScreenSizes), sizeName);
