#pragma once
// The doctor's room: seat the crying boy on the chair and treat him with a fixed run of tools (ear,
// tongue, medicine, belly, spoon), then the girl the same way (nose, tongue scraping, medicine,
// belly, spoon). Most tools open a treatment pop-up over the room; the room carries on when it
// closes. Ends on the completion card and a Next button back to the activity menu.
#include "app/frame/ActivityScene.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"

// --- the visit's state, shared with the treatment pop-ups (plain ints, zero at process start) ------
extern int DoctorTask;         // the visit's step, DoctorStep below
extern int DoctorIndex;        // 20: a treatment pop-up has just closed; the room's poll resets it
extern int DoctorAlertIndex;   // mode of the boy's pop-up, BoyMode
extern int DoctorAlertIndex1;  // mode of the girl's pop-up, GirlMode
extern int BabyGirl;           // 1 from the girl's bottle tap on: the shared pop-ups treat her
// Back to the values of a fresh process (tests).
void resetDoctorGlobals();

constexpr int kTreatmentClosed = 20;  // `DoctorIndex` after a pop-up's close
constexpr int kTreatmentZ = 55;

// `DoctorTask`: what the player has got to. A pop-up's success writes the "done" values.
enum DoctorStep : int {
    kBoyEar = 0,              // seat the boy, then the swab to his ear
    kBoyEarDone = 1,          // the cleaner to his mouth
    kBoyTongue = 2,           // the tongue pop-up is open or was closed early
    kBoyTongueDone = 3,       // tap the bottle
    kBoyMedicineReady = 4,    // tap his belly
    kBoyBellyDone = 5,        // the spoon to his mouth
    kBoyDone = 6,             // seat the girl
    kGirlSeated = 7,          // the laser to her nose
    kGirlNose = 8,            // the nose pop-up is open or was closed early
    kGirlNoseDone = 9,        // the magnifier to her mouth
    kGirlScraping = 10,       // the scraping pop-up is open or was closed early
    kGirlScraped = 11,        // tap the bottle
    kGirlMedicineReady = 12,  // tap her belly
    kGirlBellyDone = 13,      // the spoon to her mouth
    kVisitOver = 14,
};
enum BoyMode : int { kEarMaze = 1, kTongueBacteria = 2, kMedicineMixing = 3, kBellyTickle = 4 };
enum GirlMode : int { kNoseLaser = 1, kTongueScraping = 2 };

class Doctor : public ActivityScene {
public:
    Doctor();
    static eng::Scene* createScene();
    static Doctor* create();
    bool init() override;

    // What `dragItem` holds (the taps 4, 5 and 10 hold nothing but mark what was tapped).
    enum Held {
        kNothing = -1,
        kNone = 0,
        kBoyHeld = 1,
        kSwab = 2,
        kCleaner = 3,
        kBoyBottle = 4,
        kBellyTap = 5,
        kSpoon = 6,
        kGirlHeld = 7,
        kLaser = 8,
        kMagnifier = 9,
        kGirlBottle = 10,
    };
    int held() const { return dragItem; }
    // A glide of the hint hand (B placement): from its start, back and forth between a and b.
    struct Glide {
        DesignPoint start, a, b;
    };
    // Whether the room's listener and menu are on (tests and the journal).
    bool takesTouches() const { return touchListener && touchListener->isEnabled(); }
    bool menuOn() const { return menu && menu->isEnabled(); }

private:
    // --- set-up -------------------------------------------------------------------------------------
    void Standing_baby_Sprites();
    void sitting_baby_Sprites();
    eng::SkeletonAnimation* baby(const char* file, const char* name, const char* clip, eng::Vec2 at, int z = 0);
    eng::Sprite* tearOn(eng::Node* skeleton, const char* name, bool shown);
    // The pair of crying particles on a skeleton; held so the steps that hide them never dangle.
    void cryOn(eng::Node* skeleton, eng::Ptr<eng::ParticleSystem> (&pair)[2]);

    // --- the poll -----------------------------------------------------------------------------------
    void onHandBack() override;
    void checkSchedule(float dt) override;
    void startOfPlay();
    void treatmentHandBack();
    // Rows of the hand-back, one per step the closed pop-up left.
    void earClosedEarly();
    void earCleaned();
    void cleanerHome();
    void tongueClosedEarly();
    void tongueCleaned();
    void bottleBack();
    void medicineReady(Baby who);
    void laserClosedEarly();
    void noseCleaned();
    void magnifierClosedEarly();
    void tongueScraped();

    // --- touch rules ----------------------------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void pickBaby(Baby who);
    void pickSwab();
    void pickCleaner();
    void tapBottle(Baby who);
    void tapBelly();
    void pickSpoon();
    void pickTool(eng::Node* tool, int item, float rotation);
    void follow(eng::Vec2 finger);
    void seat(Baby who);
    void takeMedicine();
    void release();
    void sendHeldHome() override { release(); }

    // --- pop-ups --------------------------------------------------------------------------------------
    // Hand hidden, input off, the mode global, the pop-up over the room.
    void openBoyPopup(int mode);
    void openGirlPopup(int mode);
    void addTreatment(eng::Node* popup);
    void callmedicin(float = 0);

    // --- numbered steps -------------------------------------------------------------------------------
    void sittingBabyplist(float = 0);
    void crying_girl_on_Chair(float = 0);
    void earIndication(float = 0);
    void Tongue_CleanerIndication(float = 0);
    void MedicineIndication(float = 0);
    void showIndication(float = 0);
    void next(float = 0);
    void next1(float = 0);
    void Endplist(float = 0);
    void DelayParticle(int type, eng::Node* parent, eng::Vec2 at);
    void onNextShown() override { DelayParticle(3, nextButton, centreOf(nextButton)); }

    // --- the hint hand ----------------------------------------------------------------------------------
    // A glide of the hand; a negative rotation keeps the hand's; the line goes to the log.
    void hint(const Glide& glide, float rotation, const char* line);
    void hideHand() { hand->setVisible(false); }

    // --- tools --------------------------------------------------------------------------------------------
    void swabJump();
    void swabHome();
    void seatedCryingOff(Baby who);
    void startBlinking(Baby who);
    Baby treated() const { return BabyGirl ? kGirl : kBoy; }

    // --- state ----------------------------------------------------------------------------------------------
    bool introShown = false;
    int dragItem = kNone;
    int touchId = -1;  // the finger of the touch being tested
    int boyBottleTapped = 0;
    int girlBottleTapped = 0;

    // --- props the rules touch by name ------------------------------------------------------------------------
    static const PropInto<Doctor> kRoom[];
    eng::Sprite* background = nullptr;
    eng::Sprite* chair = nullptr;
    eng::Sprite* seatDetector = nullptr;
    eng::Sprite* tray1 = nullptr;
    eng::Sprite* tray2 = nullptr;
    eng::Sprite* swab = nullptr;
    eng::Sprite* swabTip = nullptr;
    eng::Sprite* cleaner = nullptr;
    eng::Sprite* bottle = nullptr;
    eng::Sprite* laser = nullptr;
    eng::Sprite* laserTip = nullptr;
    eng::Sprite* magnifier = nullptr;
    eng::Sprite* spoon = nullptr;
    eng::Sprite* spoonMedicine = nullptr;
    eng::Sprite* bodyDetector = nullptr;
    eng::Sprite* hand = nullptr;
    eng::SkeletonAnimation* boyLeaving = nullptr;
    eng::Ptr<eng::ParticleSystem> standingCry[2][2];
    eng::Ptr<eng::ParticleSystem> seatedCry[2][2];
};
