#include "activities/doctor/Doctor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "activities/doctor/doctor_test.h"
#include "engine/base/log.h"
#include "engine/particles/particle_system.h"
#include "engine/render/image_preloader.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_animation.h"
#include "support/matchers.h"

using namespace eng;

namespace {

void expectAt(const Node* n, Vec2 want, const char* what) {
    ASSERT_NE(n, nullptr) << what;
    EXPECT_THAT(n->getPosition(), Vec2Near(want, 0.05f)) << what;
}

Vec2 scaleOf(const Node* n) { return {n->getScaleX(), n->getScaleY()}; }

// Counts the skeleton's direct children that are particle systems with a file name starting with
// "crying"; rfind with position 0 matches at the very start of the name, so other particles are
// left out.
int cryingEmitters(Node* skeleton) {
    int n = 0;
    for (Node* c : skeleton->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(c); p && p->getFileName().rfind("crying", 0) == 0) ++n;
    return n;
}

class RoomTest : public DoctorTest {
protected:
    // The hint hand shows and glides along the segment from a to b (design points, B placement).
    ::testing::AssertionResult handGlides(DesignPoint a, DesignPoint b) const {
        Node* hand = node("hand");
        if (!hand->isVisible() || hand->getOpacity() != 255)
            return ::testing::AssertionFailure() << "the hand is hidden";
        const Vec2 p = hand->getPosition(), from = P(a.x, a.y), to = P(b.x, b.y);
        const Vec2 ab = to - from;
        const Vec2 ap = p - from;
        const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.f, 1.f);
        if ((from + ab * t - p).length() < 1) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the hand is at " << p << ", off the glide from " << from << " to " << to;
    }
};
constexpr DesignPoint kTrayGlide[2] = {{300, 360}, {240, 410}};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, RoomTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- set-up ---------------------------------------------------------------------------------------

TEST_P(RoomTest, TheRoomStretchesWhileTheBabiesKeepTheirProportionsShiftedByTheOffset) {
    ScreenManager::onDoctor();
    driver->step();
    ASSERT_NE(doctor(), nullptr);
    EXPECT_EQ(indexScene, 1);
    EXPECT_FALSE(AdManage);
    EXPECT_GE(host->count("showAd"), 1);
    EXPECT_NE(doctor()->getChildByTag(500), nullptr) << "the house-banner strip";
    EXPECT_EQ(LevelNumber, 2) << "story card 2";
    struct Row {
        const char* name;
        Vec2 at;
        float scaleX, scaleY;
    };
    const float k = 0.85f * s();
    const Row rows[] = {
        {"background", F(512, 384), sx(), sy()},
        {"chair", F(525, 320), s(), s()},
        {"seatDetector", F(567, 330), 2.5f * s(), 2.5f * s()},
        {"swab", F(-500, 452), 0.75f * s(), 0.75f * s()},
        {"cleaner", F(-500, 455), s(), s()},
        {"bodyDetector", P(200, 250), sx(), sy()},
        {"hand", P(155, 620), sx(), sy()},
        {"boyStanding", F(-500, 80), k, k},
        {"girlStanding", F(1500, 80), k, k},
        {"boySeated", P(335, 135), k, k},
        {"girlSeated", P(335, 135), k, k},
        {"boyLeaving", P(335, 135), k, k},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        expectAt(node(r.name), r.at, r.name);
        EXPECT_THAT(scaleOf(node(r.name)), Vec2Near({r.scaleX, r.scaleY}, 1e-4f));
    }
    EXPECT_EQ(node("boySeated")->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node("swab")->getRotation(), -87);
    EXPECT_FALSE(node("next")->isVisible());
}

TEST_P(RoomTest, TheTwinsWalkInAsTheStoryCardClosesAndCryOnlyFromItsHandBack) {
    ScreenManager::onDoctor();
    // The two samples lie on either side of the hand-back: at 6.3 s the card still holds input and
    // the twins are outside, at 7.1 s both stand at their spots.
    driver->advance(6.3f);
    ASSERT_NE(doctor(), nullptr);
    EXPECT_FALSE(doctor()->takesTouches()) << "input off under the card";
    EXPECT_LT(node("boyStanding")->getPositionX(), 0);
    EXPECT_GT(node("girlStanding")->getPositionX(), driver->visibleSize().width);
    EXPECT_EQ(cryingEmitters(node("boyStanding")), 0) << "the tear particles wait for the hand-back";
    EXPECT_EQ(node("hand")->getOpacity(), 0);
    driver->advance(0.8f);
    expectAt(node("boyStanding"), P(5, 80), "the boy at his spot");
    expectAt(node("girlStanding"), P(640, 80), "the girl at hers");
    EXPECT_TRUE(doctor()->takesTouches());
    EXPECT_EQ(node("hand")->getOpacity(), 255) << "the hand points at the boy";
    for (const char* baby : {"boyStanding", "girlStanding"}) EXPECT_EQ(cryingEmitters(node(baby)), 2) << baby;

    // The exit page's close hands back again: input only.
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    EXPECT_FALSE(doctor()->takesTouches());
    driver->tap(image("web_close.png"));
    driver->advance(0.5f);
    EXPECT_TRUE(doctor()->takesTouches());
    // Still two: a second hand-back that started the crying again would leave four emitters on a
    // baby.
    for (const char* baby : {"boyStanding", "girlStanding"}) EXPECT_EQ(cryingEmitters(node(baby)), 2) << baby;
}

// --- the visit ---------------------------------------------------------------------------------------

// Every drop and tap of the visit opens its pop-up in its mode, and every success carries on.
TEST_P(RoomTest, TheVisitReachesEveryPopUpInOrderForBothTwinsAndEndsOnNext) {
    start();
    struct Expect {
        int task;  // the step the move is made at
        bool girlPopup;
        int mode;
        int taskWhileOpen;  // what the room wrote as it opened
    };
    seat("boyStanding");
    EXPECT_EQ(DoctorTask, kBoyEar);
    expectAt(node("tray1"), F(236, 455), "the swab's tray");

    // Checks a freshly opened pop-up and the sleeping room beneath it. The girl flag picks the
    // pop-up class and its mode global, not the patient: the medicine and the belly use the boy's
    // class for both twins, so they pass false in her half of the visit too.
    auto expectOpen = [&](bool girl, int mode, int task) {
        if (girl) {
            ASSERT_NE(girlPopup(), nullptr);
            EXPECT_EQ(girlPopup()->mode(), mode);
            EXPECT_EQ(DoctorAlertIndex1, mode);
        } else {
            ASSERT_NE(boyPopup(), nullptr);
            EXPECT_EQ(boyPopup()->mode(), mode);
            EXPECT_EQ(DoctorAlertIndex, mode);
        }
        EXPECT_EQ(anyPopup()->getLocalZOrder(), 55);
        EXPECT_EQ(DoctorTask, task);
        EXPECT_FALSE(doctor()->takesTouches());
        EXPECT_FALSE(doctor()->menuOn());
        EXPECT_FALSE(node("hand")->isVisible());
    };

    ear();
    expectOpen(false, kEarMaze, kBoyEar);
    succeed(kBoyEarDone);
    // The wait matters for the next gesture as well: toolToTarget reads the detector's place
    // before it starts dragging, so the detector must have moved from the ear to the mouth by
    // then.
    driver->advance(2.5f);
    expectAt(node("tray1"), F(-500, 455), "the swab's tray left");
    expectAt(node("cleaner"), F(245, 455), "the cleaner arrived");
    expectAt(node("bodyDetector"), P(530, 470), "the boy's mouth");

    tongue();
    expectOpen(false, kTongueBacteria, kBoyTongue);
    succeed(kBoyTongueDone);
    driver->advance(2);
    expectAt(node("bottle"), F(240, 495), "the bottle on the tray");

    // Tapped directly rather than through bottle(), which waits 0.9 s in one go; here the delay is
    // sampled at 0.7 s, still shut, and at 0.9 s, open.
    driver->tap(node("bottle"));
    driver->advance(0.7f);
    EXPECT_EQ(anyPopup(), nullptr) << "the medicine waits 0.8 s";
    driver->advance(0.2f);
    expectOpen(false, kMedicineMixing, kBoyTongueDone);
    // The medicine has the same class and mode for both twins, so BabyGirl is what tells them
    // apart: 0 here, 1 when the girl's medicine opens.
    EXPECT_EQ(BabyGirl, 0);
    succeed(kBoyMedicineReady);
    driver->advance(0.5f);
    expectAt(node("spoon"), F(240, 465), "the spoon slid onto the tray");
    expectAt(node("bodyDetector"), P(518, 371), "the belly");

    belly();
    expectOpen(false, kBellyTickle, kBoyMedicineReady);
    succeed(kBoyBellyDone);
    driver->advance(0.5f);

    spoon();
    // The spoon is the one treatment without a pop-up: the drop itself moves the step on, so there
    // is nothing to succeed().
    EXPECT_EQ(DoctorTask, kBoyDone);
    EXPECT_EQ(anyPopup(), nullptr);
    // Two looks at the same change of patient: at 3.7 s the boy is still visible on his way out,
    // at 5 s he is past the left edge and the girl stands at her spot.
    driver->advance(3.7f);
    EXPECT_GT(node("boyLeaving")->getOpacity(), 0) << "the treated boy walks off";
    driver->advance(1.3f);
    expectAt(node("girlStanding"), P(640, 80), "the girl is back");
    EXPECT_LT(node("boyLeaving")->getPositionX(), 0);

    seat("girlStanding");
    EXPECT_EQ(DoctorTask, kGirlSeated);
    expectAt(node("laser"), F(240, 465), "the laser on the tray");
    expectAt(node("bodyDetector"), P(550, 490), "her nose");

    nose();
    expectOpen(true, kNoseLaser, kGirlNose);
    succeed(kGirlNoseDone);
    driver->advance(2);
    expectAt(node("magnifier"), F(236, 455), "the magnifier arrived");

    mouth();
    expectOpen(true, kTongueScraping, kGirlScraping);
    succeed(kGirlScraped);
    driver->advance(2);

    bottle();
    expectOpen(false, kMedicineMixing, kGirlScraped);
    EXPECT_EQ(BabyGirl, 1);
    succeed(kGirlMedicineReady);
    driver->advance(0.5f);
    // The boy's turn faded this same node out as he swallowed, so it has to be made opaque again
    // for the girl.
    EXPECT_EQ(node("spoonMedicine")->getOpacity(), 255) << "a fresh spoonful for her";

    belly();
    expectOpen(false, kBellyTickle, kGirlMedicineReady);
    succeed(kGirlBellyDone);
    driver->advance(0.5f);

    spoon();
    EXPECT_EQ(DoctorTask, kVisitOver);
    driver->advance(3.6f);
    EXPECT_EQ(LevelNumber, 9);
    ASSERT_NE(doctor()->getChildByTag(555), nullptr) << "the completion card";
    EXPECT_FALSE(node("next")->isVisible());
    // The sound may have been played earlier in the visit, so the burst that comes with Next is
    // counted from here.
    const int bursts = sounds("particle.mp3");
    ASSERT_TRUE(driver->runUntil([&] { return doctor()->getChildByTag(555) == nullptr; }, 7));
    driver->advance(0.2f);
    EXPECT_TRUE(node("next")->isVisible()) << "Next once the card has gone";
    EXPECT_EQ(sounds("particle.mp3"), bursts + 1);
    driver->advance(2);
    EXPECT_EQ(sounds("particle.mp3"), bursts + 1) << "and only once";

    driver->tap(node("next"));
    driver->advance(0.5f);
    EXPECT_EQ(screen(), "LevelSelect");

    // Another visit starts with the boy again.
    start();
    // The step and BabyGirl are globals that outlive the room, and the first visit left kVisitOver
    // and the girl's 1 behind; entering again has to put both back.
    EXPECT_EQ(DoctorTask, kBoyEar);
    EXPECT_EQ(BabyGirl, 0);
    playTo(kBoyMedicineReady);
    belly();
    EXPECT_EQ(DoctorTask, kBoyMedicineReady);
    EXPECT_EQ(node("boySeated")->getOpacity(), 255) << "the boy's belly, not the girl's";
}

// Asked again while it waits, a step that shows something once does not show it twice: two quick
// taps on the bottle open one medicine pop-up, and a pop-up closed early twice within the hint's
// half second gives one hint.
TEST_P(RoomTest, AStepAskedAgainWhileItWaitsComesOnce) {
    start();
    playTo(kBoyTongueDone);
    driver->tap(node("bottle"));
    driver->advance(0.3f);
    driver->tap(node("bottle"));
    driver->advance(1.2f);
    int popups = 0;
    for (Node* n : doctor()->getChildren()) popups += dynamic_cast<DoctorAlertBoy*>(n) != nullptr;
    EXPECT_EQ(popups, 1);

    struct Case {
        int task;
        void (DoctorTest::*move)();
        const char* hint;
    };
    const Case cases[] = {{kBoyEar, &DoctorTest::ear, "SprIndication 17"},
                          {kGirlSeated, &DoctorTest::nose, "SprIndication 18"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        start();
        playTo(c.task);
        LogCapture log;
        for (int close = 0; close < 2; ++close) {
            gesture(c.move);
            ASSERT_NE(anyPopup(), nullptr) << "close " << close;
            closeEarly();
            driver->advance(0.1f);  // the room's poll takes the close
        }
        driver->advance(1);
        int hints = 0;
        for (const std::string& line : log.lines()) hints += line.find(c.hint) != std::string::npos;
        EXPECT_EQ(hints, 1);
    }
}

// A pop-up closed with its close button leaves the step; the tool goes home and can be used again.
TEST_P(RoomTest, AnEarlyCloseSendsTheToolHomeAndTheMoveCanBeMadeAgain) {
    start();
    struct Case {
        int task;
        void (DoctorTest::*move)();
        const char* tool;
        Vec2 home;
        int mode;
        DesignPoint glide[2];  // where the hand then shows the move to make again
    };
    constexpr DesignPoint kBellyGlide[2] = {{560, 320}, {520, 368}};
    const Case cases[] = {
        {kBoyEar, &DoctorTest::ear, "swab", F(229, 452), kEarMaze, {kTrayGlide[0], kTrayGlide[1]}},
        {kBoyEarDone, &DoctorTest::tongue, "cleaner", F(245, 455), kTongueBacteria, {kTrayGlide[0], kTrayGlide[1]}},
        {kBoyTongueDone, &DoctorTest::bottle, "bottle", F(240, 495), kMedicineMixing, {kTrayGlide[0], kTrayGlide[1]}},
        {kBoyMedicineReady, &DoctorTest::belly, "spoon", F(240, 465), kBellyTickle, {kBellyGlide[0], kBellyGlide[1]}},
        {kGirlSeated, &DoctorTest::nose, "laser", F(240, 465), kNoseLaser, {kTrayGlide[0], kTrayGlide[1]}},
        {kGirlNoseDone, &DoctorTest::mouth, "magnifier", F(240, 465), kTongueScraping, {kTrayGlide[0], kTrayGlide[1]}},
        {kGirlScraped, &DoctorTest::bottle, "bottle", F(240, 495), kMedicineMixing, {kTrayGlide[0], kTrayGlide[1]}},
        {kGirlMedicineReady, &DoctorTest::belly, "spoon", F(240, 465), kBellyTickle, {kBellyGlide[0], kBellyGlide[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        playTo(c.task);
        const int before = DoctorTask;
        for (int attempt = 0; attempt < 2; ++attempt) {
            gesture(c.move);
            ASSERT_NE(anyPopup(), nullptr) << "attempt " << attempt;
            closeEarly();
            driver->advance(1.5f);
            EXPECT_EQ(anyPopup(), nullptr);
            EXPECT_EQ(DoctorTask, before == kBoyEarDone     ? kBoyTongue
                                  : before == kGirlSeated   ? kGirlNose
                                  : before == kGirlNoseDone ? kGirlScraping
                                                            : before);
            // the swab hops on its tray, up to 15 sy above it
            EXPECT_THAT(node(c.tool)->getPosition(),
                        Vec2Within(c.home, 0.05f, c.tool == std::string("swab") ? 15 * sy() : 0.05f));
            EXPECT_TRUE(doctor()->takesTouches());
            EXPECT_TRUE(handGlides(c.glide[0], c.glide[1]));
        }
        if (c.tool == std::string("swab")) {
            EXPECT_GT(node("swab")->getNumberOfRunningActions(), 0) << "jumping again";
        }
    }
}

// The hints come on timers while the tools slide in; one that comes while the finger already holds
// the tool or the baby leaves the hand showing where that goes, not back at the tray or the baby.
TEST_P(RoomTest, ATimedHintLeavesTheHandAloneWhileTheFingerHoldsWhatItWouldPointAt) {
    struct Case {
        const char* what;
        std::function<void()> reach;  // up to the moment the tool is within reach, its hint still to come
        const char* held;
        DesignPoint glide[2];  // the pick-up's hint
    };
    const Case cases[] = {
        {"the swab as its tray slides in",
         [&] {
             driver->drag(onBaby("boyStanding"), at("seatDetector"), 12);
             driver->advance(1.35f);
         },
         "tray1",
         {{690, 430}, {650, 480}}},
        {"the cleaner as its tray slides in",
         [&] {
             playTo(kBoyEar);
             ear();
             succeed(kBoyEarDone);
             driver->advance(1.95f);
         },
         "cleaner",
         {{590, 400}, {550, 450}}},
        {"the girl's laser",
         [&] {
             playTo(kBoyDone);
             driver->drag(onBaby("girlStanding"), at("seatDetector"), 12);
             driver->advance(1.6f);
         },
         "laser",
         {{610, 450}, {570, 470}}},
        {"the magnifier as its tray slides in",
         [&] {
             playTo(kGirlSeated);
             nose();
             succeed(kGirlNoseDone);
             driver->advance(1.4f);
         },
         "magnifier",
         {{580, 425}, {540, 445}}},
        {"the girl walking in",
         [&] {
             playTo(kBoyBellyDone);
             spoon();
             driver->advance(4.45f);
         },
         "girlStanding",
         {{470, 600}, {470, 650}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        c.reach();
        const Vec2 grip = c.held == std::string("girlStanding") ? onBaby(c.held) : at(c.held);
        driver->down(grip);
        driver->move(grip + Vec2(0, 5));
        ASSERT_NE(doctor()->held(), Doctor::kNothing);
        ASSERT_NE(doctor()->held(), Doctor::kNone);
        driver->advance(0.5f);  // the step's hint is due meanwhile
        EXPECT_TRUE(handGlides(c.glide[0], c.glide[1]));
        driver->up(grip + Vec2(0, 5));
    }
}

TEST_P(RoomTest, ABabyLetGoOffTheChairWalksBackAndAToolLetGoGoesHome) {
    start();
    driver->drag(onBaby("boyStanding"), F(800, 600), 10);
    EXPECT_EQ(doctor()->held(), Doctor::kNothing);
    driver->advance(0.6f);
    expectAt(node("boyStanding"), P(5, 80), "the boy back at his spot");
    seat("boyStanding");
    // The swab is picked up by its tray, as in ear(), and let go at a point away from the body
    // target.
    driver->drag(at("tray1"), F(800, 600), 10);
    driver->advance(0.3f);
    expectAt(node("swab"), F(229, 452), "the swab back on its tray");
    EXPECT_FLOAT_EQ(node("swab")->getRotation(), -87);
}

// --- the modal pop-ups, scales, pick-ups and the spoon --------------------------------------------

// No timer of the room wakes it under an open treatment pop-up: here the boy's eye-blink step, due
// 2.83 s after the ear, while the tongue pop-up is already open.
TEST_P(RoomTest, TheRoomsTimersNeverSwitchItsInputOnUnderATreatmentPopUp) {
    start();
    playTo(kBoyEar);
    ear();
    succeed(kBoyEarDone);
    // The blink is due at 2.83 s, so the tongue pop-up has to be open before that. The 1.5 s that
    // follow carry the clock past 3.55 s, by when the blink step has run under the pop-up.
    driver->advance(2.05f);  // the cleaner is on its tray, the blink is still to come
    tongue();
    ASSERT_NE(boyPopup(), nullptr);
    driver->advance(1.5f);
    EXPECT_FALSE(doctor()->takesTouches()) << "the eye-blink step ran under the pop-up";
    EXPECT_FALSE(doctor()->menuOn());
    succeed(kBoyTongueDone);
    driver->advance(0.2f);
    EXPECT_TRUE(doctor()->takesTouches()) << "the pop-up's hand-back wakes the room";
}

// The back key in the 0.8 s before the medicine opens: the medicine opens under the exit page, and
// closing the page does not wake the room under the medicine.
TEST_P(RoomTest, TheExitPageClosedOverTheMedicineLeavesTheRoomAsleep) {
    start();
    playTo(kBoyTongueDone);
    // Not bottle(), whose 0.9 s wait would let the medicine open before the back key is pressed.
    driver->tap(node("bottle"));
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    driver->advance(1);
    ASSERT_NE(boyPopup(), nullptr) << "the medicine opened under the exit page";
    driver->tap(image("web_close.png"));
    driver->advance(0.5f);
    // The page is really closed at this point, so what keeps the room asleep is the medicine.
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_FALSE(doctor()->takesTouches());
    EXPECT_FALSE(doctor()->menuOn());
    succeed(kBoyMedicineReady);
    driver->advance(0.2f);
    EXPECT_TRUE(doctor()->takesTouches());
}

// Scales the room sets on its own follow the screen like the rest of the room.
TEST_P(RoomTest, TheBottlePulseTheShrunkDetectorAndTheCleanerFollowTheScreen) {
    start();
    playTo(kBoyEarDone);
    EXPECT_THAT(scaleOf(node("bodyDetector")), Vec2Near(Vec2(0.85f * sx(), 0.85f * sy()), 1e-4f));
    EXPECT_NEAR(node("cleaner")->getScaleX(), s(), 1e-4f);
    playTo(kBoyTongueDone);
    driver->tap(node("bottle"));
    float smallest = node("bottle")->getScaleX();
    for (int i = 0; i < 40; ++i, driver->step()) smallest = std::min(smallest, node("bottle")->getScaleX());
    EXPECT_NEAR(smallest, 0.8f * s(), 1e-3f);
    EXPECT_NEAR(node("bottle")->getScaleX(), s(), 1e-4f);
}

// A pick-up takes the node out of a move it was making: the boy during his walk-in, the spoon during
// its slide onto the tray.
TEST_P(RoomTest, APickUpStopsTheMoveThePickedNodeWasMaking) {
    ScreenManager::onDoctor();
    ASSERT_TRUE(driver->runUntil([&] { return doctor() && doctor()->takesTouches(); }, 8));
    // Without a move in progress the pick-up would have nothing to stop and the test would prove
    // nothing; the same holds for the spoon's check below.
    ASSERT_GT(node("boyStanding")->getNumberOfRunningActions(), 0) << "still walking in";
    const Vec2 finger = onBaby("boyStanding");
    driver->down(finger);
    driver->move(finger + Vec2(5, 5));
    driver->advance(0.6f);
    // A held baby hangs from the finger by a fixed offset. With both factors at 1 and the finger
    // down at (400, 400), the move ends at (405, 405) and the boy stands at (225, 155). Had his
    // walk gone on, the 0.6 s would have carried him off that point.
    expectAt(node("boyStanding"), finger + Vec2(5, 5) - Vec2(180 * sx(), 250 * sy()), "the boy stays under the finger");
    driver->up(finger + Vec2(5, 5));

    // start() was not called here, so `played` still has its initial 0 and playTo begins by
    // seating the boy, from wherever he is after being let go.
    playTo(kBoyBellyDone);
    driver->drag(at("spoon"), F(700, 200), 8);
    driver->step();
    ASSERT_GT(node("spoon")->getNumberOfRunningActions(), 0) << "on its way home";
    // Read after the step, so the finger comes down where the sliding spoon is now and not where
    // it was dropped.
    const Vec2 grip = at("spoon");
    driver->down(grip);
    driver->move(grip + Vec2(3, 0));
    driver->advance(0.4f);
    expectAt(node("spoon"), grip + Vec2(3, 0), "the spoon stays under the finger");
    driver->up(grip + Vec2(3, 0));
}

TEST_P(RoomTest, TheSpoonIsAtTheMouthTheMomentTheBabyTakesIt) {
    start();
    playTo(kBoyBellyDone);
    spoon();
    // No time passes between the drop and this check. The drag ends at P(525, 480), so the room
    // itself must put the spoon at P(498, 476) rather than leave it under the finger.
    expectAt(node("spoon"), P(498, 476), "the spoon at the mouth");
    EXPECT_EQ(sounds("eat.mp3"), 1);
    driver->advance(2.6f);
    EXPECT_LT(node("spoonMedicine")->getOpacity(), 10) << "the medicine eaten";
}

// The room owns an open pop-up alone, and closing it frees it.
TEST_P(RoomTest, AnOpenPopUpBelongsToTheRoomAndGoesWhenItCloses) {
    start();
    playTo(kBoyEar);
    const long before = Node::liveNodes();
    const std::vector<std::string> roomPictures = TextureCache::get().keys();
    ear();
    driver->step();
    ASSERT_NE(boyPopup(), nullptr);
    EXPECT_GT(Node::liveNodes(), before + 10);
    closeEarly();
    driver->advance(0.5f);
    EXPECT_LE(Node::liveNodes(), before + 2) << "the pop-up and its board are gone";
    for (const std::string& f : TextureCache::get().keys())
        EXPECT_TRUE(std::count(roomPictures.begin(), roomPictures.end(), f)) << "the pop-up's " << f << " stayed";

    // A mode the pop-ups do not have makes no pop-up.
    DoctorAlertIndex = 0;
    EXPECT_EQ(DoctorAlertBoy::create(), nullptr);
    DoctorAlertIndex1 = 9;
    EXPECT_EQ(DoctorAlertGirl::create(), nullptr);
}

// The pop-up a tool opens starts decoding when the tool is picked up: opening it decodes nothing.
TEST_P(RoomTest, ThePopUpAToolOpensIsDecodedAheadFromThePickUp) {
    start();
    playTo(kBoyEar);
    const Vec2 from = at("tray1"), to = at("bodyDetector") + Vec2(30 * sx(), -35 * sy());
    driver->down(from);
    ImagePreloader::get().finish();
    const long before = TextureCache::get().decodedOnTheSpot();
    for (int i = 1; i <= 12; ++i) driver->move(from + (to - from) * (float(i) / 12));
    driver->up(to);
    ASSERT_NE(boyPopup(), nullptr);
    EXPECT_EQ(TextureCache::get().decodedOnTheSpot() - before, 0);
}

// --- a storm of child's play over every pop-up ------------------------------------------------------

// Seeded random taps, drags, several fingers and the back key thrown at each treatment pop-up; after
// a quiet spell the pop-up, or the room once it has closed, takes touches again.
TEST_P(RoomTest, EveryPopUpSurvivesRandomTouchesAndGivesInputBack) {
    struct Case {
        int task;
        void (DoctorTest::*move)();
        const char* what;
    };
    const Case cases[] = {
        {kBoyEar, &DoctorTest::ear, "ear"},
        {kBoyEarDone, &DoctorTest::tongue, "tongue"},
        {kBoyTongueDone, &DoctorTest::bottle, "medicine"},
        {kBoyMedicineReady, &DoctorTest::belly, "belly"},
        {kGirlSeated, &DoctorTest::nose, "nose"},
        {kGirlNoseDone, &DoctorTest::mouth, "scraping"},
    };
    // The fixed seed lets a failing run be repeated with the same build. The generator is shared
    // by the rows, so adding a row or an event shifts the touches of those that follow.
    std::mt19937 rng(7);
    auto anywhere = [&] {
        const Size v = driver->visibleSize();
        return Vec2(float(rng() % int(v.width)), float(rng() % int(v.height)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row enters the room afresh, because the storm before it may have closed the pop-up,
        // moved the step on or left for another screen.
        start();
        playTo(c.task);
        gesture(c.move);
        driver->step();
        ASSERT_NE(anyPopup(), nullptr);
        for (int e = 0; e < 150 && screen() == "Doctor"; ++e) {
            // Points on the pop-up's own pictures half of the time.
            std::vector<Vec2> targets;
            // Gathered again for every event, since the last one may have moved the pictures or
            // closed the pop-up. With no pop-up open the list stays empty, and pick() falls back
            // to any point on screen, which also keeps it from dividing by zero.
            if (TreatmentPopup* p = anyPopup())
                for (Node* n : p->getBoard()->getChildren()) targets.push_back(Driver::worldCenter(n));
            auto pick = [&] { return !targets.empty() && rng() % 2 ? targets[rng() % targets.size()] : anywhere(); };
            switch (rng() % 5) {
            case 0: driver->tap(pick()); break;
            case 1: driver->drag(pick(), pick(), 2 + int(rng() % 20)); break;
            case 2:
                // Each pick() draws a new point, so both fingers jump between going down, moving
                // and lifting, and a finger can come up far from whatever it pressed.
                driver->downAll({{1, pick()}, {2, pick()}}), driver->moveAll({{1, pick()}, {2, pick()}}),
                    driver->upAll({{1, pick()}, {2, pick()}});
                break;
            case 3: driver->back(); break;
            default: driver->advance(float(rng() % 100) / 100); break;
            }
        }
        driver->advance(20);
        if (screen() != "Doctor") continue;  // Home or the exit page left the room: fine
        // An open pop-up must have input itself; with none open, the room must have it, unless the
        // exit page is still up and holds it.
        if (TreatmentPopup* p = anyPopup()) EXPECT_TRUE(p->takesTouches());
        else EXPECT_TRUE(doctor()->takesTouches() || AlertIndexEx == 51);
    }
}

// The exit page opened mid-drag sends the held tool home under it; a second finger meanwhile takes
// nothing.
TEST_P(RoomTest, TheBackKeyOrASecondFingerNeverStrandsAHeldTool) {
    start();
    playTo(kBoyEar);
    const Vec2 grip = at("tray1");
    driver->down(grip, 0);
    driver->move(grip + Vec2(40, 40), 0);
    driver->down(onBaby("girlStanding"), 1);  // she waits off screen: a second finger anywhere
    driver->up(onBaby("girlStanding"), 1);
    EXPECT_EQ(doctor()->held(), Doctor::kSwab);
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    // The tool is released by the back key while finger 0 is still down, so the swab can travel
    // home without waiting for the finger to lift.
    EXPECT_EQ(doctor()->held(), Doctor::kNothing);
    driver->advance(0.3f);
    EXPECT_NEAR(node("swab")->getPositionX(), F(229, 452).x, 0.05f) << "home under the page";
    EXPECT_FLOAT_EQ(node("swab")->getRotation(), -87);
    driver->move(grip + Vec2(80, 80), 0);
    driver->up(grip + Vec2(80, 80), 0);
    EXPECT_NEAR(node("swab")->getPositionX(), F(229, 452).x, 0.05f) << "the finger's later moves find nothing held";
    driver->tap(image("web_close.png"));
    driver->advance(0.5f);
    EXPECT_TRUE(doctor()->takesTouches());
    ear();
    EXPECT_NE(boyPopup(), nullptr) << "and the swab can be used again";
}

// The swab's tip works 30 left of and 35 above the finger: a swab held over the ear at the same
// place on the art opens the ear game on every screen, and one held beside it goes back to its tray.
class RoomToolRules : public DoctorTest {};
INSTANTIATE_TEST_SUITE_P(RuleSizes, RoomToolRules, ::testing::ValuesIn(kRuleSizes), sizeName);

TEST_P(RoomToolRules, TheSwabsTipReachesTheEarFromTheSamePlaceOnEveryScreen) {
    start();
    playTo(kBoyEar);
    ASSERT_FALSE(HasFatalFailure());
    struct Row {
        float dx, dy;  // the tip's middle from the ear's, in the swab's scale
        bool opens;
    };
    const Row rows[] = {{60, 0, false}, {-60, 0, false}, {0, 60, false}, {0, -60, false}, {35, -20, true}};
    for (const Row& r : rows) {
        const Vec2 finger = at("bodyDetector") + Vec2(30 + r.dx, -35 + r.dy) * s();
        const int picks = sounds("item_selection_1.mp3");
        driver->down(at("swab"));
        EXPECT_EQ(sounds("item_selection_1.mp3"), picks + 1) << "the swab is held";
        driver->move(finger);
        driver->up(finger);
        driver->advance(0.5f);
        EXPECT_EQ(boyPopup() != nullptr, r.opens) << r.dx << ", " << r.dy;
    }
}
