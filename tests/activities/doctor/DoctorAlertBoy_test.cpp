/*
 * Plays the doctor room's treatment pop-up through simulated touches, in its four modes: the ear
 * maze, the tongue germs, the medicine and the belly. A test calls start(), then usually open(),
 * which plays the visit to a step and makes the room's move; a helper then performs that mode's
 * gesture in board units, which onBoard turns into touch points. Results are read from the globals
 * DoctorTask and DoctorIndex, the journal of sounds and the board's named nodes. The waits between
 * touches are part of the gestures, because the pop-up switches input off after many of them and a
 * touch made then is lost.
 */
#include "activities/doctor/DoctorAlertBoy.h"

#include <gtest/gtest.h>

#include <string>

#include "activities/doctor/doctor_test.h"
#include "engine/base/log.h"
#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/progress_timer.h"

using namespace eng;

namespace {

constexpr Vec2 kBudStart{807, 420};
// Corners of the canal in board units, walked in order from kBudStart. Each leg changes one
// coordinate: left to x 565, down to y 150, left to x 220, up to y 350, then left again to the
// dirt.
constexpr Vec2 kEarPath[] = {{565, 420}, {565, 150}, {220, 150}, {220, 350}, {165, 350}};
// Drop point shared by the three ingredients and the stirrer.
constexpr Vec2 kJugOpening{680, 202};
constexpr Vec2 kSpots[3] = {{211, 269}, {432, 360}, {652, 275}};

class BoyPopupTest : public DoctorTest {
protected:
    // The room's move that opens the mode, the pop-up's listener on.
    void open(int task, void (DoctorTest::*move)()) {
        // The task must be the step from which the move is possible. The frame stepped after the
        // move lets the pop-up appear before it is looked up, and ASSERT_NE leaves this helper,
        // not the test that called it.
        playTo(task);
        (this->*move)();
        driver->step();
        ASSERT_NE(boyPopup(), nullptr);
    }
    // Counts the board's direct children that are particle systems loaded from exactly this file,
    // so bursts placed elsewhere in the scene don't count.
    int boardBursts(const char* plist) const {
        int n = 0;
        for (Node* c : anyPopup()->getBoard()->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(c); p && p->getFileName() == plist) ++n;
        return n;
    }
    Node* board(const std::string& name) const { return onBoardNode(name); }

    // --- the ear maze -------------------------------------------------------------------------------
    void steerToTheDirt() {
        // The finger goes down on the bud and is not lifted at the end, so callers check the
        // result with it still on the board.
        driver->down(onBoard(kBudStart.x, kBudStart.y));
        Vec2 from = kBudStart;
        for (Vec2 to : kEarPath) {
            moveAlong(from, to);
            from = to;
        }
    }

    // --- the germs ----------------------------------------------------------------------------------
    // Taps a germ where it is until it dies (germ 1 only dies while fully shown).
    void killGerm(int g) {
        // The germs die with one of two sounds (kill_monster for germ 1, kill_worm for 2 and 3),
        // so a rise in their sum means a kill whichever germ it is. Twenty tries 0.1 s apart give
        // germ 1 about 2 s to become fully shown, and the germ's place is looked up afresh for
        // each tap because it may have moved.
        const std::string name = "germ" + std::to_string(g);
        const int before = sounds("kill_monster.mp3") + sounds("kill_worm.mp3");
        for (int i = 0; i < 20 && sounds("kill_monster.mp3") + sounds("kill_worm.mp3") == before; ++i) {
            driver->tap(board(name));
            driver->advance(0.1f);
        }
        // Exactly one more sound: a tap that killed twice would fail here.
        ASSERT_EQ(sounds("kill_monster.mp3") + sounds("kill_worm.mp3"), before + 1) << name;
        driver->advance(0.55f);  // the spin; input comes back after it
    }

    // --- the medicine ---------------------------------------------------------------------------------
    int recipeIngredient(int slot) const {
        // The recipe is read from the picture shown, not from the game's state. Slots count from 0
        // and icons from 1, so slot 0 reads icon1; stoi stops at the first character that isn't a
        // digit, so a name like medicine4.png would give 4.
        auto* icon = static_cast<Sprite*>(board("icon" + std::to_string(slot + 1)));
        return std::stoi(icon->getFileName().substr(std::string("medicine").size()));
    }
    void pourIngredient(int n) {
        // The resting place is taken before the touch, because the drag has to start where the
        // finger went down even though the ingredient jumps meanwhile.
        const Vec2 place = board("medicine" + std::to_string(n))->getPosition();
        driver->down(onBoard(place.x, place.y));
        driver->advance(0.25f);  // it jumps in place, input off
        moveAlong(place, kJugOpening);
        driver->up(onBoard(kJugOpening.x, kJugOpening.y));
        driver->advance(1.6f);  // the pour gives input back with its fade
    }
    void mixMedicine() {
        // Pours in the order of the icons, reading each one just before its pour. On return the
        // stirrer has just been let go, so callers time the mixing from that moment.
        for (int slot = 0; slot < 3; ++slot) pourIngredient(recipeIngredient(slot));
        driver->advance(0.6f);
        // The stirrer is looked up after the third pour and the further 0.6 s, so the touch lands
        // where it stands by then.
        const Vec2 rest = board("stirrer")->getPosition();
        driver->down(onBoard(rest.x, rest.y));
        moveAlong(rest, kJugOpening);
        driver->up(onBoard(kJugOpening.x, kJugOpening.y));
    }

    // --- the belly ---------------------------------------------------------------------------------------
    void tickleAll() {
        driver->down(onBoard(460, 300));
        // Three moves per spot: i / 3 gives spot 0 for i 0 to 2, spot 1 for 3 to 5 and spot 2 for
        // 6 to 8. The 1 unit shift alternates, so at the first spot x goes 210, 212, 210 and every
        // move really changes the point.
        for (int i = 0; i < 9; ++i) {
            const Vec2 spot = kSpots[i / 3];
            driver->move(onBoard(spot.x + (i % 2 ? 1.f : -1.f), spot.y));
            // No wait follows the ninth move, so callers see the state at the last tickle and
            // measure the closing delay from there. The finger stays down.
            if (i < 8) driver->advance(0.55f);  // input is back 0.5 s after each giggle
        }
    }
};

}  // namespace

// Every TEST_P here runs for each size in kScreenSizes and again for the two sizes below. The
// prefixes Sizes and RuleSizes must differ, or the generated test names would clash.
INSTANTIATE_TEST_SUITE_P(Sizes, BoyPopupTest, ::testing::ValuesIn(kScreenSizes), sizeName);
// The board's games are played in the board's own units, and the board goes by s: what a gesture
// does on it must not change on a small or a big tablet.
INSTANTIATE_TEST_SUITE_P(RuleSizes, BoyPopupTest, ::testing::Values(Size{800, 600}, Size{2048, 1536}), sizeName);

// --- the frame ------------------------------------------------------------------------------------

TEST_P(BoyPopupTest, EveryModeVeilsTheRoomHidesTheBannerAndClosesWithItsButton) {
    // One mode of the pop-up: the step it opens from, the room's move that opens it, and the board
    // picture and close button place expected there.
    struct Case {
        int task;
        void (DoctorTest::*move)();
        const char* board;
        Vec2 close;
    };
    // The order is that of the visit. The loop stays in one room, and the success at the end of a
    // round brings the step the next row starts from, so rows can't be shuffled.
    const Case cases[] = {
        {kBoyEar, &DoctorTest::ear, "ear_dirt_alert.png", {870, 550}},
        {kBoyEarDone, &DoctorTest::tongue, "tongue_becteria_alert.png", {870, 550}},
        {kBoyTongueDone, &DoctorTest::bottle, "shake_board.png", {790, 550}},
        {kBoyMedicineReady, &DoctorTest::belly, "stomuch_alert.png", {870, 550}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        // Counted before opening, so the later comparison proves that this opening hid the banner,
        // not an earlier round.
        const int hides = host->count("hideAd");
        open(c.task, c.move);
        DoctorAlertBoy* p = boyPopup();
        EXPECT_EQ(static_cast<Sprite*>(p->getBoard())->getFileName(), c.board);
        EXPECT_EQ(p->getBoard()->getPosition(), F(512, 384));
        EXPECT_FLOAT_EQ(p->getBoard()->getScaleX(), s());
        EXPECT_EQ(static_cast<Sprite*>(p->getChildByName("veil"))->getOpacity(), 145);
        EXPECT_GT(host->count("hideAd"), hides);
        EXPECT_TRUE(AdManage);
        EXPECT_NE(p->getChildByTag(500), nullptr) << "its own banner strip";
        // The place is in the board's own units, so the same numbers hold at every screen size
        // while the board itself is scaled by s().
        EXPECT_EQ(p->getBoard()->findByName("treatmentClose")->getPosition(), c.close);
        // Read after opening, since the opening can itself change the step: the tongue mode opens
        // from kBoyEarDone and puts kBoyTongue there.
        const int task = DoctorTask;
        audio().clearJournal();
        closeEarly();
        EXPECT_EQ(DoctorIndex, kTreatmentClosed);
        EXPECT_EQ(DoctorTask, task) << "an early close keeps the step";
        EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
        // Gives the room time to notice kTreatmentClosed and set DoctorIndex back to 0.
        driver->advance(0.2f);
        EXPECT_EQ(DoctorIndex, 0) << "the room took it back";
        EXPECT_TRUE(AdManage) << "the banner stays hidden for the rest of the visit";
        // Carry on to the next mode as a success would.
        (this->*c.move)();
        // Runs parallel to cases. &c - cases is the row's index, which works because c is a
        // reference into the array: 0 for the ear gives kBoyEarDone, 3 for the belly gives
        // kBoyBellyDone.
        const int success[] = {kBoyEarDone, kBoyTongueDone, kBoyMedicineReady, kBoyBellyDone};
        succeed(success[&c - cases]);
        driver->advance(2.5f);
        ++played;
    }
}

// --- mode 1, the ear maze --------------------------------------------------------------------------------

TEST_P(BoyPopupTest, TheCanalLeadsFromTheStartToTheDirtClearOfEveryWallAndNoShortcutDoes) {
    start();
    open(kBoyEar, &DoctorTest::ear);
    // The bud is placed directly, with no touch and no frame stepped, so this checks the layout of
    // corridors, walls and dirt alone.
    Node* bud = board("bud");
    auto onCanal = [&] {
        // Touching one of the four corridors is enough, which lets the bud pass from one to the
        // next at a corner.
        for (int i = 1; i <= 4; ++i)
            if (overlap(bud, board("corridor" + std::to_string(i)))) return true;
        return false;
    };
    auto onWall = [&] {
        for (int i = 1; i <= 11; ++i)
            if (overlap(bud, board("wall" + std::to_string(i)))) return true;
        return false;
    };
    Vec2 from = kBudStart;
    bool reached = false;
    for (Vec2 to : kEarPath) {
        // Samples both ends of a leg and 99 points between; on the first leg, 242 units long, that
        // is a point every 2.42 units. Sampling stops once the bud touches the dirt, so the rest
        // of the path needn't be clear.
        for (int i = 0; i <= 100 && !reached; ++i) {
            bud->setPosition(from + (to - from) * (i / 100.f));
            ASSERT_TRUE(onCanal()) << "off the canal at " << bud->getPositionX() << ", " << bud->getPositionY();
            ASSERT_FALSE(onWall()) << "on a wall at " << bud->getPositionX() << ", " << bud->getPositionY();
            reached = overlap(bud, board("dirt"));
        }
        from = to;
    }
    EXPECT_TRUE(reached) << "the path ends on the dirt";
    // The straight way from the start to the dirt crosses a wall or leaves the canal.
    bool blocked = false;
    const Vec2 dirt = board("dirt")->getPosition();
    for (int i = 0; i <= 100 && !blocked; ++i) {
        bud->setPosition(kBudStart + (dirt - kBudStart) * (i / 100.f));
        blocked = onWall() || !onCanal();
    }
    EXPECT_TRUE(blocked);
    bud->setPosition(kBudStart);
}

TEST_P(BoyPopupTest, TheBudSteeredAlongTheCanalCleansTheEarAndTheRoomCarriesOn) {
    start();
    open(kBoyEar, &DoctorTest::ear);
    steerToTheDirt();
    EXPECT_EQ(DoctorTask, kBoyEarDone) << "written at the dirt";
    EXPECT_EQ(sounds("tip_placed_on_ear.mp3"), 1);
    EXPECT_EQ(sounds("wrong_item0.mp3"), 0);
    EXPECT_EQ(static_cast<Sprite*>(board("bud"))->getFileName(), "cotton_bud1.png");
    // Sums to 3.1 s with the next wait, so the last picture is seen before the pop-up closes at
    // 3.5 s, which falls inside the 0.6 s allowed after that.
    driver->advance(1.6f);
    EXPECT_EQ(static_cast<Sprite*>(board("bud"))->getFileName(), "cotton_bud2.png");
    driver->advance(1.5f);
    EXPECT_EQ(static_cast<Sprite*>(board("bud"))->getFileName(), "cotton_bud3.png");
    ASSERT_TRUE(driver->runUntil([&] { return boyPopup() == nullptr; }, 0.6f)) << "closed 3.5 s after the dirt";
    driver->advance(3);
    EXPECT_EQ(sounds("laugh1.mp3"), 1) << "the room's ear row: the boy laughs";
}

TEST_P(BoyPopupTest, AWallOrLeavingTheCanalSendsTheBudHomeWithTheSignBlinking) {
    start();
    open(kBoyEar, &DoctorTest::ear);
    struct Case {
        const char* what;
        Vec2 to;
    };
    // The first target lies 90 units straight below the start, reached in steps of 2.25; the
    // second leads up and to the left.
    const Case cases[] = {{"a wall beside the start", {807, 330}}, {"off the canal", {700, 520}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio().clearJournal();
        driver->down(onBoard(kBudStart.x, kBudStart.y));
        Vec2 last = kBudStart;
        // Stops at the first wrong move, so the finger is lifted where the bud went wrong and not
        // at the target.
        for (int i = 1; i <= 40 && sounds("wrong_item0.mp3") == 0; ++i) {
            last = kBudStart + (c.to - kBudStart) * (i / 40.f);
            driver->move(onBoard(last.x, last.y));
        }
        EXPECT_EQ(sounds("wrong_item0.mp3"), 1);
        driver->up(onBoard(last.x, last.y));
        int brightest = 0;
        // The brightest value is kept because a blinking sign may be dark at any one frame. The 64
        // frames have to end after the bud's return at 1 s but before input is back at 1.35 s, as
        // both are checked next.
        for (int i = 0; i < 64; ++i, driver->step()) brightest = std::max(brightest, board("warning")->getOpacity());
        EXPECT_EQ(brightest, 255) << "the sign blinks";
        EXPECT_EQ(board("bud")->getPosition(), kBudStart) << "home after 1 s";
        driver->tap(onBoard(kBudStart.x, kBudStart.y));
        // The one pick-up is from the first touch of this round; the tap just made adds none.
        EXPECT_EQ(sounds("tool_pick_up.mp3"), 1) << "input off for 1.35 s";
        // Carries the clock past the lock-out, or the next round's touch on the bud would be lost.
        driver->advance(0.4f);
    }
    steerToTheDirt();
    EXPECT_EQ(DoctorTask, kBoyEarDone) << "and the maze can still be done";
}

// The lift of a finger raised during the wrong move's lock-out never arrives: the guide bud walks
// again once the lock-out is over with no finger down, or when a finger kept down lifts.
TEST_P(BoyPopupTest, AfterAWrongMoveTheGuideWalksAgainOnceNoFingerIsDown) {
    start();
    open(kBoyEar, &DoctorTest::ear);
    Node* guide = board("ghost");
    // Both conditions are needed: a hidden guide may still have an action, and a visible one may
    // be standing still.
    auto guideWalks = [&] { return guide->getOpacity() > 0 && guide->getNumberOfRunningActions() > 0; };
    for (bool keptDown : {false, true}) {
        SCOPED_TRACE(keptDown ? "the finger kept down through the lock-out" : "the finger lifted during it");
        const Vec2 wall{807, 330};
        driver->down(onBoard(kBudStart.x, kBudStart.y));
        ASSERT_FALSE(guideWalks()) << "the guide stops while the bud is held";
        for (int i = 1; i <= 40 && sounds("wrong_item0.mp3") == 0; ++i) {
            const Vec2 p = kBudStart + (wall - kBudStart) * (i / 40.f);
            driver->move(onBoard(p.x, p.y));
        }
        ASSERT_EQ(sounds("wrong_item0.mp3"), 1);
        if (!keptDown) driver->up(onBoard(wall.x, wall.y));
        // 1.2 s is inside the 1.35 s lock-out, and the 0.25 s that follows takes the total to 1.45
        // s, just past it.
        driver->advance(1.2f);
        EXPECT_FALSE(guideWalks()) << "still locked out";
        driver->advance(0.25f);
        EXPECT_EQ(guideWalks(), !keptDown);
        if (keptDown) {
            driver->up(onBoard(wall.x, wall.y));
            driver->step();
            EXPECT_TRUE(guideWalks());
        }
        // The guide has to start over from the bud's home, not resume midway: so soon after the
        // restart it is still at y 420, right of x 600.
        const Vec2 g = guide->getPosition();
        EXPECT_TRUE(g.y == kBudStart.y && g.x > 600 && g.x < kBudStart.x) << g << ": on its way's first leg";
        // The steering loop above runs while no wrong sound is in the journal, so without this the
        // second round would not move at all.
        audio().clearJournal();
        driver->advance(1);
    }
}

// --- mode 2, the tongue bacteria -----------------------------------------------------------------------------

TEST_P(BoyPopupTest, ThreeGermsKilledCleanTheTongueAndADeadGermIsNeverCountedAgain) {
    start();
    open(kBoyEarDone, &DoctorTest::tongue);
    audio().clearJournal();
    EXPECT_EQ(DoctorTask, kBoyTongue);
    // Germ 1 is left for last, so two are dead when germ2 is tapped again. Had that tap counted,
    // it would be the third kill and the step would already read kBoyTongueDone.
    killGerm(2);
    killGerm(3);
    // A dead germ, tapped where it died, neither sounds nor counts.
    driver->tap(board("germ2"));
    driver->advance(0.6f);
    EXPECT_EQ(sounds("kill_worm.mp3"), 2);
    EXPECT_EQ(DoctorTask, kBoyTongue);
    killGerm(1);
    EXPECT_EQ(DoctorTask, kBoyTongueDone);
    EXPECT_EQ(sounds("kill_monster.mp3"), 1);
    // Taps after the third kill schedule nothing more.
    ASSERT_NE(boyPopup(), nullptr);
    // A further success would be queued as another action on the pop-up, so an unchanged count
    // shows that the three taps added none. The single button sound below confirms one close.
    const int pending = boyPopup()->getNumberOfRunningActions();
    for (int g = 1; g <= 3; ++g) driver->tap(board("germ" + std::to_string(g)));
    EXPECT_EQ(boyPopup()->getNumberOfRunningActions(), pending);
    ASSERT_TRUE(driver->runUntil([&] { return boyPopup() == nullptr; }, 1));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
}

// A pop-up closed during its success delay never fires that success afterwards.
TEST_P(BoyPopupTest, ClosedDuringTheSuccessDelayTheSuccessNeverFiresLater) {
    start();
    open(kBoyEarDone, &DoctorTest::tongue);
    for (int g = 1; g <= 3; ++g) killGerm(g);
    ASSERT_EQ(DoctorTask, kBoyTongueDone);
    // Each kill's spin ended with input on; the close is live before the 1 s.
    audio().clearJournal();
    // Capture starts before the close, so it holds what the room logs when it takes over again.
    LogCapture log;
    closeEarly();
    // Goes well past the 1 s success delay, of which the last kill's spin has already used 0.55 s.
    driver->advance(2);
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1) << "one close";
    EXPECT_EQ(DoctorIndex, 0);
    int hints = 0;
    // The comparison adds 1 for each line containing the text. A success firing late would make
    // the room carry on a second time and give 2.
    for (const std::string& line : log.lines()) hints += line.find("SprIndication 18") != std::string::npos;
    EXPECT_EQ(hints, 1) << "the room carried on once";
}

// --- mode 3, medicine mixing -----------------------------------------------------------------------------------

TEST_P(BoyPopupTest, TheRecipesThreeIngredientsAndTheStirrerMakeTheMedicineForEitherBaby) {
    start();
    open(kBoyTongueDone, &DoctorTest::bottle);
    // An ingredient outside the recipe only jumps in place and goes back.
    int stranger = 1;
    // Finds the lowest number that isn't in the recipe: with 1, 2 and 4 it stops at 3. The pop-up
    // is tested first because the icons can be read only while it is open.
    while (boyPopup() &&
           (stranger == recipeIngredient(0) || stranger == recipeIngredient(1) || stranger == recipeIngredient(2)))
        ++stranger;
    pourIngredient(stranger);
    // Opacities can't be negative, so a sum of 0 means all three ticks are hidden.
    EXPECT_EQ(board("tick1")->getOpacity() + board("tick2")->getOpacity() + board("tick3")->getOpacity(), 0);
    mixMedicine();
    EXPECT_EQ(sounds("mixing.mp3"), 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(board("tick" + std::to_string(i))->getOpacity(), 255);
    driver->advance(11.3f);
    EXPECT_EQ(DoctorTask, kBoyMedicineReady);
    EXPECT_EQ(board("mixSpoon")->getPosition(), Vec2(430, 130));
    EXPECT_EQ(board("mixSpoon")->getChildByName("mixSpoonMedicine")->getOpacity(), 255);
    EXPECT_EQ(boardBursts("success.plist"), 1);
    // With the 11.3 s already passed, the wait reaches 14.4 s, just beyond the expected close.
    ASSERT_TRUE(driver->runUntil([&] { return boyPopup() == nullptr; }, 3.1f)) << "closed 14.25 s after the stirrer";
    driver->advance(0.5f);
    EXPECT_EQ(node("spoon")->getPosition(), F(240, 465)) << "the room's spoon comes in";
}

TEST_P(BoyPopupTest, TheGirlsMedicineEndsOnHerStep) {
    start();
    // The girl's turn uses the same pop-up and the same mixing gesture; what differs is the step
    // written at the end, kGirlMedicineReady.
    playTo(kGirlScraped);
    bottle();
    driver->step();
    ASSERT_NE(boyPopup(), nullptr);
    EXPECT_EQ(BabyGirl, 1);
    mixMedicine();
    driver->advance(11.3f);
    EXPECT_EQ(DoctorTask, kGirlMedicineReady);
}

// A tap let go during the ingredient's jump (input off, so its release is lost) leaves nothing held
// for the next touch.
TEST_P(BoyPopupTest, ATapReleasedDuringTheJumpLeavesNoDragForTheNextTouch) {
    start();
    open(kBoyTongueDone, &DoctorTest::bottle);
    // A recipe ingredient is chosen because one outside the recipe can't be dragged anyway, and
    // the test would then prove nothing.
    const std::string name = "medicine" + std::to_string(recipeIngredient(1));
    const Vec2 place = board(name)->getPosition();
    driver->tap(onBoard(place.x, place.y));
    driver->advance(0.3f);
    // Input is back by now. The finger goes down away from the ingredient and drags, so an
    // ingredient still held would follow it.
    driver->down(onBoard(600, 450));
    moveAlong({600, 450}, {500, 400});
    driver->up(onBoard(500, 400));
    EXPECT_EQ(board(name)->getPosition(), place);
}

TEST_P(BoyPopupTest, ARecipeIngredientStopsAtTheEdgeOfItsDragArea) {
    start();
    open(kBoyTongueDone, &DoctorTest::bottle);
    const std::string name = "medicine" + std::to_string(recipeIngredient(0));
    const Vec2 place = board(name)->getPosition();
    driver->down(onBoard(place.x, place.y));
    driver->advance(0.25f);
    // The first leg ends inside the area and the second runs 80 units beyond its edge at y 520.
    // Being above 500 shows the ingredient followed the finger into the second leg, and 520 or
    // less that it stopped there.
    moveAlong(place, {400, 500});
    moveAlong({400, 500}, {400, 600});
    EXPECT_GT(board(name)->getPositionY(), 500) << "the last point inside y 520";
    EXPECT_LE(board(name)->getPositionY(), 520);
    driver->up(onBoard(400, 600));
}

// --- mode 4, the belly tickle --------------------------------------------------------------------------------------

TEST_P(BoyPopupTest, NineTicklesFillTheBarAndTheBoysBellyEndsInABurst) {
    start();
    open(kBoyMedicineReady, &DoctorTest::belly);
    EXPECT_EQ(static_cast<SkeletonAnimation*>(node("boySeated"))->getCurrentAnimationName(), "Boy_Eye_Closed_Setting")
        << "eyes closed at the tap";
    tickleAll();
    EXPECT_EQ(DoctorTask, kBoyBellyDone);
    // Nine equal steps of 11.11 add up to 99.99, so a full bar falls just short of 100.
    EXPECT_NEAR(static_cast<ProgressTimer*>(board("bar"))->getPercentage(), 99.99f, 0.01f);
    // Which of the three sounds a tickle plays isn't fixed here, so the counts are added up and
    // only the total must be nine.
    int giggles = 0;
    for (int i = 2; i <= 4; ++i) giggles += sounds("boy_giggle" + std::to_string(i) + ".mp3");
    EXPECT_EQ(giggles, 9);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(board("spot" + std::to_string(i))->getTag(), 1);
    // Moves after the ninth tickle, input back, schedule nothing more.
    driver->advance(0.55f);
    ASSERT_NE(boyPopup(), nullptr);
    // Taken once input is back, so the moves over the three spots really reach the pop-up; a tenth
    // tickle counted there would queue another action.
    const int pending = boyPopup()->getNumberOfRunningActions();
    for (Vec2 spot : kSpots) driver->move(onBoard(spot.x, spot.y));
    EXPECT_EQ(boyPopup()->getNumberOfRunningActions(), pending);
    EXPECT_GE(boardBursts("success.plist"), 1) << "the boy's belly bursts";
    ASSERT_TRUE(driver->runUntil([&] { return boyPopup() == nullptr; }, 1.1f));
}

TEST_P(BoyPopupTest, TheGirlsBellyGigglesHerGigglesAndClosesWithoutTheBurst) {
    start();
    open(kGirlMedicineReady, &DoctorTest::belly);
    EXPECT_EQ(static_cast<SkeletonAnimation*>(node("girlSeated"))->getCurrentAnimationName(),
              "Girl_Eye_Closed_Setting");
    tickleAll();
    EXPECT_EQ(DoctorTask, kGirlBellyDone);
    int giggles = 0;
    for (int i = 2; i <= 4; ++i) giggles += sounds("girl_giggle" + std::to_string(i) + ".mp3");
    EXPECT_EQ(giggles, 9);
    // Late enough for a burst to have shown, yet before the close, since the board must still
    // exist to be searched. The pop-up then has until 1.7 s after the ninth tickle.
    driver->advance(1.2f);
    ASSERT_NE(boyPopup(), nullptr);
    EXPECT_EQ(boardBursts("success.plist"), 0);
    ASSERT_TRUE(driver->runUntil([&] { return boyPopup() == nullptr; }, 0.5f));
}

// The board's own space for the point and the box: a touch anywhere on the board stops the hint
// hands, its lower left corner too.
TEST_P(BoyPopupTest, ATouchAnywhereOnTheBellyBoardStopsItsHintHands) {
    start();
    open(kBoyMedicineReady, &DoctorTest::belly);
    driver->down(onBoard(20, 20));
    driver->step();
    for (const char* hand : {"bellyHand1", "bellyHand2"}) {
        // Opacity alone could be a fading hand caught at 0; with no action running it can't come
        // back by itself.
        EXPECT_EQ(board(hand)->getOpacity(), 0) << hand;
        EXPECT_EQ(board(hand)->getNumberOfRunningActions(), 0) << hand;
    }
    driver->up(onBoard(20, 20));
}

// --- one finger, and the page over the pop-up ------------------------------------------------------

// A second finger neither takes the bud nor moves it: its moves would make the bud jump off the canal.
TEST_P(BoyPopupTest, ASecondFingerInTheEarMazeLeavesTheBudWithTheFirst) {
    start();
    open(kBoyEar, &DoctorTest::ear);
    driver->down(onBoard(kBudStart.x, kBudStart.y));
    moveAlong(kBudStart, {700, 420});
    // Read while the first finger rests at x 700, still on the first leg, so any shift caused by
    // the second finger shows up as a difference.
    const Vec2 held = board("bud")->getPosition();
    // The last argument is the finger's number; calls without it belong to the first finger, which
    // stays down throughout.
    driver->down(onBoard(700, 520), 1);  // off the canal
    driver->move(onBoard(720, 530), 1);
    driver->move(onBoard(740, 540), 1);
    driver->up(onBoard(740, 540), 1);
    EXPECT_EQ(board("bud")->getPosition(), held);
    EXPECT_EQ(sounds("wrong_item0.mp3"), 0);
    // Continues from where the first finger was left, as a jump could itself take the bud off the
    // canal.
    moveAlong({700, 420}, kEarPath[0]);
    EXPECT_NE(board("bud")->getPosition(), held) << "the first finger still steers it";
    EXPECT_EQ(sounds("wrong_item0.mp3"), 0);
}

// The back key between the bottle's tap and the medicine's opening: the pop-up opens under the exit
// page and takes nothing until the page has gone.
TEST_P(BoyPopupTest, TheMedicineOpeningUnderTheExitPageWaitsForItToClose) {
    start();
    // Done by hand instead of with open(), because the back key has to come between the tap on the
    // bottle and the pop-up's appearance.
    playTo(kBoyTongueDone);
    driver->tap(node("bottle"));
    driver->advance(0.3f);
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51) << "the exit page";
    driver->advance(0.6f);
    ASSERT_NE(boyPopup(), nullptr) << "the medicine opened beneath it";
    const int first = recipeIngredient(0);
    // The node is kept and its tag tells whether it was poured: it holds the ingredient's number
    // until then and 0 afterwards. The same full gesture is made before and after the page closes,
    // so the page is the only difference.
    Node* ingredient = board("medicine" + std::to_string(first));
    pourIngredient(first);
    EXPECT_EQ(ingredient->getTag(), first) << "nothing poured behind the page";
    ASSERT_TRUE(closeExitPage());
    driver->advance(0.5f);
    pourIngredient(first);
    EXPECT_EQ(ingredient->getTag(), 0) << "poured once the page has gone";
}
