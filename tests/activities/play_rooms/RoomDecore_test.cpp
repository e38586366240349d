/*
 * Drives the decorating room through simulated touches, key presses and stepped time, then checks
 * nodes, sounds and phases. The fixture's helpers build on one another: start() puts up a fresh
 * scene, carry() drags a twin, seat() also waits for the landing, and toDecorating() seats both
 * twins and waits for the panels. Time moves only when the driver steps or gestures, so each wait
 * is chosen to fall just before or after a timed change in the room. Expectations on sounds count
 * entries in the audio journal, which is cleared right before the stretch being measured.
 */
#include "activities/play_rooms/RoomDecore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame/LeaveGame.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "support/activity_test.h"
#include "support/matchers.h"

using namespace eng;

namespace {

class RoomDecoreTest : public ActivityTest<RoomDecore, 640> {
protected:
    RoomDecore* room() const { return activity(); }
    // Gives -1 when the room is not the current activity, so a phase comparison fails as an
    // expectation instead of dereferencing null.
    int phase() const { return room() ? room()->getPhase() : -1; }

    // As the room tidying leaves it: replaced straight by the decoration.
    void start() {
        indexScene = 1;
        // Several tests call start() again inside a loop. Only the first call finds no running
        // scene; later ones replace the scene left by the previous round.
        if (driver->scene()) Director::get().replaceScene(RoomDecore::createScene());
        else Director::get().runWithScene(RoomDecore::createScene());
        driver->step();
        // A fatal assertion in a helper leaves only that helper: the calling test is marked failed
        // but goes on running.
        ASSERT_NE(room(), nullptr);
        // Sounds played while the scene was being built are dropped, so tests count from zero. The
        // host's calls are not cleared here.
        audio().clearJournal();
    }
    static std::string target(const char* baby) { return std::string(baby) + "Target"; }
    void carry(const char* baby, const std::string& to) { driver->drag(onBaby(baby), at(to), 10); }
    void seat(const char* baby) {
        carry(baby, target(baby));
        // Just over the one second after which a drop has fully played out, so the next twin can
        // be picked up straight away.
        driver->advance(1.1f);
    }
    // Needs a freshly started room with both twins still standing.
    void toDecorating() {
        seat("boy");
        seat("girl");
        driver->advance(1);  // the panels slide in
        ASSERT_EQ(phase(), RoomDecore::kDecorating);
    }
    Sprite* picture(const char* name) const { return static_cast<Sprite*>(node(name)); }
    Button* choice(const std::string& name) const { return static_cast<Button*>(node(name)); }
    // Searches direct children only, so the effect must be attached to the prop itself and not to
    // its parent or the scene.
    bool burstOn(const char* name, const std::string& file) const {
        for (Node* n : node(name)->getChildren())
            if (auto* ps = dynamic_cast<ParticleSystem*>(n); ps && ps->getFileName() == file) return true;
        return false;
    }
    // A hint hand bobs from the frame it is shown: its point, give or take one bob.
    void expectHandAt(const char* hand, Vec2 want) const {
        ASSERT_TRUE(node(hand)->isVisible()) << hand;
        // One axis is held to 0.01 while the other allows 10.01, which is a bob of ten units plus
        // rounding.
        EXPECT_THAT(node(hand)->getPosition(), Vec2Within(want, 0.01f, 10.01f)) << hand;
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, RoomDecoreTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// The seats are on the cradle, which keeps its shape on every screen: a twin carried over the other
// twin's seat is seated nowhere, whatever the screen's shape.
class RoomDecoreSeats : public RoomDecoreTest {};
// The first three sizes are all 4:3 at different scales; 2400 by 1080 is 20:9, so both scaling and
// a much wider shape are covered.
inline const Size kSeatSizes[] = {{1024, 768}, {800, 600}, {2048, 1536}, {2400, 1080}};
// GoogleTest registers tests by fixture name, so this derived fixture runs only its own test at
// these sizes and does not repeat those of RoomDecoreTest.
INSTANTIATE_TEST_SUITE_P(Sizes, RoomDecoreSeats, ::testing::ValuesIn(kSeatSizes), sizeName);

TEST_P(RoomDecoreSeats, EachTwinSitsOnlyInItsOwnSeat) {
    for (const char* baby : {"boy", "girl"}) {
        // A new room for each twin, so the second round does not begin with the first twin already
        // seated.
        start();
        const char* other = std::string(baby) == "boy" ? "girl" : "boy";
        carry(baby, target(other));
        // The same wait as a good drop gets, so a twin wrongly accepted would have had time to
        // appear seated.
        driver->advance(1.1f);
        EXPECT_FALSE(node(std::string(baby) == "boy" ? "seatedBoy" : "seatedGirl")->isVisible())
            << baby << " dropped on the " << other << "'s seat";
        seat(baby);
        EXPECT_TRUE(node(std::string(baby) == "boy" ? "seatedBoy" : "seatedGirl")->isVisible())
            << baby << " dropped on its own seat";
    }
}

// --- set-up --------------------------------------------------------------------------------------------

TEST_P(RoomDecoreTest, StartsWithTheBannerWantedNoCardAndBothTwinsCryingOverTheirHands) {
    start();
    EXPECT_FALSE(AdManage);
    // Counted from before the scene was created, since start() leaves the host's record alone;
    // hence at least one rather than exactly one.
    EXPECT_GE(host->count("showAd"), 1);
    EXPECT_EQ(AlertIndexEx, 0) << "no story card";
    expectHandAt("boyHand", P(425, 480));
    expectHandAt("girlHand", P(775, 500));
    EXPECT_EQ(skeleton("Boy_Standing_Animation")->getCurrentAnimationName(), "Boy__Cry_Animation1");
    driver->advance(3.1f);
    EXPECT_EQ(sounds("girl_cry.mp3") + sounds("boy_cry.mp3"), 1) << "one voice in the first lock period";
    EXPECT_EQ(sounds("boy_cry.mp3"), 1) << "the first voice is the boy's clip, from the girl's loop";
    // Input is on from the start: the boy can be picked at once.
    driver->down(onBaby("boy"));
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 1);
    driver->up(onBaby("boy"));
}

// --- the twins into the cradle -------------------------------------------------------------------------

TEST_P(RoomDecoreTest, EitherOrderOfSeatingStartsTheDecoratingInTheFrameTheSecondTwinLands) {
    struct Order {
        const char *first, *second;
    };
    for (Order o : {Order{"boy", "girl"}, Order{"girl", "boy"}}) {
        SCOPED_TRACE(o.first);
        start();
        const std::string firstHand = std::string(o.first) + "Hand", secondHand = std::string(o.second) + "Hand";
        // A press and release without a move counts as a missed drop, so the twin has to be given
        // time to settle before it is carried again.
        driver->down(onBaby(o.first));
        EXPECT_FALSE(node(secondHand)->isVisible()) << "only the carried twin's hand shows";
        driver->up(onBaby(o.first));
        driver->advance(0.8f);
        carry(o.first, target(o.first));
        EXPECT_FALSE(node(firstHand)->isVisible());
        EXPECT_FALSE(node(secondHand)->isVisible());
        driver->advance(1.05f);
        EXPECT_TRUE(node(secondHand)->isVisible()) << "the other twin's hand is back a second after the drop";
        EXPECT_FALSE(node(o.first)->isVisible());
        EXPECT_EQ(phase(), RoomDecore::kSeating);

        carry(o.second, target(o.second));
        // Stepping frame by frame stops in the very frame the standing twin disappears, so the
        // phase is read before any later frame could change it. The time limit ends the loop if
        // the twin never lands.
        Node* standing = node(o.second);
        while (standing->isVisible() && driver->time() < 60) driver->step();
        ASSERT_EQ(phase(), RoomDecore::kDecorating) << "decorating begins as the second twin lands";
        EXPECT_NE(image("BT_Level_completed.png"), nullptr) << "the more-games button is now the finish button";
        driver->advance(1);
        EXPECT_NEAR(node("categoryPanel")->getPositionX(), 71 * sx(), 0.01f);
        EXPECT_NEAR(node("choiceBar")->getPositionX(), 620 * sx(), 0.01f);
        EXPECT_TRUE(node("seatedBoy")->isVisible());
        EXPECT_TRUE(node("seatedGirl")->isVisible());
    }
}

TEST_P(RoomDecoreTest, AMissedDropBringsOnlyThatTwinHomeWithItsHandAndTouchesElsewhereDoNothing) {
    start();
    for (Vec2 nowhere : {F(60, 700), F(980, 80), F(512, 740)}) driver->tap(nowhere);
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 0);
    // Read before the drag, because carrying moves this same node.
    const Vec2 home = node("boy")->getPosition();
    carry("boy", "girlTarget");  // the other twin's place takes nobody
    EXPECT_TRUE(node("boy")->isVisible());
    EXPECT_FALSE(node("seatedBoy")->isVisible());
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 0) << "a twin goes home without a sound";
    driver->advance(0.8f);
    // Compared exactly: the trip home must end on the starting point, with no drift left over from
    // the drag.
    EXPECT_EQ(node("boy")->getPosition(), home);
    expectHandAt("boyHand", P(425, 480));
    EXPECT_FALSE(node("girlHand")->isVisible()) << "hidden until the girl is picked up";
    driver->down(onBaby("girl"));
    // The hand has two places: (775, 500) while the girl waits, as checked at the start of the
    // room, and (800, 725) once she is held.
    expectHandAt("girlHand", P(800, 725));
    driver->up(onBaby("girl"));
}

TEST_P(RoomDecoreTest, TheBackKeyMidCarrySendsTheTwinHomeUnderTheExitPage) {
    start();
    const Vec2 home = node("girl")->getPosition();
    driver->down(onBaby("girl"));
    driver->move(P(500, 600));
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    // The twin is let go when the page opens, not when the finger lifts; the finger is still down
    // here and goes on to move over the seat.
    EXPECT_EQ(room()->heldObject(), nullptr);
    driver->move(at("girlTarget"));
    driver->advance(0.8f);
    EXPECT_EQ(node("girl")->getPosition(), home);
    EXPECT_FALSE(node("seatedGirl")->isVisible()) << "the finger under the page seats nobody";
    driver->up(at("girlTarget"));
    driver->tap(image("web_close.png"));
    driver->advance(0.4f);
    seat("girl");
    EXPECT_TRUE(node("seatedGirl")->isVisible()) << "input back after the page";
}

TEST_P(RoomDecoreTest, SeatedTwinsStopCryingAndSmileWithAlternatingVoices) {
    start();
    seat("boy");
    EXPECT_FALSE(node("boy")->isVisible());
    seat("girl");
    // Cleared only once both are seated, because the girl may still cry while the boy is already
    // in the cradle.
    audio().clearJournal();
    driver->advance(12);
    EXPECT_EQ(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 0);
    std::vector<std::string> voices;
    for (const AudioCall& c : audio().journal())
        if (c.op == "playEffect" && c.file.find("_smile.mp3") != std::string::npos) voices.push_back(c.file);
    // Twelve seconds hold three lock periods of 4 s, so two or three voices fit. At least two are
    // required, or the alternation loop below would compare nothing.
    ASSERT_GE(voices.size(), 2u);
    EXPECT_LE(voices.size(), 3u) << "one voice a 4 s lock period";
    for (std::size_t i = 1; i < voices.size(); ++i) EXPECT_NE(voices[i], voices[i - 1]) << "they alternate";
    EXPECT_EQ(skeleton("Girl_Setting_Animation")->getCurrentAnimationName(), "Girl_Smile_Seeting_Animation");
}

// --- decorating -----------------------------------------------------------------------------------------------

TEST_P(RoomDecoreTest, EachCategoryShowsItsSixChoicesAndEachChoiceDressesItsProp) {
    struct Case {
        const char* category;
        // Kept apart from the category because the names can differ: "lamp" gives "lampCategory"
        // and "lampChoice1", but dresses the node "nightLamp".
        const char* prop;
        const char* picture;  // "%d"
        // The inner width is the sixth button's centre plus one spacing: 75 + 5 * 150 = 825, and
        // 825 + 150 = 975; for the narrow rows 550 + 100 = 650.
        float firstX, spacing, inner;
        const char* particle;
    };
    const Case cases[] = {
        {"wall", "wall", "Room_cleaning_wall_%d.png", 75, 150, 975, "rainingSparkles.plist"},
        {"floor", "floor", "Room_cleaning_floor_%d.png", 75, 150, 975, "rainingSparkles.plist"},
        {"lamp", "nightLamp", "Room_cleaning_Night_Lamp_%d.png", 50, 100, 650, "cloth_stars.plist"},
        {"frame", "pictureFrame", "Room_cleaning_frame_%d.png", 50, 100, 650, "cloth_stars.plist"},
        {"hanging", "cribHanging", "Room_cleaning_Crib_Hanging_%d.png", 50, 100, 650, "cloth_stars.plist"},
    };
    start();
    toDecorating();
    // One scroll view serves all the categories, so its inner width has to change with each
    // category tapped.
    auto* scroll = static_cast<ScrollView*>(node("choiceScroll"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        audio().clearJournal();
        driver->tap(at(std::string(c.category) + "Category"));
        EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
        // The inner width never drops below the view's: in a view 700 wide, the wall row would
        // give 975 and the lamp row 700.
        EXPECT_EQ(scroll->getInnerContainerSize().width, std::max(c.inner, scroll->getContentSize().width))
            << "the wide rows scroll, the narrow ones fit the view";
        for (int k = 1; k <= 6; ++k) {
            Button* b = choice(c.category + std::string("Choice") + std::to_string(k));
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isVisible() && b->isEnabled());
            EXPECT_EQ(b->getPosition(), Vec2(c.firstX + c.spacing * (k - 1), 70));
        }
        for (const Case& other : cases) {
            Button* b = choice(other.category + std::string("Choice1"));
            // A category that has not been opened yet may have no buttons at all, so null is
            // skipped rather than failed.
            if (&other == &c || !b) continue;
            EXPECT_FALSE(b->isVisible()) << other.category << " hidden";
        }
        // Ending on 1 after 2 proves that a second choice replaces the first one's picture.
        for (int k : {2, 1}) {
            audio().clearJournal();
            driver->tap(choice(c.category + std::string("Choice") + std::to_string(k)));
            EXPECT_EQ(picture(c.prop)->getFileName(), format(c.picture, k));
            EXPECT_TRUE(picture(c.prop)->isVisible());
            EXPECT_EQ(sounds("particle.mp3"), 1);
            EXPECT_EQ(sounds("button_tap_new.mp3"), 0) << "a choice plays praise, not the tap";
            EXPECT_TRUE(burstOn(c.prop, c.particle)) << c.particle;
        }
    }
    // Touching a category again shows the same buttons: nothing is rebuilt.
    Button* lamp1 = choice("lampChoice1");
    driver->tap(at("wallCategory"));
    driver->tap(at("lampCategory"));
    // Comparing pointers shows it is the same button object, not a new one under the same name.
    EXPECT_EQ(choice("lampChoice1"), lamp1);
    EXPECT_TRUE(lamp1->isVisible());
}

TEST_P(RoomDecoreTest, TheChoicesFollowTheGateWhileThePanelsSlideInAndUnderTheExitPage) {
    start();
    seat("boy");
    carry("girl", "girlTarget");
    // Stops in the frame the phase changes, so the next wait is measured from the start of the
    // slide; seat() would overshoot it.
    ASSERT_TRUE(driver->runUntil([&] { return phase() == RoomDecore::kDecorating; }, 2));
    driver->advance(0.85f);  // the bar is nearly in; input is still off
    auto* scroll = static_cast<ScrollView*>(node("choiceScroll"));
    const Vec2 scrolled = scroll->getInnerContainerPosition();
    driver->tap(choice("wallChoice2"));
    // Dragging from the third button to the first would pull an active row about 300 units along.
    driver->drag(at("wallChoice3"), at("wallChoice1"), 10);
    // Choices are numbered 1 to 6, so picture 0 is the undecorated state.
    EXPECT_EQ(picture("wall")->getFileName(), "Room_cleaning_wall_0.png") << "nothing changes in the step";
    EXPECT_EQ(scroll->getInnerContainerPosition(), scrolled) << "nor does the row scroll";
    // Together with the 0.85 s above this makes 1.05 s, just past the one-second slide, when input
    // is on.
    driver->advance(0.2f);

    // A press held while the exit page opens lands on nothing.
    driver->tap(at("floorCategory"));
    driver->down(at("floorChoice3"));
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    driver->up(at("floorChoice3"));
    EXPECT_EQ(picture("floor")->getFileName(), "Room_cleaning_floor_0.png");
    driver->tap(image("web_close.png"));
    driver->advance(0.4f);
    // The same button that was held when the page opened must work again, so the interrupted press
    // may not leave it stuck.
    driver->tap(choice("floorChoice3"));
    EXPECT_EQ(picture("floor")->getFileName(), "Room_cleaning_floor_3.png") << "input back after the page";
}

TEST_P(RoomDecoreTest, TheMoreGamesButtonOpensTheStoreUntilItIsTheFinishButton) {
    start();
    driver->advance(kLeaveSettle);
    driver->tap(image("BT_Level_MoreApps.png"));
    EXPECT_EQ(host->count("showMoreApps"), 1);
    EXPECT_EQ(screen(), "RoomDecore");
    toDecorating();
    driver->tap(image("BT_Level_completed.png"));
    driver->step();
    // Still one from the earlier tap: the same spot now finishes the room and must not open the
    // store again.
    EXPECT_EQ(host->count("showMoreApps"), 1);
    EXPECT_EQ(screen(), "LevelSelect");
    EXPECT_EQ(LevelNumber, 0);
}
