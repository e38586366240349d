/*
 * Plays the room-tidying activity through simulated touches and checks what a player would see and
 * hear in each phase: sorting toys and rubbish, mopping two stains, tapping open the crib box, and
 * building the cradle until the scene changes to RoomDecore. The helpers start, toMopping,
 * toCribBox and toCradle carry a test forward, since it reaches a phase by finishing the one
 * before. Nodes are looked up by name, and places are given in design units scaled by sx() and
 * sy(), so the same steps run at several screen sizes. Sounds are counted from a journal, which
 * tests clear when they need a fresh count.
 */
#include "activities/play_rooms/RoomSorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "activities/play_rooms/RoomDecore.h"
#include "app/frame/ScreenManager.h"
#include "engine/particles/particle_system.h"
#include "support/activity_test.h"
#include "support/matchers.h"

using namespace eng;

namespace {

class RoomSortingTest : public ActivityTest<RoomSorting, 0> {
protected:
    RoomSorting* room() const { return activity(); }
    // Gives -1 while there is no room on screen, so a runUntil condition can poll it without
    // touching a null pointer.
    int phase() const { return room() ? room()->getPhase() : -1; }

    // Into the room from the switcher, through the story card, to the first ghost hint.
    void start() {
        ScreenManager::onRoomSorting();
        // A failed ASSERT returns from this helper alone, so the calling test would run on into
        // its own checks. The ghost serves as the sign that input is back.
        ASSERT_TRUE(driver->runUntil([&] { return room() && node("ghost"); }, 10))
            << "the story card hands input back and the ghost hints begin";
    }

    // Maps a list position to a node name. The toys come first and both kinds count from 1: with
    // ten toys, index 0 is toy1, 9 is toy10, 10 is rubbish1 and 17 is rubbish8.
    static std::string item(int index) {
        return index < RoomSorting::kToys ? "toy" + std::to_string(index + 1)
                                          : "rubbish" + std::to_string(index - RoomSorting::kToys + 1);
    }
    static const char* targetOf(int index) { return index < RoomSorting::kToys ? "toyBoxTarget" : "binTarget"; }
    // Does not wait for the item's flight to end, so a caller that checks its resting place must
    // advance the clock itself.
    void sort(int index) { driver->drag(at(item(index)), at(targetOf(index)), 10); }
    // Works in list order, so sortAll(kItems - 2) leaves rubbish7 and rubbish8 on the floor.
    void sortAll(int upTo = RoomSorting::kItems) {
        for (int i = 0; i < upTo; ++i) sort(i);
    }
    // Counts the particle systems attached directly to the named node; deeper descendants are not
    // searched.
    int particlesOn(const char* name) const {
        int n = 0;
        for (Node* c : node(name)->getChildren()) n += dynamic_cast<ParticleSystem*>(c) != nullptr;
        return n;
    }

    // Where a finger holds the mop so that its head is over a stain.
    Vec2 mopOver(const char* stain) const { return node(stain)->getPosition() + Vec2(80 * sx(), 135 * sy()); }
    // Ends with the mop at rest and no finger on it. The phase is awaited first because the last
    // item is still flying when sortAll returns.
    void toMopping() {
        sortAll();
        ASSERT_TRUE(driver->runUntil([&] { return phase() == RoomSorting::kMopping; }, 3));
        driver->advance(3.1f);  // the containers go and the mop comes in
    }
    // Cleans both stains in one hold. Each takes 42 moves: 41 moves of 5 bring the opacity from
    // 255 to 50 and the next one finishes it. The lift is part of the work, as the crib box phase
    // is expected right after it.
    void mopBoth() {
        driver->down(at("mop"));
        rubAt(mopOver("stain1"), 42);
        rubAt(mopOver("stain2"), 42);
        driver->up(mopOver("stain2"));
    }
    void toCribBox() {
        toMopping();
        mopBoth();
        driver->advance(1.3f);  // the box comes in
    }
    // The five taps on the crib box, each after the step of the one before.
    void openBox() {
        // Each wait is a little longer than the step its tap starts, for example 0.5 s for a step
        // of 0.45 s and 1.6 s for one of 1.5 s. A tap inside a running step would be lost and
        // leave the box one tap short.
        const float waits[] = {0.5f, 0.5f, 1.1f, 0.3f, 1.6f};
        for (float wait : waits) {
            driver->tap(at("cribBox"));
            driver->advance(wait);
        }
    }
    void toCradle() {
        toCribBox();
        openBox();
    }
    // Parts run from 1 to 4, and thumb, target and part share the number. The 0.8 s lets the part
    // settle, after which its tag is 99.
    void place(int part) {
        driver->drag(at("thumb" + std::to_string(part)), at("target" + std::to_string(part)), 10);
        driver->advance(0.8f);
    }
};

}  // namespace

// Runs each TEST_P of this fixture once per size in kScreenSizes, so expected positions must be
// scaled and not written as raw pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, RoomSortingTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- set-up and the story card ------------------------------------------------------------------------

TEST_P(RoomSortingTest, TheContainersSlideInAndStoryCardSevenHoldsTheRoomUntilItGoes) {
    ScreenManager::onRoomSorting();
    // Early enough to see the scene before the card is up; the further second below lets the
    // containers and the card arrive.
    driver->advance(0.3f);
    ASSERT_NE(room(), nullptr);
    EXPECT_TRUE(AdManage);
    EXPECT_GE(host->count("hideAd"), 1);
    EXPECT_EQ(AlertIndexEx, 0) << "the card waits for the bin";
    driver->advance(1);
    EXPECT_NEAR(node("dustBin")->getPositionX(), 91 * sx(), 0.01f);
    EXPECT_NEAR(node("toyBox")->getPositionX(), 890 * sx(), 0.01f);
    EXPECT_TRUE(node("binFront")->isVisible());
    EXPECT_EQ(AlertIndexEx, 31);
    EXPECT_EQ(LevelNumber, 7);
    // This would be a correct sort at another time, so the unchanged tag and the missing pick-up
    // sound show that the touch was ignored, not that it missed.
    driver->drag(at("toy1"), at("toyBoxTarget"), 10);
    EXPECT_EQ(node("toy1")->getTag(), RoomSorting::kUnsortedToy) << "nothing is sorted under the card";
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 0);
    EXPECT_EQ(node("ghost"), nullptr);
    ASSERT_TRUE(driver->runUntil([&] { return node("ghost") != nullptr; }, 7));
    EXPECT_EQ(AlertIndexEx, 0);
}

TEST_P(RoomSortingTest, GhostsFloatFromTheFirstItemLeftOfTheKindDrawnEveryThreeSeconds) {
    start();
    // Everything but rubbish 8 sorted: only odd draws show a ghost, always of that piece.
    for (int i = 0; i < RoomSorting::kItems - 1; ++i) sort(i);
    driver->advance(2);
    int ghosts = 0;
    bool shown = false;
    // Covers 30 s at 60 frames a second. A ghost may stay up for several frames, so `shown` keeps
    // the state of the previous frame and an appearance is counted once, on the change from none
    // to one.
    for (int i = 0; i < 30 * 60; ++i) {
        driver->step();
        Node* ghost = node("ghost");
        if (ghost && !shown) {
            ++ghosts;
            EXPECT_EQ(static_cast<Sprite*>(ghost)->getFileName(), "Garbage_8.png");
            EXPECT_EQ(ghost->getOpacity(), 160);
        }
        shown = ghost != nullptr;
    }
    // The bounds are wide because the kind is drawn at random: some ghosts must appear, but not
    // one at every tick.
    EXPECT_GT(ghosts, 0);
    EXPECT_LT(ghosts, 10) << "ten ticks in 30 s, about half of them odd";
}

// --- sorting ----------------------------------------------------------------------------------------------

TEST_P(RoomSortingTest, EachItemGoesOnlyIntoItsOwnContainerAndHomeWhenLetGoElsewhere) {
    start();
    for (int i = 0; i < RoomSorting::kItems; ++i) {
        SCOPED_TRACE(item(i));
        const bool toy = i < RoomSorting::kToys;
        Node* it = node(item(i));
        const Vec2 home = it->getPosition();
        audio().clearJournal();
        // Over the other container: it stays under the finger and goes home when let go.
        const char* wrong = toy ? "binTarget" : "toyBoxTarget";
        // The wrong container is tried first, while the item still lies on the floor to be
        // dragged.
        driver->drag(at(item(i)), at(wrong), 10);
        EXPECT_NE(it->getTag(), RoomSorting::kSorted);
        EXPECT_EQ(sounds("tool_pick_up.mp3"), 1);
        EXPECT_EQ(sounds("itemThrow.mp3"), toy ? 1 : 0) << "only a toy opens the lid";
        EXPECT_EQ(sounds("tool_back_to_place.mp3"), 1);
        driver->advance(0.8f);
        // Exact equality is meant: an item that came back merely near its place could drift a
        // little further with each miss.
        EXPECT_EQ(it->getPosition(), home);
        EXPECT_EQ(node("lid")->getRotation(), 0) << "shut again";
        // Over its own: in it goes.
        audio().clearJournal();
        sort(i);
        EXPECT_EQ(it->getTag(), RoomSorting::kSorted);
        EXPECT_EQ(sounds("tool_back_to_place.mp3"), 0);
        driver->advance(1.8f);  // in, and the lid shut
        EXPECT_FALSE(it->isVisible());
        EXPECT_EQ(sounds("fruit_fly_to_shake.mp3"), 1);
        // A toy comes to rest on the toy box's own position, a piece of rubbish 50 design units
        // above the bin's.
        const Vec2 box = node(toy ? "toyBox" : "dustBin")->getPosition() + Vec2(0, toy ? 0 : 50 * sy());
        EXPECT_THAT(it->getPosition(), Vec2Near(box)) << "inside its container";
        // Indexes 0 to 16 must leave the phase at sorting; index 17 is the last and must have
        // moved it on within the 1.8 s just waited.
        EXPECT_EQ(phase(), i < RoomSorting::kItems - 1 ? RoomSorting::kSorting : RoomSorting::kMopping)
            << "the room is clear once all eighteen are in";
    }
}

// The items still on the floor lie over both containers' fronts after every sort (some lie over the
// toy box or the bin), and the item just sorted sinks behind its own front.
TEST_P(RoomSortingTest, AfterASortTheItemsLeftAreDrawnOverTheFrontsAndTheSortedOneUnderItsOwn) {
    start();
    auto drawnOver = [&](const std::string& upper, const std::string& lower) {
        const auto& order = room()->getChildren();
        const auto place = [&](const std::string& name) {
            // The index among the room's children stands for drawing order, as later children are
            // painted over earlier ones. It is meaningful for direct children of the room.
            return std::find(order.begin(), order.end(), node(name)) - order.begin();
        };
        return place(upper) > place(lower);
    };
    for (int i : {0, RoomSorting::kToys, 1, RoomSorting::kToys + 1}) {  // a toy, a piece of rubbish, again
        SCOPED_TRACE(item(i));
        sort(i);
        // One frame after the sort the item is still on its way in, which is when a wrong order
        // would show; once landed it is hidden.
        driver->step();
        const char* front = i < RoomSorting::kToys ? "toyBoxFront" : "binFront";
        EXPECT_TRUE(drawnOver(front, item(i))) << "into its container, behind the front";
        for (int j = 0; j < RoomSorting::kItems; ++j) {
            // Items from earlier rounds are inside their containers and need not lie over the
            // fronts.
            if (node(item(j))->getTag() == RoomSorting::kSorted) continue;
            EXPECT_TRUE(drawnOver(item(j), "toyBoxFront")) << item(j);
            EXPECT_TRUE(drawnOver(item(j), "binFront")) << item(j);
        }
        driver->advance(1.8f);
    }
}

// Two items finish their flights close together, yet the end of sorting must run once. A second
// run would show as an extra burst or as a mop that sets off again.
TEST_P(RoomSortingTest, TheLastTwoItemsSortedCloseTogetherClearTheRoomOnce) {
    start();
    sortAll(RoomSorting::kItems - 2);
    driver->advance(2);
    sort(RoomSorting::kItems - 2);
    // The eleven frames taken off make room for the drag that follows, so the two sorts come about
    // 0.2 s apart and the flights overlap.
    driver->advance(0.2f - 11 * Driver::kFrame);
    sort(RoomSorting::kItems - 1);
    driver->advance(1.6f);
    EXPECT_EQ(phase(), RoomSorting::kMopping);
    EXPECT_EQ(particlesOn("dustBin"), 1) << "one burst on the bin";
    EXPECT_EQ(particlesOn("toyBox"), 1);
    // The mop comes in once; a finger that holds it keeps it.
    ASSERT_TRUE(driver->runUntil([&] { return node("mop")->isVisible(); }, 2.5f));
    driver->advance(1);
    const Vec2 hold = at("mop");
    driver->down(hold);
    // The finger keeps still long enough for a second entrance, if there were one, to move the mop
    // from its place.
    driver->advance(1.5f);
    EXPECT_NEAR(node("mop")->getPositionX(), 870 * sx(), 0.01f);
    driver->up(hold);
}

// The higher list position wins, whichever item was moved. In the second case toy 3 (index 2) is
// laid on rubbish 3 (index 12), yet index 12 is taken, and since that is rubbish the lid stays
// shut.
TEST_P(RoomSortingTest, OfOverlappingItemsOnlyTheLastInListOrderIsTakenWithItsOwnSounds) {
    struct Case {
        int under, over;  // list positions; `over` is moved onto `under`
        int taken;
        bool lid;
    };
    const Case cases[] = {
        {0, 1, 1, true},     // toy 2 on toy 1: toy 2
        {12, 2, 12, false},  // toy 3 on rubbish 3: the rubbish, and the lid stays shut
        {0, 17, 17, false},  // rubbish 8 on toy 1
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(item(c.over) + " on " + item(c.under));
        // The small shift keeps the two items from coinciding exactly while the press still falls
        // on both.
        node(item(c.over))->setPosition(node(item(c.under))->getPosition() + Vec2(5, 5));
        audio().clearJournal();
        const Vec2 p = at(item(c.under));
        driver->down(p);
        driver->move(p + Vec2(0, 40));
        EXPECT_EQ(sounds("tool_pick_up.mp3"), 1);
        EXPECT_EQ(sounds("itemThrow.mp3"), c.lid ? 1 : 0);
        EXPECT_EQ(node("lid")->getRotation() != 0, c.lid);
        EXPECT_EQ(room()->heldObject(), node(item(c.taken)));
        driver->up(p + Vec2(0, 40));
        driver->advance(1);
    }
}

TEST_P(RoomSortingTest, ASecondFingerTakesNothingWhileOneHoldsAnItem) {
    start();
    const Vec2 home = node("toy1")->getPosition();
    driver->down(at("toy1"), 0);
    driver->move(F(500, 600), 0);
    driver->down(at("toy2"), 1);
    // The second finger makes the whole of a correct drag for toy 2, so its unchanged tag shows
    // that this finger never held it.
    driver->move(at("toyBoxTarget"), 1);
    EXPECT_EQ(room()->heldObject(), node("toy1"));
    EXPECT_NE(node("toy2")->getTag(), RoomSorting::kSorted);
    driver->up(at("toyBoxTarget"), 1);
    EXPECT_EQ(room()->heldObject(), node("toy1")) << "the other finger's lift lets nothing go";
    driver->move(at("toyBoxTarget"), 0);
    // The sort happens on the move that reaches the target, before the finger lifts.
    EXPECT_EQ(node("toy1")->getTag(), RoomSorting::kSorted);
    driver->up(at("toyBoxTarget"), 0);
    EXPECT_NE(node("toy1")->getPosition(), home);

    // The holding finger down again without its lift heard: what it held goes home.
    const Vec2 toy3 = node("toy3")->getPosition();
    driver->down(at("toy3"), 0);
    driver->move(F(500, 600), 0);
    // This press lands away from toy 3, so a null heldObject() means the old hold was dropped and
    // nothing took its place.
    driver->down(F(700, 600), 0);
    EXPECT_EQ(room()->heldObject(), nullptr);
    driver->up(F(700, 600), 0);
    driver->advance(0.6f);
    EXPECT_EQ(node("toy3")->getPosition(), toy3);
}

TEST_P(RoomSortingTest, TheBackKeyMidDragSendsTheItemHomeUnderTheExitPage) {
    start();
    Node* toy = node("toy5");
    const Vec2 home = toy->getPosition();
    driver->down(at("toy5"));
    driver->move(F(500, 600));
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    // Checked before the clock advances: the hold ends with the key itself, and the flight home
    // then runs while the page is up.
    EXPECT_EQ(room()->heldObject(), nullptr);
    driver->advance(0.6f);
    EXPECT_EQ(toy->getPosition(), home);
    driver->move(at("toyBoxTarget"));
    driver->up(at("toyBoxTarget"));
    EXPECT_NE(toy->getTag(), RoomSorting::kSorted) << "the finger holds nothing any more";
    driver->tap(image("web_close.png"));
    driver->advance(0.4f);
    // Index 4 is toy5, the same toy, so this also shows that it can be picked up again after being
    // sent home.
    sort(4);
    EXPECT_EQ(toy->getTag(), RoomSorting::kSorted) << "input back after the page";
}

// --- mopping -------------------------------------------------------------------------------------------------

TEST_P(RoomSortingTest, AStainFadesByFiveAMoveAndIsCleanOnTheFortySecondWithOneRubSoundASecond) {
    start();
    toMopping();
    Node* stain = node("stain1");
    driver->down(at("mop"));
    EXPECT_TRUE(node("hand0")->isVisible()) << "the hand points at the first stain";
    EXPECT_EQ(node("hand0")->getRotation(), 200);
    audio().clearJournal();
    // 41 moves of 5 take 205 from 255 and leave 50. One more would leave 45, but the stain is
    // cleared to 0 instead, so it vanishes in a single step at the end.
    rubAt(mopOver("stain1"), 41);
    EXPECT_EQ(stain->getOpacity(), 50);
    EXPECT_NE(stain->getTag(), RoomSorting::kClean);
    EXPECT_EQ(sounds("rubbing_soap.mp3"), 1) << "41 moves are under a second";
    rubAt(mopOver("stain1"), 1);
    EXPECT_EQ(stain->getOpacity(), 0);
    EXPECT_EQ(stain->getTag(), RoomSorting::kClean);
    EXPECT_FALSE(node("hand0")->isVisible());
    // The second's wait rules out the sound's own one-a-second limit, so silence during the next
    // ten moves must come from the stain being clean.
    driver->advance(1);
    rubAt(mopOver("stain1"), 10);
    EXPECT_EQ(sounds("rubbing_soap.mp3"), 1) << "a clean stain is not rubbed";
    // Let go with one stain left: the mop goes home and the hand shows the other at the next pick.
    driver->up(mopOver("stain1"));
    driver->advance(0.6f);
    EXPECT_EQ(phase(), RoomSorting::kMopping);
    EXPECT_NEAR(node("mop")->getPositionX(), 870 * sx(), 0.01f);
    driver->down(at("mop"));
    EXPECT_TRUE(node("hand1")->isVisible());
    rubAt(mopOver("stain2"), 42);
    driver->up(mopOver("stain2"));
    EXPECT_EQ(phase(), RoomSorting::kCribBox);
}

TEST_P(RoomSortingTest, TheMopCaughtOnItsWayInStaysWithTheFingerAndGoesHomeToItsPlace) {
    start();
    sortAll();
    ASSERT_TRUE(driver->runUntil([&] { return node("mop")->isVisible(); }, 4));
    driver->advance(0.5f);  // half way in
    const Vec2 grip = at("mop");
    // The finger takes hold without moving, so a later change of position could come only from the
    // entrance still running.
    driver->down(grip);
    const Vec2 held = node("mop")->getPosition();
    driver->advance(1);
    EXPECT_EQ(node("mop")->getPosition(), held) << "the way in stops";
    driver->up(grip);
    driver->advance(0.6f);
    // Home is the mop's final place, not the half-way point where it was caught.
    EXPECT_THAT(node("mop")->getPosition(), Vec2Near(F(870, 285)));
}

// --- the crib box ------------------------------------------------------------------------------------------------

TEST_P(RoomSortingTest, TheCribBoxTakesFiveTapsEachAfterItsStepAndOpensThePanel) {
    start();
    toCribBox();
    ASSERT_EQ(phase(), RoomSorting::kCribBox);
    EXPECT_NEAR(node("cribBox")->getPositionX(), 755 * sx(), 0.01f);
    EXPECT_TRUE(node("hand6")->isVisible());
    // The first three taps each change the lid picture. The last two keep the fourth picture and
    // are told apart by progress_bar.mp3.
    const char* lids[] = {"Crib_box_close_2.png", "Crib_box_close_3.png", "Crib_box_close_4.png",
                          "Crib_box_close_4.png", "Crib_box_close_4.png"};
    const float steps[] = {0.45f, 0.45f, 1, 0.25f, 1.5f};
    for (int tap = 0; tap < 5; ++tap) {
        SCOPED_TRACE(tap + 1);
        audio().clearJournal();
        driver->tap(at("cribBox"));
        // The tag runs one ahead of the taps taken: 2 after the first, 6 after the fifth. It rises
        // with the tap itself and not at the end of the step, so the same check exposes a second
        // tap that was wrongly accepted.
        EXPECT_EQ(node("cribBox")->getTag(), tap + 2);
        EXPECT_EQ(static_cast<Sprite*>(node("boxLid"))->getFileName(), lids[tap]);
        EXPECT_EQ(sounds("progress_bar.mp3"), tap >= 3 ? 1 : 0);
        driver->tap(at("cribBox"));  // inside the step: lost
        EXPECT_EQ(node("cribBox")->getTag(), tap + 2);
        EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
        driver->advance(steps[tap]);
    }
    EXPECT_EQ(phase(), RoomSorting::kCradle);
    EXPECT_TRUE(node("board1")->isVisible());
    ASSERT_NE(node("cradlePanel"), nullptr);
    EXPECT_NEAR(node("cradlePanel")->getScaleX(), sx(), 0.001f);
    EXPECT_FALSE(node("cribBox")->isVisible());
    EXPECT_FALSE(node("openedBox")->isVisible());
}

// --- the cradle -----------------------------------------------------------------------------------------------------

TEST_P(RoomSortingTest, EachPartGoesOnlyOnItsOwnPlaceAndBackToItsThumbnailWhenLetGoElsewhere) {
    start();
    toCradle();
    ASSERT_EQ(phase(), RoomSorting::kCradle);
    driver->drag(F(512, 700), at("target1"), 10);
    EXPECT_EQ(room()->heldObject(), nullptr) << "a drag off the thumbnails moves nothing";
    for (int part = 1; part <= 4; ++part) {
        SCOPED_TRACE(part);
        const std::string n = std::to_string(part);
        // Picks another part's place: 1 gives 2, 3 gives 4, and 4 wraps round to 1.
        const std::string other = std::to_string(part % 4 + 1);
        driver->down(at("thumb" + n));
        driver->move(at("target" + other));
        EXPECT_FALSE(node("thumb" + n)->isVisible());
        EXPECT_TRUE(node("part" + n)->isVisible()) << "under the finger, not on another's place";
        EXPECT_NE(node("part" + n)->getTag(), 99);
        driver->up(at("target" + other));
        // No time passes between the lift and these checks: a part is back as a thumbnail at once,
        // while a toy needs time to fly home.
        EXPECT_FALSE(node("part" + n)->isVisible());
        EXPECT_TRUE(node("thumb" + n)->isVisible());
        place(part);
        EXPECT_EQ(node("part" + n)->getTag(), 99);
        EXPECT_EQ(node("part" + n)->getPosition(), node("target" + n)->getPosition());
        EXPECT_FALSE(node("thumb" + n)->isVisible());
        // Part 4 is the base. Its shadow shows once part 1 is placed without it and goes when the
        // base itself is in.
        if (part == 1) {
            EXPECT_TRUE(node("baseShadow")->isVisible()) << "the base's place shows";
        } else if (part == 4) {
            EXPECT_FALSE(node("baseShadow")->isVisible());
        }
    }
}

TEST_P(RoomSortingTest, ThePartsGoInAnyOrderAndTheFadeToTheDecorationStartsAfterTheSpin) {
    ScreenManager::onLevelSelect();  // from the menu, as a player comes: its leaving has had its purge
    driver->advance(0.5f);
    start();
    toCradle();
    // The base goes in first. Part 3 is kept for the end and dragged without place(), so that the
    // phase can be read before the part has settled.
    for (int part : {4, 2, 1}) place(part);
    EXPECT_FALSE(node("baseShadow")->isVisible()) << "with the base in first, its shadow never shows";
    driver->drag(at("thumb3"), at("target3"), 10);
    EXPECT_EQ(phase(), RoomSorting::kCradle);
    driver->advance(0.76f);
    EXPECT_EQ(phase(), RoomSorting::kFinished);
    const int level = LevelNumber;
    ASSERT_TRUE(driver->runUntil([&] { return screen() == "RoomDecore"; }, 2));
    EXPECT_EQ(indexScene, 1);
    EXPECT_EQ(LevelNumber, level) << "the activity's second scene keeps its level";
    driver->advance(0.6f);  // the fade: the tidying's pictures go once it is over
    EXPECT_EQ(cachedPicturesNotOf("RoomDecore"), std::vector<std::string>{}) << "the tidying's pictures stayed";
}

TEST_P(RoomSortingTest, InputStaysOffFromTheLastPartThroughTheSpinAndTheFade) {
    start();
    toCradle();
    for (int part : {1, 2, 3}) place(part);
    driver->drag(at("thumb4"), at("target4"), 10);
    driver->advance(0.8f);  // in place: the spin runs
    ASSERT_EQ(phase(), RoomSorting::kFinished);
    audio().clearJournal();
    // The back key and the menu button are both tried, since either could bring up the exit page
    // if input were live.
    driver->back();
    driver->tap(image("BT_Menu.png"));
    EXPECT_EQ(AlertIndexEx, 0) << "no exit page over the spin";
    EXPECT_EQ(sounds("button_tap_new.mp3"), 0);
    driver->advance(1);  // the fade
    driver->back();
    EXPECT_EQ(AlertIndexEx, 0);
    ASSERT_TRUE(driver->runUntil([&] { return screen() == "RoomDecore"; }, 1));
}

TEST_P(RoomSortingTest, TheBackKeyMidDragSendsTheMopAndAPartHome) {
    start();
    toMopping();
    driver->down(at("mop"));
    driver->move(F(500, 500));
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    // The mop needs this time to travel home, whereas the part further down is checked with no
    // wait.
    driver->advance(0.6f);
    EXPECT_NEAR(node("mop")->getPositionX(), 870 * sx(), 0.01f);
    driver->up(F(500, 500));
    driver->tap(image("web_close.png"));
    driver->advance(0.4f);
    // Mopping on from here also proves that closing the page gave the input back.
    mopBoth();
    driver->advance(1.3f);
    openBox();
    driver->down(at("thumb2"));
    driver->move(F(500, 500));
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    EXPECT_FALSE(node("part2")->isVisible());
    EXPECT_TRUE(node("thumb2")->isVisible());
    driver->move(at("target2"));
    EXPECT_NE(node("part2")->getTag(), 99);
}

// The mop's head, 80 left of and 135 below the finger, rubs a stain it covers and nothing beside it,
// at the same place on the art on every screen.
class RoomSortingToolRules : public RoomSortingTest {};
// A derived fixture is a suite of its own in GoogleTest, so the tests of RoomSortingTest are not
// repeated for these sizes.
INSTANTIATE_TEST_SUITE_P(RuleSizes, RoomSortingToolRules, ::testing::ValuesIn(kRuleSizes), sizeName);

TEST_P(RoomSortingToolRules, TheMopsHeadRubsAStainFromTheSamePlaceOnEveryScreen) {
    start();
    toMopping();
    Node* stain = node("stain1");
    // How far apart the head's middle and the stain's may be and still touch, across and up.
    const Size a = stain->getBoundingBox().size, b = node("probe")->getBoundingBox().size;
    // Two upright boxes overlap while their middles are closer than half the sum of their sizes on
    // both axes. If the stain were 200 wide and the probe 100, the reach across would be 150; at
    // scale 1 the first row would put the head 160 away, a miss, and the sixth 140 away, a rub.
    const Size reach{(a.width + b.width) / 2, (a.height + b.height) / 2};
    struct Row {
        float across, up;  // the head's middle from the stain's, in units of the touching reach
        float margin;      // beyond that reach, in design units
        bool rubs;
    };
    // The three rows that rub take 15 off an opacity of 255, so the stain is far from clean and
    // can still show a fade in the last row.
    const Row rows[] = {{1, 0, 10, false}, {-1, 0, 10, false}, {0, 1, 10, false}, {0, -1, 10, false},
                        {0, 0, 0, true},   {1, 0, -10, true},  {0, -1, -10, true}};
    driver->down(at("mop"));
    for (const Row& r : rows) {
        // A zero in across or up cancels the whole offset on that axis, margin included, so a row
        // tests at most one edge.
        const Vec2 head = stain->getPosition() +
                          Vec2(r.across * (reach.width + r.margin * sx()), r.up * (reach.height + r.margin * sy()));
        // Read afresh for each row, so that a fade from an earlier row is not taken for a rub in
        // this one.
        const int before = stain->getOpacity();
        driver->move(head + Vec2(80 * sx(), 135 * sy()));
        EXPECT_EQ(stain->getOpacity() < before, r.rubs) << r.across << ", " << r.up << ", " << r.margin;
    }
    driver->up(at("mop"));
}
