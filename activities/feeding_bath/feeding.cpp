/*
 * Runs a meal for two babies as one long chain of steps: seat them, give milk, wipe moustaches,
 * then cookies, juice and mashed potato, up to the completion card. CompletedTask is the step, and
 * the pick rules called from onTouchBegan test it, or a tag on the prop, before hold() stores the
 * object in dragItem. onTouchMoved passes that object to its move rule, which looks for an overlap
 * with a target and starts the step's action; release() sends home whatever did not land. Steps
 * that play out over time switch input off, end the drag and leave the rest to delayed calls, so
 * delays and action lengths have to stay in agreement. The props are shared between steps: tags
 * hold their progress, and the boy's mouth and seat detectors later serve as probe and mark for
 * the kitchen tools.
 */
#include "activities/feeding_bath/feeding.h"

#include <cstdio>
#include <string>

#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

// The eight slices of the cut potato, in the slices board's space, and where each moves as the knife
// passes along it: (after seconds, slice index, new x).
constexpr DesignPoint kSlicePlaces[8] = {{347, 296}, {380, 296}, {415, 294}, {459, 291},
                                         {514, 289}, {575, 288}, {624, 284}, {670, 281}};
// One sideways shift of one slice. The y is not stored, because firstCut() takes it from
// kSlicePlaces, and a slice with several rows moves on from where its previous row left it.
struct SliceMove {
    float after;
    int slice;  // 0-based
    float x;
};
// Slices to the right of the blade are pushed along again at each quarter second, so the later
// ones have more rows. Slice 7 goes from 670 to 685 at 0.75 s, then 700, 715, 730 and at last 745,
// starting at 1.75 s. firstCut() gives each row 0.25 s, so that last move ends at 2 s, when
// stop_knife() is due.
constexpr SliceMove kSliceMoves[] = {
    {0, 0, 325},     {0.25f, 0, 305}, {0.25f, 1, 350}, {0.5f, 2, 400},  {0.75f, 3, 474},
    {0.75f, 4, 529}, {0.75f, 5, 590}, {0.75f, 6, 639}, {0.75f, 7, 685}, {1, 4, 544},
    {1, 5, 605},     {1, 6, 654},     {1, 7, 700},     {1.25f, 5, 620}, {1.25f, 6, 669},
    {1.25f, 7, 715}, {1.5f, 6, 684},  {1.5f, 7, 730},  {1.75f, 7, 745},
};
// Listed from the top down, while secondCut() shows them from the last entry to the first, because
// the knife travels upwards.
constexpr DesignPoint kCuttingPlaces[5] = {{513, 391}, {519, 341}, {527, 295}, {522, 232}, {529, 189}};

// Each peel stroke: where the peeler runs down the potato, and where the peel flies off it.
struct PeelStroke {
    float x;
    DesignPoint particle;  // in the potato's space
};
// Indexed by stroke number minus one: stroke 2 puts the peeler at x 460 and the flying peel at
// (100, 100). The test for peelStrokes <= 3 in movePeeler() keeps the index within these four
// rows, so a fifth stroke needs both changed.
constexpr PeelStroke kPeelStrokes[4] = {{381, {145, 200}}, {460, {100, 100}}, {530, {75, 100}}, {570, {170, 100}}};

// Where a held tool works away from the finger, in design units of the tool's own scale s, so the
// tool meets its target at the same place on the art on every screen.
constexpr DesignPoint kPeelerFromFinger{-50, 0};  // the peeler's foot
constexpr DesignPoint kKnifeEdge{-90, 175};       // the probe under the knife's blade

// The two juice turns, the girl's first. Glass and overlay index 1 is the girl's, 0 the boy's.
struct Turn {
    // The step in which this turn is allowed; juiceRules() compares it with CompletedTask, so one
    // baby's glass does nothing during the other's turn.
    feeding::Task step;
    int glass;  // glass, overlay and baby: 1 the girl, 0 the boy
    const char* spoonPicture;
    const char* overlayAfterDip;
    // Where the spoon is placed while it dips into the glass, whatever the finger's exact position
    // when the overlap was found.
    DesignPoint dip;
    // Where the spoon rests at the baby's mouth while the juice fades from it.
    DesignPoint feedPoint;
    const char* firstLog;
    const char* secondLog;
};
constexpr Turn kTurns[2] = {
    {feeding::kGirlJuice,
     1,
     "feeding_spoon1.png",
     "feeding_glass_yellow1.png",
     {650, 400},
     {765, 545},
     "spoon 1",
     "spoon 4"},
    {feeding::kBoyJuice,
     0,
     "feeding_spoon3.png",
     "feeding_glass_green1.png",
     {450, 400},
     {365, 545},
     "spoon 2",
     "spoon 5"},
};

constexpr int kStoryCard = 8;
// Lets the cuts find the ghost knife by tag and hide it, since no member points to it.
constexpr int kGhostTag = 1001;
// Zero means "not done yet" for chairs, bottles, cookies, moustaches, the dish, the knife and the
// spoon tip. On the glass overlays the tag goes back and forth instead: 0 for an empty spoon, 1
// for a full one.
constexpr int kUntouched = 0;  // the tags of the props whose tags carry their state start here

// A spoon dipping: down into the glass or dish and up again.
Sequence* dipTurn() { return Sequence::create(RotateTo::create(0.2f, -90), RotateTo::create(0.2f, 0)); }
// One swing takes half a second and repeats until the node is removed or its actions are stopped,
// so whoever starts it on the knife must also stop it, as stop_knife() does.
RepeatForever* rock(float a, float b) {
    return RepeatForever::create(Sequence::create(RotateTo::create(0.25f, a), RotateTo::create(0.25f, b)));
}

}  // namespace

feeding::feeding() : ActivityScene(Style{.rowY = 705, .offsetK = 512}) {}

feeding* feeding::create() { return createAndInit<feeding>(); }

Scene* feeding::createScene() { return Scene::createWith(create()); }

// Turns two random draws into two different glass numbers from 1 to 8. When both draws give the
// same number, the second takes the next one up, or 7 if the first is 8. For example, draws 8 and
// 16 both mask to 0, giving glasses 1 and 2; draws 7 and 15 both mask to 7, giving 8 and 7.
void feeding::glassNumbers(unsigned a, unsigned b, int& first, int& second) {
    // Keeping the low three bits gives 0 to 7 for any unsigned value, so no draw has to be
    // rejected.
    a &= 7;
    b &= 7;
    first = int(a) + 1;
    if (b != a) second = int(b) + 1;
    else second = first == 8 ? 7 : first + 1;
}

// === set-up ===========================================================================================

bool feeding::init() {
    if (!Layer::init()) return false;
    setUp({.touches = Setup::Touches::OneByOne, .pollEvery = 0.1f});
    indexScene = 1;
    prop({"background", "feeding_bg.png", At::F, {512, 384}, By::Screen});
    const char* chairNames[2][3] = {{"boyChair", "boyChairFront", "boySeat"},
                                    {"girlChair", "girlChairFront", "girlSeat"}};
    // The chair is two pictures so that a baby can sit between them; setZorder() later puts the
    // back at 1, the baby at 2 and the front at 3. The seat detector stays hidden and serves as a
    // box for overlap tests.
    for (int who : {kBoy, kGirl}) {
        const float x = who == kBoy ? 340 : 730;
        chair[who] = prop({chairNames[who][0], "feeding_chair.png", At::P, {x, 355}});
        chair[who]->setTag(kUntouched);
        chairFront[who] = prop({chairNames[who][1], "feeding_chair1.png", At::P, {x, 328}});
        seatDetector[who] = prop(
            {chairNames[who][2], "detect_hotizontal1.png", At::P, {x, 400}, By::Screen, {.z = 10, .visible = false}});
    }
    // Waits below the screen until TableEntry() raises it.
    table = prop({"table", "feeding_table.png", At::F, {512, -500}, By::Screen, {.z = 2}});

    twinStyle.blinkMusicVolume = 1;
    Standing_baby_Sprites();
    sitting_baby_Sprites();
    Potato_juice();
    TouchStatus(false);  // until the story card, 1.5 s from now, has handed back
    after(&feeding::CallAlert, 1.5f);
    return true;
}

// Creates the effect and hands it to the parent, in whose own coordinates the position is given.
// The returned pointer is for callers that want to hide or scale the effect later.
ParticleSystem* feeding::particle(const char* file, Node* parent, Vec2 at, int z) {
    ParticleSystem* p = ParticleSystem::create(file);
    p->setPosition(at);
    parent->addChild(p, z);
    return p;
}

// Puts both standing babies beside the screen and walks them in over 1.5 s, the same time after
// which init() has the story card opened. It also makes the mouth detectors and hint hands, which
// outlive the standing babies and are used through the rest of the meal.
void feeding::Standing_baby_Sprites() {
    for (int who : {kBoy, kGirl}) {
        const Baby b = Baby(who);
        const std::string base = forBaby("Boy_Standing_Animation", b);
        auto* sk = SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1);
        sk->setName(who == kBoy ? "standingBoy" : "standingGirl");
        // Tag 0 marks a baby that can still be picked up; seat() sets it to 1.
        sk->setTag(0);
        sk->setScale(0.85f * s);
        sk->setPosition(F(who == kBoy ? -500 : 1500, 70));
        addChild(sk, 0);
        playOnce(sk, forBaby("Boy__Cry_Animation1", b));
        sk->runAction(MoveTo::create(1.5f, P(who == kBoy ? 30 : 640, 70)));  // from beside the screen to its place
        twins[who].standing = sk;
        Sprite* tear = prop(
            {who == kBoy ? "boyTear" : "girlTear", "eye_tears.png", At::Local, {241, 458}, By::One, {.z = 500}}, sk);
        // Anchored at its top edge, so doubling its height makes the tear run down instead of
        // growing both ways.
        tear->setAnchorPoint({0.5f, 1});
        tear->runAction(Sequence::create(ScaleTo::create(1.3f, 1, 2), FadeTo::create(0.1f, 0)));
        twins[who].tear = tear;
    }
    scheduleStandingCryWithoutVoice();
    mouthDetector[kBoy] = prop({"boyMouth", "detect1.png", At::P, {200, 250}, By::Screen, {.z = 15}});
    mouthDetector[kGirl] = prop({"girlMouth", "detect1.png", At::P, {800, 250}, By::Screen, {.z = 12}});
    hintHand[kBoy] = prop({"boyHand", "Indication_Hand.png", At::P, {200, 650}, By::Screen, {.z = 70}});
    hintHand[kGirl] = prop({"girlHand", "Indication_Hand.png", At::P, {800, 650}, By::Screen, {.z = 70}});
    for (int who : {kBoy, kGirl}) {
        mouthDetector[who]->setVisible(false);
        hintHand[who]->setRotation(180);
        hintHand[who]->setOpacity(0);
    }
}

// The seated babies exist from the start at their chairs, fully transparent. seat() brings the
// standing figure to this same place and swaps the two by fading, so these positions must match
// the ones it uses.
void feeding::sitting_baby_Sprites() {
    for (int who : {kBoy, kGirl}) {
        const Baby b = Baby(who);
        const std::string base = forBaby("Boy_Setting_Animation", b);
        auto* sk = SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1);
        sk->setName(who == kBoy ? "seatedBoy" : "seatedGirl");
        sk->setScale(0.85f * s);
        sk->setPosition(P(who == kBoy ? 150 : 540, 210));
        addChild(sk, 0);
        playOnce(sk, forBaby("Boy_Eating_Cry_Animation", b));
        sk->setOpacity(0);
        twins[who].seated = sk;
        Sprite* tear = prop({who == kBoy ? "boySeatedTear" : "girlSeatedTear",
                             "eye_tears.png",
                             At::Local,
                             {241, 458},
                             By::One,
                             {.z = 500}},
                            sk);
        tear->setAnchorPoint({0.5f, 1});
        tear->setOpacity(0);
        tear->runAction(Sequence::create(ScaleTo::create(1.3f, 1, 2), FadeTo::create(0.1f, 0)));
        twins[who].seatedTear = tear;
        seatedCry[who][0] = particle("cryingLeft.plist", sk, {150, 450});
        seatedCry[who][1] = particle("cryingRight.plist", sk, {295, 450});
        // Hidden until the baby has sat down; seat() shows them at the moment the seated figure
        // fades in.
        for (auto& p : seatedCry[who]) p->setVisible(false);
    }
}

// Builds the potato kitchen outside the right edge of the screen. The steps bring the parts in as
// they are needed, so being off screen is what keeps a tool from being touched too early within
// its step.
void feeding::Potato_juice() {
    peelBoard = prop({"peelBoard", "potato_alert.png", At::F, {1500, 384}, By::Screen, {.z = 11}});
    slicesBoard = prop({"slicesBoard", "potato_alert1.png", At::F, {1500, 384}, By::Screen, {.z = 11}});
    potato = prop({"potato", "potato.png", At::F, {1500, 361}, By::S, {.z = 11}});
    peeler = prop({"peeler", "potato_piller.png", At::F, {1500, 266}, By::S, {.z = 11}});
    // Anchored at the foot, so the position set from the finger in movePeeler() is where the tool
    // stands and where it meets the guide.
    peeler->setAnchorPoint({0.5f, 0});
    // It marks a line on the potato, so it takes the potato's scale.
    peelGuide = prop({"peelGuide", "doting.png", At::P, {544, 483}, By::S, {.z = 15}});
    // Wider than high, so the peeler finds the guide over more of the potato's width.
    peelGuide->setScaleX(1.5f * s);
    peelGuide->setVisible(false);
    for (int n = 1; n <= 8; ++n) {
        slice[n - 1] = prop({format("slice%d", n).c_str(),
                             format("potato_slice%d.png", n).c_str(),
                             At::Local,
                             kSlicePlaces[n - 1],
                             By::One,
                             {.z = 10}},
                            slicesBoard);
        // Transparent until the peeled potato has turned and faded out; Change_Potato() then fades
        // the slices in at its place.
        slice[n - 1]->setOpacity(0);
        heldSlices.emplace_back(slice[n - 1]);
    }
    for (int n = 1; n <= 5; ++n) {
        cutting[n - 1] = prop({format("cutting%d", n).c_str(),
                               format("cutting_potato%d.png", n).c_str(),
                               At::Local,
                               kCuttingPlaces[n - 1],
                               By::One,
                               {.z = 11}},
                              slicesBoard);
        cutting[n - 1]->setOpacity(0);
    }
    knife = prop({"knife", "potato_knife.png", At::F, {1500, 266}, By::S, {.z = 11}});
    knife->setTag(kUntouched);
    knife->setAnchorPoint({0.5f, 0});
    // A second spoon, kept apart from the table spoon of the juice turns; close_Potato_bg() puts
    // it on the table and moves the other away.
    panelSpoon = prop({"panelSpoon", "feeding_spoon.png", At::F, {1500, 202}, By::S, {.z = 10}});
    crusher = prop({"crusher", "potato_crusher.png", At::F, {1500, 550}, By::S, {.z = 11}});
    crusher->setRotation(-15);
    crusher->setAnchorPoint({0.5f, 1});
}

// Lays the table once it has come to rest. Bottles, cookies, glasses, bubbles and overlays are
// created here, so rules that use them must not run earlier; the chair tags tested in
// onTouchBegan() see to that for touches.
void feeding::AddSprite() {
    playEffect("maker_cake_fly_on_table.mp3");
    // Each lands 20 units below where it appears.
    auto land = [this](const char* name, const char* file, DesignPoint place, By by = By::S) {
        Sprite* sp = prop({name, file, At::P, {place.x, place.y + 20}, by, 1, 5});
        sp->runAction(MoveTo::create(1, P(place)));
        return sp;
    };
    milk[kBoy] = land("milk1", "feeding_milk.png", {700, 215});
    milk[kGirl] = land("milk2", "feeding_milk.png", {790, 220});
    // Anchored at the bottom, so that scaling the height to zero in drink() lowers the milk's
    // surface and leaves its base in place.
    for (Sprite* m : milk) m->setAnchorPoint({0.5f, 0});
    bottle[kBoy] = land("bottle1", "feeding_milk_bottle1.png", {700, 275});
    bottle[kGirl] = land("bottle2", "feeding_milk_bottle2.png", {790, 280});
    cookieBowl = land("cookieBowl", "feeding_cookies_bowl.png", {425, 235});
    cookie[kBoy] = land("cookie1", "feeding_cookie.png", {395, 250});
    cookie[kGirl] = land("cookie2", "feeding_cookie.png", {435, 245});
    potatoDish = land("potatoDish", "feeding_potato.png", {263, 292});

    // Two statements: the order of two draws inside one call's arguments is the compiler's choice.
    const unsigned firstDraw = random32();
    const unsigned secondDraw = random32();
    // glassNo[0] is the boy's glass and glassNo[1] the girl's; the wish bubbles read the same
    // numbers later, so the picture in the bubble matches the glass on the table.
    glassNumbers(firstDraw, secondDraw, glassNo[0], glassNo[1]);
    glass[kBoy] = land("glass1", format("juice_glass%d.png", glassNo[0]).c_str(), {450, 338});
    glass[kGirl] = land("glass2", format("juice_glass%d.png", glassNo[1]).c_str(), {650, 338});
    tableSpoon = land("tableSpoon", "feeding_spoon.png", {603, 202});
    spoonTip = prop({"spoonTip", "doting.png", At::P, {565, 202}, By::Screen, {.scale = 0.75f, .z = 5}});
    spoonTip->setVisible(false);
    // A child of the spoon, so it moves and tilts with it; dip() makes it visible and feed() fades
    // it away.
    spoonJuice = prop({"spoonJuice", "feeding_spoon1.png", At::Local, {50, 53}, By::One}, tableSpoon);
    spoonJuice->setOpacity(0);
    panelSpoonPotato = prop({"panelSpoonPotato", "feeding_spoon4.png", At::Local, {50, 53}, By::One}, panelSpoon);
    panelSpoonPotato->setOpacity(0);
    tissueBox = land("tissueBox", "tissue_box1.png", {584, 273}, By::Screen);
    tissue = land("tissue", "tissue_box_paper1.png", {577, 294}, By::Screen);
    // The loose tissue is transparent while it rests in the box, which is why pickTissue() tests
    // the box for the touch and then shows the tissue.
    tissue->setOpacity(0);

    bubble[kBoy] = prop({"boyBubble", "feeding_thinking1.png", At::P, {150, 700}, By::S, {.scale = 0.9f, .z = 5}});
    wish[kBoy] =
        prop({"boyWish", "feeding_milk_bottle1.png", At::Local, {102, 95}, By::One, {.scale = 0.6f}}, bubble[kBoy]);
    bubble[kGirl] = prop({"girlBubble", "feeding_thinking.png", At::P, {900, 690}, By::S, {.scale = 0.9f, .z = 5}});
    wish[kGirl] =
        prop({"girlWish", "feeding_milk_bottle2.png", At::Local, {102, 95}, By::One, {.scale = 0.6f}}, bubble[kGirl]);
    moustache[kGirl] = prop({"girlMoustache", "feeding_milk_dirt1.png", At::P, {730, 550}, By::S, {.z = 2}});
    moustache[kBoy] = prop({"boyMoustache", "feeding_milk_dirt1.png", At::P, {345, 545}, By::S, {.z = 2}});
    for (Sprite* m : moustache) m->setOpacity(0);
    overlay[kGirl] = prop({"yellowOverlay", "feeding_glass_yellow.png", At::P, {640, 326}, By::S, {.z = 4}});
    overlay[kBoy] = prop({"greenOverlay", "feeding_glass_green.png", At::P, {440, 326}, By::S, {.z = 4}});
    for (Sprite* o : overlay) {
        o->setVisible(false);
        o->runAction(Sequence::create(DelayTime::create(1), Show::create()));  // once the glasses have landed
    }
    for (Node* n : {bottle[kBoy], bottle[kGirl], cookie[kBoy], cookie[kGirl], potatoDish, spoonTip, moustache[kBoy],
                    moustache[kGirl], overlay[kBoy], overlay[kGirl]})
        n->setTag(kUntouched);
}

void feeding::CallAlert() { openStoryCard(kStoryCard); }

// === the poll ===========================================================================================

// A pop-up closed and input is back on: after the story card the standing twins cry their tears and
// a hand glides over each.
void feeding::onHandBack() {
    // Later pop-ups that close also arrive here; without this latch they would add a second set of
    // tears and restart the hands.
    if (firstHintShown) return;
    firstHintShown = true;
    for (int who : {kBoy, kGirl}) {
        standingCry[who][0] = particle("cryingLeft.plist", twins[who].standing, {150, 450});
        standingCry[who][1] = particle("cryingRight.plist", twins[who].standing, {295, 450});
        const float x = who == kBoy ? 200 : 800;
        hintHand[who]->setOpacity(255);
        glideHand(hintHand[who], P(x, 650), P(x + 30, 600));
    }
}

void feeding::checkSchedule(float) {
    // The input gate keeps input off while the completion card is up, so the eye-blink step that
    // would wake the scene under it is refused; once the card has gone, input comes back here, or the
    // player could never reach Home or the back key.
    if (CompletedTask == kFed && LevelNumber == kCompletionCard && !endInputBack && !popupOpen()) {
        // The step alone cannot tell that the card has come and gone, because girlAtePotato() sets
        // kFed 2.5 s before EndPlist() opens the card. The card level and the absence of a pop-up
        // are therefore tested too, and this latch makes the switch happen once.
        endInputBack = true;
        TouchStatus(true);
    }
}

// === touch rules ========================================================================================

// Every rule whose object is under the finger in its step picks it, in this order; a later pick
// takes over from an earlier one.
bool feeding::onTouchBegan(Touch* touch) {
    const Vec2 t = touch->getLocation();
    log("location.x =%f  location.y=%f", t.x, t.y);
    log("CompletedTask=%d", CompletedTask);

    pickStandingBaby(kBoy, t);
    pickStandingBaby(kGirl, t);
    // Nothing on the table is picked before its items have opened.
    if (CompletedTask < kTableComing || chair[kBoy]->getTag() != 1 || chair[kGirl]->getTag() != 1) return true;
    // The objects below are made by AddSprite(), and the chair tags turn to 1 after that, so the
    // test above also keeps these rules from using props that do not exist yet. Several may match
    // one touch; dragItem ends up with the last.
    pickBottle(kBoy, t);
    pickBottle(kGirl, t);
    pickTissue(t);
    pickCookie(kBoy, t);
    pickTableSpoon(t);
    pickCookie(kGirl, t);
    pickPotatoDish(t);
    pickPeeler(t);
    pickKnifeForFirstCut(t);
    pickKnifeForSecondCut(t);
    pickCrusher(t);
    pickPanelSpoon(t);
    return true;
}

// A standing baby, to its chair.
void feeding::pickStandingBaby(Baby who, Vec2 t) {
    SkeletonAnimation* baby = twins[who].standing;
    // A seated baby's standing figure is transparent but still there; its tag of 1 keeps it from
    // being picked again.
    if (!hit(baby, t) || baby->getTag() != 0) return;
    hold(who == kBoy ? kStandingBoy : kStandingGirl, baby);
    pickedBaby = who;
    bobHandAtChair(who);
}

// A baby's milk bottle, to its mouth; it is drawn over the table while held.
void feeding::pickBottle(Baby who, Vec2 t) {
    // No step is tested, so either baby may drink first. The tag alone stops an emptied bottle
    // from being taken a second time.
    if (!hit(bottle[who], t) || bottle[who]->getTag() != 0) return;
    playEffect(sounds::kPickUp);
    hold(who == kBoy ? kBottle1 : kBottle2, bottle[who]);
    // The table's other items lie at 5, so 10 lifts the bottle and its milk over them; both must
    // change together or the milk would be drawn at another depth than its bottle.
    bottle[who]->setLocalZOrder(10);
    milk[who]->setLocalZOrder(10);
}

// A tissue from the box, to wipe the moustaches, once a baby has drunk.
void feeding::pickTissue(Vec2 t) {
    if (!hit(tissueBox, t) || (CompletedTask != kBoyDrank && CompletedTask != kGirlDrank)) return;
    hold(kTissue, tissue);
    tissue->setOpacity(255);
    playEffect(sounds::kPickUp);
}

// A cookie from the bowl: the boy's in his cookie step, the girl's in hers.
void feeding::pickCookie(Baby who, Vec2 t) {
    if (!hit(cookieBowl, t) || CompletedTask != (who == kBoy ? kBoyCookie : kGirlCookie)) return;
    playEffect(sounds::kPickUp);
    hold(who == kBoy ? kCookie1 : kCookie2, cookie[who]);
    cookie[who]->setLocalZOrder(10);
    // The hand over the table is the boy's for both babies' hints, so taking the girl's cookie
    // puts that one away.
    if (who == kBoy) return;
    hintHand[kBoy]->stopAllActions();
    hintHand[kBoy]->setVisible(false);
}

// The table spoon, for the juice turns.
void feeding::pickTableSpoon(Vec2 t) {
    if (!hit(tableSpoon, t) || (CompletedTask != kGirlJuice && CompletedTask != kBoyJuice)) return;
    playEffect(sounds::kPickUp);
    hold(kTableSpoon, tableSpoon);
    hintHand[kBoy]->stopAllActions();
    hintHand[kBoy]->setVisible(false);
    tableSpoon->setLocalZOrder(10);
}

// The hand bobs over the picked baby's chair; the other baby's hand goes quiet.
void feeding::bobHandAtChair(Baby who) {
    const Baby other = who == kBoy ? kGirl : kBoy;
    hintHand[other]->stopAllActions();
    hintHand[other]->setOpacity(0);
    const float x = who == kBoy ? 350 : 700;
    hintHand[who]->setOpacity(255);
    glideHand(hintHand[who], P(x, 650), P(x, 600));
}

// The held object follows the finger, and its rule says what happens where it is now.
void feeding::onTouchMoved(Touch* touch) {
    const Vec2 t = touch->getLocation();
    log("BGLocation.x =%f  BGLocation.y=%f", t.x, t.y);
    // Once a rule has landed its object it sets dragItem to kNone or kIdle. The same finger's
    // further moves then fall through to the default and cannot trigger the step twice.
    switch (dragItem) {
    case kStandingBoy: return moveStandingBaby(kBoy, t);
    case kStandingGirl: return moveStandingBaby(kGirl, t);
    case kBottle1: return moveBottle(kBoy, t);
    case kBottle2: return moveBottle(kGirl, t);
    case kTissue: return moveTissue(t);
    case kCookie1: return moveCookie(kBoy, t);
    case kCookie2: return moveCookie(kGirl, t);
    case kTableSpoon: return moveTableSpoon(t);
    case kPeeler: return movePeeler(t);
    case kKnifeFirst:
    case kKnifeSecond: return moveKnife(t);
    case kCrusher: return moveCrusher(t);
    case kPanelSpoon: return movePanelSpoon(t);
    default: return;
    }
}

// Held by the middle; over its chair the baby sits down.
void feeding::moveStandingBaby(Baby who, Vec2 t) {
    twins[who].standing->setPosition({t.x - 180 * sx, t.y - 250 * sy});
    // While a baby is carried, its mouth detector marks the finger and is tested against the seat;
    // seat() then moves it to the seated baby's mouth for the feeding steps.
    mouthDetector[who]->setPosition(t);
    if (overlap(mouthDetector[who], seatDetector[who])) seat(who);
}

// The milk hangs below its bottle; at the baby's mouth the baby drinks.
void feeding::moveBottle(Baby who, Vec2 t) {
    bottle[who]->setPosition(t);
    milk[who]->setPosition({t.x, t.y - 60 * sy});
    if (overlap(bottle[who], mouthDetector[who])) drink(who);
}

// The tissue wipes the moustache it is over; both wiped, the boy wishes for his cookie.
void feeding::moveTissue(Vec2 t) {
    tissue->setPosition(t);
    rub(kBoy);
    rub(kGirl);
    // rub() raises the count once per moustache, so 2 means both are gone. Setting it to 3 below
    // keeps the continuing finger from starting the bubble's fade again.
    if (wipeCount != 2) return;
    CompletedTask = kBoyCookie;
    wipeCount = 3;
    fadeBubble(kBoy, 0, 0.3f, 255);
}

void feeding::moveCookie(Baby who, Vec2 t) {
    cookie[who]->setPosition(t);
    if (overlap(cookie[who], mouthDetector[who]) && cookie[who]->getTag() == 0) eatCookie(who);
}

// The spoon is held by its handle, its tip 65 left of the finger.
void feeding::moveTableSpoon(Vec2 t) {
    tableSpoon->setPosition({t.x - 65 * s, t.y + 25 * sy});
    spoonTip->setPosition({t.x - 65 * sx, t.y});
    juiceRules();
}

// Runs for a lift with nothing held too; release() then finds no matching case and merely clears
// the drag.
void feeding::onTouchEnded(Touch*) {
    log("CompletedTask=%d", CompletedTask);
    log("PotatoNo=%d", PotatoNo);
    release();
}

// A finger took `item`: the base sends it home should a pop-up take the screen before the lift. It
// stops what the object was doing: a walk-in still under way would pull a baby off the finger.
void feeding::hold(int item, Node* n) {
    dragItem = item;
    beginDrag(n, n->getPosition());
}

// The screen is taken from under the finger (the back key's exit page): the held object goes home
// by the release rule, under the page, and the finger's lift finds nothing held.
void feeding::sendHeldHome() { release(); }

// Letting go anywhere else: the held object goes home.
void feeding::release() {
    switch (dragItem) {
    case kStandingBoy:
    case kStandingGirl: {
        const Baby who = dragItem == kStandingBoy ? kBoy : kGirl;
        // The same spot where the walk-in ended, so a dropped baby returns to its first place and
        // the hand points to the chair again.
        runStep(twins[who].standing, MoveTo::create(0.3f, P(who == kBoy ? 30 : 640, 70)));
        bobHandAtChair(who);
        break;
    }
    case kBottle1:
    case kBottle2: {
        const int who = dragItem == kBottle1 ? kBoy : kGirl;
        playEffect(sounds::kBackToPlace);
        bottle[who]->setLocalZOrder(5);
        milk[who]->setLocalZOrder(5);
        // These are the places where AddSprite() landed the bottles. The milk belongs 60 lower:
        // the boy's bottle at 275 goes with milk at 215, so a change here has to be made in both
        // methods.
        const DesignPoint home = who == kBoy ? DesignPoint{700, 275} : DesignPoint{790, 280};
        runStep(bottle[who], MoveTo::create(0.5f, P(home)));
        milk[who]->runAction(MoveTo::create(0.5f, P(home.x, home.y - 60)));
        break;
    }
    case kTissue:
        playEffect(sounds::kBackToPlace);
        runStep(tissue, MoveTo::create(0.2f, P(577, 314)));
        tissue->runAction(FadeTo::create(0.2f, 0));
        break;
    case kCookie1:
    case kCookie2: {
        const int who = dragItem == kCookie1 ? kBoy : kGirl;
        playEffect(sounds::kBackToPlace);
        runStep(cookie[who], MoveTo::create(0.2f, who == kBoy ? P(395, 250) : P(435, 245)));
        cookie[who]->setLocalZOrder(5);
        break;
    }
    case kTableSpoon:
        playEffect(sounds::kBackToPlace);
        runStep(tableSpoon, MoveTo::create(0.2f, P(603, 222)));
        tableSpoon->setLocalZOrder(5);
        break;
    default: releasePotatoItems(); break;
    }
    // Cleared for every case, including kDish, which has nothing to send home.
    dragItem = kNone;
    endDrag();
}

// === seating and the table ===============================================================================

void feeding::seat(Baby who) {
    // Ends the drag, parks the detectors and exchanges the standing baby for the seated one. The
    // standing figure glides for 0.9 s and fades for 0.1 s; the seated figure waits 0.9 s and
    // fades in over the same last tenth.
    scheduleParticalEffect();
    // The drag is ended while the finger is still down; otherwise its lift would reach release()
    // and send the baby back to its standing place.
    dragItem = kIdle;
    endDrag();
    hintHand[who]->stopAllActions();
    hintHand[who]->setVisible(false);
    if (who == kBoy) {
        // From here on the detector marks the seated mouth, and bottle, cookie and juice spoon are
        // tested against it.
        mouthDetector[kBoy]->setPosition(P(350, 560));
    } else {
        mouthDetector[kGirl]->setVisible(false);
        mouthDetector[kGirl]->setPosition(P(750, 550));
    }
    seatDetector[who]->setVisible(false);
    // The standing tears are created by onHandBack(), so the pointers are tested before use.
    for (auto& p : standingCry[who])
        if (p) p->setVisible(false);
    twins[who].tear->setVisible(false);
    twins[who].standing->setTag(1);
    if (who == kBoy) unschedule(&feeding::repeat_Crying_boy);
    else unschedule(&feeding::repeat_Crying_girl);

    // The running motions are stopped first, so that nothing started earlier competes with the
    // glide to the chair.
    twins[who].standing->stopAllActions();
    twins[who].standing->runAction(
        Sequence::create(MoveTo::create(0.9f, P(who == kBoy ? 150 : 540, 210)), FadeTo::create(0.1f, 0)));
    runStep(twins[who].seated, Sequence::create(DelayTime::create(0.9f), FadeTo::create(0.1f, 255)));
    after(&feeding::setZorder, 0.5f);
    after(who == kBoy ? "sittingBoyplist" : "sittingGirlplist", 0.9f, [this, who] {
        for (auto& p : seatedCry[who]) p->setVisible(true);
    });
    ++seatedCount;
    if (who == kBoy) schedule(&feeding::repeat_Crying_Boy_on_Chair, 3);
    else schedule(&feeding::repeat_Crying_girl_on_Chair, 3);
    // Counts seats instead of naming the last baby, so the babies can be seated in either order.
    if (seatedCount == 2) tableComing();
}

// The second baby seated calls the table; the more-games button goes for the rest of the meal.
void feeding::tableComing() {
    CompletedTask = kTableComing;
    moreItem->setVisible(false);
    moreItem->setEnabled(false);
    // The second baby needs 1 s to glide and fade into its chair, so the table starts half a
    // second after that.
    after(&feeding::TableEntry, 1.5f);
}

// Chair back, baby and chair front are stacked in that order, so the front of the chair covers the
// baby's lap.
void feeding::setZorder() {
    const int who = pickedBaby;
    chair[who]->setLocalZOrder(1);
    twins[who].standing->setLocalZOrder(2);
    twins[who].seated->setLocalZOrder(2);
    chairFront[who]->setLocalZOrder(3);
}

// The table bounces up for 1.5 s, then AddSprite() drops the items, which land 1 s later at 2.5 s.
// Chane_tag() opens the picks at 3 s, after everything has settled; shortening its delay would let
// a falling item be taken.
void feeding::TableEntry() {
    playEffect(sounds::kBackToPlace);
    CompletedTask = kGiveMilk;
    runStep(table, EaseBounceOut::create(MoveTo::create(1.5f, F(512, 200))));
    after(&feeding::AddSprite, 1.5f);
    after(&feeding::Chane_tag, 3);
}

// The chairs carry the "table is open" sign: onTouchBegan() skips the table's rules until both
// tags are 1.
void feeding::Chane_tag() {
    chair[kBoy]->setTag(1);
    chair[kGirl]->setTag(1);
}

// === milk, tissue, cookies, juice =========================================================================

void feeding::drink(Baby who) {
    dragItem = kIdle;
    endDrag();
    // The step also records who drank last; pickTissue() opens on either value and
    // setmilkbottelZorder() reads the baby from it.
    CompletedTask = who == kBoy ? kBoyDrank : kGirlDrank;
    scheduleParticalEffect();
    AudioEngine::get().setBackgroundMusicVolume(who == kBoy ? 0.3f : 0.5f);
    playEffect("eat.mp3", true);
    TouchStatus(false);
    if (who == kBoy) unschedule(&feeding::repeat_Crying_Boy_on_Chair);
    else unschedule(&feeding::repeat_Crying_girl_on_Chair);

    bottle[who]->setTag(1);
    bottle[who]->setPosition(who == kBoy ? P(340, 500) : P(730, 495));
    milk[who]->setPosition(who == kBoy ? P(340, 440) : P(730, 435));
    std::vector<Action*> rocking;
    // Sixteen swings of 0.3 s make 4.8 s, and the 0.2 s return to upright brings the total to 5 s,
    // the length of the milk's and the moustache's actions. Change one and the others have to
    // follow.
    for (int i = 0; i < 16; ++i) rocking.push_back(RotateTo::create(0.3f, i % 4 == 3 ? -3 : 3));
    rocking.push_back(RotateTo::create(0.2f, 0));
    bottle[who]->runAction(Sequence::create(rocking));
    milk[who]->runAction(ScaleTo::create(5, s, 0));
    fadeBubble(who, 5, 0.5f, 0);
    moustache[who]->runAction(FadeTo::create(5, 255));
    bottle[who]->runAction(
        Sequence::create(DelayTime::create(5), MoveTo::create(0.5f, who == kBoy ? P(700, 265) : P(790, 280))));
    playOnce(twins[who].seated, forBaby("Boy_Eating_Animation", who));
    for (auto& p : seatedCry[who]) p->setVisible(false);

    after(&feeding::setmilkbottelZorder, 5);
    if (who == kBoy) schedule(&feeding::Boy_eating_animation, 2);
    else schedule(&feeding::Girl_eating_animation, 2);
    if (who == kBoy) after(&feeding::BoySmileing_Animatiom, 6);
    else after(&feeding::GirlSmileing_Animatiom, 6);
}

// Puts the bottle and its milk back among the table's items after the drink. The baby is taken
// from the step, and in any other step nothing is changed.
void feeding::setmilkbottelZorder() {
    if (CompletedTask != kBoyDrank && CompletedTask != kGirlDrank) return;
    const int who = CompletedTask == kBoyDrank ? kBoy : kGirl;
    bottle[who]->setLocalZOrder(5);
    milk[who]->setLocalZOrder(5);
}

void feeding::rub(Baby who) {
    Sprite* m = moustache[who];
    if (!overlap(tissue, m) || m->getOpacity() == 0) return;
    // Each move over the moustache takes 2 from its opacity, so from 255 it reaches 1 after 127
    // moves. The test below waits for exactly 1, which works because the start is odd; an even
    // start would run to 0 and the wipe would not be counted.
    if (m->getOpacity() > 1) {
        m->setOpacity(m->getOpacity() - 2);
        if (takeRubLock()) playEffect("rubbing_soap.mp3");
    }
    if (m->getOpacity() != 1 || m->getTag() != 0) return;
    ++wipeCount;
    // The tag makes the count go up once per moustache, though the tissue may stay over it for
    // many more moves.
    m->setTag(1);
    tissue->runAction(FadeTo::create(0.3f, 0));
    runStep(tissue, MoveTo::create(0.3f, F(577, 294)));
    setBubble(who, 0);
    if (who == kBoy) {
        // The boy's next wish is prepared while his bubble is hidden; moveTissue() fades it in
        // once both faces are wiped.
        wish[kBoy]->setTexture("feeding_cookie.png");
        wish[kBoy]->setScale(1.1f);
    }
}

// The baby eats for about 3 s with input off, and the cookie shrinks to nothing at its mouth. The
// bubble is gone by 2.9 s, the other baby's new wish starts at 3 s and also stops the eating
// sound, and input returns at 3.1 s.
void feeding::eatCookie(Baby who) {
    Sprite* c = cookie[who];
    playEffect("Cookie_eating.mp3", true);
    c->setPosition(who == kBoy ? P(350, 550) : P(740, 550));
    c->runAction(ScaleTo::create(0.5f, 0));
    // Marks the cookie as eaten; moveCookie() tests this tag, so the cookie cannot be eaten twice.
    c->setTag(1);
    dragItem = kNone;
    endDrag();
    TouchStatus(false);
    if (who == kBoy) {
        // Blinking is taken off the schedule during the meal and set again below with a 3.33 s
        // interval, so it does not cut into the eating animation.
        unschedule(&feeding::repeat_Boyeye_blinking);
        after(&feeding::Boy_eating_animation, 0.01f);
        // The steps alternate between the babies: the boy's cookie leads to the girl's juice, her
        // second spoonful to her cookie, and that to the boy's juice.
        CompletedTask = kGirlJuice;
    } else {
        unschedule(&feeding::repeat_Girleye_blinking);
        after(&feeding::Girl_eating_animation, 0.01f);
        CompletedTask = kBoyJuice;
    }
    fadeBubble(who, 2.8f, 0.1f, 0);
    if (who == kBoy) {
        after(&feeding::Change_girl_thinking_food, 3);
        schedule(&feeding::repeat_Boyeye_blinking, 3.33f);
    } else {
        after(&feeding::Change_Boy_thinking_food, 3);
        schedule(&feeding::repeat_Girleye_blinking, 3.33f);
    }
    after("cookieInputOn", 3.1f, [this] { TouchStatus(true); });
}

// Dip, feed, dip, feed: each baby's two spoonfuls from its own glass.
void feeding::juiceRules() {
    // Two values drive this: the overlay's tag says whether the spoon is full, and spoonState
    // counts within a turn. For the girl, the first dip leaves the state at 0 and feeding makes it
    // 1; the second dip makes it 2 and feeding makes it 3, after which feed() resets it to 0 for
    // the boy.
    for (int turn : {0, 1}) {
        const Turn& tr = kTurns[turn];
        if (overlap(spoonTip, glass[tr.glass]) && spoonState == 0 && CompletedTask == tr.step &&
            overlay[tr.glass]->getTag() == 0)
            dip(turn, true);
    }
    for (int turn : {0, 1}) {
        const Turn& tr = kTurns[turn];
        if (overlap(spoonTip, mouthDetector[tr.glass]) && overlay[tr.glass]->getTag() == 1 && CompletedTask == tr.step)
            feed(turn);
    }
    for (int turn : {0, 1}) {
        const Turn& tr = kTurns[turn];
        if (overlap(spoonTip, glass[tr.glass]) && spoonState == 1 && CompletedTask == tr.step &&
            overlay[tr.glass]->getTag() == 0)
            dip(turn, false);
    }
}

void feeding::dip(int turn, bool first) {
    const Turn& tr = kTurns[turn];
    log("%s", first ? tr.firstLog : tr.secondLog);
    // The spoon is full now; with this tag juiceRules() refuses another dip and allows feeding.
    overlay[tr.glass]->setTag(1);
    if (first) spoonJuice->setTexture(tr.spoonPicture);
    else spoonState = 2;
    spoonJuice->runAction(FadeTo::create(0.2f, 255));
    tableSpoon->setPosition(P(tr.dip));
    runStep(tableSpoon, dipTurn());
    // The level drops at the first dip; after the second, feed() hides the overlay altogether.
    if (first) overlay[tr.glass]->setTexture(tr.overlayAfterDip);
}

// Empties the spoon into the baby whose turn it is. The spoon stays at the mouth for 1.8 s and
// goes home in 0.2 s, while its juice fades over the same 2 s, and the smile follows at 2.2 s.
void feeding::feed(int turn) {
    const Turn& tr = kTurns[turn];
    const Baby who = Baby(tr.glass);
    overlay[tr.glass]->setTag(0);
    ++spoonState;
    log("spoon 3");
    scheduleParticalEffect();
    AudioEngine::get().setBackgroundMusicVolume(0.5f);
    playEffect("eat.mp3", true);
    TouchStatus(false);
    if (who == kGirl) unschedule(&feeding::repeat_Girleye_blinking);
    else unschedule(&feeding::repeat_Boyeye_blinking);
    playOnce(twins[who].seated, forBaby("Boy_Eating_Animation", who));
    if (who == kGirl) after(&feeding::GirlSmileing_Animatiom, 2.2f);
    else after(&feeding::BoySmileing_Animatiom, 2.2f);
    tableSpoon->setPosition(P(tr.feedPoint));
    tableSpoon->setLocalZOrder(10);
    spoonJuice->runAction(FadeTo::create(2, 0));
    // The drag ends here, so the finger cannot pull the spoon from the mouth, and the player has
    // to take it up again for the next spoonful.
    dragItem = kNone;
    endDrag();
    tableSpoon->runAction(Sequence::create(DelayTime::create(1.8f), MoveTo::create(0.2f, P(603, 222))));
    // The count is read before it is raised: 0 and 1 are the girl's spoonfuls, 2 and 3 the boy's.
    // The first of each pair calls for another hint, the second closes the turn and sets the next
    // step.
    switch (spoonfulCount) {
    case 0: after(&feeding::showIndication, 1.9f); break;
    case 1:
        overlay[kGirl]->setVisible(false);
        CompletedTask = kGirlCookie;
        // The boy's first dip requires state 0, so leaving the girl's final 3 here would block his
        // turn.
        spoonState = 0;
        break;
    case 2: after(&feeding::ShowIndication1, 1.9f); break;
    case 3:
        overlay[kBoy]->setVisible(false);
        CompletedTask = kBoyPeel;
        break;
    default: break;
    }
    ++spoonfulCount;
}

// Shows the way from glass to mouth in a loop. The hand glides up for 1 s, fades out, jumps back
// in a hundredth of a second while invisible and fades in again, so its return is not seen. The
// boy's hand does this for both babies.
void feeding::juiceHint(float fromX, float toX) {
    Sprite* hand = hintHand[kBoy];
    hand->stopAllActions();
    hand->setRotation(0);
    hand->setLocalZOrder(9);
    hand->setVisible(true);
    const Vec2 from = P(fromX, 330);
    hand->setPosition(from);
    hand->runAction(RepeatForever::create(Sequence::create(MoveTo::create(1, P(toX, 550)), FadeTo::create(0.1f, 0),
                                                           MoveTo::create(0.01f, from), FadeTo::create(0.1f, 255))));
}

// Two small hops on the spot after each 2 s pause. The landing point is read when this is called,
// so the spoon must already be in its place; otherwise it would hop to wherever it was then.
void feeding::hopSpoon(Node* spoon) {
    spoon->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(2), JumpTo::create(1, spoon->getPosition(), 25 * sy, 2))));
}

void feeding::setBubble(Baby who, int opacity) {
    // The smile and blink steps can come before AddSprite() has made the bubbles; bubble and wish
    // are made together, so one test covers both.
    if (!bubble[who]) return;
    bubble[who]->setOpacity(opacity);
    wish[who]->setOpacity(opacity);
}

// Bubble and wish fade with equal timing as two separate nodes. There is no test for a missing
// bubble here, so call it after AddSprite().
void feeding::fadeBubble(Baby who, float delay, float d, int opacity) {
    for (Node* n : {static_cast<Node*>(bubble[who]), static_cast<Node*>(wish[who])})
        n->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(d, opacity)));
}

// Used twice: after the boy's cookie the girl wishes for her juice, after his potato she wishes
// for hers. The step tells the two apart, so it must be set before this delayed call runs. It also
// ends the sound of the other baby's eating.
void feeding::Change_girl_thinking_food() {
    AudioEngine::get().stopAllEffects();
    if (CompletedTask == kGirlPeel) {
        wish[kGirl]->setTexture("feeding_potato.png");
        wish[kGirl]->setScale(0.6f);
    } else {
        wish[kGirl]->setTexture(format("juice_glass%d.png", glassNo[1]));
        tableSpoon->setLocalZOrder(10);
        hopSpoon(tableSpoon);
    }
    fadeBubble(kGirl, 0.2f, 0.3f, 255);
}

void feeding::Change_Boy_thinking_food() {
    AudioEngine::get().stopAllEffects();
    wish[kBoy]->setTexture(format("juice_glass%d.png", glassNo[0]));
    wish[kBoy]->setScale(1.5f, 1.75f);
    fadeBubble(kBoy, 0.2f, 0.3f, 255);
}

// === frame hooks ===========================================================================================

void feeding::BoySmileing_Animatiom() {
    ActivityScene::BoySmileing_Animatiom();
    unschedule(&feeding::Boy_eating_animation);
    setBubble(kBoy, 0);
}

void feeding::GirlSmileing_Animatiom() {
    ActivityScene::GirlSmileing_Animatiom();
    unschedule(&feeding::Girl_eating_animation);
    setBubble(kGirl, 0);
}

void feeding::BoyEye_Bliking_animation(float dt) {
    ActivityScene::BoyEye_Bliking_animation(dt);
    // The bubble is hidden first and shown again in just the two cases below, so an old wish does
    // not linger.
    setBubble(kBoy, 0);
    if (CompletedTask == kBoyPeel) {
        // A value that none of the spoon tests look for: the dips need 0 or 1 and the tissue wish
        // needs 0.
        spoonState = 4;
        setBubble(kBoy, 255);
        wish[kBoy]->setTexture("feeding_potato.png");
        wish[kBoy]->setScale(0.6f);
    } else if (spoonState == 0) {
        // The spoon state is still 0 between the milk and the first spoonful, which is when the
        // baby may be asking for a tissue.
        setBubble(kBoy, 255);
        wish[kBoy]->setTexture("tissue_box1.png");
    }
}

void feeding::GirlEye_Bliking_animation(float dt) {
    ActivityScene::GirlEye_Bliking_animation(dt);
    if (CompletedTask == kGirlCookie) {
        wish[kGirl]->setTexture("feeding_cookie.png");
        wish[kGirl]->setScale(0.9f);
    } else if (spoonState == 0) {
        wish[kGirl]->setTexture("tissue_box1.png");
    }
    // Relies on the order of the step values: the girl's bubble shows in the steps before
    // kGirlFeedPotato and is hidden from there on. A new step has to be inserted with this
    // comparison in mind.
    setBubble(kGirl, CompletedTask < kGirlFeedPotato ? 255 : 0);
}

// === the potato ==============================================================================================

// The potato dish opens the peeling board; the girl's potato starts from a fresh one.
void feeding::pickPotatoDish(Vec2 t) {
    const bool girl = CompletedTask == kGirlPeel;
    if (!hit(potatoDish, t) || (!girl && CompletedTask != kBoyPeel) || potatoDish->getTag() != 0) return;
    playEffect(sounds::kPickUp);
    // The dish does not follow the finger; this value has no move or release rule, so the touch
    // just opens the board.
    dragItem = kDish;
    // Keeps a second touch from restarting the peeling; close_Potato_bg() sets the tag back to 0
    // for the girl's round.
    potatoDish->setTag(1);
    peelStrokes = 0;
    potato->setPosition(P(510, 361));
    peeler->setPosition(P(833, 266));
    peelBoard->setPosition(P(512, 384));
    // Chooses between the boy's and the girl's next step in the methods that both rounds share.
    potatoForGirl = girl ? 1 : 0;
    if (!girl) return;
    // The boy's round left the potato peeled, turned by -90 degrees and transparent, and the knife
    // with tag 3. All of this is undone so that the girl's round can pass through the same
    // methods.
    potato->setTexture("potato.png");
    potato->setRotation(0);
    potato->setOpacity(255);
    PotatoNo = 0;
    knife->setTag(0);
    panelSpoon->setLocalZOrder(5);
}

// The peeler, tilted to peel.
void feeding::pickPeeler(Vec2 t) {
    if (!hit(peeler, t) || (CompletedTask != kBoyPeel && CompletedTask != kGirlPeel)) return;
    playEffect(sounds::kPickUp);
    hold(kPeeler, peeler);
    peeler->runAction(RotateTo::create(0.01f, 25));
}

// The knife for the cut along the potato: a ghost knife shows the stroke, and the cut's mark moves
// onto the board.
void feeding::pickKnifeForFirstCut(Vec2 t) {
    if (!hit(knife, t) || (CompletedTask != kBoyFirstCut && CompletedTask != kGirlFirstCut)) return;
    playEffect(sounds::kPickUp);
    hold(kKnifeFirst, knife);
    Sprite* ghost = ghostKnife(423, 11, 150);
    ghost->runAction(
        Sequence::create(MoveTo::create(1, P(983, 266)), MoveTo::create(1, P(423, 266)), RemoveSelf::create()));
    ghost->runAction(rock(-25, 0));
    // The boy has long been seated, so his seat detector is free to be the cutting mark. The
    // second cut uses it where this leaves it.
    seatDetector[kBoy]->setPosition(P(500, 400));
    seatDetector[kBoy]->setLocalZOrder(11);
}

// The knife for the cut across, with its ghost stroke.
void feeding::pickKnifeForSecondCut(Vec2 t) {
    if (!hit(knife, t) || (CompletedTask != kBoySecondCut && CompletedTask != kGirlSecondCut)) return;
    playEffect(sounds::kPickUp);
    hold(kKnifeSecond, knife);
    Sprite* ghost = ghostKnife(730, 10, 175);
    ghost->runAction(
        Sequence::create(MoveTo::create(1, P(730, 516)), MoveTo::create(1, P(730, 266)), RemoveSelf::create()));
    ghost->runAction(rock(-65, -50));
}

// The crusher, drawn over the bowl.
void feeding::pickCrusher(Vec2 t) {
    if (!hit(crusher, t) || (CompletedTask != kBoyMash && CompletedTask != kGirlMash)) return;
    playEffect(sounds::kPickUp);
    crusher->setLocalZOrder(20);
    hold(kCrusher, crusher);
}

// The spoon for the mashed potato; the boy's mouth target goes back to his mouth.
void feeding::pickPanelSpoon(Vec2 t) {
    if (!hit(panelSpoon, t) || (CompletedTask != kBoyFeedPotato && CompletedTask != kGirlFeedPotato)) return;
    playEffect(sounds::kPickUp);
    hold(kPanelSpoon, panelSpoon);
    hintHand[kBoy]->stopAllActions();
    hintHand[kBoy]->setVisible(false);
    mouthDetector[kBoy]->setPosition(P(350, 560));
}

Sprite* feeding::ghostKnife(float x, int z, int opacity) {
    Sprite* ghost = prop({"ghostKnife", "potato_knife.png", At::F, {x, 266}, By::S, {.z = z}});
    ghost->setTag(kGhostTag);
    ghost->setOpacity(opacity);
    ghost->setRotation(25);
    ghost->setAnchorPoint({0.5f, 0});
    return ghost;
}

// The peeler stands on its foot beside the finger; over the guide it peels a stroke.
void feeding::movePeeler(Vec2 t) {
    peeler->setPosition({t.x + kPeelerFromFinger.x * s, t.y + kPeelerFromFinger.y * s});
    mouthDetector[kBoy]->setPosition({t.x, t.y + 265 * sy});
    if (overlap(peeler, peelGuide) && peelStrokes <= 3) peel();
}

// The probe under the blade meets the cutting mark: the cut along, then the cut across, once each.
void feeding::moveKnife(Vec2 t) {
    knife->setPosition(t);
    mouthDetector[kBoy]->setPosition({t.x + kKnifeEdge.x * s, t.y + kKnifeEdge.y * s});
    if (!overlap(mouthDetector[kBoy], seatDetector[kBoy])) return;
    // The knife's tag is 0 before any cut, 1 after the cut along, 2 during the cut across and 3
    // once it is put away. Together with the dragged item it lets each cut start once per potato.
    if (dragItem == kKnifeFirst && knife->getTag() == 0) firstCut();
    else if (dragItem == kKnifeSecond && knife->getTag() == 1) secondCut();
}

void feeding::moveCrusher(Vec2 t) {
    crusher->setPosition(t);
    mouthDetector[kBoy]->setPosition(t);
    if (bowlTarget && overlap(mouthDetector[kBoy], bowlTarget)) mash();
}

void feeding::movePanelSpoon(Vec2 t) {
    panelSpoon->setPosition({t.x - 65 * s, t.y + 25 * sy});
    spoonTip->setPosition({t.x - 65 * sx, t.y});
    potatoSpoonRules();
}

void feeding::releasePotatoItems() {
    switch (dragItem) {
    case kPeeler:
        playEffect(sounds::kBackToPlace);
        peeler->runAction(RotateTo::create(0.01f, 0));
        if (PotatoNo != 4) runStep(peeler, MoveTo::create(0.2f, P(833, 266)));
        else TouchStatus(true);
        break;
    case kKnifeFirst:
    case kKnifeSecond:
        playEffect(sounds::kBackToPlace);
        knife->runAction(RotateTo::create(0.01f, 0));
        runStep(knife, MoveTo::create(0.2f, F(833, 266)));
        break;
    case kCrusher:
        playEffect(sounds::kBackToPlace);
        runStep(crusher, MoveTo::create(0.2f, F(764, 543)));
        break;
    case kPanelSpoon:
        playEffect(sounds::kBackToPlace);
        runStep(panelSpoon, MoveTo::create(0.2f, P(603, 222)));
        panelSpoon->setLocalZOrder(5);
        break;
    default: break;
    }
}

// --- peeling ---
void feeding::peel() {
    TouchStatus(false);
    dragItem = kNone;
    endDrag();
    // Runs from 1 to 4: the number picks the row in kPeelStrokes and, through PotatoNo, the
    // picture shown afterwards.
    const int k = ++peelStrokes;
    playEffect("peel_carrot.mp3");
    PotatoNo = k;
    const PeelStroke& st = kPeelStrokes[k - 1];
    peeler->setPosition(P(st.x, 330));
    peeler->runAction(
        Sequence::create(MoveTo::create(0.7f, k == 4 ? F(st.x, 5) : P(st.x, 5)), MoveTo::create(0.1f, P(833, 266))));
    peelParticle = particle("potato.plist", potato, {st.particle.x, st.particle.y});
    after(&feeding::Change_Potato, 0.8f);
}

// Finishes a stroke. After strokes 1 to 3 it shows the next potato picture and gives input back;
// after the fourth it exchanges the peeling board for the slicing board.
void feeding::Change_Potato() {
    TouchStatus(true);
    if (peelParticle) peelParticle->setVisible(false);
    if (PotatoNo >= 1 && PotatoNo <= 3) {
        potato->setTexture(format("potato%d.png", PotatoNo));
        return;
    }
    if (PotatoNo != 4) return;
    potato->setTexture("potato4.png");
    dragItem = kNone;
    endDrag();
    CompletedTask = potatoForGirl ? kGirlFirstCut : kBoyFirstCut;
    // Input goes off again for the half second in which the boards change; the knife's arrival at
    // the end turns it back on.
    TouchStatus(false);
    // The potato jumps and turns towards the slicing board from 0.1 s to 0.5 s and fades in the
    // last 0.05 s, just as the slices appear, so the whole potato seems to become the sliced one.
    potato->runAction(Sequence::create(DelayTime::create(0.1f), JumpTo::create(0.4f, F(592, 399), 100 * sy, 1)));
    potato->runAction(Sequence::create(DelayTime::create(0.1f), RotateTo::create(0.4f, -90)));
    slicesBoard->runAction(MoveTo::create(0.5f, F(512, 384)));
    peelBoard->runAction(MoveTo::create(0.5f, F(-500, 384)));
    // Its last stroke's way home ends in this same frame and would put it back over the table.
    peeler->stopAllActions();
    peeler->setPosition(F(1500, 266));
    potato->runAction(Sequence::create(DelayTime::create(0.45f), FadeTo::create(0.05f, 0)));
    for (Sprite* sl : slice) sl->runAction(Sequence::create(DelayTime::create(0.45f), FadeTo::create(0.05f, 255)));
    knife->runAction(Sequence::create(DelayTime::create(0.45f), MoveTo::create(0.05f, F(833, 266)),
                                      then([this] { TouchStatus(true); })));
}

// --- cutting ---
void feeding::firstCut() {
    playEffect("peel_carrot.mp3", true);
    TouchStatus(false);
    hintHand[kBoy]->stopAllActions();
    hintHand[kBoy]->setOpacity(0);
    // The ghost is hidden, not removed, because its own sequence still ends by removing it.
    if (Node* g = getChildByTag(kGhostTag)) g->setVisible(false);
    knife->stopAllActions();
    knife->setPosition(P(423, 266));
    knife->setTag(1);
    knife->runAction(MoveTo::create(0.5f, F(493, 266)));
    // One move begins at each quarter second. The last, with k at 7, begins at 1.75 s and brings
    // the knife to x 983 at 2 s, exactly when stop_knife() is called.
    for (int k = 1; k <= 7; ++k)
        knife->runAction(
            Sequence::create(DelayTime::create(0.25f * k), MoveTo::create(0.25f, P(563 + 70.f * (k - 1), 266))));
    knife->runAction(rock(-25, 0));
    for (const SliceMove& m : kSliceMoves) {
        const DesignPoint home = kSlicePlaces[m.slice];
        slice[m.slice]->runAction(Sequence::create(DelayTime::create(m.after), MoveTo::create(0.25f, {m.x, home.y})));
    }
    after(&feeding::stop_knife, 2);
}

// Cuts across from below. The five cut pictures appear one by one from the lowest, at 0 s, to the
// highest, at 1 s, while the knife climbs to y 516 by 1.25 s; stop_knife() follows at 1.5 s.
void feeding::secondCut() {
    playEffect("peel_carrot.mp3", true);
    TouchStatus(false);
    dragItem = kNone;
    endDrag();
    knife->stopAllActions();
    knife->setPosition(F(730, 266));
    knife->setTag(2);
    if (Node* g = getChildByTag(kGhostTag)) g->setVisible(false);
    for (int i = 0; i < 5; ++i)
        cutting[4 - i]->runAction(Sequence::create(DelayTime::create(0.25f * i), FadeTo::create(0.1f, 255)));
    knife->runAction(rock(-65, -50));
    knife->runAction(MoveTo::create(0.25f, F(630, 316)));
    for (int k = 1; k <= 4; ++k)
        knife->runAction(Sequence::create(DelayTime::create(0.25f * k), MoveTo::create(0.25f, P(730, 316 + 50.f * k))));
    after(&feeding::stop_knife, 1.5f);
}

// Ends both cuts and learns from the knife's tag which one it was. After the first the knife goes
// back for another pick; after the second it leaves the screen, and the bowl and crusher replace
// the slices.
void feeding::stop_knife() {
    TouchStatus(true);
    AudioEngine::get().stopAllEffects();
    // The rocking repeats without end, so it has to be stopped before the knife is turned upright.
    knife->stopAllActions();
    knife->runAction(RotateTo::create(0.01f, 0));
    if (knife->getTag() == 1) {
        knife->runAction(MoveTo::create(0.2f, F(833, 266)));
        CompletedTask = potatoForGirl ? kGirlSecondCut : kBoySecondCut;
    } else if (knife->getTag() == 2) {
        knife->setPosition(F(2000, 266));
        knife->setTag(3);
        for (int i = 0; i < 5; ++i) {
            cutting[i]->setOpacity(0);
            log("i=%d", i);
        }
        for (Sprite* sl : slice) sl->setOpacity(0);
        bowl = prop({"bowl", "potato_dish.png", At::F, {562, 377}, By::Screen, {.z = 15}});
        bowlTarget = prop({"bowlTarget", "potato_dish.png", At::F, {562, 390}, By::Screen, {.scale = 0.5f, .z = 15}});
        bowlTarget->setVisible(false);
        mashing = prop({"mashing", "potato_crush1.png", At::F, {564, 436}, By::Screen, {.z = 15}});
        openBowl = prop({"openBowl", "potato_bowl_open.png", At::F, {562, 377}, By::Screen, {.z = 15}});
        CompletedTask = potatoForGirl ? kGirlMash : kBoyMash;
        crusher->runAction(MoveTo::create(0.2f, F(764, 543)));
    }
}

// --- mashing ---
void feeding::mash() {
    playEffect("peel_carrot2.mp3", true);
    TouchStatus(false);
    particle("potatoSmash.plist", mashing, {215, 73});
    // Ascending depths put the crusher between the two bowl pictures: in front of the bowl, behind
    // the part drawn last.
    bowl->setLocalZOrder(15);
    crusher->setLocalZOrder(16);
    openBowl->setLocalZOrder(17);
    crusher->setPosition(P(525, 670));
    std::vector<Action*> pounds;
    // Each pound is half a second up and half a second down, so the four take 4 s. The stages
    // scheduled below at 1, 2, 3 and 4 s therefore change the potato just as the crusher comes
    // down.
    for (int i = 0; i < 4; ++i) {
        pounds.push_back(MoveTo::create(0.5f, P(525, 730)));
        pounds.push_back(MoveTo::create(0.5f, F(525, 670)));
    }
    pounds.push_back(MoveTo::create(0.1f, F(1500, 670)));
    crusher->runAction(Sequence::create(pounds));
    for (int stage = 1; stage <= 4; ++stage)
        after(format("crushed_potato%d", stage).c_str(), float(stage), [this, stage] { crushed_potato(stage); });
}

// Shows one stage of mashing. Stages 1 to 3 show pictures 2 to 4; stage 4 shows the fifth, gives
// input back and opens the feeding step.
void feeding::crushed_potato(int stage) {
    // close_Potato_bg() removes this sprite and clears the pointer, so a stage that came after
    // that would find nothing to draw on.
    if (!mashing) return;
    particle("potatoSmash.plist", mashing, {215, 73});
    if (stage < 4) {
        mashing->setTexture(format("potato_crush%d.png", stage + 1));
        return;
    }
    TouchStatus(true);
    // The crusher has already left the screen; ending its drag keeps the finger's lift from
    // sending it back to its place beside the bowl.
    dragItem = kNone;
    endDrag();
    AudioEngine::get().stopAllEffects();
    mashing->setTexture("potato_crush5.png");
    CompletedTask = potatoForGirl ? kGirlFeedPotato : kBoyFeedPotato;
    after(&feeding::close_Potato_bg, 0.5f);
}

// Clears the kitchen and returns to the table with the mash on the dish. It also prepares the
// shared props for another round: the dish can be opened again and the slices are put back
// together.
void feeding::close_Potato_bg() {
    potatoDish->setTag(0);
    potatoDish->setTexture("feeding_potato_dish.png");
    tableSpoon->stopAllActions();
    tableSpoon->setPosition(F(2000, 202));
    slicesBoard->setPosition(F(2000, 384));
    crusher->setPosition(F(2000, 384));
    panelSpoon->setPosition(P(603, 202));
    // Removed and set to null together: stop_knife() makes new ones for the next potato, and
    // crushed_potato() relies on a null pointer to know there is nothing to mash.
    for (Sprite** n : {&bowl, &openBowl, &mashing}) {
        (*n)->removeFromParent();
        *n = nullptr;
    }
    hopSpoon(panelSpoon);
    Sprite* hand = hintHand[kBoy];
    hand->stopAllActions();
    hand->setLocalZOrder(15);
    hand->setVisible(true);
    hand->setOpacity(255);
    const Vec2 from = P(265, 350);
    hand->setPosition(from);
    hand->runAction(RepeatForever::create(Sequence::create(MoveTo::create(1, potatoForGirl ? P(765, 550) : P(365, 550)),
                                                           FadeTo::create(0.1f, 0), MoveTo::create(0.01f, from),
                                                           FadeTo::create(0.1f, 255))));
    // firstCut() pushed the slices apart, slice 7 from 670 to 745. They are transparent now, so
    // they can jump back unseen and start the next round closed up.
    for (int i = 0; i < 8; ++i) {
        slice[i]->stopAllActions();
        slice[i]->setPosition({kSlicePlaces[i].x, kSlicePlaces[i].y});
    }
}

// --- feeding the potato ---
// A spoonful from the dish to the boy, then one to the girl; the spoon tip's tag counts the moves.
void feeding::potatoSpoonRules() {
    // The tag runs 0, 1, 2, 3: scooped for the boy, eaten, scooped for the girl. It is 2 as soon
    // as the boy has eaten, but her scoop also needs kGirlFeedPotato, so it waits until her own
    // potato is mashed.
    if (overlap(spoonTip, potatoDish) && spoonTip->getTag() == 0 && CompletedTask == kBoyFeedPotato)
        scoopPotato("spoon 6", 1);
    if (overlap(spoonTip, mouthDetector[kBoy]) && spoonTip->getTag() == 1 && CompletedTask == kBoyFeedPotato)
        boyAtePotato();
    if (overlap(spoonTip, potatoDish) && spoonTip->getTag() == 2 && CompletedTask == kGirlFeedPotato)
        scoopPotato("spoon 8", 3);
    if (overlap(spoonTip, mouthDetector[kGirl]) && spoonTip->getTag() == 3 && CompletedTask == kGirlFeedPotato)
        girlAtePotato();
}

void feeding::scoopPotato(const char* line, int tipTag) {
    log("%s", line);
    spoonTip->setTag(tipTag);
    panelSpoonPotato->runAction(FadeTo::create(0.2f, 255));
    // The spoon is set over the dish before it tilts, so the scoop looks the same wherever the
    // overlap was found.
    panelSpoon->setPosition(P(263, 350));
    runStep(panelSpoon, dipTurn());
}

// The spoonful eaten: input off while the baby eats, the smile after, and the spoon back home.
void feeding::eatPotato(Baby who) {
    scheduleParticalEffect();
    AudioEngine::get().setBackgroundMusicVolume(0.5f);
    playEffect("eat.mp3", true);
    // The drag is ended before the spoon is placed at the mouth, so neither a further move nor the
    // lift can carry it off while the baby eats.
    dragItem = kNone;
    endDrag();
    TouchStatus(false);
    if (who == kBoy) unschedule(&feeding::repeat_Boyeye_blinking);
    else unschedule(&feeding::repeat_Girleye_blinking);
    playOnce(twins[who].seated, forBaby("Boy_Eating_Animation", who));
    if (who == kBoy) after(&feeding::BoySmileing_Animatiom, 2);
    else after(&feeding::GirlSmileing_Animatiom, 2);
    // At the mouth for 1.8 s and home in 0.2 s: the spoon is back at 2 s, when the mash has faded
    // from it and the smile begins.
    panelSpoon->setPosition(who == kBoy ? P(365, 545) : P(765, 545));
    panelSpoonPotato->runAction(FadeTo::create(2, 0));
    panelSpoon->runAction(Sequence::create(DelayTime::create(1.8f), MoveTo::create(0.2f, P(603, 222))));
}

// The boy has had his: a fresh potato comes onto the dish for the girl.
void feeding::boyAtePotato() {
    log("spoon 7");
    spoonTip->setTag(2);
    eatPotato(kBoy);
    // Must be set before the delayed wish change 1 s later, which reads this step to choose the
    // potato over the juice glass.
    CompletedTask = kGirlPeel;
    // The emptied dish is made transparent, raised by 20 and given the whole potato's picture,
    // then fades in while it drops to its usual place.
    potatoDish->setOpacity(0);
    potatoDish->setPosition(P(263, 312));
    potatoDish->setTexture("feeding_potato.png");
    potatoDish->runAction(Spawn::create(FadeTo::create(0.2f, 255), MoveTo::create(0.5f, P(263, 292))));
    after(&feeding::Change_girl_thinking_food, 1);
}

// The girl has had hers: the meal is over.
void feeding::girlAtePotato() {
    log("spoon 9");
    eatPotato(kGirl);
    CompletedTask = kFed;
    // Eating takes 2 s and the smile starts then, so the end waits another half second.
    after(&feeding::EndPlist, 2.5f);
}

// === the end ===============================================================================================

void feeding::EndPlist() {
    ParticleSystem* burst = particle("full_clean.plist", this, F(512, 384));
    // Scaled separately in width and height, so the burst follows the shape of the screen.
    burst->setScale(sx, sy);
    // Input stays off under the card; checkSchedule() turns it on again once the card is gone.
    TouchStatus(false);
    openCompletionCard(false);
    openDrawerAfter(5);  // once the card has had its time
}
