#include "activities/diaper_care_dressup/Sleeping_care.h"

#include <utility>

#include "app/frame/globals.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"

using namespace eng;

namespace {

using Care = Sleeping_care;

// --- tables ------------------------------------------------------------------------------------------

// The pick-ups in the order the touch tests them (the design thumbs come between the pacifiers of
// the first two steps and the rest). A row needs `CompletedTask` at its step and the finger on
// `touched`; from then on `held` follows the finger.
struct Pick {
    int step;
    Care::Thing touched, held;
    bool fresh;  // only while `held` is unused (tag 0)
    int target;  // the baby whose target moves to `targetAt` for this drop; -1: none moves
    DesignPoint targetAt;
};
constexpr Pick kPicks[] = {
    {Care::kBoysPacifier, Care::kPacifierB, Care::kPacifierB, true, -1, {}},
    {Care::kGirlsPacifier, Care::kPacifierG, Care::kPacifierG, true, -1, {}},
    {Care::kGirlsMilk, Care::kBottle1, Care::kBottle1, true, -1, {}},
    {Care::kBoysToy, Care::kToy3, Care::kToy3, false, ActivityScene::kGirl, {463, 442}},  // a spot between the babies
    {Care::kWipeGirl, Care::kTissueBox, Care::kTissue, false, -1, {}},
    {Care::kBoysCookie, Care::kBowl, Care::kCookie1, false, ActivityScene::kBoy, {375, 520}},
    {Care::kGirlsToy, Care::kToy2, Care::kToy2, false, ActivityScene::kGirl, {880, 430}},  // beside the girl
    {Care::kGirlsCookie, Care::kBowl, Care::kCookie2, false, ActivityScene::kGirl, {785, 508}},
    {Care::kBoysMilk, Care::kBottle2, Care::kBottle2, true, ActivityScene::kBoy, {375, 520}},
    {Care::kWipeBoy, Care::kTissueBox, Care::kTissue, false, -1, {}},
    {Care::kBoyToSleep, Care::kPacifierB, Care::kPacifierB, false, ActivityScene::kBoy, {375, 520}},
    {Care::kGirlToSleep, Care::kPacifierG, Care::kPacifierG, false, ActivityScene::kGirl, {785, 508}},
};
// `dragItem` of a pick: the pacifiers of the first two steps are 1 and 2, the rest their step.
constexpr int dragOf(int step) { return step <= Care::kGirlsPacifier ? step + 1 : step; }

// Where a released item goes back to, by `dragItem`, how fast, and its z-order there (0: kept). A
// bottle's glass of milk goes with it, 50 below; the tissue fades out at its home.
struct Home {
    int drag;
    DesignPoint at;
    float seconds;
    int z;
};
constexpr Home kHomes[] = {
    {Care::kBoyPacifier, {300, 160}, 0.2f, 0}, {Care::kGirlPacifier, {795, 160}, 0.2f, 0},
    {Care::kGirlsMilk, {721, 195}, 0.5f, 5},   {Care::kBoysToy, {593, 197}, 0.5f, 5},
    {Care::kWipeGirl, {437, 209}, 0.2f, 0},    {Care::kBoysCookie, {208, 190}, 0.2f, 5},
    {Care::kGirlsToy, {938, 190}, 0.2f, 5},    {Care::kGirlsCookie, {265, 190}, 0.2f, 5},
    {Care::kBoysMilk, {810, 195}, 0.5f, 5},    {Care::kWipeBoy, {437, 209}, 0.2f, 0},
    {Care::kBoyToSleep, {593, 160}, 0.2f, 5},  {Care::kGirlToSleep, {938, 160}, 0.2f, 5},
};
constexpr float kGlassBelow = 50;  // the milk's bottom edge under its bottle's centre

// Where the food and toys land on the table after the pacifiers have gone.
struct Landing {
    Care::Thing thing;
    DesignPoint at;
};
constexpr Landing kTablePlaces[] = {
    {Care::kGlass1, {721, 145}},  {Care::kGlass2, {810, 145}},    {Care::kBottle1, {721, 195}},
    {Care::kBottle2, {810, 195}}, {Care::kBowl, {240, 175}},      {Care::kCookie1, {208, 190}},
    {Care::kCookie2, {265, 190}}, {Care::kTissueBox, {440, 175}}, {Care::kToy3, {593, 197}},
    {Care::kToy2, {938, 190}},
};

// Each baby's things and places: the boy drinks bottle 2 and eats cookie 1 and gets toy 3; the
// girl has bottle 1, cookie 2 and toy 2.
struct Places {
    Care::Thing pacifier, bottle, glass, cookie, toy;
    DesignPoint figure;        // the standing and the eating skeleton
    DesignPoint pacifierHome;  // on the table at the start
    DesignPoint inMouth;       // where a pacifier is put in
    DesignPoint pacifierBack;  // where it comes back for sleeping
    DesignPoint bottleAtMouth, glassAtMouth, bottleHome, cookieAtMouth, toySpot;
    DesignPoint awayTo;  // where the pacifier goes once the designs are chosen
};
constexpr Places kAt[2] = {
    {Care::kPacifierB,
     Care::kBottle2,
     Care::kGlass2,
     Care::kCookie1,
     Care::kToy3,
     {221, 252},
     {300, 160},
     {372, 525},
     {593, 160},
     {372, 475},
     {372, 425},
     {810, 195},
     {375, 530},
     {463, 442},
     {-500, 325}},
    {Care::kPacifierG,
     Care::kBottle1,
     Care::kGlass1,
     Care::kCookie2,
     Care::kToy2,
     {631, 240},
     {795, 160},
     {785, 512},
     {938, 160},
     {782, 460},
     {782, 410},
     {721, 195},
     {785, 518},
     {880, 430},
     {1500, 325}},
};

constexpr float kBelow = -500;                                     // the y of things that wait below the screen
constexpr DesignPoint kPanelHome{-500, 425}, kPanelOpen{80, 425};  // full placement
constexpr DesignPoint kTissueHome{437, 209};
constexpr int kFresh = 0, kUsed = 1;          // tags of the pacifiers, bottles, cookies and milk marks
constexpr int kCaring = 101;                  // `LevelNumber` from the set-up to the end: not the completion card's
constexpr int kWipeFloor = 31, kRubStep = 2;  // a rub takes 2 off a moustache; below 31 it is wiped
constexpr float kHandAngle = 130;
constexpr float kFigureScale = 0.68f;
constexpr float kDrinkSeconds = 6;  // the scene takes no input while a baby drinks
constexpr float kEatingClip = 2;    // the eating clip replays this often

Care::Thing glassOf(Care::Thing bottle) {
    return bottle == Care::kBottle1 ? Care::kGlass1 : bottle == Care::kBottle2 ? Care::kGlass2 : Care::kThings;
}
const Pick* pickOf(int drag) {
    for (const Pick& p : kPicks)
        if (dragOf(p.step) == drag) return &p;
    return nullptr;
}
const Home* homeOf(int drag) {
    for (const Home& h : kHomes)
        if (h.drag == drag) return &h;
    return nullptr;
}

}  // namespace

Sleeping_care::Sleeping_care() : ActivityScene(Style{705, 705, 373}) {}

Sleeping_care* Sleeping_care::create() { return createAndInit<Sleeping_care>(); }

Scene* Sleeping_care::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool Sleeping_care::init() {
    if (!Layer::init()) return false;
    indexScene = 1;
    LevelNumber = kCaring;  // a 9 left from an earlier end must not bring the Next button at once
    // Input on from the start: there is no story card. The voice-lock reset comes after the crying
    // loops, as it always has: at 12 s both fire in one frame, and the loops go first.
    setUp({.touches = Setup::Touches::OneByOne,
           .banner = Setup::Banner::HouseStrip,
           .pollEvery = 0.1f,
           .voiceLockReset = false});
    nextButton->setName("nextButton");

    prop({"background", "Slepping_BG.png", At::F, {512, 384}, By::Screen});
    prop({"boyBed", "Bed_2.png", At::P, {373, 448}})->setTag(0);
    prop({"girlBed", "Bed_1.png", At::P, {776, 448}})->setTag(0);
    prop({"toyTable", "Toy_Table.png", At::F, {512, 116}, By::Screen});
    addPanel();
    things[kPacifierB] = prop({"boyPacifier", "baby_pacifier1.png", At::P, {300, kBelow}, By::S, {.z = 5}});
    things[kPacifierG] = prop({"girlPacifier", "baby_pacifier2.png", At::P, {795, kBelow}, By::S, {.z = 5}});
    thing(kPacifierB)->runAction(EaseBounceOut::create(MoveTo::create(1, P(kAt[kBoy].pacifierHome))));
    baby[kBoy].asleep = prop({"boyAsleep", "Boy_Sleeping.png", At::P, {372, 451}, By::S, {.z = 2, .visible = false}});
    baby[kGirl].asleep =
        prop({"girlAsleep", "Girl_Sleeping.png", At::P, {783, 448}, By::S, {.z = 2, .visible = false}});

    addBabies();
    schedule(&Sleeping_care::repeat_Crying_Boy_on_Chair, 3);
    schedule(&Sleeping_care::repeat_Crying_girl_on_Chair, 3);
    scheduleVoiceLockReset();
    addFoodAndWishes();
    after(&Sleeping_care::showIndication, 1);
    return true;
}

// The chooser panel waits off-screen at the left with six designs and its close button.
void Sleeping_care::addPanel() {
    panel = prop({"panel", "grid_caring.png", At::F, kPanelHome, By::S, {.z = 5}});
    for (int n = 1; n <= 6; ++n) {
        thumbs[n - 1] = prop({format("thumb%d", n).c_str(),
                              format("baby_pacifier%d.png", n).c_str(),
                              At::Local,
                              {64, 390 - 65.f * (n - 1)},
                              By::One},
                             panel);
        thumbs[n - 1]->setTag(n);
    }
    auto* close = MenuItemImage::create("BT_close.png", "BT_close.png", [this](Node* sender) { Closebtn(sender); });
    close->setName("panelClose");
    close->setPosition(120, 465);
    close->setScale(0.8f);
    panelMenu = Menu::create(close);
    panelMenu->setPosition(0, 0);
    panel->addChild(panelMenu);
}

SkeletonAnimation* Sleeping_care::addFigure(const char* name, const char* boyFile, Baby who) {
    auto* sk = SkeletonAnimation::createWithFile(forBaby(boyFile, who) + ".json", forBaby(boyFile, who) + ".atlas", 1);
    sk->setName(name);
    sk->setPosition(P(kAt[who].figure));
    sk->setScale(kFigureScale * s);
    addChild(sk, 0);
    return sk;
}

// Both babies stand crying in front of their beds, a tear and crying particles each.
void Sleeping_care::addBabies() {
    baby[kBoy].standing = addFigure("standingBoy", "Boy_Standing_Animation", kBoy);
    baby[kGirl].standing = addFigure("standingGirl", "Boy_Standing_Animation", kGirl);
    baby[kBoy].tear = prop({"boyTear", "eye_tears.png", At::P, {381, 565}, By::S, {.scale = 0.75f, .z = 10}});
    baby[kGirl].tear = prop({"girlTear", "eye_tears.png", At::P, {793, 552}, By::S, {.scale = 0.75f, .z = 10}});
    for (Baby who : {kBoy, kGirl}) {
        BabyProps& b = baby[who];
        b.standing->setTag(0);
        playOnce(b.standing, forBaby("Boy__Cry_Animation1", who));
        b.tear->setAnchorPoint({0.5f, 1});  // runs down from the eye
        b.tear->setOpacity(0);
        const char* side[2] = {"cryingLeft.plist", "cryingRight.plist"};
        const Vec2 at[2] = {{150, 450}, {295, 450}};
        for (int i = 0; i < 2; ++i) {
            b.crying[i] = ParticleSystem::create(side[i]);
            b.crying[i]->setPosition(at[i]);
            b.standing->addChild(b.crying[i].get(), 500);
        }
    }
    baby[kBoy].target = prop({"boyTarget", "detect1.png", At::P, {375, 520}, By::Screen, {.z = 12, .visible = false}});
    baby[kGirl].target =
        prop({"girlTarget", "detect1.png", At::P, {785, 508}, By::Screen, {.z = 12, .visible = false}});
    for (Baby who : {kBoy, kGirl}) baby[who].target->setTag(0);
    hand = prop({"hand", "Indication_Hand.png", At::P, {230, 160}, By::S, {.scale = 0.7f, .z = 70}});
    hand->setRotation(kHandAngle);
    hand->setOpacity(0);

    // The frame's crying and blinking run on the standing figures, with the small tears.
    twinStyle.standingAnim = twinStyle.chairCryAnim = "Boy__Cry_Animation1";
    twinStyle.blinkAnim = "Boy_Eye_Closed_Standing";
    twinStyle.smallTears = true;
    for (Baby who : {kBoy, kGirl})
        twins[who] = {baby[who].standing, baby[who].standing, baby[who].tear, baby[who].tear};
}

// The food, the toys and the tissue wait below the screen until the pacifiers have gone; the
// bubbles and the milk moustaches wait transparent.
void Sleeping_care::addFoodAndWishes() {
    things[kGlass1] = prop({"glass1", "feeding_milk.png", At::P, {721, kBelow}, By::S, {.scale = 0.85f, .z = 5}});
    things[kGlass2] = prop({"glass2", "feeding_milk.png", At::P, {810, kBelow}, By::S, {.scale = 0.85f, .z = 5}});
    things[kBottle1] =
        prop({"bottle1", "feeding_milk_bottle1.png", At::P, {721, kBelow}, By::S, {.scale = 0.85f, .z = 5}});
    things[kBottle2] =
        prop({"bottle2", "feeding_milk_bottle2.png", At::P, {810, kBelow}, By::S, {.scale = 0.85f, .z = 5}});
    things[kBowl] = prop({"cookieBowl", "feeding_cookies_bowl.png", At::P, {240, kBelow}, By::S, {.z = 5}});
    things[kCookie1] = prop({"cookie1", "feeding_cookie.png", At::P, {210, kBelow}, By::S, {.z = 5}});
    things[kCookie2] = prop({"cookie2", "feeding_cookie.png", At::P, {265, kBelow}, By::S, {.z = 5}});
    things[kTissueBox] = prop({"tissueBox", "tissue_box1.png", At::P, {440, kBelow}, By::Screen, {.z = 5}});
    things[kTissue] = prop({"tissue", "tissue_box_paper1.png", At::P, kTissueHome, By::Screen, {.z = 5}});
    things[kToy3] = prop({"toy3", "caring_toy_3.png", At::P, {593, kBelow}, By::S, {.scale = 0.85f, .z = 5}});
    things[kToy2] = prop({"toy2", "caring_toy_2.png", At::P, {938, kBelow}, By::S, {.scale = 0.85f, .z = 5}});
    for (Sprite* t : things) t->setTag(kFresh);
    for (Thing glass : {kGlass1, kGlass2}) thing(glass)->setAnchorPoint({0.5f, 0});  // drains toward its bottom edge
    thing(kTissue)->setOpacity(0);

    baby[kBoy].bubble = prop({"boyBubble", "feeding_thinking1.png", At::P, {213, 642}, By::S, {.scale = 0.9f, .z = 5}});
    baby[kBoy].wish =
        prop({"boyWish", "toy_thumb3.png", At::Local, {102, 95}, By::One, {.scale = 0.6f}}, baby[kBoy].bubble);
    baby[kGirl].bubble =
        prop({"girlBubble", "feeding_thinking.png", At::P, {938, 632}, By::S, {.scale = 0.9f, .z = 5}});
    baby[kGirl].wish = prop({"girlWish", "feeding_milk_bottle1.png", At::Local, {102, 95}, By::One, {.scale = 0.6f}},
                            baby[kGirl].bubble);
    baby[kGirl].milkMark = prop({"girlMilkMark", "feeding_milk_dirt1.png", At::P, {784, 507}, By::S, {.z = 2}});
    baby[kBoy].milkMark = prop({"boyMilkMark", "feeding_milk_dirt1.png", At::P, {374, 522}, By::S, {.z = 2}});
    baby[kBoy].eating = addFigure("eatingBoy", "Boy_Standing_Eating_Animation", kBoy);
    baby[kGirl].eating = addFigure("eatingGirl", "Boy_Standing_Eating_Animation", kGirl);
    for (Baby who : {kBoy, kGirl}) {
        BabyProps& b = baby[who];
        for (Sprite* n : {b.bubble, b.wish, b.milkMark}) n->setOpacity(0);
        b.milkMark->setTag(kFresh);
        b.eating->setOpacity(0);
        playOnce(b.eating, forBaby("Boy_Eating_Animation", who));
    }
}

// The panel's close button has a listener of its own: it answers only while the scene takes input.
void Sleeping_care::onInputGate(bool on) {
    if (panelMenu) panelMenu->setEnabled(on);
}

// === touch rules =========================================================================================

// Each test sees the step an earlier test of the same touch may have moved on; the touch is always
// claimed, but for a second finger while one holds something: that one takes nothing.
bool Sleeping_care::onTouchBegan(Touch* touch) {
    const Vec2 p = touch->getLocation();
    log("location.x =%f  location.y=%f", p.x, p.y);
    if (heldAtBegin(touch)) return false;
    pickRules(p, touch->getId(), true);
    thumbRules(panel->convertToNodeSpace(p));
    pickRules(p, touch->getId(), false);
    return true;
}

// The pick-up rows of the first two steps (the pacifiers) or of the others.
void Sleeping_care::pickRules(Vec2 p, int touchId, bool pacifiers) {
    for (const Pick& row : kPicks) {
        if ((row.step <= kGirlsPacifier) != pacifiers || CompletedTask != row.step || !hit(thing(row.touched), p))
            continue;
        Sprite* held = thing(row.held);
        if (row.fresh && held->getTag() != kFresh) continue;
        playEffect("tool_pick_up.mp3");
        dragItem = dragOf(row.step);
        beginDrag(held, P(homeOf(dragItem)->at), touchId, [this] { dragItem = kNothing; });
        Sprite* glass = glassOf(row.held) != kThings ? thing(glassOf(row.held)) : nullptr;
        if (glass) glass->stopAllActions();  // a landing move would carry the milk away from its bottle
        if (row.step >= kGirlsMilk) {
            if (glass) glass->setLocalZOrder(10);  // first: the milk stays inside its bottle
            held->setLocalZOrder(10);
        }
        if (row.target >= 0) baby[row.target].target->setPosition(P(row.targetAt));
        switch (row.step) {
        case kBoysPacifier: hint({320, 520}, {270, 520}); break;
        case kGirlsPacifier: hint({740, 510}, {690, 510}); break;
        case kWipeGirl:
        case kWipeBoy: held->setOpacity(255); break;  // out of the box; it jumps to the finger at the first move
        case kGirlsCookie: panelHome(); break;
        default: break;
        }
    }
}

// A design thumb restyles what the step offers: the pacifiers at steps 1 and 2, the toys at 5 and 8.
void Sleeping_care::thumbRules(Vec2 inPanel) {
    if (CompletedTask != kGirlsPacifier && CompletedTask != kHerDesign && CompletedTask != kWipeGirl &&
        CompletedTask != kGirlsCookie)
        return;
    for (Sprite* t : thumbs)
        if (hit(t, inPanel)) restyle(t->getTag());
}

void Sleeping_care::onTouchMoved(Touch* touch) {
    const Vec2 p = touch->getLocation();
    log("BGLocation.x =%f  BGLocation.y=%f", p.x, p.y);
    const Pick* row = dragItem > kNone ? pickOf(dragItem) : nullptr;
    if (!row || !holding() || !isDragFinger(touch)) return;
    thing(row->held)->setPosition(p);
    if (glassOf(row->held) != kThings) thing(glassOf(row->held))->setPosition(p.x, p.y - kGlassBelow * sy);
    dropRules();
}

// Whether the dragged item has reached where it goes.
void Sleeping_care::dropRules() {
    switch (dragItem) {
    case kBoyPacifier:
        if (meets(kPacifierB, kBoy)) pacifierIn(kBoy);
        break;
    case kGirlPacifier:
        if (meets(kPacifierG, kGirl)) pacifierIn(kGirl);
        break;
    case kGirlsMilk:
        if (meets(kBottle1, kGirl)) drink(kGirl);
        break;
    case kBoysToy:
        if (meets(kToy3, kGirl)) toyGiven(kBoy);
        break;  // the girl's target marks the boy's toy spot
    case kWipeGirl: rub(kGirl); break;
    case kBoysCookie:
        if (thing(kCookie1)->getTag() == kFresh && meets(kCookie1, kBoy)) cookie(kBoy);
        break;
    case kGirlsToy:
        if (meets(kToy2, kGirl)) toyGiven(kGirl);
        break;
    case kGirlsCookie:
        if (thing(kCookie2)->getTag() == kFresh && meets(kCookie2, kGirl)) cookie(kGirl);
        break;
    case kBoysMilk:
        if (meets(kBottle2, kBoy)) drink(kBoy);
        break;
    case kWipeBoy: rub(kBoy); break;
    case kBoyToSleep:
        if (meets(kPacifierB, kBoy)) pacifierBack(kBoy);
        break;
    case kGirlToSleep:
        if (meets(kPacifierG, kGirl)) pacifierBack(kGirl);
        break;
    default: break;
    }
}

bool Sleeping_care::meets(Thing held, Baby at) const { return overlap(thing(held), baby[at].target); }

// The release rule: whatever is still held goes home. After a drop nothing is held, so nothing
// goes back and no sound plays.
void Sleeping_care::onTouchEnded(Touch* touch) {
    if (!isDragFinger(touch)) return;  // another finger's lift leaves the held item be
    log("CompletedTask=%d", CompletedTask);
    if (dragItem > kNone && holding()) sendHeldHome();
    endDrag();
    dragItem = kNothing;
}

void Sleeping_care::sendHeldHome() {
    const Pick* row = pickOf(dragItem);
    const Home* home = homeOf(dragItem);
    if (!row || !home) return;
    playEffect("tool_back_to_place.mp3");
    Sprite* item = thing(row->held);
    item->stopAllActions();
    item->runAction(MoveTo::create(home->seconds, P(home->at)));
    if (row->held == kTissue) item->runAction(FadeTo::create(home->seconds, 0));
    if (glassOf(row->held) != kThings) {
        Sprite* glass = thing(glassOf(row->held));
        glass->stopAllActions();
        glass->runAction(MoveTo::create(home->seconds, P(home->at.x, home->at.y - kGlassBelow)));
        if (home->z) glass->setLocalZOrder(home->z);
    }
    if (home->z) item->setLocalZOrder(home->z);
    // A pacifier that missed its mouth: the hand shows it again, not the mouth it was heading for.
    if (dragItem == kBoyPacifier || dragItem == kGirlPacifier) pacifierHint(dragItem == kBoyPacifier ? kBoy : kGirl);
}

// === what a drop does ======================================================================================

// A pacifier calms its baby: its crying stops, it blinks, and the panel offers designs.
void Sleeping_care::pacifierIn(Baby who) {
    scheduleParticalEffect();
    dragItem = kNone;
    endDrag();
    ++CompletedTask;
    place(kAt[who].pacifier, kAt[who].inMouth);
    thing(kAt[who].pacifier)->setTag(kUsed);
    openPanel();
    stopCrying(who);
    blinkAfter(who, 0.2f);
    baby[who].tear->setVisible(false);
    for (auto& c : baby[who].crying) c->setVisible(false);
    hideHand();
}

// A baby drinks its bottle for 6 s, without input meanwhile: the bottle wobbles, the milk drains and
// a moustache comes; the eye-blink step 6 s later gives input back.
void Sleeping_care::drink(Baby who) {
    const Places& at = kAt[who];
    Sprite* bottle = thing(at.bottle);
    Sprite* glass = thing(at.glass);
    dragItem = kNone;
    endDrag();
    ++CompletedTask;
    scheduleParticalEffect();
    AudioEngine::get().setBackgroundMusicVolume(0.3f);
    eatingSoundOf(who, "eat.mp3");
    TouchStatus(false);
    holdInput(true);  // no other step's end switches input on while the baby drinks
    drinker = who;
    ++mood[who];
    if (who == kGirl) stopCrying(kGirl);
    else stopBlinking(kBoy);

    bottle->setTag(kUsed);
    place(at.bottle, at.bottleAtMouth);
    place(at.glass, at.glassAtMouth);
    auto* tilts = Sequence::create(RotateTo::create(0.3f, 3), RotateTo::create(0.3f, 3), RotateTo::create(0.3f, 3),
                                   RotateTo::create(0.3f, -3));
    bottle->runAction(Sequence::create(Repeat::create(tilts, 4), RotateTo::create(0.2f, 0)));  // 5 s
    bottle->runAction(Sequence::create(DelayTime::create(kDrinkSeconds), MoveTo::create(0.5f, P(at.bottleHome))));
    glass->runAction(ScaleTo::create(5, 0.85f * s, 0));  // drained, it stays at the mouth
    baby[who].milkMark->runAction(FadeTo::create(5, 255));
    if (who == kGirl)
        for (Sprite* n : {baby[kGirl].bubble, baby[kGirl].wish})
            n->runAction(Sequence::create(DelayTime::create(5), FadeTo::create(0.5f, 0)));

    show(who, kEating);
    playOnce(baby[who].eating, forBaby("Boy_Eating_Animation", who));
    if (who == kGirl)
        for (auto& c : baby[kGirl].crying) c->setVisible(false);
    after("setmilkbottelZorder", 5, [this, who] { setmilkbottelZorder(who); });
    // A cookie's clip still due keeps the replays from starting: one clip timer per baby, as it always was.
    if (!pending(eatingClip(who))) schedule(eatingClip(who), kEatingClip);
    blinkAfter(who, kDrinkSeconds);
}

// A toy given: toy 3 to the boy calms him; toy 2 to the girl. The panel then offers toy designs.
void Sleeping_care::toyGiven(Baby who) {
    scheduleParticalEffect();
    dragItem = kNone;
    endDrag();
    ++CompletedTask;
    Sprite* toy = thing(kAt[who].toy);
    toy->stopAllActions();
    toy->runAction(MoveTo::create(0.15f, P(kAt[who].toySpot)));
    toy->setLocalZOrder(5);
    openPanel();
    Sprite* herWish = baby[kGirl].wish;
    if (who == kBoy) {
        for (int n = 1; n <= 6; ++n) {
            thumbs[n - 1]->setTexture(format("caring_toy_thumb%d.png", n));
            thumbs[n - 1]->setScale(n == 4 ? 0.8f : 0.65f);
        }
        hideWish(kBoy);
        herWish->setTexture("tissue_box1.png");
        showWish(kGirl, 0.2f);
        for (auto& c : baby[kBoy].crying) c->setVisible(false);
        stopCrying(kBoy);
        blinkAfter(kBoy, 0.01f);
    } else {
        hideWish(kGirl);
        herWish->setTexture("feeding_cookie.png");
        herWish->setScale(1.1f);
        showWish(kGirl, 0.2f);
    }
}

// A cookie at the mouth is eaten with the eating figure; 4 s later the other baby wishes again.
void Sleeping_care::cookie(Baby who) {
    scheduleParticalEffect();
    eatingSoundOf(who, "Cookie_eating.mp3");
    Sprite* c = thing(kAt[who].cookie);
    place(kAt[who].cookie, kAt[who].cookieAtMouth);
    c->runAction(ScaleTo::create(0.5f, 0));
    c->setTag(kUsed);
    dragItem = kNothing;
    endDrag();
    stopBlinking(who);
    playOnce(baby[who].eating, forBaby("Boy_Eating_Animation", who));
    after(eatingClip(who), kEatingClip);  // each baby eats one cookie: no second one can wait
    show(who, kEating);
    ++CompletedTask;
    for (Sprite* n : {baby[who].bubble, baby[who].wish})
        n->runAction(Sequence::create(DelayTime::create(2.8f), FadeTo::create(0.1f, 0)));
    blinkAfter(who, 3.8f);
    const int step = CompletedTask;
    if (who == kBoy) after("Change_girl_thinking_food", 4, [this, step] { Change_girl_thinking_food(step); });
    else after("Change_Boy_thinking_food", 4, [this, step] { Change_Boy_thinking_food(step); });
}

// One move of the tissue over a milk moustache takes a little of it off; from full opacity 113
// rubs leave it at 29, and the next one wipes it.
void Sleeping_care::rub(Baby who) {
    Sprite* mark = baby[who].milkMark;
    Sprite* tissue = thing(kTissue);
    if (!overlap(tissue, mark)) return;
    if (mark->getOpacity() >= kWipeFloor) {
        mark->setOpacity(mark->getOpacity() - kRubStep);
        if (takeRubLock()) playEffect("rubbing_soap.mp3");
        return;
    }
    mark->setOpacity(0);
    mark->setTag(kUsed);
    dragItem = kNone;
    endDrag();
    ++CompletedTask;
    runStep(tissue, Spawn::create(FadeTo::create(0.3f, 0), MoveTo::create(0.3f, P(kTissueHome))));
    hideWish(who);
    const int step = CompletedTask;
    after("Change_Boy_thinking_food", 0.3f, [this, step] { Change_Boy_thinking_food(step); });
    if (who == kGirl) showWish(kBoy, 0.15f, 0.3f);
}

// The second pacifier in: the baby falls asleep; after the girl's the scene ends.
void Sleeping_care::pacifierBack(Baby who) {
    scheduleParticalEffect();
    dragItem = kNone;
    endDrag();
    ++CompletedTask;
    place(kAt[who].pacifier, kAt[who].inMouth);
    show(who, kAsleep);
    ++mood[who];
    stopBlinking(who);
    if (who == kBoy) {
        const int step = CompletedTask;
        after("Change_girl_thinking_food", 0.3f, [this, step] { Change_girl_thinking_food(step); });
        return;
    }
    for (Sprite* n : {baby[kGirl].bubble, baby[kGirl].wish}) n->setVisible(false);
    after(&Sleeping_care::EndPlist, 1);
}

// A drop puts the item where it belongs and stops what was moving it.
void Sleeping_care::place(Thing t, DesignPoint at) {
    thing(t)->stopAllActions();
    thing(t)->setPosition(P(at));
}

// === the chooser panel ===================================================================================

void Sleeping_care::openPanel() {
    panel->stopAllActions();
    panel->runAction(MoveTo::create(0.3f, F(kPanelOpen)));
}

void Sleeping_care::panelHome() {
    panel->stopAllActions();  // a slide still opening it would carry it back in
    panel->setPosition(F(kPanelHome));
}

// Thumb n restyles the pacifier just put in (with stars) or the toy just given; with praise.
void Sleeping_care::restyle(int n) {
    scheduleParticalEffect();
    switch (CompletedTask) {
    case kGirlsPacifier:
    case kHerDesign: {
        Sprite* pacifier = thing(CompletedTask == kGirlsPacifier ? kPacifierB : kPacifierG);
        pacifier->setTexture(format("baby_pacifier%d.png", n));
        stars = ParticleSystem::create("giftShopSuccessStars.plist");
        stars->setPosition(44, 31);
        stars->setScale(0.8f);
        pacifier->addChild(stars.get(), 15);
        break;
    }
    case kWipeGirl: thing(kToy3)->setTexture(format("caring_toy_%d.png", n)); break;
    case kGirlsCookie: thing(kToy2)->setTexture(format("caring_toy_%d.png", n)); break;
    default: break;
    }
}

// The panel's close (no tap sound). After the boy's design the girl's pacifier comes; after hers
// both pacifiers go, the babies cry again and the food and toys land on the table.
void Sleeping_care::Closebtn(Node*) {
    panelHome();
    if (CompletedTask == kGirlsPacifier) {
        after(&Sleeping_care::ShowIndication1, 1);
        thing(kPacifierG)->runAction(EaseBounceOut::create(MoveTo::create(1, P(kAt[kGirl].pacifierHome))));
    } else if (CompletedTask == kHerDesign) {
        playEffect("bottle_lid_close.mp3");
        for (Baby who : {kBoy, kGirl}) {
            thing(kAt[who].pacifier)->runAction(EaseBounceOut::create(MoveTo::create(2, P(kAt[who].awayTo))));
            stopBlinking(who);
            ++mood[who];  // a blink still due from the pacifier must not calm a baby crying again
            after(who == kBoy ? "repeat_Crying_boy" : "repeat_Crying_girl", 0.1f, [this, who] { cryAgain(who); });
        }
        moreItem->setVisible(false);  // for good: the Next button will take its place
        moreItem->setEnabled(false);
        CompletedTask = kGirlsMilk;
        after(&Sleeping_care::SetSprite, 2.3f);
        after("Change_girl_thinking_food", 2.5f, [this] { Change_girl_thinking_food(kGirlsMilk); });
    }
}

// === numbered steps ========================================================================================

// The hand shows the boy's pacifier, unless he has it already or it is in the finger.
void Sleeping_care::showIndication() {
    if (CompletedTask == kBoysPacifier && dragItem != kBoyPacifier) pacifierHint(kBoy);
}

// After the boy's design: the hand shows the girl's pacifier, on the same terms.
void Sleeping_care::ShowIndication1() {
    if (CompletedTask == kGirlsPacifier && dragItem != kGirlPacifier) pacifierHint(kGirl);
}

// The food and toys land on the table, at the places they go home to.
void Sleeping_care::SetSprite() {
    playEffect("maker_cake_fly_on_table.mp3");
    for (const Landing& l : kTablePlaces) thing(l.thing)->runAction(MoveTo::create(1, P(l.at)));
}

// The eye-blink step before each of these has already ended the other baby's eating.
void Sleeping_care::Change_girl_thinking_food(int forStep) {
    if (forStep == kGirlToSleep) hideWish(kBoy);  // also when her pacifier went in first
    if (CompletedTask != forStep) return;         // granted meanwhile: no stale wish
    Sprite* wish = baby[kGirl].wish;
    switch (forStep) {
    case kGirlsMilk: showWish(kGirl); break;  // bottle 1, the picture her bubble has held from the start
    case kGirlsToy:
        AudioEngine::get().stopAllEffects();  // the boy's looped cookie sound
        wish->setTexture(thing(kToy2)->getFileName());
        wish->setScale(1);
        showWish(kGirl);
        break;
    case kGirlToSleep:
        wish->setTexture(thing(kPacifierG)->getFileName());
        wish->setScale(1.4f);
        showWish(kGirl);
        break;
    default: break;
    }
}

void Sleeping_care::Change_Boy_thinking_food(int forStep) {
    if (forStep == kBoyToSleep) {
        // The pacifiers come back from below in the designs chosen at the start.
        for (Baby who : {kBoy, kGirl}) {
            Sprite* pacifier = thing(kAt[who].pacifier);
            pacifier->stopAllActions();
            pacifier->setPosition(P(kAt[who].pacifierBack.x, kBelow));
            pacifier->runAction(EaseBounceOut::create(MoveTo::create(1, P(kAt[who].pacifierBack))));
        }
        panelHome();
    }
    if (CompletedTask != forStep) return;
    Sprite* wish = baby[kBoy].wish;
    switch (forStep) {
    case kBoysCookie:  // the girl's wipe fades his bubble in
        wish->setTexture("feeding_cookie.png");
        wish->setScale(1.1f);
        break;
    case kBoysMilk:
        AudioEngine::get().stopAllEffects();  // the girl's looped cookie sound
        wish->setTexture("feeding_milk_bottle2.png");
        wish->setScale(0.6f);
        showWish(kBoy);
        break;
    case kBoyToSleep:
        wish->setTexture(thing(kPacifierB)->getFileName());
        showWish(kBoy);
        break;
    default: break;
    }
}

void Sleeping_care::Girl_eating_animation(float) { playOnce(baby[kGirl].eating, "Girl_Eating_Animation"); }
void Sleeping_care::Boy_eating_animation(float) { playOnce(baby[kBoy].eating, "Boy_Eating_Animation"); }

// 5 s after a drink its bottle and milk go back behind what is dragged.
void Sleeping_care::setmilkbottelZorder(Baby who) {
    thing(kAt[who].glass)->setLocalZOrder(5);
    thing(kAt[who].bottle)->setLocalZOrder(5);
}

// Once the pacifiers have gone: the baby cries again, its tear hidden since the pacifier went in.
void Sleeping_care::cryAgain(Baby who) {
    if (who == kBoy) repeat_Crying_boy();
    else repeat_Crying_girl();
    for (auto& c : baby[who].crying) c->setVisible(true);
    schedule(who == kBoy ? &Sleeping_care::repeat_Crying_Boy_on_Chair : &Sleeping_care::repeat_Crying_girl_on_Chair, 3);
}

// Both asleep: stars over the room and the completion card; its going brings the Next button.
void Sleeping_care::EndPlist() {
    endParticles = ParticleSystem::create("full_clean.plist");
    endParticles->setPosition(F(512, 384));
    endParticles->setScale(sx, sy);
    addChild(endParticles.get(), 500);
    openCompletionCard();
}

// === the babies =============================================================================================

void Sleeping_care::show(Baby who, Figure f) {
    BabyProps& b = baby[who];
    b.standing->setOpacity(f == kStanding ? 255 : 0);
    b.eating->setOpacity(f == kEating ? 255 : 0);
    b.standing->setVisible(f != kAsleep);
    b.eating->setVisible(f != kAsleep);
    b.asleep->setVisible(f == kAsleep);
    figure[who] = f;
}

void Sleeping_care::blinkAfter(Baby who, float delay) {
    const int forStep = CompletedTask, asOf = mood[who];
    after(who == kBoy ? "BoyEye_Bliking_animation" : "GirlEye_Bliking_animation", delay,
          [this, who, forStep, asOf] { eyeBlink(who, forStep, asOf); });
}

// The eye-blink step with this scene's hooks: the standing figure blinks again and the props of
// the step it was asked for change; the drink's own step lets input back on.
void Sleeping_care::eyeBlink(Baby who, int forStep, int asOf) {
    if (mood[who] != asOf) return;  // the baby has started drinking, cried again or fallen asleep since
    if (drinker == who) {
        drinker = -1;
        holdInput(false);
    }
    unschedule(eatingClip(who));  // a drink's replays
    cancel(eatingClip(who));      // a cookie's clip
    show(who, kStanding);
    if (who == kBoy && forStep == kWipeBoy) {
        baby[kBoy].wish->setTexture("tissue_box1.png");
        showWish(kBoy);  // already up, unless his milk came before his wish for it
    }
    if (who == kGirl && forStep == kBoysToy) showWish(kBoy);  // his wish for toy 3
    if (who == kBoy) ActivityScene::BoyEye_Bliking_animation();
    else ActivityScene::GirlEye_Bliking_animation();
}

// The eyes close on the crying and on this baby's own drinking or cookie sound. A praise voice just
// begun and the other twin's drinking play on.
void Sleeping_care::silenceForEyeBlink(Baby who) {
    for (const char* cry : {"boy_cry.mp3", "girl_cry.mp3"}) AudioEngine::get().stopEffects(cry);
    eatingSoundOf(who, nullptr);
}

// A baby makes one eating sound at a time: milk given before the blink that ends its cookie takes
// the cookie's place.
void Sleeping_care::eatingSoundOf(Baby who, const char* loop) {
    if (eatingSound[who]) AudioEngine::get().stopEffect(std::exchange(eatingSound[who], 0u));
    if (loop) eatingSound[who] = playEffect(loop, true);
}

void Sleeping_care::stopCrying(Baby who) {
    unschedule(who == kBoy ? &Sleeping_care::repeat_Crying_Boy_on_Chair : &Sleeping_care::repeat_Crying_girl_on_Chair);
}

void Sleeping_care::stopBlinking(Baby who) {
    unschedule(who == kBoy ? &Sleeping_care::repeat_Boyeye_blinking : &Sleeping_care::repeat_Girleye_blinking);
}

Sleeping_care::Loop Sleeping_care::eatingClip(Baby who) {
    return who == kBoy ? &Sleeping_care::Boy_eating_animation : &Sleeping_care::Girl_eating_animation;
}

// A bubble and its picture, shown (faded in over `fade` after `delay`) or hidden. Showing or hiding
// stops a fade still under way, so a late fade never undoes a newer wish.
void Sleeping_care::showWish(Baby who, float fade, float delay) {
    for (Sprite* n : {baby[who].bubble, baby[who].wish}) {
        n->stopAllActions();
        n->setVisible(true);
        if (fade <= 0 && delay <= 0) n->setOpacity(255);
        else n->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(fade, 255)));
    }
}

void Sleeping_care::hideWish(Baby who) {
    for (Sprite* n : {baby[who].bubble, baby[who].wish}) {
        n->stopAllActions();
        n->setOpacity(0);
    }
}

// --- the hint hand ---------------------------------------------------------------------------------------

void Sleeping_care::hint(DesignPoint at, DesignPoint to) { glideHand(hand, P(at), P(to), kHandAngle); }

void Sleeping_care::pacifierHint(Baby who) {
    hand->setOpacity(255);
    if (who == kBoy) hint({230, 160}, {180, 160});
    else hint({740, 160}, {690, 160});
}

void Sleeping_care::hideHand() {
    hand->stopAllActions();
    hand->setOpacity(0);
}
