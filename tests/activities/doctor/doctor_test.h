#pragma once
// The doctor's room under test: into the room through the story card, the room's gestures step by
// step as a player makes them, the treatment pop-ups found on screen and their games played with
// the finger in the board's own space.
#include <gtest/gtest.h>

#include <string>

#include "activities/doctor/Doctor.h"
#include "activities/doctor/DoctorAlertBoy.h"
#include "activities/doctor/DoctorAlertGirl.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/action/action.h"
#include "support/activity_test.h"

class DoctorTest : public ActivityTest<Doctor, 525> {
public:
    // The room's gestures, public so a table of cases can name them.
    void ear() { toolToTarget("tray1", true); }
    void tongue() { toolToTarget("cleaner", true); }
    void bottle() {
        driver->tap(node("bottle"));
        driver->advance(0.9f);  // the medicine opens 0.8 s after the tap
    }
    void belly() { driver->tap(node("bodyDetector")); }
    void spoon() { driver->drag(at("spoon"), P(525, 480), 12); }  // picking it moves the target to the mouth
    void nose() { toolToTarget("laser"); }
    void mouth() { toolToTarget("magnifier"); }
    void seatBoy() { seat("boyStanding"); }
    void seatGirl() { seat("girlStanding"); }

protected:
    void gesture(void (DoctorTest::*g)()) { (this->*g)(); }

    void SetUp() override {
        ActivityTest::SetUp();
        resetDoctorGlobals();
    }
    void TearDown() override {
        none_.reset();
        ActivityTest::TearDown();
    }

    Doctor* doctor() const { return activity(); }
    eng::Sprite* sprite(const std::string& name) const { return static_cast<eng::Sprite*>(node(name)); }

    // Into the room from the switcher; returns once the story card has handed input back.
    void start() {
        played = 0;
        ScreenManager::onDoctor();
        ASSERT_TRUE(driver->runUntil([&] { return doctor() && AlertIndexEx == 0 && doctor()->takesTouches(); }, 10))
            << "the story card hands input back";
    }

    // The treatment pop-up open over the room, or null.
    template <class Popup>
    Popup* popup() const {
        if (!doctor()) return nullptr;
        for (eng::Node* n : doctor()->getChildren())
            if (auto* p = dynamic_cast<Popup*>(n)) return p;
        return nullptr;
    }
    DoctorAlertBoy* boyPopup() const { return popup<DoctorAlertBoy>(); }
    DoctorAlertGirl* girlPopup() const { return popup<DoctorAlertGirl>(); }
    TreatmentPopup* anyPopup() const { return popup<TreatmentPopup>(); }

    // What a pop-up does when its game succeeds, without playing the game: the step, then the close.
    void succeed(int task) {
        TreatmentPopup* p = anyPopup();
        ASSERT_NE(p, nullptr) << "no treatment pop-up is open";
        DoctorTask = task;
        p->onResume();
        driver->step();
    }
    // The pop-up's close button.
    void closeEarly() {
        TreatmentPopup* p = anyPopup();
        ASSERT_NE(p, nullptr) << "no treatment pop-up is open";
        driver->tap(p->getBoard()->findByName("treatmentClose"));
    }

    // --- the room's gestures ------------------------------------------------------------------------
    void seat(const char* baby) {
        driver->drag(onBaby(baby), at("seatDetector"), 12);
        driver->advance(2);  // the seated baby fades in and the first tools arrive
    }
    // A tool onto the body target; the swab and the cleaner reach it with their tip.
    void toolToTarget(const char* tool, bool byTip = false) {
        eng::Vec2 to = at("bodyDetector");
        if (byTip) to += eng::Vec2(30 * sx(), -35 * sy());
        driver->drag(at(tool), to, 12);
    }

    // Plays the visit with stand-ins for the pop-ups up to (not into) `task`'s next move.
    void playTo(int task) {
        struct Move {
            int at;
            void (DoctorTest::*act)();
            int success;  // -1: no pop-up
            float wait;
        };
        static const Move moves[] = {
            {-1, &DoctorTest::seatBoy, -1, 0},
            {kBoyEar, &DoctorTest::ear, kBoyEarDone, 2.5f},
            {kBoyEarDone, &DoctorTest::tongue, kBoyTongueDone, 2},
            {kBoyTongueDone, &DoctorTest::bottle, kBoyMedicineReady, 1},
            {kBoyMedicineReady, &DoctorTest::belly, kBoyBellyDone, 1},
            {kBoyBellyDone, &DoctorTest::spoon, -1, 4},
            {kBoyDone, &DoctorTest::seatGirl, -1, 0},
            {kGirlSeated, &DoctorTest::nose, kGirlNoseDone, 2},
            {kGirlNoseDone, &DoctorTest::mouth, kGirlScraped, 2},
            {kGirlScraped, &DoctorTest::bottle, kGirlMedicineReady, 1},
            {kGirlMedicineReady, &DoctorTest::belly, kGirlBellyDone, 1},
            {kGirlBellyDone, &DoctorTest::spoon, -1, 4},
        };
        for (; played < int(std::size(moves)); ++played) {
            const Move& m = moves[played];
            if (m.at == task || HasFatalFailure()) return;
            (this->*m.act)();
            if (m.success >= 0) succeed(m.success);
            driver->advance(m.wait);
        }
    }
    int played = 0;  // moves of the visit made since start()
    // --- inside a pop-up ----------------------------------------------------------------------------
    // A point of the open pop-up's board on screen.
    eng::Vec2 onBoard(float x, float y) const {
        TreatmentPopup* p = anyPopup();
        return p ? p->getBoard()->convertToWorldSpace({x, y}) : eng::Vec2{x, y};
    }
    // A node of the open pop-up's board; a test fails, not crashes, once the pop-up has gone.
    eng::Node* onBoardNode(const std::string& name) const {
        TreatmentPopup* p = anyPopup();
        eng::Node* n = p ? p->getBoard()->getChildByName(name) : nullptr;
        if (!n) ADD_FAILURE() << "no " << name << " on an open pop-up";
        return n ? n : placeholder();
    }
    eng::Node* placeholder() const {
        if (!none_) none_ = eng::Node::create();
        return none_.get();
    }
    mutable eng::Ptr<eng::Node> none_;
    eng::Vec2 atOnBoard(const std::string& name) const { return eng::Driver::worldCenter(onBoardNode(name)); }
    // A finger moving in steps of about `step` board units from `from` to `to` (the finger stays down).
    void moveAlong(eng::Vec2 from, eng::Vec2 to, float step = 8) {
        const float d = (to - from).length();
        const int n = std::max(1, int(d / step));
        for (int i = 1; i <= n; ++i) {
            eng::Vec2 q = from + (to - from) * (float(i) / n);
            driver->move(onBoard(q.x, q.y));
        }
    }
};
