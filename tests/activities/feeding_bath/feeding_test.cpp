#include "activities/feeding_bath/feeding.h"

#include <gtest/gtest.h>

#include <string>

#include "app/frame/ScreenManager.h"
#include "engine/platform/platform.h"
#include "engine/testing/script.h"
#include "support/activity_test.h"
#include "support/asset_overrides.h"
#include "support/matchers.h"

using namespace eng;

namespace {

class FeedingTest : public ActivityTest<feeding, 512> {
protected:
    feeding* scene() const { return activity(); }

    // Into the feeding from the switcher, through the story card, to the first hint hands.
    void start() {
        ASSERT_TRUE(enter(&ScreenManager::onFeeding, [&] { return node("boyHand")->getOpacity() == 255; }));
    }

    int step() const { return scene()->getCompletedTask(); }

    // The scene's own placements of a design point.

    // Low and left in a standing baby's figure, clear of the other one.
    // Where the finger goes so that a spoon's tip, 65 to its left, lands on `target`.
    Vec2 tipOn(const char* target) const { return at(target) + Vec2(65 * sx(), 0); }
    // The knife's probe hangs 90 left and 175 above the finger at the knife's scale; the cutting
    // mark stands at (500, 400).
    Vec2 knifeCut() const { return P(500, 400) + Vec2(90, -175) * s(); }
    // The peeler stands on its foot 50 left of the finger at its scale: just below the peel guide.
    Vec2 peelStroke() const { return at("peelGuide") + Vec2(50, -20) * s(); }

    void dragTo(Vec2 from, Vec2 to) { driver->drag(from, to, 12); }
    void rub(const char* moustache, int moves) {
        driver->down(at("tissueBox"));
        rubAt(at(moustache), moves);
        driver->up(at(moustache));
        driver->advance(0.5f);
    }
    // One spoonful: the tip in the cup or dish, held through the dip, then at the mouth.
    void spoonful(const char* spoon, const char* from, const char* mouth) {
        driver->down(at(spoon));
        driver->move(tipOn(from));
        driver->advance(0.5f);
        driver->move(tipOn(mouth));
        driver->up(tipOn(mouth));
        driver->advance(2.5f);
    }
    void seatBoth() {
        dragTo(onBaby("standingBoy"), at("boySeat"));
        driver->advance(1.2f);
        dragTo(onBaby("standingGirl"), at("girlSeat"));
        driver->advance(5);  // the table, then the food
    }

    // --- one action of the current step, as a player would do it ---------------------------------
    int progress() const override { return step(); }
    void act() override {
        switch (step()) {
        case feeding::kSeatBabies: seatBoth(); break;
        case feeding::kGiveMilk:
        case feeding::kBoyDrank:
        case feeding::kGirlDrank:
            if (node("bottle1")->getTag() == 0) {
                dragTo(at("bottle1"), at("boyMouth"));
                driver->advance(6.5f);
            } else if (node("bottle2")->getTag() == 0) {
                dragTo(at("bottle2"), at("girlMouth"));
                driver->advance(6.5f);
            } else {
                rub("boyMoustache", 130);
                rub("girlMoustache", 130);
            }
            break;
        case feeding::kBoyCookie:
            dragTo(at("cookieBowl"), at("boyMouth"));
            driver->advance(3.2f);
            break;
        case feeding::kGirlJuice:
        case feeding::kBoyJuice: {
            const bool girl = step() == feeding::kGirlJuice;
            spoonful("tableSpoon", girl ? "glass2" : "glass1", girl ? "girlMouth" : "boyMouth");
            spoonful("tableSpoon", girl ? "glass2" : "glass1", girl ? "girlMouth" : "boyMouth");
            break;
        }
        case feeding::kGirlCookie:
            dragTo(at("cookieBowl"), at("girlMouth"));
            driver->advance(3.2f);
            break;
        case feeding::kBoyPeel:
        case feeding::kGirlPeel:
            driver->tap(at("potatoDish"));
            for (int k = 0; k < 4; ++k) {
                dragTo(at("peeler"), peelStroke());
                driver->advance(1);
            }
            driver->advance(0.6f);
            break;
        case feeding::kBoyFirstCut:
        case feeding::kGirlFirstCut:
            dragTo(at("knife"), knifeCut());
            driver->advance(2.3f);
            break;
        case feeding::kBoySecondCut:
        case feeding::kGirlSecondCut:
            dragTo(at("knife"), knifeCut());
            driver->advance(1.8f);
            break;
        case feeding::kBoyMash:
        case feeding::kGirlMash:
            dragTo(at("crusher"), at("bowlTarget"));
            driver->advance(4.7f);
            break;
        case feeding::kBoyFeedPotato:
        case feeding::kGirlFeedPotato:
            spoonful("panelSpoon", "potatoDish", step() == feeding::kBoyFeedPotato ? "boyMouth" : "girlMouth");
            break;
        default: FAIL() << "nothing to do at step " << step();
        }
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, FeedingTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- set-up and the story card ----------------------------------------------------------------------------

TEST(FeedingGlasses, TwoDrawsAlwaysGiveTwoDifferentGlassesFromOneToEight) {
    struct Case {
        unsigned a, b;
        int first, second;
    };
    const Case cases[] = {
        {0, 5, 1, 6},                           // different draws: each its own picture
        {3, 3, 4, 5},                           // the same draw: the next picture
        {7, 7, 8, 7},                           // ... except after the last, the one before it
        {0, 0, 1, 2},           {15, 7, 8, 7},  // only the low three bits count
        {0xFFFFFFF9u, 2, 2, 3},
    };
    for (const Case& c : cases) {
        int first = 0, second = 0;
        feeding::glassNumbers(c.a, c.b, first, second);
        EXPECT_EQ(first, c.first) << c.a << "," << c.b;
        EXPECT_EQ(second, c.second) << c.a << "," << c.b;
    }
    for (unsigned a = 0; a < 8; ++a)
        for (unsigned b = 0; b < 8; ++b) {
            int first = 0, second = 0;
            feeding::glassNumbers(a, b, first, second);
            EXPECT_NE(first, second);
            EXPECT_GE(second, 1);
            EXPECT_LE(second, 8);
        }
}

TEST_P(FeedingTest, UntilTheStoryCardHandsBackTouchesAndTheBackKeyDoNothing) {
    ScreenManager::onFeeding();
    driver->advance(2);
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(AlertIndexEx, 31);
    EXPECT_EQ(LevelNumber, 8);
    EXPECT_GE(host->count("showAd"), 1);
    dragTo(onBaby("standingBoy"), at("boySeat"));
    EXPECT_EQ(scene()->getDragItem(), feeding::kIdle) << "the boy cannot be picked under the card";
    driver->back();
    EXPECT_EQ(AlertIndexEx, 31) << "no exit page under the card";
    // The props that spread with the width and those that keep the uniform scale and the offset.
    EXPECT_NEAR(node("table")->getPositionX(), F(512, 0).x, 0.01f);
    EXPECT_NEAR(node("boyChair")->getPositionX(), P(340, 0).x, 0.01f);
    EXPECT_NEAR(node("peelBoard")->getPositionX(), F(1500, 0).x, 0.01f);
    ASSERT_TRUE(driver->runUntil([&] { return node("boyHand")->getOpacity() == 255; }, 10));
    EXPECT_EQ(node("girlHand")->getOpacity(), 255);
    // The standing babies cry silently and carry their tears' particles now.
    EXPECT_EQ(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 0);
    EXPECT_GE(node("standingBoy")->getChildren().size(), 3u);
}

// --- seating and the table -----------------------------------------------------------------------------------

TEST_P(FeedingTest, TheTwinsMayBeSeatedInEitherOrderAndAShortReleaseWalksABabyBack) {
    start();
    // The girl dropped short of her chair goes back and the hand points at her chair again.
    const Vec2 girlStart = node("standingGirl")->getPosition();
    dragTo(onBaby("standingGirl"), P(980, 120));  // away from her chair, whose target she must not cross
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 0) << "a baby goes back without the tool sound";
    driver->advance(0.4f);
    EXPECT_NEAR(node("standingGirl")->getPositionX(), girlStart.x, 0.01f);
    EXPECT_EQ(node("girlHand")->getOpacity(), 255);
    EXPECT_EQ(node("boyHand")->getOpacity(), 0);
    EXPECT_NEAR(node("girlHand")->getPositionX(), P(700, 0).x, 0.01f);

    dragTo(onBaby("standingGirl"), at("girlSeat"));
    driver->advance(1.2f);
    EXPECT_EQ(node("standingGirl")->getTag(), 1);
    EXPECT_EQ(node("seatedGirl")->getOpacity(), 255);
    EXPECT_EQ(step(), feeding::kSeatBabies);
    dragTo(onBaby("standingBoy"), at("boySeat"));
    EXPECT_EQ(step(), feeding::kTableComing) << "the second baby seated calls the table";
    ASSERT_TRUE(driver->runUntil([&] { return node("bottle1") != nullptr; }, 4));
    EXPECT_EQ(step(), feeding::kGiveMilk);
    ASSERT_TRUE(driver->runUntil([&] { return node("boyChair")->getTag() == 1; }, 3)) << "then the items open";
}

// --- milk, tissue, cookies and juice --------------------------------------------------------------------------

// Only the walk-in's start and a few panel points spread with the width; the twins, their way home
// and the ghost knife's stroke keep the uniform scale and the centring offset, so on a wide screen
// the hand still points at the boy and the ghost shows the stroke the knife must make.
TEST_P(FeedingTest, TheTwinsAndTheGhostKnifeKeepTheOffsetPlacementOnWideScreens) {
    start();
    EXPECT_THAT(node("standingBoy")->getPosition(), Vec2Near(P(30, 70)));
    EXPECT_THAT(node("standingGirl")->getPosition(), Vec2Near(P(640, 70)));
    dragTo(onBaby("standingBoy"), P(60, 300));
    driver->advance(0.4f);
    EXPECT_THAT(node("standingBoy")->getPosition(), Vec2Near(P(30, 70))) << "home is where he stood";

    playTo(feeding::kBoyFirstCut);
    driver->down(at("knife"));
    auto ghost = [&] { return driver->findIf([](Node* n) { return n->getTag() == 1001; }); };
    ASSERT_NE(ghost(), nullptr);
    Vec2 farthest = ghost()->getPosition();
    for (int i = 0; i < 70 && ghost(); ++i, driver->step())
        if (ghost()->getPositionX() > farthest.x) farthest = ghost()->getPosition();
    EXPECT_THAT(farthest, Vec2Near(P(983, 266), 1)) << "the stroke's far end";
    driver->advance(1);
    EXPECT_EQ(ghost(), nullptr) << "it goes once back at the start of the stroke";
}

TEST_P(FeedingTest, MilkInEitherOrderAndEachMoustacheTakes127RubsWithTheSoundAtMostOnceASecond) {
    start();
    seatBoth();
    dragTo(at("bottle2"), at("girlMouth"));
    EXPECT_EQ(step(), feeding::kGirlDrank);
    driver->advance(6.5f);
    // The tissue can be taken as soon as one baby has drunk; the boy has no moustache to rub yet.
    driver->down(at("tissueBox"));
    EXPECT_EQ(scene()->getDragItem(), feeding::kTissue);
    rubAt(at("boyMoustache"), 10);
    EXPECT_EQ(node("boyMoustache")->getOpacity(), 0);
    driver->up(at("boyMoustache"));
    driver->advance(0.5f);
    dragTo(at("bottle1"), at("boyMouth"));
    EXPECT_EQ(step(), feeding::kBoyDrank) << "the later drink sets the step";
    driver->advance(6.5f);

    audio().clearJournal();
    driver->down(at("tissueBox"));
    rubAt(at("boyMoustache"), 126);
    EXPECT_EQ(node("boyMoustache")->getOpacity(), 3);
    EXPECT_EQ(node("boyMoustache")->getTag(), 0);
    EXPECT_LE(sounds("rubbing_soap.mp3"), 3) << "126 moves, one a frame, last about 2.1 s";
    EXPECT_GE(sounds("rubbing_soap.mp3"), 2);
    rubAt(at("boyMoustache"), 1);
    EXPECT_EQ(node("boyMoustache")->getTag(), 1) << "the 127th move wipes it";
    driver->up(at("boyMoustache"));
    driver->advance(0.5f);
    rub("girlMoustache", 130);
    EXPECT_EQ(step(), feeding::kBoyCookie);
    EXPECT_EQ(node("boyBubble")->getOpacity(), 255) << "the boy wishes for his cookie";
}

TEST_P(FeedingTest, ItemsOutsideTheirStepsPickNothing) {
    struct Touch {
        feeding::Task step;
        const char* prop;
    };
    const Touch touches[] = {
        {feeding::kGiveMilk, "tableSpoon"},  {feeding::kGiveMilk, "cookieBowl"},  {feeding::kGiveMilk, "tissueBox"},
        {feeding::kBoyCookie, "tableSpoon"}, {feeding::kGirlJuice, "cookieBowl"}, {feeding::kGirlCookie, "tableSpoon"},
        {feeding::kBoyJuice, "potatoDish"},  {feeding::kBoyPeel, "cookieBowl"},
    };
    start();
    for (const Touch& t : touches) {
        playTo(t.step);
        ASSERT_FALSE(HasFatalFailure());
        SCOPED_TRACE(t.prop);
        audio().clearJournal();
        driver->down(at(t.prop));
        EXPECT_EQ(sounds("tool_pick_up.mp3"), 0);
        EXPECT_NE(scene()->getDragItem(), feeding::kCookie1);
        EXPECT_NE(scene()->getDragItem(), feeding::kTableSpoon);
        EXPECT_NE(scene()->getDragItem(), feeding::kCookie2);
        EXPECT_NE(scene()->getDragItem(), feeding::kDish);
        driver->up(at(t.prop));
        EXPECT_EQ(step(), t.step);
        driver->advance(0.3f);  // a tissue still held since its wipe goes home on this release
    }
}

TEST_P(FeedingTest, AnEmptySpoonFeedsNothingUntilItDipsAgainInTheSameGlass) {
    start();
    playTo(feeding::kGirlJuice);
    spoonful("tableSpoon", "glass2", "girlMouth");
    EXPECT_EQ(step(), feeding::kGirlJuice);
    // Straight to the mouth with the empty spoon, then a dip in the boy's glass: neither counts.
    audio().clearJournal();
    spoonful("tableSpoon", "glass1", "girlMouth");
    EXPECT_EQ(step(), feeding::kGirlJuice);
    EXPECT_EQ(sounds("eat.mp3"), 0);
    EXPECT_EQ(node("yellowOverlay")->getTag(), 0);
    spoonful("tableSpoon", "glass2", "girlMouth");
    EXPECT_EQ(step(), feeding::kGirlCookie);
    EXPECT_FALSE(node("yellowOverlay")->isVisible()) << "her glass is empty";
}

TEST_P(FeedingTest, TheBubblesWishForWhatComesNext) {
    struct Wish {
        feeding::Task step;
        float wait;        // after the step's last action, for the wish to change
        const char* wish;  // the bubble's picture node
        int glass;         // 1 or 2: that glass's picture; 0: `file`
        const char* file;
    };
    const Wish wishes[] = {
        {feeding::kBoyDrank, 9, "boyWish", 0, "tissue_box1.png"},  // after his drink's eye-blink step
        {feeding::kBoyCookie, 0, "boyWish", 0, "feeding_cookie.png"},
        {feeding::kGirlJuice, 0.6f, "girlWish", 2, nullptr},
        {feeding::kGirlCookie, 2.3f, "girlWish", 0, "feeding_cookie.png"},
        {feeding::kBoyJuice, 0.6f, "boyWish", 1, nullptr},
        {feeding::kBoyPeel, 2.3f, "boyWish", 0, "feeding_potato.png"},
        {feeding::kGirlPeel, 0.6f, "girlWish", 0, "feeding_potato.png"},
    };
    start();
    for (const Wish& w : wishes) {
        playTo(w.step);
        ASSERT_FALSE(HasFatalFailure());
        driver->advance(w.wait);
        SCOPED_TRACE(w.step);
        const std::string want =
            w.glass ? "juice_glass" + std::to_string(scene()->glassNumber(w.glass - 1)) + ".png" : w.file;
        EXPECT_EQ(static_cast<Sprite*>(node(w.wish))->getFileName(), want);
        EXPECT_EQ(node(w.wish)->getOpacity(), 255);
    }
}

TEST_P(FeedingTest, EveryReleaseSendsItsObjectHomeAndInputComesBack) {
    struct Release {
        feeding::Task step;
        const char* object;
        const char* grip;
        bool spreads;  // home is placed with the width (F) instead of the offset (P)
        float x, y;
    };
    const Release releases[] = {
        {feeding::kGiveMilk, "bottle1", "bottle1", false, 700, 275},
        {feeding::kGiveMilk, "bottle2", "bottle2", false, 790, 280},
        {feeding::kBoyCookie, "cookie1", "cookieBowl", false, 395, 250},
        {feeding::kGirlJuice, "tableSpoon", "tableSpoon", false, 603, 222},
        {feeding::kGirlCookie, "cookie2", "cookieBowl", false, 435, 245},
        {feeding::kBoyPeel, "peeler", "peeler", false, 833, 266},
        {feeding::kBoyFirstCut, "knife", "knife", true, 833, 266},
        {feeding::kBoyMash, "crusher", "crusher", true, 764, 543},
        {feeding::kBoyFeedPotato, "panelSpoon", "panelSpoon", false, 603, 222},
    };
    start();
    for (const Release& r : releases) {
        playTo(r.step);
        ASSERT_FALSE(HasFatalFailure());
        SCOPED_TRACE(r.object);
        if (r.step == feeding::kBoyPeel) driver->tap(at("potatoDish"));  // the panel opens
        takeAwayAndLetGo(at(r.grip), P(990, 100));                       // clear of every target, on the way too
        EXPECT_EQ(step(), r.step) << "nothing was delivered";
        const Vec2 home = r.spreads ? F(r.x, r.y) : P(r.x, r.y);
        EXPECT_THAT(node(r.object)->getPosition(), Vec2Near(home));
        driver->down(at(r.grip));
        EXPECT_EQ(sounds("tool_pick_up.mp3"), 2) << "input is on again";
        driver->up(at(r.grip));
        driver->advance(0.6f);
    }
}

// --- the potato ------------------------------------------------------------------------------------------------

TEST_P(FeedingTest, PeelingTakesFourStrokesAndAMissSendsThePeelerHome) {
    start();
    playTo(feeding::kBoyPeel);
    driver->tap(at("potatoDish"));
    for (int k = 1; k <= 4; ++k) {
        dragTo(at("peeler"), P(833, 600));  // a miss
        driver->advance(0.3f);
        dragTo(at("peeler"), peelStroke());
        driver->advance(1);
        EXPECT_EQ(static_cast<Sprite*>(node("potato"))->getFileName(),
                  k < 4 ? "potato" + std::to_string(k) + ".png" : std::string("potato4.png"));
    }
    driver->advance(0.6f);
    EXPECT_EQ(step(), feeding::kBoyFirstCut);
}

// The peeler and the knife work away from the finger, at their own scale: one gesture on the art
// peels or cuts alike on every screen (a small and a big tablet, and the 20:9 phone, where the width
// grows faster than the tools). Each finger goes down on the tool and makes one move, so only the
// place it ends at counts.
class FeedingToolRules : public FeedingTest {
protected:
    // One stroke of the held tool ending at `to`, released there; true if `sound` played.
    bool strokeAt(const char* tool, Vec2 to, const char* sound) {
        const int before = sounds(sound);
        driver->down(at(tool));
        driver->move(to);
        driver->up(to);
        driver->advance(1.2f);
        return sounds(sound) > before;
    }
};

TEST_P(FeedingToolRules, ThePeelerAndTheKnifeMeetTheirMarksAtTheSamePlaceOnTheArt) {
    start();
    playTo(feeding::kBoyPeel);
    driver->tap(at("potatoDish"));
    driver->advance(0.3f);
    // The peeler's foot stands 50 left of the finger; it peels while its tilted body crosses the
    // guide on the potato. Offsets of its foot from the guide, in the potato's scale.
    struct Peel {
        float dx, dy;
        bool peels;
    };
    const Peel peels[] = {
        {95, 0, false},                                    // right of the guide
        {0, 60, false},                                    // above it
        {55, 0, true},                                     // its lower left corner over the guide's right end
        {0, 20, true},  {0, -260, true}, {-170, 0, true},  // down the peeler's body
    };
    const Vec2 guide = at("peelGuide");
    for (const Peel& p : peels) {
        const Vec2 finger = guide + Vec2(50 + p.dx, p.dy) * s();
        EXPECT_EQ(strokeAt("peeler", finger, "peel_carrot.mp3"), p.peels) << p.dx << ", " << p.dy;
    }
    driver->advance(0.6f);
    ASSERT_EQ(step(), feeding::kBoyFirstCut) << "four strokes peeled the potato";

    // The knife's probe hangs 90 left of and 175 above the finger; it cuts on the board's line at
    // (500, 400). Heights of the probe over the line, in the knife's scale.
    struct Cut {
        float dy;
        bool cuts;
    };
    const Cut cuts[] = {{60, false}, {-60, false}, {30, true}, {60, false}, {-30, true}};
    for (const Cut& c : cuts) {
        const Vec2 finger = P(500, 400) + Vec2(90, -175 + c.dy) * s();
        EXPECT_EQ(strokeAt("knife", finger, "peel_carrot.mp3"), c.cuts) << c.dy;
        if (c.cuts) driver->advance(1.5f);
    }
    EXPECT_EQ(step(), feeding::kBoyMash) << "the two cuts were made";
}

inline const Size kToolRuleSizes[] = {{1024, 768}, {800, 600}, {2048, 1536}, {2400, 1080}};
INSTANTIATE_TEST_SUITE_P(RuleSizes, FeedingToolRules, ::testing::ValuesIn(kToolRuleSizes), sizeName);

TEST_P(FeedingTest, AfterTheFirstCutTheKnifeFollowsALaterTouchAndCannotCutAlongAgain) {
    start();
    playTo(feeding::kBoySecondCut);
    // The cut's own drag never ended: a touch on nothing moves the knife and its release sends it home.
    const Vec2 empty = P(900, 720);
    driver->down(empty);
    EXPECT_EQ(scene()->getDragItem(), feeding::kKnifeFirst);
    driver->move(knifeCut());
    EXPECT_EQ(node("knife")->getTag(), 1) << "the first cut is not made twice";
    driver->up(knifeCut());
    driver->advance(0.3f);
    EXPECT_NEAR(node("knife")->getPositionX(), F(833, 0).x, 0.01f);
    EXPECT_EQ(step(), feeding::kBoySecondCut);
    act();
    EXPECT_EQ(step(), feeding::kBoyMash);
}

TEST_P(FeedingTest, TheGirlsPotatoStartsFromAFreshPanel) {
    start();
    playTo(feeding::kGirlPeel);
    EXPECT_EQ(static_cast<Sprite*>(node("girlWish"))->getFileName(), "feeding_potato.png");
    Node* boysBowl = node("bowl");
    EXPECT_EQ(boysBowl, nullptr) << "the bowl went with the panel";
    driver->tap(at("potatoDish"));
    auto* potato = static_cast<Sprite*>(node("potato"));
    EXPECT_EQ(potato->getFileName(), "potato.png");
    EXPECT_EQ(potato->getOpacity(), 255);
    EXPECT_EQ(potato->getRotation(), 0);
    EXPECT_EQ(node("knife")->getTag(), 0);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(node("slice" + std::to_string(n))->getOpacity(), 0);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(node("cutting" + std::to_string(n))->getOpacity(), 0);
    playTo(feeding::kGirlMash);
    ASSERT_NE(node("bowl"), nullptr) << "a new bowl for the girl's mash";
    EXPECT_EQ(static_cast<Sprite*>(node("mashing"))->getFileName(), "potato_crush1.png");
    playTo(feeding::kGirlFeedPotato);
    EXPECT_EQ(step(), feeding::kGirlFeedPotato);
}

// --- the end ---------------------------------------------------------------------------------------------------

// The whole feeding, from the story card to the completion card, the drawer and Home.
// A crying emitter whose file gives it an end removes itself long before the seating hides it.
TEST_P(FeedingTest, CryingThatEndsByItselfIsNeverReachedForAfterwards) {
    for (const char* file : {"cryingLeft.plist", "cryingRight.plist"})
        overrideAsset(writableDir + "/finite", file, [](std::string s) { return withDuration(s, 0.2f); });
    start();
    playTo(feeding::kBoyDrank);
    EXPECT_EQ(step(), feeding::kBoyDrank);
}

TEST_P(FeedingTest, PlayThroughEndsOnTheCompletionCardWithTheDrawerOutAndHomeLeads) {
    start();
    playTo(feeding::kFed);
    ASSERT_EQ(step(), feeding::kFed);
    ASSERT_TRUE(driver->runUntil([&] { return LevelNumber == 9; }, 3)) << "the completion card opens";
    EXPECT_EQ(AlertIndexEx, 31);
    Node* home = image("BT_Home.png")->getParent();  // the menu item around its picture
    driver->advance(4.5f);
    EXPECT_FALSE(home->isVisible()) << "the drawer waits while the card is up";
    driver->advance(0.8f);
    EXPECT_TRUE(home->isVisible()) << "the drawer comes out by itself";
    EXPECT_NEAR(home->getPositionX(), F(168, 0).x, 0.01f);
    driver->advance(3);  // the card has gone
    // Nothing is picked any more; Home leads to the activity menu.
    audio().clearJournal();
    for (const char* prop : {"potatoDish", "panelSpoon", "tableSpoon", "cookieBowl", "tissueBox"}) {
        driver->tap(at(prop));
        EXPECT_EQ(sounds("tool_pick_up.mp3"), 0) << prop;
    }
    EXPECT_EQ(step(), feeding::kFed);
    driver->tap(home);
    driver->step();
    EXPECT_EQ(sceneClassName(driver->scene()), "LevelSelect");
}

TEST_P(FeedingTest, AfterTheEndTheBackKeyOpensTheExitPageOnceTheCardHasGone) {
    start();
    playTo(feeding::kFed);
    ASSERT_TRUE(driver->runUntil([&] { return LevelNumber == 9; }, 3));
    driver->back();
    EXPECT_EQ(AlertIndexEx, 31) << "not under the card";
    driver->advance(8.5f);
    driver->back();
    EXPECT_EQ(AlertIndexEx, 51) << "the exit page";
}

// --- the back key during a drag ----------------------------------------------------------------------------

TEST_P(FeedingTest, TheBackKeyMidDragSendsTheHeldObjectHomeUnderTheExitPage) {
    struct Held {
        feeding::Task step;
        const char* object;
        const char* grip;  // null: the baby's own figure
    };
    const Held held[] = {
        {feeding::kSeatBabies, "standingBoy", nullptr},
        {feeding::kGiveMilk, "bottle1", "bottle1"},
        {feeding::kBoyMash, "crusher", "crusher"},
    };
    start();
    for (const Held& h : held) {
        playTo(h.step);
        ASSERT_FALSE(HasFatalFailure());
        SCOPED_TRACE(h.object);
        const Vec2 home = node(h.object)->getPosition();
        ASSERT_TRUE(backKeyWhileHolding(h.grip ? at(h.grip) : onBaby(h.object), P(990, 100)));
        driver->advance(0.6f);
        EXPECT_THAT(node(h.object)->getPosition(), Vec2Near(home)) << "home under the page";
        EXPECT_EQ(scene()->getDragItem(), feeding::kNone);
        ASSERT_TRUE(closeExitPage());
        strayDrag();
        driver->advance(0.6f);
        EXPECT_THAT(node(h.object)->getPosition(), Vec2Near(home)) << "not taken along by the next touch";
        EXPECT_EQ(step(), h.step);
    }
}
