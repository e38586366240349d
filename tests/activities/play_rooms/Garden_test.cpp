#include "activities/play_rooms/Garden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/director/director.h"
#include "engine/input/input_queue.h"
#include "engine/render/image_preloader.h"
#include "engine/render/texture.h"
#include "engine/testing/script.h"
#include "support/activity_test.h"

using namespace eng;

namespace {

// The clips praiseCount() adds up. A seated twin earns one of them and the tests accept whichever
// it is, so the names must match the played files letter for letter, spelling included.
constexpr const char* kPraise[] = {"awesome.mp3",    "fabuslous.mp3",   "fantastic.mp3",      "have_so_much_funn.mp3",
                                   "impressive.mp3", "looks_great.mp3", "my_favorite-02.mp3", "nicework.mp3",
                                   "perfect-04.mp3", "super.mp3",       "thank_kindly.mp3",   "woderful.mp3",
                                   "wow-01.mp3"};

class GardenTest : public ActivityTest<Garden, 512> {
protected:
    Garden* garden() const { return activity(); }
    // Needs a running garden: the pointer is used unchecked, so call it only after start() or a
    // check of garden().
    int phase() const { return garden()->getPhase(); }

    // Into the garden through the switcher; on the run's first visit, through its story card.
    void start() {
        ScreenManager::onGarden();
        driver->step();  // the switch takes effect in the next frame
        // Two separate waits, so that a failure tells whether the scene never came up or the card
        // never went away. garden() is tested first because the condition also runs on frames
        // where no garden is there yet.
        ASSERT_TRUE(driver->runUntil([&] { return garden() && !Director::get().isInTransition(); }, 1));
        ASSERT_TRUE(driver->runUntil([&] { return AlertIndexEx == 0 && RingIndex == 0; }, 8))
            << "the story card hands input back";
    }
    // The run's first visit is over: the next one has no story card.
    void secondVisit() {
        start();
        // Leaving for another screen ends the first visit, so the start() below enters the garden
        // anew.
        ScreenManager::onLevelSelect();
        driver->step(2);
        start();
    }

    // A twin carried from where it stands to its seat: the seat target moves there at the pick.
    void carry(const char* baby) {
        // The seat target is looked up afresh on each line after this touch. A position read
        // before the pick would be the one it had before it moved.
        driver->down(onBaby(baby));
        driver->move(P(512, 450));
        driver->move(at("seatTarget"));
        driver->up(at("seatTarget"));
        driver->advance(0.3f);  // settled, the seated figure shown and input on
    }
    void seatBoth() {
        carry("boy");
        carry("girl");
        ASSERT_EQ(phase(), Garden::kSwing);
    }

    // The hand bobs 10 up and down about its point.
    void expectHandAt(Vec2 want, const char* what) const {
        const Node* hand = node("hand");
        EXPECT_TRUE(hand->isVisible()) << what;
        EXPECT_THAT(hand->getPosition(), Vec2Within(want, 0.01f, 10.01f)) << what;
        EXPECT_FLOAT_EQ(hand->getRotation(), 180) << what;
    }
    Vec2 overHead(Vec2 standing) const { return standing + Vec2(100, 380) * s(); }
    Vec2 boyHome() const { return P(8, 38); }
    Vec2 girlHome() const { return P(735, 40); }

    // Adds the plays of all the clips, so the result does not depend on which one was picked.
    int praiseCount() {
        int n = 0;
        for (const char* clip : kPraise) n += sounds(clip);
        return n;
    }
    // The cast is unchecked: pass only the name of a node that really is a skeleton figure, such
    // as "boySeatFigure".
    SkeletonAnimation* figure(const std::string& name) const { return static_cast<SkeletonAnimation*>(node(name)); }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, GardenTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- set-up, story card and hand-backs ------------------------------------------------------------------

TEST_P(GardenTest, TheRunsFirstVisitOpensTheStoryCardAndItsHandBackPointsAtTheBoy) {
    // Does not use start(), which waits until the card is gone: this test has to look at the
    // screen while the card is still up.
    ScreenManager::onGarden();
    driver->step(2);
    ASSERT_NE(garden(), nullptr);
    EXPECT_TRUE(AdManage);
    EXPECT_GE(host->count("hideAd"), 1);
    EXPECT_NE(garden()->getChildByTag(500), nullptr) << "the house-banner strip";
    EXPECT_EQ(AlertIndexEx, 31);
    EXPECT_EQ(LevelNumber, 4);
    EXPECT_EQ(isFirstGarden, 1);
    EXPECT_FALSE(node("hand")->isVisible());

    driver->down(onBaby("boy"));
    driver->up(onBaby("boy"));
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 0) << "the twins take no touch under the card";

    ASSERT_TRUE(driver->runUntil([&] { return AlertIndexEx == 0 && RingIndex == 0; }, 8));
    expectHandAt(overHead(boyHome()), "the card's hand-back shows the boy");
}

TEST_P(GardenTest, ASecondVisitHasNoCardAndTheExitPagesHandBackLeavesTheHandOnTheNextStep) {
    secondVisit();
    EXPECT_EQ(garden()->getChildByTag(555), nullptr);
    expectHandAt(overHead(boyHome()), "the hand is over the boy at once");

    // With the boy seated the next step is the girl, so closing the exit page must bring back the
    // hand for that step and not the opening one over the boy.
    carry("boy");
    ASSERT_EQ(phase(), Garden::kSeatGirl);
    expectHandAt(overHead(girlHome()), "the girl is next");
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    driver->tap(image("web_close.png"));
    driver->advance(0.5f);
    ASSERT_EQ(AlertIndexEx, 0);
    expectHandAt(overHead(girlHome()), "the exit page's hand-back leaves the hand over the girl");

    carry("girl");
    driver->back();
    driver->tap(image("web_close.png"));
    driver->advance(0.5f);
    expectHandAt(node("startButton")->getPosition() + Vec2(-60, 110) * s(), "and over the start button");
}

// While the boy is carried the hand meets the open drawer's sound button, which stays on top of it.
TEST_P(GardenTest, TheHintHandGoesUnderTheMenu) {
    start();
    EXPECT_TRUE(drawnUnderMenu("hand"));
}

// The cry loops (the first at 2 s, then every 3 s) and the lock's 4 s reset meet in the frame at
// 8 s; the loop runs first there and finds the lock still held, so the third cry waits for 9 s.
TEST_P(GardenTest, ACryInTheFrameOfTheLockResetFindsTheLockStillHeld) {
    ScreenManager::onGarden();
    driver->step();
    const std::vector<float> at = cryTimes(10);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 3, 0.02f);
    EXPECT_NEAR(at[2] - at[1], 4, 0.02f);
}

// --- carrying the twins ------------------------------------------------------------------------------------

TEST_P(GardenTest, TheBoyGoesFirstThenTheGirlAndEachCriesOnHerSeat) {
    start();
    // Nothing but the boy answers at first: the girl, the start button, the hidden trampoline button.
    for (const char* name : {"girl", "startButton", "trampolineButton"}) {
        SCOPED_TRACE(name);
        // The twins are touched through onBaby(), the buttons at their own position.
        const Vec2 where = std::string(name) == "girl" ? onBaby(name) : at(name);
        driver->drag(where, at("girlSeat"), 10);
        driver->advance(0.6f);
        // Counts cannot be negative, so a sum of 0 means that neither sound was played.
        EXPECT_EQ(sounds("tool_pick_up.mp3") + sounds("button_tap_new.mp3"), 0);
        EXPECT_EQ(phase(), Garden::kSeatBoy);
        EXPECT_EQ(node("girl")->getPosition(), girlHome());
    }

    carry("boy");
    EXPECT_EQ(phase(), Garden::kSeatGirl);
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 1);
    EXPECT_FALSE(node("boy")->isVisible()) << "the standing boy gave way to the seated one";
    EXPECT_TRUE(node("boySeatFigure")->isVisible());
    EXPECT_EQ(figure("boySeatFigure")->getCurrentAnimationName(), "Boy_Eating_Cry_Animation");
    EXPECT_EQ(praiseCount(), 1);
    EXPECT_EQ(sounds("particle.mp3"), 1);

    // The boy again does nothing now.
    driver->drag(at("boySeat"), P(100, 100), 5);
    // The count runs on from the first pick, so 1 here means that the second drag added nothing.
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 1);

    carry("girl");
    EXPECT_EQ(phase(), Garden::kSwing);
    EXPECT_FALSE(node("girl")->isVisible());
    EXPECT_TRUE(node("girlSeatFigure")->isVisible());
    EXPECT_EQ(praiseCount(), 2);

    // Seated, they cry every 6 s with a tear running; their standing loops have stopped.
    audio().clearJournal();
    // Gathered over the whole run, because a tear shows only part of the time and a single look
    // could fall between two of them.
    bool seatedTearRan = false, standingTearRan = false;
    // 12 * 60 frames are 12 s, room for two of the 6 s rounds, hence at least two cries below.
    for (int frame = 0; frame < 12 * 60; ++frame, driver->step()) {
        seatedTearRan |= node("boySeatTear")->getOpacity() > 0;
        standingTearRan |= node("boyTear")->getOpacity() > 0;
    }
    EXPECT_GE(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 2);
    EXPECT_TRUE(seatedTearRan);
    EXPECT_FALSE(standingTearRan) << "the standing boy's loop does not run on";
}

TEST_P(GardenTest, AMissedDropWalksTheBabyHomeSilentlyAndTheHandFollowsHim) {
    start();
    // A second finger neither carries the boy off nor drops him.
    driver->down(onBaby("boy"), 0);
    driver->move(P(300, 300), 0);
    // Taken after the first finger's move, so any shift caused by the second finger shows as a
    // difference.
    const Vec2 held = node("boy")->getPosition();
    driver->down(P(800, 150), 1);
    driver->move(P(820, 160), 1);
    driver->up(P(820, 160), 1);
    EXPECT_EQ(node("boy")->getPosition(), held);
    EXPECT_NE(garden()->heldObject(), nullptr);
    driver->up(P(300, 300), 0);
    driver->advance(0.55f);
    EXPECT_EQ(node("boy")->getPosition(), boyHome());

    driver->drag(onBaby("boy"), P(600, 150), 10);
    // Looked at straight after the drop, before the 0.55 s that the walk home is given below.
    EXPECT_NE(node("boy")->getPosition(), boyHome()) << "the boy is still on his way";
    EXPECT_FALSE(node("hand")->isVisible());
    driver->advance(0.55f);
    EXPECT_EQ(node("boy")->getPosition(), boyHome());
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 0);
    expectHandAt(overHead(boyHome()), "the hand is over him again");
    EXPECT_EQ(phase(), Garden::kSeatBoy);
    carry("boy");
    EXPECT_EQ(phase(), Garden::kSeatGirl) << "input is back";
}

TEST_P(GardenTest, TheBackKeyMidCarrySendsTheBabyHomeAndLeavesNothingHeld) {
    start();
    driver->down(onBaby("boy"));
    driver->move(P(300, 300));
    // Makes sure something is held, or the null after the back key would prove nothing.
    ASSERT_NE(garden()->heldObject(), nullptr);
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    EXPECT_EQ(garden()->heldObject(), nullptr);
    driver->advance(0.55f);
    EXPECT_EQ(node("boy")->getPosition(), boyHome()) << "he went home under the page";
    expectHandAt(overHead(boyHome()), "with the hand over him");
    driver->up(P(300, 300));  // unheard under the page

    driver->tap(image("web_close.png"));
    driver->advance(0.5f);
    ASSERT_EQ(AlertIndexEx, 0);
    // A finger that goes on moving finds nothing to carry.
    driver->move(P(320, 320));
    // Ends on the very spot that would seat the boy if he were still held.
    driver->move(at("seatTarget"));
    driver->up(at("seatTarget"));
    EXPECT_EQ(node("boy")->getPosition(), boyHome());
    EXPECT_EQ(phase(), Garden::kSeatBoy);
    carry("boy");
    EXPECT_EQ(phase(), Garden::kSeatGirl) << "the next carry works";
}

// The system takes the touch away mid-carry (a call comes in): the boy goes home as after a lift,
// and nothing stays held for a later finger.
TEST_P(GardenTest, ACancelledCarryEndsLikeALiftAndTheBoyWalksHome) {
    start();
    driver->down(onBaby("boy"));
    driver->move(P(300, 300));
    ASSERT_NE(garden()->heldObject(), nullptr);
    InputQueue::get().touchCancel(0, P(300, 300));
    driver->step();
    EXPECT_EQ(garden()->heldObject(), nullptr);
    driver->advance(0.55f);
    EXPECT_EQ(node("boy")->getPosition(), boyHome());
    carry("boy");
    EXPECT_EQ(phase(), Garden::kSeatGirl);
}

// --- the swing ----------------------------------------------------------------------------------------------

TEST_P(GardenTest, TheSwingLastsTwelveSecondsThenTheTwinsCryAndTheTrampolineBeckons) {
    start();
    seatBoth();
    // The seat node is kept through the swing, but the figures on it are replaced when the mood
    // changes, so those are looked up by name each time.
    Node* boySeat = node("boySeat");
    const Vec2 seatRest = boySeat->getPosition();
    driver->tap(at("startButton"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
    EXPECT_FALSE(node("hand")->isVisible());
    EXPECT_EQ(figure("girlSeatFigure")->getCurrentAnimationName(), "Boy_Smile_Seeting_Animation");
    driver->back();
    EXPECT_EQ(AlertIndexEx, 0) << "no exit page while they swing";

    // Up and down by the beat, x fixed.
    float lowest = seatRest.y, highest = seatRest.y;
    // 11 * 60 frames are 11 s, which stops the watch one second short of the swing's end.
    for (int frame = 0; frame < 11 * 60; ++frame, driver->step()) {
        lowest = std::min(lowest, boySeat->getPositionY());
        highest = std::max(highest, boySeat->getPositionY());
        EXPECT_FLOAT_EQ(boySeat->getPositionX(), seatRest.x);
    }
    EXPECT_NEAR(lowest, P(324, 671).y, 0.5f);
    EXPECT_NEAR(highest, P(324, 681).y, 0.5f);
    EXPECT_EQ(figure("boySeatFigure")->getCurrentAnimationName(), "Boy_Smile_Seeting_Animation");
    // Their laughs take turns, boy first, on a toggle of their own.
    EXPECT_GE(sounds("boy_smile.mp3"), 1) << "they laugh while they swing";
    EXPECT_GE(sounds("girl_smile.mp3"), 1);
    // Turns keep the counts level or one apart: 3 and 2 pass, 3 and 1 do not.
    EXPECT_LE(std::abs(sounds("boy_smile.mp3") - sounds("girl_smile.mp3")), 1);
    EXPECT_FALSE(node("trampolineButton")->isVisible());

    // 11 s and 1.05 s make 12.05 s, just past the end of the swing.
    driver->advance(1.05f);
    EXPECT_TRUE(node("trampolineButton")->isVisible());
    expectHandAt(node("startButton")->getPosition() + Vec2(-60, 100) * s(), "the hand over the start button");
    EXPECT_EQ(figure("boySeatFigure")->getCurrentAnimationName(), "Boy_Eating_Cry_Animation");
    EXPECT_NE(node("girlSeatTear"), nullptr) << "new tears on the new figures";
    EXPECT_EQ(phase(), Garden::kSwing);

    // Again: the whole swing, the trampoline button away meanwhile.
    driver->tap(at("startButton"));
    EXPECT_FALSE(node("trampolineButton")->isVisible());
    // 11.5 s and then 0.6 s bracket the twelve seconds: a second swing that was cut short would
    // show the button at the first look.
    driver->advance(11.5f);
    EXPECT_FALSE(node("trampolineButton")->isVisible());
    driver->advance(0.6f);
    EXPECT_TRUE(node("trampolineButton")->isVisible());
}

// The button's switch waits a few frames while the trampoline's pictures decode ahead: the switch
// decodes none itself. A scene left in those frames (the home button) is not switched from again.
TEST_P(GardenTest, TheTrampolineButtonSwitchesOnceItsPicturesAreDecodedAhead) {
    start();
    seatBoth();
    driver->tap(at("startButton"));
    driver->advance(12.1f);
    const long before = TextureCache::get().decodedOnTheSpot();
    driver->tap(at("trampolineButton"));
    ImagePreloader::get().finish();
    driver->advance(0.5f);
    EXPECT_EQ(screen(), "Trampoline");
    EXPECT_EQ(TextureCache::get().decodedOnTheSpot() - before, 0);

    start();
    seatBoth();
    driver->tap(at("startButton"));
    driver->advance(12.1f);
    driver->tap(at("trampolineButton"));
    ScreenManager::onLevelSelect();
    driver->advance(1);
    EXPECT_EQ(screen(), "LevelSelect");
}

TEST_P(GardenTest, ADoubleTapOnTheTrampolineButtonAsksForOneSwitch) {
    start();
    seatBoth();
    driver->tap(at("startButton"));
    driver->advance(12.1f);
    audio().clearJournal();
    // The journal was cleared just before, so the start button's own tap is not in the count that
    // follows.
    doubleTapInOneFrame(at("trampolineButton"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1) << "input went off with the first tap";
    driver->advance(0.5f);
    EXPECT_EQ(screen(), "Trampoline");
    EXPECT_EQ(LevelNumber, 4);
}
