#include "activities/diaper_care_dressup/Sleeping.h"

#include <initializer_list>

#include "app/frame/ScreenImages.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/texture.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

// The tab taps, in the order the touch tests them. Each opens or closes one tab of one diaper when
// the step counter stands at `step`, and the hand then glides over the next tab to tap.
struct TabTap {
    Sleeping::Step step;
    Sleeping::Tab tab;
    ActivityScene::Baby whose;
    const char* picture;
    DesignPoint hintAt, hintTo;
    float hintAngle;  // 0: the hand keeps its rotation
};
constexpr TabTap kCuts[] = {
    {Sleeping::kCutBoyLeft, Sleeping::kBoyLeft, ActivityScene::kBoy, "Care_Daiper1_1.png", {400, 414}, {350, 415}, 0},
    {Sleeping::kCutBoyRight, Sleeping::kBoyRight, ActivityScene::kBoy, "Care_Daiper1_2.png", {710, 407}, {660, 407}, 0},
    {Sleeping::kCutGirlLeft,
     Sleeping::kGirlLeft,
     ActivityScene::kGirl,
     "Care_Daiper2_1.png",
     {815, 403},
     {765, 403},
     0},
    {Sleeping::kCutGirlRight,
     Sleeping::kGirlRight,
     ActivityScene::kGirl,
     "Care_Daiper2_2.png",
     {370, 500},
     {370, 450},
     220},  // to the boy's diaper
};
// Closing the new diapers; the girl's uses the boy's pictures. The last close hands over.
constexpr TabTap kCloses[] = {
    {Sleeping::kCloseBoyRight,
     Sleeping::kBoyRight,
     ActivityScene::kBoy,
     "Care_Daiper1_1.png",
     {250, 415},
     {300, 415},
     0},
    {Sleeping::kCloseBoyLeft, Sleeping::kBoyLeft, ActivityScene::kBoy, "Care_Daiper1_3.png", {815, 403}, {765, 403}, 0},
    {Sleeping::kCloseGirlRight,
     Sleeping::kGirlRight,
     ActivityScene::kGirl,
     "Care_Daiper1_1.png",
     {710, 407},
     {660, 407},
     0},
    {Sleeping::kCloseGirlLeft, Sleeping::kGirlLeft, ActivityScene::kGirl, "Care_Daiper1_3.png", {0, 0}, {0, 0}, 0},
};

// Places that more than one step uses (offset placement).
constexpr DesignPoint kOffScreen{-500, 300};  // the bins and the towel wait here
constexpr DesignPoint kBinSpot{100, 300};     // the bins' place, and the towel's home
constexpr DesignPoint kAboveBin{100, 500};    // a dropped diaper rises here before it sinks
constexpr DesignPoint kDiaperHome[2] = {{370, 400}, {782, 390}};
constexpr DesignPoint kNewDiaperRest[2] = {{370, 396}, {782, 386}};
constexpr float kNewDiaperStartY = -400;  // above the screen: the new diapers slide down
constexpr DesignPoint kDirtAt[2] = {{370, 385}, {782, 375}};
constexpr DesignPoint kFirstTab{250, 415}, kFirstTabTo{300, 415};
constexpr PropLook kTabBox{.scale = 1.5f, .z = 2, .visible = false};  // a tap box: hit tests ignore visibility

// The faces each baby cycles through, one second each, after the set-up's "…Exp2".
constexpr const char* kFaces[2][3] = {
    {"Boy_Exp3.png", "Boy_Exp1.png", "Boy_Exp2.png"},
    {"Girl_Exp3.png", "Girl_Exp1.png", "Girl_Exp2.png"},
};

constexpr int kStoryCard = 1;  // `LevelNumber` of the diaper change's story card
constexpr int kDirty = 0;      // a dirt patch's tag until its bottom is clean
constexpr int kWiped = 1;
constexpr int kRubStep = 2;     // opacity a rub takes off a dirt patch
constexpr float kFaceTime = 1;  // seconds each face shows
constexpr float kHandScale = 0.7f, kHandFirstAngle = 130, kHandToBottoms = 220;
constexpr float kGlide = 0.5f, kReturn = 0.2f;

}  // namespace

Sleeping::Sleeping() : ActivityScene(Style{.rowY = 705, .offsetK = 373}) {}

Sleeping* Sleeping::create() { return createAndInit<Sleeping>(); }

Scene* Sleeping::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool Sleeping::init() {
    if (!Layer::init()) return false;
    indexScene = 1;
    setUp({.touches = Setup::Touches::OneByOne, .pollEvery = 0.1f});  // the poll hands the story card back

    addProps();
    hint(kFirstTab, kFirstTabTo, kHandFirstAngle);
    after(&Sleeping::ChangeBoyex1, kFaceTime);
    after(&Sleeping::ChangeGirlex1, kFaceTime);
    openStoryCard(kStoryCard);

    // The babies are plain pictures: their crying is voice and tear only, both from the start.
    twinStyle.chairCryAnim = nullptr;
    twinStyle.smallTears = true;
    twinStyle.smileAnim = "Boy_Smile_Standing_Animation2";
    twinStyle.blinkAnim = "Boy_Eye_Closed_Standing";
    twinStyle.happyStanding = true;  // the boy stands up to smile
    twins[kBoy].seatedTear = boyTear;
    twins[kGirl].seatedTear = girlTear;
    schedule(&Sleeping::repeat_Crying_Boy_on_Chair, 3);
    schedule(&Sleeping::repeat_Crying_girl_on_Chair, 3);
    return true;
}

void Sleeping::addProps() {
    prop({"background", "Slepping_BG.png", At::F, {512, 384}, By::Screen});
    prop({"boyBed", "Bed_2.png", At::P, {373, 448}})->setTag(0);
    prop({"girlBed", "Bed_1.png", At::P, {776, 448}})->setTag(0);
    prop({"toyTable", "Toy_Table.png", At::F, {512, 116}, By::Screen});
    using S = Sleeping;
    static constexpr PropInto<Sleeping> kRows[] = {
        {&S::boy, {"boy", "Boy.png", At::P, {372, 451}, By::S, {.z = 2}}},
        {&S::girl, {"girl", "Girl.png", At::P, {783, 448}, By::S, {.z = 2}}},
        {&S::boyDirt, {"boyDirt", "Daiper_Dirt.png", At::P, kDirtAt[kBoy], By::S, {.scale = 1.5f, .z = 2}}},
        {&S::girlDirt, {"girlDirt", "Daiper_Dirt.png", At::P, kDirtAt[kGirl], By::S, {.scale = 1.5f, .z = 2}}},
        {&S::boyCream, {"boyCream", "cream.png", At::P, kDirtAt[kBoy], By::S, {.z = 2}}},
        {&S::girlCream, {"girlCream", "cream.png", At::P, kDirtAt[kGirl], By::S, {.z = 2}}},
        {&S::boyDiaper, {"boyDiaper", "Care_Daiper1_3.png", At::P, kDiaperHome[kBoy], By::S, {.z = 2}}},
        {&S::girlDiaper, {"girlDiaper", "Care_Daiper2_3.png", At::P, kDiaperHome[kGirl], By::S, {.z = 2}}},
        {&S::boyDiaperDirt,
         {"boyDiaperDirt", "Daiper_Dirt.png", At::Local, {75, 10}, By::One, {.z = 2}},
         &S::boyDiaper},
        {&S::girlDiaperDirt,
         {"girlDiaperDirt", "Daiper_Dirt.png", At::Local, {75, 10}, By::One, {.z = 2}},
         &S::girlDiaper},
        {&S::boyLeftTab, {"boyLeftTab", "Daiper_Black.png", At::P, {325, 416}, By::Screen, kTabBox}},
        {&S::boyRightTab, {"boyRightTab", "Daiper_Black.png", At::P, {417, 414}, By::Screen, kTabBox}},
        {&S::girlLeftTab, {"girlLeftTab", "Daiper_Black.png", At::P, {730, 407}, By::Screen, kTabBox}},
        {&S::girlRightTab, {"girlRightTab", "Daiper_Black.png", At::P, {829, 403}, By::Screen, kTabBox}},
        {&S::binBack, {"binBack", "dust_bin.png", At::P, kOffScreen, By::S, {.z = 2}}},
        {&S::binFront, {"binFront", "dust_bin1.png", At::P, kOffScreen, By::S, {.z = 2}}},
        {&S::towel, {"towel", "towel02.png", At::P, kOffScreen, By::S, {.z = 2}}},
        {&S::hand, {"hand", "Indication_Hand.png", At::P, kFirstTab, By::S, {.scale = kHandScale, .z = 15}}},
        {&S::boyTear, {"boyTear", "eye_tears.png", At::P, {381, 561}, By::S, {.scale = 0.75f, .z = 10}}},
        {&S::girlTear, {"girlTear", "eye_tears.png", At::P, {793, 550}, By::S, {.scale = 0.75f, .z = 10}}},
        {&S::boyFace, {"boyFace", "Boy_Exp2.png", At::P, {371, 449}, By::S, {.z = 10}}},
        {&S::girlFace, {"girlFace", "Girl_Exp2.png", At::P, {785, 448}, By::S, {.z = 10}}},
    };
    props(kRows);
    for (Sprite* n : {boyDirt, girlDirt, boyDiaper, girlDiaper}) n->setTag(kDirty);
    for (Sprite* t : {boyTear, girlTear}) {
        t->setAnchorPoint({0.5f, 1});  // runs down from the eye
        t->setOpacity(0);
    }
    addCryingParticles(kBoy, {104, 307}, {199, 306});
    addCryingParticles(kGirl, {93, 309}, {205, 310});
}

Sprite* Sleeping::tab(Tab t) const {
    static constexpr Sprite* Sleeping::*kTabs[] = {&Sleeping::boyLeftTab, &Sleeping::boyRightTab,
                                                   &Sleeping::girlLeftTab, &Sleeping::girlRightTab};
    return this->*kTabs[t];
}

void Sleeping::addCryingParticles(Baby who, Vec2 left, Vec2 right) {
    const char* side[2] = {"cryingLeft.plist", "cryingRight.plist"};
    const Vec2 at[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* p = ParticleSystem::create(side[i]);
        p->setPosition(at[i]);
        p->setScale(0.8f);
        baby(who)->addChild(p, 500);
        if (i == 0) cryingLeft[who] = p;
    }
}

// === faces =============================================================================================

// Each face shows for a second and then asks for the next one, forever.
void Sleeping::showFace(Baby who, int n) {
    face(who)->setTexture(kFaces[who][n]);
    using Step = void (Sleeping::*)(float);
    static constexpr Step next[2][3] = {
        {&Sleeping::ChangeBoyex2, &Sleeping::ChangeBoyex3, &Sleeping::ChangeBoyex1},
        {&Sleeping::ChangeGirlex2, &Sleeping::ChangeGirlex3, &Sleeping::ChangeGirlex1},
    };
    after(next[who][n], kFaceTime);  // one chain per baby: a face never waits twice
}

// === touch rules =========================================================================================

// Every rule sees the step an earlier rule of the same touch may just have moved on, so a point
// inside two boxes that follow each other advances twice.
bool Sleeping::onTouchBegan(Touch* touch) {
    const Vec2 p = touch->getLocation();
    log("location.x =%f  location.y=%f", p.x, p.y);
    for (int row = 0; row < int(std::size(kCuts)); ++row)
        if (diaperStep == kCuts[row].step && hit(tab(kCuts[row].tab), p)) cutTab(row);

    const Baby picked[2] = {kBoy, kGirl};
    for (Baby who : picked)
        if (diaperStep == (who == kBoy ? kBinBoyDiaper : kBinGirlDiaper) && hit(diaper(who), p)) {
            dragItem = who == kBoy ? kBoyDiaper : kGirlDiaper;
            beginDrag(diaper(who), P(kDiaperHome[who]));
            playEffect(sounds::kPickUp);
            hint({100, 500}, {100, 450});  // toward the bin
        }
    if ((diaperStep == kWipeBoy || diaperStep == kWipeGirl) && hit(towel, p)) {
        dragItem = kTowel;
        beginDrag(towel, P(kBinSpot));
        playEffect(sounds::kPickUp);
        towel->setLocalZOrder(16);  // over the babies, their faces and the hand
    }

    for (int row = 0; row < int(std::size(kCloses)); ++row)
        if (diaperStep == kCloses[row].step && hit(tab(kCloses[row].tab), p)) cutTab(int(std::size(kCuts)) + row);
    return true;
}

// Rows of kCuts, then of kCloses.
void Sleeping::cutTab(int row) {
    const TabTap& t = row < int(std::size(kCuts)) ? kCuts[row] : kCloses[row - int(std::size(kCuts))];
    // At the hand-over nothing of this scene (the boy's looped laugh) may play on into the care
    // scene; the last tab sound is the one that does.
    if (t.step + 1 == kHandedOver) AudioEngine::get().stopAllEffects();
    playEffect("scissors01.mp3");
    diaper(t.whose)->setTexture(t.picture);
    diaperStep = Step(t.step + 1);
    if (diaperStep == kHandedOver) return handOver();
    hint(t.hintAt, t.hintTo, t.hintAngle);
    if (diaperStep == kBinBoyDiaper) {
        // Both old diapers are open: the bin comes in for them.
        binBack->runAction(MoveTo::create(kGlide, P(kBinSpot)));
        binFront->runAction(MoveTo::create(kGlide, P(kBinSpot)));
    } else if (diaperStep == kCloseGirlRight) {
        after(&Sleeping::BoySmileing_Animatiom, 1);
        after(&Sleeping::SetBoyAnimation, 1.15f);  // the lying boy goes once the standing one is up
    }
}

void Sleeping::onTouchMoved(Touch* touch) {
    const Vec2 p = touch->getLocation();
    log("BGLocation.x =%f  BGLocation.y=%f", p.x, p.y);
    if (dragItem == kBoyDiaper || dragItem == kGirlDiaper) {
        const Baby whose = dragItem == kBoyDiaper ? kBoy : kGirl;
        diaper(whose)->setPosition(p);
        if (overlap(diaper(whose), binFront)) dropDiaper(whose);
    } else if (dragItem == kTowel) {
        towel->setPosition(p);
        rub(kBoy);
        if (diaperStep == kWipeGirl) rub(kGirl);
    }
}

void Sleeping::onTouchEnded(Touch*) {
    log("d=%d", int(diaperStep));
    release();
}

// The screen is taken from under the finger (the back key's exit page): the held diaper or towel
// goes home by the release rule, under the page, and the finger's lift finds nothing held.
void Sleeping::sendHeldHome() { release(); }

// Letting go anywhere else: the held diaper or towel goes home.
void Sleeping::release() {
    if (dragItem == kBoyDiaper || dragItem == kGirlDiaper) {
        const Baby whose = dragItem == kBoyDiaper ? kBoy : kGirl;
        playEffect(sounds::kBackToPlace);
        diaper(whose)->runAction(MoveTo::create(kReturn, P(kDiaperHome[whose])));
    } else if (dragItem == kTowel) {
        playEffect(sounds::kBackToPlace);
        runStep(towel, MoveTo::create(kReturn, P(kBinSpot)));
    }
    dragItem = kNothing;
    endDrag();
}

// An old diaper over the bin front: it rises above the bin and sinks in spinning, between the bin's
// back and front.
void Sleeping::dropDiaper(Baby whose) {
    playEffect("trash.wav");
    dragItem = kNone;
    endDrag();
    diaperStep = Step(diaperStep + 1);
    hideHand();
    Sprite* d = diaper(whose);
    binBack->setLocalZOrder(1);
    d->setLocalZOrder(2);
    binFront->setLocalZOrder(3);
    d->runAction(MoveTo::create(kGlide, P(kAboveBin)));
    d->runAction(Sequence::create(DelayTime::create(kGlide),
                                  Spawn::create(MoveTo::create(kGlide, P(kBinSpot)), RotateBy::create(kGlide, 360),
                                                ScaleTo::create(kGlide, 0.5f))));
    diaperDirt(whose)->runAction(Sequence::create(DelayTime::create(1), FadeTo::create(0.2f, 0)));
    if (whose == kBoy) {
        after(&Sleeping::ShowIndication1, 1);
        return;
    }
    // Both old diapers are in: the bin leaves with them and the towel comes in.
    auto later = [](Vec2 to) { return Sequence::create(DelayTime::create(1.5f), MoveTo::create(kGlide, to)); };
    for (Node* n : {binBack, binFront, girlDiaper, boyDiaper}) n->runAction(later(P(kOffScreen)));
    for (Sprite* dd : {boyDiaperDirt, girlDiaperDirt})
        dd->runAction(Sequence::create(DelayTime::create(1.5f), FadeTo::create(0.2f, 0)));
    towel->runAction(later(P(kBinSpot)));
    after(&Sleeping::ShowIndication, 2);
}

// One move of the towel over a dirt patch takes a little of it off; the last of it leaves the
// bottom clean. From full opacity that is 127 moves.
bool Sleeping::rub(Baby who) {
    Sprite* d = dirt(who);
    if (d->getTag() != kDirty || !overlap(towel, d)) return false;
    hideHand();
    if (d->getOpacity() >= kRubStep) d->setOpacity(d->getOpacity() - kRubStep);
    if (d->getOpacity() == 1) clean(who);
    return true;
}

// A bottom wiped clean: stars over it, the towel goes, and the new diaper slides in under it.
void Sleeping::clean(Baby who) {
    if (touchListener) touchListener->setEnabled(false);
    if (menu) menu->setEnabled(false);
    dirt(who)->setTag(kWiped);
    diaperStep = who == kBoy ? kWipeGirl : kCloseBoyRight;
    dragItem = kNone;
    endDrag();

    stars = ParticleSystem::create("giftShopSuccessStars.plist");
    stars->setPosition(150, 150);
    stars->setScale(0.4f);
    baby(who)->addChild(stars.get(), 15);

    towel->runAction(MoveTo::create(kGlide, P(who == kBoy ? kBinSpot : kOffScreen)));
    Sprite* d = diaper(who);
    d->stopAllActions();  // a wipe quicker than the bin's exit must not carry the new diaper off
    d->setTexture("Care_Daiper1_2.png");
    d->setPosition(P(kDiaperHome[who].x, kNewDiaperStartY));
    d->setScale(s);
    d->runAction(Sequence::create(DelayTime::create(kGlide), MoveTo::create(kGlide, P(kNewDiaperRest[who]))));
    cream(who)->runAction(Sequence::create(DelayTime::create(1), FadeTo::create(0.1f, 0)));
    if (who == kBoy) after(&Sleeping::ShowIndication1, 1.1f);
    else after(&Sleeping::ShowIndication2, 1.1f);
}

// === numbered steps ========================================================================================

// The girl's diaper is binned: the hand shows the boy's bottom to wipe.
void Sleeping::ShowIndication(float) {
    hand->setOpacity(255);
    hint({370, 480}, {370, 430});
}

// After the boy's diaper is binned, and again after his wipe: the girl's turn.
void Sleeping::ShowIndication1(float) {
    if (diaperStep == kWipeGirl && stars) stars->setVisible(false);
    TouchStatus(true);  // through the gate: an exit page opened meanwhile keeps the scene asleep
    hand->setOpacity(255);
    hint({782, 470}, {782, 420});
}

// Both bottoms are clean: the hand goes back to the boy's first tab to close.
void Sleeping::ShowIndication2(float) {
    TouchStatus(true);
    if (diaperStep == kCloseBoyRight && stars) stars->setVisible(false);
    hand->setOpacity(255);
    hint({400, 414}, {350, 415}, kHandFirstAngle);
    ScreenImages::preload("Sleeping_care");  // only the closing tabs stand before it now
}

// The standing boy is up: the lying one goes, and his crying with him.
void Sleeping::SetBoyAnimation(float) {
    unschedule(&Sleeping::repeat_Crying_Boy_on_Chair);
    for (Node* n : std::initializer_list<Node*>{boy, boyTear, boyFace, boyDiaper, cryingLeft[kBoy].get()})
        n->setVisible(false);
}

// The girl's new diaper is closed: straight on to the care scene, inside the touch.
void Sleeping::handOver() {
    hideHand();
    ScreenManager::onSleepingCare();
}

// === frame hooks ===========================================================================================

// The boy stands up to smile: a standing figure of his own replaces the lying picture, and the
// frame's smile and blinking run on it.
void Sleeping::BoySmileing_Animatiom() {
    if (!standingBoy) {
        standingBoy =
            SkeletonAnimation::createWithFile("Boy_Standing_Animation.json", "Boy_Standing_Animation.atlas", 1);
        standingBoy->setName("standingBoy");
        standingBoy->setScale(0.68f * s, 0.68f * s);
        standingBoy->setPosition(P(221, 252));
        addChild(standingBoy, 20);
        twins[kBoy].standing = standingBoy;
    }
    ActivityScene::BoySmileing_Animatiom();
}

// --- the hint hand ---------------------------------------------------------------------------------------

void Sleeping::hint(DesignPoint at, DesignPoint to, float angle) {
    if (angle != 0) handAngle = angle;
    glideHand(hand, P(at), P(to), handAngle);
}

void Sleeping::hideHand() {
    hand->stopAllActions();
    hand->setOpacity(0);
}
