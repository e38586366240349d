#include "activities/diaper_care_dressup/Sleeping.h"

#include <gtest/gtest.h>

#include <string>

#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/director/director.h"
#include "engine/testing/script.h"
#include "support/activity_test.h"
#include "support/asset_overrides.h"

using namespace eng;

namespace {

// The tab taps in their order: the step they need, the box, the diaper that changes and its picture.
struct TabCase {
    Sleeping::Step step;
    const char* tab;
    const char* diaper;
    const char* picture;
};
constexpr TabCase kOpenTabs[] = {
    {Sleeping::kCutBoyLeft, "boyLeftTab", "boyDiaper", "Care_Daiper1_1.png"},
    {Sleeping::kCutBoyRight, "boyRightTab", "boyDiaper", "Care_Daiper1_2.png"},
    {Sleeping::kCutGirlLeft, "girlLeftTab", "girlDiaper", "Care_Daiper2_1.png"},
    {Sleeping::kCutGirlRight, "girlRightTab", "girlDiaper", "Care_Daiper2_2.png"},
};
constexpr TabCase kCloseTabs[] = {
    {Sleeping::kCloseBoyRight, "boyRightTab", "boyDiaper", "Care_Daiper1_1.png"},
    {Sleeping::kCloseBoyLeft, "boyLeftTab", "boyDiaper", "Care_Daiper1_3.png"},
    {Sleeping::kCloseGirlRight, "girlRightTab", "girlDiaper",
     "Care_Daiper1_1.png"},  // her new diaper is the boy's kind
    {Sleeping::kCloseGirlLeft, "girlLeftTab", "girlDiaper", "Care_Daiper1_3.png"},
};
constexpr const char* kTabs[] = {"boyLeftTab", "boyRightTab", "girlLeftTab", "girlRightTab"};

// The clips the praise voice would choose from; this scene never plays one.
constexpr const char* kPraise[] = {"awesome.mp3",    "fabuslous.mp3",   "fantastic.mp3",      "have_so_much_funn.mp3",
                                   "impressive.mp3", "looks_great.mp3", "my_favorite-02.mp3", "nicework.mp3",
                                   "perfect-04.mp3", "super.mp3",       "thank_kindly.mp3",   "woderful.mp3",
                                   "wow-01.mp3"};

constexpr int kRubsToClean = 127;  // 255 down to 1, two a move

class SleepingTest : public ActivityTest<Sleeping, 373> {
protected:
    Sleeping* sleeping() const { return activity(); }
    // Into the diaper change from the switcher, through the story card's hand-back.
    void start() { ASSERT_TRUE(enter(&ScreenManager::onSleeping)); }

    int step() const { return sleeping()->getDiaperStep(); }
    Sprite* sprite(const std::string& name) const { return static_cast<Sprite*>(node(name)); }

    // The scene's offset placement of a design point.

    // A finger rubbing on the spot, one move event a frame.
    void wipe(const char* dirt) {
        driver->down(at("towel"));
        rubAt(at(dirt), kRubsToClean);
        driver->up(at(dirt));
        driver->advance(1.2f);  // the hint step gives input back
    }
    void binDiaper(const char* diaper) {
        driver->drag(at(diaper), at("binFront"), 20);
        driver->advance(2.1f);  // the bin leaves and the towel comes in after the second
    }

    // One action of the current step, as a player would do it.
    int progress() const override { return step(); }
    void act() override {
        const int n = step();
        if (n < Sleeping::kBinBoyDiaper) return (void)driver->tap(node(kOpenTabs[n].tab));
        if (n >= Sleeping::kCloseBoyRight) {
            driver->tap(node(kCloseTabs[n - Sleeping::kCloseBoyRight].tab));
            if (n == Sleeping::kCloseBoyLeft) driver->advance(1.2f);  // the boy stands up
            return;
        }
        switch (n) {
        case Sleeping::kBinBoyDiaper: binDiaper("boyDiaper"); break;
        case Sleeping::kBinGirlDiaper: binDiaper("girlDiaper"); break;
        case Sleeping::kWipeBoy: wipe("boyDirt"); break;
        case Sleeping::kWipeGirl: wipe("girlDirt"); break;
        }
    }
    int praiseCount() {
        int n = 0;
        for (const char* clip : kPraise) n += sounds(clip);
        return n;
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, SleepingTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- set-up and the story card ------------------------------------------------------------------------

TEST_P(SleepingTest, StartsUnderTheStoryCardWithTheBannerWantedAndTheHandGliding) {
    ScreenManager::onSleeping();
    driver->advance(0.5f);
    ASSERT_NE(sleeping(), nullptr);
    EXPECT_FALSE(AdManage);
    EXPECT_GE(host->count("showAd"), 1);
    EXPECT_EQ(indexScene, 1);
    EXPECT_EQ(AlertIndexEx, 31);
    EXPECT_EQ(LevelNumber, 1);
    EXPECT_NE(sleeping()->getChildByTag(500), nullptr) << "the house-banner strip";

    driver->tap(node("boyLeftTab"));
    EXPECT_EQ(step(), Sleeping::kCutBoyLeft) << "the tabs take no tap under the card";
    // The hand glides from the first tab toward the right and back, under the card too.
    Node* hand = node("hand");
    EXPECT_FLOAT_EQ(hand->getRotation(), 130);
    float lo = hand->getPositionX(), hi = lo;
    for (int i = 0; i < 60; ++i, driver->step()) {
        lo = std::min(lo, hand->getPositionX());
        hi = std::max(hi, hand->getPositionX());
    }
    EXPECT_NEAR(lo, P(250, 415).x, 1);
    EXPECT_NEAR(hi, P(300, 415).x, 1);

    ASSERT_TRUE(driver->runUntil([&] { return AlertIndexEx == 0 && RingIndex == 0; }, 8));
    driver->tap(node("boyLeftTab"));
    EXPECT_EQ(step(), Sleeping::kCutBoyRight) << "the hand-back switches input on";
}

TEST_P(SleepingTest, BothBabiesCryTogetherWithSmallTearsAndTheirFacesCycle) {
    ScreenManager::onSleeping();
    driver->step();
    Sprite* boyFace = sprite("boyFace");
    Sprite* girlFace = sprite("girlFace");
    // Each face shows a second, then the next, round and round.
    const char* boyFaces[] = {"Boy_Exp2.png", "Boy_Exp3.png", "Boy_Exp1.png", "Boy_Exp2.png", "Boy_Exp3.png"};
    const char* girlFaces[] = {"Girl_Exp2.png", "Girl_Exp3.png", "Girl_Exp1.png", "Girl_Exp2.png", "Girl_Exp3.png"};
    for (int second = 0; second < 5; ++second) {
        SCOPED_TRACE(second);
        EXPECT_EQ(boyFace->getFileName(), boyFaces[second]);
        EXPECT_EQ(girlFace->getFileName(), girlFaces[second]);
        if (second == 2) {
            EXPECT_EQ(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 0) << "no cry before 3 s";
            // The two loops share one voice lock: one voice at 3 s, and both tears run at once.
            ASSERT_TRUE(driver->runUntil([&] { return sounds("boy_cry.mp3") + sounds("girl_cry.mp3") > 0; }, 1.1f));
            EXPECT_EQ(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 1);
            EXPECT_GT(node("boyTear")->getOpacity(), 0);
            EXPECT_GT(node("girlTear")->getOpacity(), 0);
            driver->advance(1 - 1.f / 60);  // whole seconds again, give or take the frame
            continue;
        }
        driver->advance(1);
    }
    EXPECT_NEAR(node("boyTear")->getScaleX(), 0.75f * s(), 1e-4f) << "the narrow tear";
}

// --- the tabs ----------------------------------------------------------------------------------------

TEST_P(SleepingTest, EachTabOpensOrClosesOnlyAtItsOwnStep) {
    start();
    auto tryTabs = [&](const TabCase& c) {
        SCOPED_TRACE(c.tab);
        audio().clearJournal();
        for (const char* other : kTabs)
            if (std::string(other) != c.tab) driver->tap(node(other));
        EXPECT_EQ(step(), c.step) << "a tap outside the expected tab does nothing";
        EXPECT_EQ(sounds("scissors01.mp3"), 0);
        driver->tap(node(c.tab));
        EXPECT_EQ(sounds("scissors01.mp3"), 1);
        EXPECT_EQ(sprite(c.diaper)->getFileName(), c.picture);
    };
    for (const TabCase& c : kOpenTabs) tryTabs(c);
    EXPECT_EQ(step(), Sleeping::kBinBoyDiaper);
    // The bin comes in for the open diapers and the hand turns toward the boy's.
    driver->advance(0.6f);
    EXPECT_THAT(node("binFront")->getPosition(), Vec2Near(P(100, 300))) << "the bin";
    EXPECT_FLOAT_EQ(node("hand")->getRotation(), 220);

    playTo(Sleeping::kCloseBoyRight);
    for (const TabCase& c : kCloseTabs) {
        if (c.step == Sleeping::kCloseGirlLeft) break;  // the last close leaves the scene
        tryTabs(c);
        driver->advance(1.2f);
    }
    EXPECT_EQ(step(), Sleeping::kCloseGirlLeft);
    EXPECT_EQ(praiseCount(), 0);
}

// --- the old diapers -----------------------------------------------------------------------------------

TEST_P(SleepingTest, ADiaperReleasedOffTheBinGoesHomeAndOneDroppedInItStays) {
    start();
    playTo(Sleeping::kBinBoyDiaper);
    driver->advance(0.6f);
    Node* boyDiaper = node("boyDiaper");
    const Vec2 home = boyDiaper->getPosition();

    // Short of the bin: home again in 0.2 s, step kept.
    audio().clearJournal();
    driver->drag(at("boyDiaper"), P(600, 200), 10);
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 1);
    driver->advance(0.25f);
    EXPECT_THAT(boyDiaper->getPosition(), Vec2Near(home)) << "returned";
    EXPECT_EQ(step(), Sleeping::kBinBoyDiaper);

    // Only the boy's diaper can be picked first.
    driver->drag(at("girlDiaper"), at("binFront"), 20);
    EXPECT_EQ(step(), Sleeping::kBinBoyDiaper);
    EXPECT_EQ(sounds("trash.wav"), 0);

    // Into the bin: it falls in between the bin's back and front and is not returned.
    audio().clearJournal();
    driver->drag(at("boyDiaper"), at("binFront"), 20);
    EXPECT_EQ(sounds("trash.wav"), 1);
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 0);
    EXPECT_EQ(step(), Sleeping::kBinGirlDiaper);
    EXPECT_EQ(node("hand")->getOpacity(), 0);
    EXPECT_LT(node("binBack")->getLocalZOrder(), boyDiaper->getLocalZOrder());
    EXPECT_LT(boyDiaper->getLocalZOrder(), node("binFront")->getLocalZOrder());
    driver->advance(1.1f);
    EXPECT_THAT(boyDiaper->getPosition(), Vec2Near(P(100, 300))) << "sunk into the bin";
    EXPECT_NEAR(boyDiaper->getScaleX(), 0.5f, 1e-4f);
    EXPECT_EQ(node("boyDiaperDirt")->getOpacity(), 0);
    EXPECT_EQ(node("hand")->getOpacity(), 255) << "the hand shows the girl's diaper";
    EXPECT_NEAR(node("hand")->getPositionX(), P(782, 470).x, 0.01f) << "over the girl's diaper";

    // The girl's goes in too: the bin and both diapers leave, the towel comes in.
    binDiaper("girlDiaper");
    EXPECT_EQ(step(), Sleeping::kWipeBoy);
    for (const char* gone : {"binBack", "binFront", "boyDiaper", "girlDiaper"})
        EXPECT_THAT(node(gone)->getPosition(), Vec2Near(P(-500, 300))) << gone;
    EXPECT_THAT(node("towel")->getPosition(), Vec2Near(P(100, 300))) << "the towel at hand";
}

// --- the towel -------------------------------------------------------------------------------------------

TEST_P(SleepingTest, TheBoyIsWipedFirstIn127RubsAndTheDragEndsWithTheWipe) {
    start();
    playTo(Sleeping::kWipeBoy);
    Sprite* girlDirt = sprite("girlDirt");
    Sprite* boyDirt = sprite("boyDirt");

    // The girl's bottom waits for the boy's.
    driver->down(at("towel"));
    rubAt(at("girlDirt"), 40);
    EXPECT_EQ(girlDirt->getOpacity(), 255);
    // A release goes home in 0.2 s with input off meanwhile.
    audio().clearJournal();
    driver->up(at("girlDirt"));
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 1);
    driver->advance(0.25f);
    EXPECT_THAT(node("towel")->getPosition(), Vec2Near(P(100, 300))) << "back home";

    driver->down(at("towel"));
    rubAt(at("boyDirt"), kRubsToClean - 1);
    EXPECT_EQ(boyDirt->getOpacity(), 3);
    EXPECT_EQ(step(), Sleeping::kWipeBoy) << "one rub short";
    EXPECT_EQ(node("hand")->getOpacity(), 0) << "rubbing hides the hand";
    rubAt(at("boyDirt"), 1);
    EXPECT_EQ(step(), Sleeping::kWipeGirl);
    EXPECT_EQ(boyDirt->getOpacity(), 1);
    driver->up(at("boyDirt"));

    // The new diaper slides in from above; input stays off until the hint 1.1 s later.
    audio().clearJournal();
    driver->tap(at("towel"));
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 0) << "input is off after the wipe";
    driver->advance(1.2f);
    EXPECT_THAT(node("boyDiaper")->getPosition(), Vec2Near(P(370, 396))) << "the new diaper";
    EXPECT_EQ(sprite("boyDiaper")->getFileName(), "Care_Daiper1_2.png");
    EXPECT_EQ(node("boyCream")->getOpacity(), 0);
    EXPECT_THAT(node("towel")->getPosition(), Vec2Near(P(100, 300))) << "the towel back at hand";

    // A touch that does not begin on the towel moves nothing.
    driver->down(at("girlDirt"));
    rubAt(at("girlDirt"), 10);
    driver->up(at("girlDirt"));
    EXPECT_THAT(node("towel")->getPosition(), Vec2Near(P(100, 300))) << "not dragged";
    EXPECT_EQ(girlDirt->getOpacity(), 255);

    wipe("girlDirt");
    EXPECT_EQ(step(), Sleeping::kCloseBoyRight);
    EXPECT_THAT(node("towel")->getPosition(), Vec2Near(P(-500, 300))) << "the towel leaves";
    EXPECT_THAT(node("girlDiaper")->getPosition(), Vec2Near(P(782, 386))) << "her new diaper";
    EXPECT_EQ(node("hand")->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node("hand")->getRotation(), 130);
}

// --- the smile and the hand-over ----------------------------------------------------------------------------

TEST_P(SleepingTest, TheBoyStandsUpSmilingThenBlinksWhileTheGirlCriesOn) {
    start();
    playTo(Sleeping::kCloseBoyLeft);
    audio().clearJournal();
    driver->tap(node("boyLeftTab"));
    ASSERT_EQ(step(), Sleeping::kCloseGirlRight);
    EXPECT_EQ(node("standingBoy"), nullptr);
    driver->advance(1.05f);
    auto* standing = static_cast<SkeletonAnimation*>(node("standingBoy"));
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->getCurrentAnimationName(), "Boy_Smile_Standing_Animation2");
    EXPECT_EQ(audio().count("playEffect", "laugh1.mp3"), 1);
    EXPECT_TRUE(node("boy")->isVisible()) << "the lying boy goes a moment later";
    driver->advance(0.15f);
    for (const char* gone : {"boy", "boyTear", "boyFace", "boyDiaper"}) EXPECT_FALSE(node(gone)->isVisible()) << gone;
    EXPECT_TRUE(node("girl")->isVisible());

    driver->advance(2.3f);
    EXPECT_EQ(standing->getCurrentAnimationName(), "Boy_Eye_Closed_Standing");
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.45f);

    // From now on his blinking and her crying share the one voice lock.
    audio().clearJournal();
    node("boyTear")->setOpacity(0);
    driver->advance(12);
    const int happy = sounds("boy_smile.mp3") + sounds("girl_smile.mp3");
    const int cry = sounds("boy_cry.mp3") + sounds("girl_cry.mp3");
    EXPECT_GE(happy, 1);
    EXPECT_GE(cry, 1);
    EXPECT_LE(happy + cry, 4) << "one voice per 4 s lock period";
    EXPECT_EQ(node("boyTear")->getOpacity(), 0) << "his crying loop has stopped";
    EXPECT_EQ(praiseCount(), 0);
}

// A crying emitter whose file gives it an end removes itself; the steps that move it must not
// reach for it afterwards.
TEST_P(SleepingTest, CryingThatEndsByItselfIsNeverReachedForAfterwards) {
    for (const char* file : {"cryingLeft.plist", "cryingRight.plist"})
        overrideAsset(writableDir + "/finite", file, [](std::string s) { return withDuration(s, 0.2f); });
    start();
    playTo(Sleeping::kCloseGirlLeft);
    driver->tap(node("girlLeftTab"));
    driver->advance(0.05f);
    EXPECT_EQ(screen(), "Sleeping_care");
}

TEST_P(SleepingTest, PlaysFromTheStoryCardToTheCareSceneInsideTheLastTap) {
    ScreenManager::onLevelSelect();  // from the menu, as a player comes: its leaving has had its purge
    driver->advance(0.5f);
    start();
    playTo(Sleeping::kCloseGirlLeft);
    ASSERT_EQ(screen(), "Sleeping");
    audio().clearJournal();
    driver->tap(node("girlLeftTab"));
    EXPECT_EQ(sounds("scissors01.mp3"), 1) << "the last tab sound plays as the fade starts";
    EXPECT_EQ(praiseCount(), 0);
    driver->advance(0.05f);
    EXPECT_EQ(screen(), "Sleeping_care");
    EXPECT_FALSE(Director::get().isInTransition());
    EXPECT_EQ(cachedPicturesNotOf("Sleeping_care"), std::vector<std::string>{}) << "the diaper change's stayed";
}

TEST_P(SleepingTest, TheBackKeyOpensTheExitPageOnlyOnceTheCardHasGone) {
    ScreenManager::onSleeping();
    driver->advance(1);
    driver->back();
    EXPECT_EQ(AlertIndexEx, 31) << "the story card stays";
    ASSERT_TRUE(driver->runUntil([&] { return AlertIndexEx == 0 && RingIndex == 0; }, 8));
    driver->back();
    EXPECT_EQ(AlertIndexEx, 51);
}

TEST_P(SleepingTest, TheBackKeyMidDragSendsTheDiaperOrTheTowelHomeUnderTheExitPage) {
    struct Held {
        Sleeping::Step step;
        const char* object;
    };
    const Held held[] = {{Sleeping::kBinBoyDiaper, "boyDiaper"}, {Sleeping::kWipeBoy, "towel"}};
    start();
    for (const Held& h : held) {
        playTo(h.step);
        driver->advance(0.6f);
        ASSERT_FALSE(HasFatalFailure());
        SCOPED_TRACE(h.object);
        const Vec2 home = node(h.object)->getPosition();
        ASSERT_TRUE(backKeyWhileHolding(at(h.object), P(600, 650)));  // clear of the bin and both bottoms
        driver->advance(0.3f);
        EXPECT_THAT(node(h.object)->getPosition(), Vec2Near(home)) << "home under the page";
        ASSERT_TRUE(closeExitPage());
        strayDrag();
        driver->advance(0.3f);
        EXPECT_THAT(node(h.object)->getPosition(), Vec2Near(home)) << "not taken along by the next touch";
        EXPECT_EQ(step(), h.step);
    }
}

// The girl's diaper closed while a crying voice still sounds: nothing of the diaper change but
// the last tab plays on in the care scene.
TEST_P(SleepingTest, TheHandOverStopsEveryEffectButTheLastTab) {
    start();
    playTo(Sleeping::kCloseGirlLeft);
    const int cries = sounds("girl_cry.mp3") + sounds("boy_cry.mp3");
    ASSERT_TRUE(driver->runUntil([&] { return sounds("girl_cry.mp3") + sounds("boy_cry.mp3") > cries; }, 8));
    driver->tap(node("girlLeftTab"));
    ASSERT_EQ(screen(), "Sleeping_care");
    EXPECT_EQ(audio().playingEffectCount(), 1u) << "the tab sound alone";
}

// The boy's smile and blink end while the exit page is open: the scene stays asleep under it.
TEST_P(SleepingTest, NoStepSwitchesInputOnUnderTheExitPage) {
    start();
    playTo(Sleeping::kCloseBoyLeft);
    driver->tap(node("boyLeftTab"));
    ASSERT_EQ(step(), Sleeping::kCloseGirlRight);
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    driver->advance(4);  // the smile at 1 s, the blink at 3.33 s
    ASSERT_NE(node("standingBoy"), nullptr);
    driver->tap(node("girlRightTab"));
    EXPECT_EQ(step(), Sleeping::kCloseGirlRight) << "the tabs take no tap under the page";
    ASSERT_TRUE(tapImage("web_close.png"));
    driver->advance(0.5f);
    driver->tap(node("girlRightTab"));
    EXPECT_EQ(step(), Sleeping::kCloseGirlLeft);
}
