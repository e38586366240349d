#include "activities/doctor/Doctor.h"

#include "activities/doctor/DoctorAlertBoy.h"
#include "activities/doctor/DoctorAlertGirl.h"
#include "app/frame/ScreenImages.h"
#include "app/frame/globals.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace eng;

int DoctorTask = 0;
int DoctorIndex = 0;
int DoctorAlertIndex = 0;
int DoctorAlertIndex1 = 0;
int BabyGirl = 0;

void resetDoctorGlobals() { DoctorTask = DoctorIndex = DoctorAlertIndex = DoctorAlertIndex1 = BabyGirl = 0; }

namespace {

// --- tables ------------------------------------------------------------------------------------------

constexpr Prop kBodyDetector = {"bodyDetector", "detect1.png", At::P,
                                {200, 250},     By::Screen,    {.z = 15, .visible = false}};
constexpr Prop kHand = {"hand", "Indication_Hand.png", At::P, {155, 620}, By::Screen, {.z = 20}};

// Homes and stops (R placement).
constexpr DesignPoint kOff{-500, 455};    // where trays and tools leave to
constexpr DesignPoint kTrayAt{236, 455};  // both trays
constexpr DesignPoint kSwabHome{229, 452};
constexpr DesignPoint kCleanerHome{245, 455};
constexpr DesignPoint kBottleHome{240, 495};
constexpr DesignPoint kBottleOff{-500, 495};
constexpr DesignPoint kToolHome{240, 465};  // laser, spoon, magnifier
constexpr DesignPoint kSpoonIn{536, 200};   // the spoon slides in from here
constexpr DesignPoint kMagnifierIn{236, 455};

// The babies and the body targets (B placement).
constexpr DesignPoint kBoyWaits{5, 80}, kGirlWaits{640, 80}, kGirlAway{1500, 80};
constexpr DesignPoint kOnChair{335, 135};
constexpr DesignPoint kEar{585, 525}, kBoyMouth{530, 470}, kMouth{525, 480}, kNose{550, 490}, kBelly{518, 371};
constexpr DesignPoint kSpoonAtMouth{498, 476};
constexpr DesignPoint kLeavingUp{335, 80}, kLeftOut{-700, 80};
constexpr float kDetectorShrink = 0.85f;  // the detector once the ear is done, of (sx, sy)

constexpr DesignPoint kTearAt{241, 458};  // in a skeleton's own space
constexpr DesignPoint kCryAt[2] = {{150, 450}, {295, 450}};
constexpr const char* kCryPlists[2] = {"cryingLeft.plist", "cryingRight.plist"};
constexpr float kBabyScale = 0.85f;
constexpr float kWalkIn = 6.5f;  // the story card's time: the twins walk in as it closes

constexpr int kStoryCard = 2;
constexpr int kSwabJumpTag = 0xd0c;  // the swab's forever jump on the tray
constexpr const char* kPick = "item_selection_1.mp3";

// The hint hand's glides (B placement): from its start, back and forth between a and b by 0.5 s
// moves, showing the drag to make.
using Glide = Doctor::Glide;
constexpr Glide kAtBoy{{155, 620}, {155, 570}, {155, 620}};
constexpr Glide kToChair{{470, 650}, {470, 600}, {470, 650}};
constexpr Glide kToEar{{650, 480}, {690, 430}, {650, 480}};
constexpr Glide kToMouth{{550, 450}, {590, 400}, {550, 450}};
constexpr Glide kToNose{{570, 470}, {610, 450}, {570, 470}};
constexpr Glide kMagnifierToMouth{{540, 445}, {580, 425}, {540, 445}};
constexpr Glide kAtTray{{260, 410}, {300, 360}, {240, 410}};
constexpr Glide kAtBelly{{520, 368}, {560, 320}, {520, 368}};
constexpr Glide kAtGirl{{790, 650}, {790, 590}, {790, 650}};
constexpr float kKeep = -1;  // the hand keeps its rotation

// Trays and tools come and go by 0.5 s moves after a wait.
Action* slide(float wait, Vec2 to) { return Sequence::create(DelayTime::create(wait), MoveTo::create(0.5f, to)); }

}  // namespace

// The room, the trays and the tools: R placement (F) for the room's things, B (P) for what goes with
// the babies. Tools wait off screen at x -500 until their step.
const Doctor::PropInto<Doctor> Doctor::kRoom[] = {
    {&Doctor::background, {"background", "doctor_bg.png", At::F, {512, 384}, By::Screen}},
    {&Doctor::chair, {"chair", "doctor_chair.png", At::F, {525, 320}}},
    {&Doctor::tray1, {"tray1", "plate1.png", At::F, {-500, 455}}},
    {&Doctor::tray2, {"tray2", "plate.png", At::F, {-500, 455}}},
    {&Doctor::cleaner, {"cleaner", "tongue_cleaner1.png", At::F, {-500, 455}}},
    {&Doctor::swab, {"swab", "cotton_swab1.png", At::F, {-500, 452}, By::S, {.scale = 0.75f}}},
    {&Doctor::swabTip, {"swabTip", "doting.png", At::F, {500, 452}, By::S, {.scale = 0.8f, .visible = false}}},
    {&Doctor::bottle, {"bottle", "medicine_bottle_empty.png", At::F, {-500, 500}}},
    {&Doctor::seatDetector,
     {"seatDetector", "detect_hotizontal1.png", At::F, {567, 330}, By::S, {.scale = 2.5f, .z = 10, .visible = false}}},
    {&Doctor::spoon, {"spoon", "spoon_empty.png", At::F, {-500, 120}, By::S, {.z = 10}}},
    {&Doctor::laser, {"laser", "lazer.png", At::F, {-500, 465}, By::S, {.z = 10}}},
    {&Doctor::magnifier, {"magnifier", "magnifier.png", At::F, {-500, 120}, By::S, {.z = 10}}},
    {&Doctor::laserTip, {"laserTip", "lazer1.png", At::F, {-500, 120}, By::S, {.z = 10, .visible = false}}},
    {&Doctor::spoonMedicine,
     {"spoonMedicine", "spoon_medicine1.png", At::Local, {75, 13.5f}, By::One, {.z = 10}},
     &Doctor::spoon},
};

Doctor::Doctor() : ActivityScene(Style{.rowY = 705, .nextY = 605, .offsetK = 525}) {}

Doctor* Doctor::create() { return createAndInit<Doctor>(); }

Scene* Doctor::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool Doctor::init() {
    if (!Layer::init()) return false;
    // The menu after the room, so a tool dragged up to the menu row passes under it (both at z 10,
    // the later drawn on top); the sound check after the menu, as it sets the sound button's picture.
    setUp({.touches = Setup::Touches::OneByOne, .pollEvery = 0.1f, .soundCheck = false, .menuNow = false});
    indexScene = 1;
    DoctorTask = kBoyEar;
    BabyGirl = 0;

    props(kRoom);
    swab->setRotation(-87);
    addMenuItem();
    nextButton->setName("next");
    SoundChecking();
    Standing_baby_Sprites();
    sitting_baby_Sprites();
    openStoryCard(kStoryCard);  // input off until it hands back
    return true;
}

SkeletonAnimation* Doctor::baby(const char* file, const char* name, const char* clip, Vec2 at, int z) {
    const std::string base = file;
    auto* sk = SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1);
    sk->setName(name);
    sk->setScale(kBabyScale * s);
    sk->setPosition(at);
    sk->setTag(0);
    sk->setAnimation(0, clip, false);
    addChild(sk, z);
    return sk;
}

Sprite* Doctor::tearOn(Node* skeleton, const char* name, bool shown) {
    Sprite* tear = prop({name, "eye_tears.png", At::Local, kTearAt, By::One, {.z = 500}}, skeleton);
    tear->setAnchorPoint({0.5f, 1});  // runs down from the eye
    if (!shown) tear->setOpacity(0);
    tearRun(tear);
    if (!shown) tear->setOpacity(0);
    return tear;
}

void Doctor::cryOn(Node* skeleton, Ptr<ParticleSystem> (&pair)[2]) {
    for (int i = 0; i < 2; ++i) {
        pair[i] = ParticleSystem::create(kCryPlists[i]);
        pair[i]->setPosition({kCryAt[i].x, kCryAt[i].y});
        skeleton->addChild(pair[i].get(), 500);
    }
}

// The twins wait off screen while the story card shows and walk in as it closes.
void Doctor::Standing_baby_Sprites() {
    Twin& boy = twins[kBoy];
    boy.standing = baby("Boy_Standing_Animation", "boyStanding", "Boy__Cry_Animation1", F(-500, 80));
    boy.standing->runAction(slide(kWalkIn, P(kBoyWaits)));
    boy.tear = tearOn(boy.standing, "boyTear", true);
    Twin& girl = twins[kGirl];
    girl.standing = baby("Girl_Standing_Animation", "girlStanding", "Girl__Cry_Animation1", F(1500, 80));
    girl.standing->runAction(slide(kWalkIn, P(kGirlWaits)));
    girl.tear = tearOn(girl.standing, "girlTear", true);
    scheduleStandingCryWithoutVoice();

    bodyDetector = prop(kBodyDetector);
    hand = prop(kHand);
    hand->setRotation(180);
    hand->setOpacity(0);
    log("SprIndication 1");
}

void Doctor::sitting_baby_Sprites() {
    const char* files[2] = {"Boy_Setting_Animation", "Girl_Setting_Animation"};
    const char* names[2] = {"boySeated", "girlSeated"};
    const char* tears[2] = {"boySeatedTear", "girlSeatedTear"};
    for (Baby who : {kBoy, kGirl}) {
        Twin& t = twins[who];
        t.seated = baby(files[who], names[who], forBaby("Boy_Eating_Cry_Animation", who).c_str(), P(kOnChair));
        t.seated->setOpacity(0);
        t.seatedTear = tearOn(t.seated, tears[who], false);
    }
    boyLeaving = baby("Boy_Standing_Animation", "boyLeaving", "Boy_Eye_Closed_Standing", P(kOnChair));
    boyLeaving->setOpacity(0);
}

// === the poll ==========================================================================================

// A closed page handed input back; the first is the story card's.
void Doctor::onHandBack() {
    if (!introShown) startOfPlay();
}

void Doctor::checkSchedule(float) {
    if (DoctorIndex == kTreatmentClosed) treatmentHandBack();
}

// The story card has gone: the twins cry and the hand points at the boy.
void Doctor::startOfPlay() {
    introShown = true;
    for (Baby who : {kBoy, kGirl}) cryOn(twins[who].standing, standingCry[who]);
    hint(kAtBoy, kKeep, nullptr);
}

// A treatment pop-up has closed: carry on from the step it left.
void Doctor::treatmentHandBack() {
    DoctorIndex = 0;
    TouchStatus(true);
    switch (DoctorTask) {
    case kBoyEar: return earClosedEarly();
    case kBoyEarDone: return earCleaned();
    case kBoyTongue: return tongueClosedEarly();
    case kBoyTongueDone: return boyBottleTapped ? bottleBack() : tongueCleaned();
    case kBoyMedicineReady: return medicineReady(kBoy);
    case kBoyBellyDone:
    case kGirlBellyDone: return hint(kAtTray, 0, "SprIndication 15");
    case kGirlSeated:
    case kGirlNose: return laserClosedEarly();
    case kGirlNoseDone: return noseCleaned();
    case kGirlScraping: return magnifierClosedEarly();
    case kGirlScraped: return girlBottleTapped ? bottleBack() : tongueScraped();
    case kGirlMedicineReady: return medicineReady(kGirl);
    default: return;  // 6 and 14: no pop-up is open at those steps
    }
}

// Closed before the ear was clean: the swab hops on its tray again and the hand shows it.
void Doctor::earClosedEarly() {
    swabHome();
    afterUnlessPending(&Doctor::earIndication, 0.5f);  // one hint a wait: a second would restart the glide
}

// The ear is clean: the boy laughs, the swab's tray leaves and the cleaner's arrives.
void Doctor::earCleaned() {
    TouchStatus(false);
    bodyDetector->setScale(kDetectorShrink * sx, kDetectorShrink * sy);
    bodyDetector->setPosition(P(kBoyMouth));
    swab->runAction(MoveTo::create(0.2f, F(kSwabHome)));
    swab->setRotation(-87);
    swab->setLocalZOrder(0);
    seatedCryingOff(kBoy);
    after(&Doctor::BoySmileing_Animatiom, 0.5f);
    for (Node* n : {static_cast<Node*>(tray1), static_cast<Node*>(swab)}) n->runAction(slide(1, F(kOff)));
    tray2->runAction(slide(1.5f, F(kTrayAt)));
    cleaner->runAction(slide(1.5f, F(kCleanerHome)));
    // One hint a wait; input is off until it, but a page closed meanwhile hands input back early.
    afterUnlessPending(&Doctor::Tongue_CleanerIndication, 2);
}

void Doctor::cleanerHome() {
    cleaner->setTexture("tongue_cleaner1.png");
    cleaner->setLocalZOrder(0);
    cleaner->runAction(MoveTo::create(0.2f, F(kCleanerHome)));
}

// Closed before the tongue was clean: the cleaner is back on its tray and the hand shows it.
void Doctor::tongueClosedEarly() {
    cleanerHome();
    afterUnlessPending(&Doctor::Tongue_CleanerIndication, 0.5f);  // one hint a wait
}

// The tongue is clean: the cleaner's tray leaves and comes back with the bottle.
void Doctor::tongueCleaned() {
    cleanerHome();
    for (Node* n : {static_cast<Node*>(tray2), static_cast<Node*>(cleaner)}) n->runAction(slide(0.25f, F(kOff)));
    tray2->runAction(slide(1, F(kTrayAt)));
    bottle->runAction(slide(1, F(kBottleHome)));
    afterUnlessPending(&Doctor::MedicineIndication, 1.5f);  // one hint a wait
}

// The medicine pop-up was closed before the medicine was made: the bottle is back on the tray.
void Doctor::bottleBack() {
    tray2->setPosition(F(kTrayAt));
    bottle->setPosition(F(kBottleHome));
    afterUnlessPending(&Doctor::MedicineIndication, 0.5f);  // one hint a wait
}

// The medicine is made: the spoon slides onto the tray, the baby cries again, the hand shows the belly.
void Doctor::medicineReady(Baby who) {
    ScreenImages::preload("DoctorAlertBoy 4");  // the belly's tap opens the tickle at once
    if (who == kGirl) spoonMedicine->setOpacity(255);
    tray2->setPosition(F(kTrayAt));
    bottle->setPosition(F(kBottleOff));
    spoon->setPosition(F(kSpoonIn));
    spoon->runAction(MoveTo::create(0.3f, F(kToolHome)));
    bodyDetector->setPosition(P(kBelly));
    if (who == kBoy) unschedule(&Doctor::repeat_Boyeye_blinking);
    else unschedule(&Doctor::repeat_Girleye_blinking);
    playOnce(twins[who].seated, forBaby("Boy_Eating_Cry_Animation", who));
    if (who == kBoy) schedule(&Doctor::repeat_Crying_Boy_on_Chair, 3);
    else schedule(&Doctor::repeat_Crying_girl_on_Chair, 3);
    hand->setRotation(0);
    showIndication();
    log(who == kBoy ? "SprIndication 14" : "SprIndication 16");
}

void Doctor::laserClosedEarly() {
    tray2->setPosition(F(kTrayAt));
    laser->setRotation(0);
    laser->runAction(MoveTo::create(0.3f, F(kToolHome)));
    afterUnlessPending(&Doctor::MedicineIndication, 0.5f);  // one hint a wait
}

// The nose is clean: the girl laughs, the laser's tray leaves and comes back with the magnifier.
void Doctor::noseCleaned() {
    laser->setRotation(0);
    laser->setPosition(F(kToolHome));
    for (Node* n : {static_cast<Node*>(tray2), static_cast<Node*>(laser)}) n->runAction(slide(0.25f, F(kOff)));
    seatedCryingOff(kGirl);
    after(&Doctor::GirlSmileing_Animatiom, 0.5f);
    tray2->runAction(slide(1, F(kTrayAt)));
    magnifier->runAction(slide(1, F(kMagnifierIn)));
    afterUnlessPending(&Doctor::MedicineIndication, 1.5f);  // one hint a wait
    bodyDetector->setPosition(P(kMouth));
}

void Doctor::magnifierClosedEarly() {
    tray2->setPosition(F(kTrayAt));
    magnifier->setRotation(0);
    magnifier->runAction(MoveTo::create(0.3f, F(kToolHome)));
    afterUnlessPending(&Doctor::MedicineIndication, 0.5f);  // one hint a wait
}

// The tongue is scraped: the magnifier's tray leaves and comes back with the bottle.
void Doctor::tongueScraped() {
    magnifier->setRotation(0);
    magnifier->setPosition(F(kToolHome));
    for (Node* n : {static_cast<Node*>(tray2), static_cast<Node*>(magnifier)}) n->runAction(slide(0.25f, F(kOff)));
    tray2->runAction(slide(1, F(kTrayAt)));
    bottle->runAction(slide(1, F(kBottleHome)));
    afterUnlessPending(&Doctor::MedicineIndication, 1.5f);  // one hint a wait
}

// === touch rules =========================================================================================

// Every rule is tested on every touch, in this order; each looks at the step as earlier rules of the
// same touch may have left it.
bool Doctor::onTouchBegan(Touch* touch) {
    const Vec2 p = touch->getLocation();
    log("location.x =%f  location.y=%f", p.x, p.y);
    if (holding()) return true;  // one finger at a time holds a tool
    touchId = touch->getId();
    if (hit(twins[kBoy].standing, p) && twins[kBoy].standing->getTag() == 0) pickBaby(kBoy);
    if (hit(tray1, p) && DoctorTask == kBoyEar) pickSwab();
    if (hit(cleaner, p) && (DoctorTask == kBoyEarDone || DoctorTask == kBoyTongue)) pickCleaner();
    if (hit(bottle, p) && DoctorTask == kBoyTongueDone) tapBottle(kBoy);
    if (hit(bodyDetector, p) && (DoctorTask == kBoyMedicineReady || DoctorTask == kGirlMedicineReady)) tapBelly();
    if (hit(spoon, p) && (DoctorTask == kBoyBellyDone || DoctorTask == kGirlBellyDone)) pickSpoon();
    if (hit(twins[kGirl].standing, p) && twins[kGirl].standing->getTag() == 0 && DoctorTask == kBoyDone)
        pickBaby(kGirl);
    if (hit(laser, p) && (DoctorTask == kGirlSeated || DoctorTask == kGirlNose)) {
        pickTool(laser, kLaser, 75);
        ScreenImages::preload("DoctorAlertGirl 1");
        hint(kToNose, 0, "SprIndication 7");
    }
    if (hit(magnifier, p) && (DoctorTask == kGirlNoseDone || DoctorTask == kGirlScraping)) {
        pickTool(magnifier, kMagnifier, 75);
        ScreenImages::preload("DoctorAlertGirl 2");
        hint(kMagnifierToMouth, 0, "SprIndication 8");
    }
    if (hit(bottle, p) && DoctorTask == kGirlScraped) tapBottle(kGirl);
    return true;
}

void Doctor::pickBaby(Baby who) {
    dragItem = who == kBoy ? kBoyHeld : kGirlHeld;
    Node* b = twins[who].standing;
    beginDrag(b, P(who == kBoy ? kBoyWaits : kGirlWaits), touchId);  // a walk-in would carry the baby off
    hint(kToChair, who == kGirl ? 180.f : kKeep, who == kBoy ? "SprIndication 2" : "SprIndication 6");
}

void Doctor::pickSwab() {
    playEffect(kPick);
    dragItem = kSwab;
    swab->setLocalZOrder(10);
    swabTip->setLocalZOrder(10);
    swab->setRotation(-50);
    ScreenImages::preload("DoctorAlertBoy 1");  // the ear pop-up opens where the swab touches
    beginDrag(swab, F(kSwabHome), touchId);     // stops its jumping
    hint(kToEar, 0, "SprIndication 3");
}

void Doctor::pickCleaner() {
    playEffect(kPick);
    dragItem = kCleaner;
    cleaner->setLocalZOrder(10);
    swabTip->setLocalZOrder(10);
    cleaner->setTexture("tongue_cleaner.png");
    ScreenImages::preload("DoctorAlertBoy 2");
    beginDrag(cleaner, F(kCleanerHome), touchId);
    hint(kToMouth, 0, "SprIndication 4");
}

void Doctor::pickSpoon() {
    pickTool(spoon, kSpoon, spoon->getRotation());
    hint(kToMouth, 0, "SprIndication 5");
    bodyDetector->setPosition(P(kMouth));
}

void Doctor::pickTool(Node* tool, int item, float rotation) {
    playEffect(kPick);
    dragItem = item;
    tool->setRotation(rotation);
    beginDrag(tool, F(kToolHome), touchId);  // stops a slide onto the tray
}

// The bottle pulses and the medicine pop-up opens 0.8 s later; a second tap meanwhile asks for the
// same pop-up, not another.
void Doctor::tapBottle(Baby who) {
    playEffect(kPick);
    if (who == kBoy) {
        dragItem = kBoyBottle;
        boyBottleTapped = 1;
    } else {
        dragItem = kGirlBottle;
        girlBottleTapped = 1;
        BabyGirl = 1;
    }
    hideHand();
    ScreenImages::preload("DoctorAlertBoy 3");
    bottle->runAction(Sequence::create(ScaleTo::create(0.3f, 0.8f * s), ScaleTo::create(0.3f, s)));
    afterUnlessPending(&Doctor::callmedicin, 0.8f);  // a second tap meanwhile opens no second pop-up
}

void Doctor::callmedicin(float) {
    TouchStatus(false);
    openBoyPopup(kMedicineMixing);
}

// The belly tap opens the tickle; the baby closes its eyes at once.
void Doctor::tapBelly() {
    dragItem = kBellyTap;
    openBoyPopup(kBellyTickle);
    const Baby who = treated();
    seatedCryingOff(who);
    startBlinking(who);
}

void Doctor::onTouchMoved(Touch* touch) {
    if (touch->getId() != dragTouch()) return;
    const Vec2 p = touch->getLocation();
    log("BGLocation.x =%f  BGLocation.y=%f", p.x, p.y);
    follow(p);
}

void Doctor::follow(Vec2 p) {
    switch (dragItem) {
    case kBoyHeld:
    case kGirlHeld: {
        const Baby who = dragItem == kBoyHeld ? kBoy : kGirl;
        twins[who].standing->setPosition(p - Vec2(180 * sx, 250 * sy));
        bodyDetector->setPosition(p);
        if (overlap(bodyDetector, seatDetector)) seat(who);
        return;
    }
    case kSwab:
    case kCleaner: {
        Sprite* tool = dragItem == kSwab ? swab : cleaner;
        tool->setPosition(p);
        swabTip->setPosition(p + Vec2(-30 * sx, 35 * sy));
        if (!overlap(swabTip, bodyDetector)) return;
        const bool ear = dragItem == kSwab;
        dragItem = kNone;
        endDrag();  // the tool stays where it was dropped
        if (!ear) DoctorTask = kBoyTongue;
        return openBoyPopup(ear ? kEarMaze : kTongueBacteria);
    }
    case kSpoon:
        spoon->setPosition(p);
        if (overlap(spoon, bodyDetector) && (DoctorTask == kBoyBellyDone || DoctorTask == kGirlBellyDone))
            takeMedicine();
        return;
    case kLaser:
    case kMagnifier: {
        const bool nose = dragItem == kLaser;
        Sprite* tool = nose ? laser : magnifier;
        tool->setPosition(p);
        if (nose) laserTip->setPosition(p);
        if (!overlap(nose ? laserTip : magnifier, bodyDetector)) return;
        dragItem = kNothing;
        endDrag();
        scheduleParticalEffect();
        DoctorTask = nose ? kGirlNose : kGirlScraping;
        return openGirlPopup(nose ? kNoseLaser : kTongueScraping);
    }
    default: return;
    }
}

// A baby over the seat sits down at once: the standing figure walks onto the chair and gives way to
// the seated one, and the first tools come in.
void Doctor::seat(Baby who) {
    scheduleParticalEffect();
    dragItem = kNone;
    endDrag();
    hideHand();
    bodyDetector->setPosition(P(kEar));
    if (who == kGirl) DoctorTask = kGirlSeated;

    Twin& t = twins[who];
    for (auto& cry : standingCry[who])
        if (cry) cry->setVisible(false);
    t.tear->setVisible(false);
    t.standing->setTag(1);
    if (who == kBoy) unschedule(&Doctor::repeat_Crying_boy);
    else unschedule(&Doctor::repeat_Crying_girl);
    t.standing->runAction(Sequence::create(MoveTo::create(0.5f, P(kOnChair)), FadeTo::create(0.1f, 0)));
    runStep(t.seated, Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.1f, 255)));

    if (who == kBoy) {
        after(&Doctor::sittingBabyplist, 1);
        schedule(&Doctor::repeat_Crying_Boy_on_Chair, 3);
        tray1->runAction(slide(1, F(kTrayAt)));
        swab->runAction(slide(1, F(kSwabHome)));
        swabJump();
        twins[kGirl].standing->runAction(slide(1, P(kGirlAway)));
        after(&Doctor::earIndication, 1.5f);
    } else {
        after(&Doctor::crying_girl_on_Chair, 0.5f);
        after(&Doctor::sittingBabyplist, 1.5f);
        tray2->runAction(slide(1, F(kTrayAt)));
        laser->runAction(slide(1, F(kToolHome)));
        after(&Doctor::Tongue_CleanerIndication, 1.8f);
        bodyDetector->setPosition(P(kNose));
    }
}

// The spoon at the mouth: the baby eats its medicine, blinks 2 s later, and 3.5 s later the boy walks
// off or the visit ends.
void Doctor::takeMedicine() {
    const Baby who = treated();
    dragItem = kNothing;
    endDrag();
    scheduleParticalEffect();
    AudioEngine::get().setBackgroundMusicVolume(0.45f);
    playEffect("eat.mp3", true);
    hideHand();
    TouchStatus(false);

    if (who == kBoy) unschedule(&Doctor::repeat_Boyeye_blinking);
    else unschedule(&Doctor::repeat_Girleye_blinking);
    playOnce(twins[who].seated, forBaby("Boy_Eating_Animation", who));
    spoon->setPosition(P(kSpoonAtMouth));
    DoctorTask = who == kBoy ? kBoyDone : kVisitOver;

    spoonMedicine->runAction(FadeTo::create(2.5f, 0));
    spoon->runAction(Sequence::create(DelayTime::create(2.5f), MoveTo::create(0.2f, F(kToolHome)),
                                      DelayTime::create(0.5f), MoveTo::create(0.5f, F(kOff))));
    tray2->runAction(slide(3.2f, F(kOff)));
    if (who == kBoy) {
        after(&Doctor::BoyEye_Bliking_animation, 2);
        after(&Doctor::next, 3.5f);
    } else {
        after(&Doctor::GirlEye_Bliking_animation, 2);
        after(&Doctor::Endplist, 3.5f);
    }
}

void Doctor::onTouchEnded(Touch* touch) {
    if (touch->getId() != dragTouch() && holding()) return;
    release();
}

// A held thing let go anywhere but its target goes home (also when a page takes the screen mid-drag).
void Doctor::release() {
    switch (dragItem) {
    case kBoyHeld:
    case kGirlHeld: {
        const Baby who = dragItem == kBoyHeld ? kBoy : kGirl;
        twins[who].standing->runAction(MoveTo::create(0.5f, P(who == kBoy ? kBoyWaits : kGirlWaits)));
        hint(kToChair, kKeep, who == kBoy ? "SprIndication 9" : "SprIndication 12");
        break;
    }
    case kSwab:
        swabHome();
        hint(kAtTray, 0, "SprIndication 10");
        break;
    case kCleaner:
        cleanerHome();
        hint(kAtTray, 0, "SprIndication 11");
        break;
    case kSpoon: spoon->runAction(MoveTo::create(0.3f, F(kToolHome))); break;
    case kLaser:
    case kMagnifier: {
        Sprite* tool = dragItem == kLaser ? laser : magnifier;
        tool->setRotation(0);
        tool->runAction(MoveTo::create(0.3f, F(kToolHome)));
        break;
    }
    default: break;
    }
    dragItem = kNothing;
    endDrag();
}

// === pop-ups ================================================================================================

void Doctor::openBoyPopup(int mode) {
    hideHand();
    TouchStatus(false);
    DoctorAlertIndex = mode;
    addTreatment(DoctorAlertBoy::create());
}

void Doctor::openGirlPopup(int mode) {
    hideHand();
    TouchStatus(false);
    DoctorAlertIndex1 = mode;
    addTreatment(DoctorAlertGirl::create());
}

// The room owns the pop-up from here; one that could not be made hands straight back, so the tool
// goes home and the room does not stay asleep.
void Doctor::addTreatment(Node* popup) {
    if (!popup) {
        logError("doctor: the treatment pop-up could not be made (modes %d, %d)", DoctorAlertIndex, DoctorAlertIndex1);
        DoctorIndex = kTreatmentClosed;
        return;
    }
    addChild(popup, kTreatmentZ);
}

// === numbered steps ===========================================================================================

void Doctor::sittingBabyplist(float) {
    for (Baby who : {kBoy, kGirl}) {
        Node* standing = twins[who].standing;
        if (standing->getTag() != 1) continue;
        standing->setTag(2);
        cryOn(twins[who].seated, seatedCry[who]);
        return;
    }
}

void Doctor::crying_girl_on_Chair(float) {
    playOnce(twins[kGirl].seated, "Girl_Eating_Cry_Animation");
    schedule(&Doctor::repeat_Crying_girl_on_Chair, 3);
}

// The timed hints point at the tray, or at the girl; one that comes while the finger already holds
// a tool or a baby leaves the hand where its pick-up put it, at where that goes.
void Doctor::earIndication(float) {
    if (!holding()) hint(kAtTray, 0, "SprIndication 17");
}

void Doctor::Tongue_CleanerIndication(float) {
    TouchStatus(true);
    if (!holding()) hint(kAtTray, 0, "SprIndication 19");
}

void Doctor::MedicineIndication(float) {
    if (!holding()) hint(kAtTray, 0, "SprIndication 18");
}

void Doctor::showIndication(float) { hint(kAtBelly, kKeep, "SprIndication 20"); }

// The treated boy walks off to the left and the girl comes back in.
void Doctor::next(float) {
    unschedule(&Doctor::repeat_Boyeye_blinking);
    twins[kBoy].seated->runAction(FadeTo::create(0.2f, 0));
    boyLeaving->runAction(FadeTo::create(0.2f, 255));
    boyLeaving->runAction(Sequence::create(MoveTo::create(1, P(kLeavingUp)), MoveTo::create(0.5f, P(kLeftOut))));
    twins[kGirl].standing->runAction(slide(0.5f, P(kGirlWaits)));
    schedule(&Doctor::repeat_Crying_girl, 3);
    after(&Doctor::next1, 1.2f);
}

void Doctor::next1(float) {
    if (!holding()) hint(kAtGirl, 180, "SprIndication 13");
}

// The visit is over: a burst over the whole room and the completion card.
void Doctor::Endplist(float) {
    auto* burst = ParticleSystem::create("full_clean.plist");
    burst->setPosition(F(512, 384));
    burst->setScale(sx, sy);
    addChild(burst, 500);
    TouchStatus(false);
    openCompletionCard();
}

void Doctor::DelayParticle(int type, Node* parent, Vec2 at) {
    if (type != 3) return;
    playEffect("particle.mp3");
    auto* burst = ParticleSystem::create("successParticles.plist");
    burst->setPosition(at);
    parent->addChild(burst);
}

// === the hint hand and the tools ==================================================================================

// Not glideHand: the tray's glide starts off the line it then runs along, which two points cannot say.
void Doctor::hint(const Glide& h, float rotation, const char* line) {
    hand->stopAllActions();
    hand->setVisible(true);
    hand->setOpacity(255);
    hand->setPosition(P(h.start));
    if (rotation >= 0) hand->setRotation(rotation);
    if (line) log("%s", line);
    hand->runAction(
        RepeatForever::create(Sequence::create(MoveTo::create(0.5f, P(h.a)), MoveTo::create(0.5f, P(h.b)))));
}

// The swab on its tray hops now and then, to be noticed.
void Doctor::swabJump() {
    swab->stopActionByTag(kSwabJumpTag);
    auto* jump =
        RepeatForever::create(Sequence::create(DelayTime::create(1.5f), JumpTo::create(1, F(kSwabHome), 15 * sy, 2)));
    jump->setTag(kSwabJumpTag);
    swab->runAction(jump);
}

void Doctor::swabHome() {
    swabJump();
    swab->runAction(MoveTo::create(0.2f, F(kSwabHome)));
    swab->setRotation(-87);
    swab->setLocalZOrder(0);
}

void Doctor::seatedCryingOff(Baby who) {
    if (who == kBoy) unschedule(&Doctor::repeat_Crying_Boy_on_Chair);
    else unschedule(&Doctor::repeat_Crying_girl_on_Chair);
    for (auto& cry : seatedCry[who])
        if (cry) cry->setVisible(false);
}

void Doctor::startBlinking(Baby who) {
    playOnce(twins[who].seated, forBaby("Boy_Eye_Closed_Setting", who));
    if (who == kBoy) schedule(&Doctor::repeat_Boyeye_blinking, 3.33f);
    else schedule(&Doctor::repeat_Girleye_blinking, 3.33f);
}
