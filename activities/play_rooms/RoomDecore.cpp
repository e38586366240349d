/*
 * Builds the room from props, then runs it in two phases behind one set of touch handlers. While
 * seating, a touch may pick up a twin and moves carry it; the drop is final the moment the
 * finger's probe meets the target, and a lift before that walks the twin home. DelayTask is asked
 * after each drop's walk, and the second time it finds both twins seated, builds the panels and
 * switches the phase. From then on a touch picks a category, while the choice buttons report
 * through their callbacks to choose(), which swaps a picture in decor.
 */
#include "activities/play_rooms/RoomDecore.h"

#include "app/frame/ScreenManager.h"
#include "engine/action/action.h"
#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

// Each twin: standing and crying at first, then seated in the cradle (offset placement).
struct TwinRow {
    const char* name;          // the standing figure's
    const char* standingFile;  // skeleton base name, ".json" and ".atlas"
    DesignPoint standAt;
    float standScaleY;  // times s; both figures are 0.7049550 s wide
    const char* seatedName;
    const char* seatedFile;
    DesignPoint seatAt;
    float seatScaleY;
    DesignPoint walksTo;        // where the standing figure goes as it sits down
    DesignPoint burstAt;        // on the seated figure
    DesignPoint handAt;         // over the standing figure
    DesignPoint handWhileHeld;  // over the cradle while the twin is carried
    DesignPoint target;
    float targetScaleX;  // times s, as the cradle it lies on; 0.5 sy high
    DesignPoint tearAt;  // on the standing figure
};
// Indexed by Baby, like the seated, hands and targets arrays, so the boy's row has to stay first.
constexpr TwinRow kTwins[2] = {
    {"boy",
     "Boy_Standing_Animation",
     {315, 38},
     0.7050847f,
     "seatedBoy",
     "Boy_Setting_Animation",
     {330, 232},
     0.7025862f,
     {331, 231},
     {156, 163},
     {425, 480},
     {491, 710},
     {480, 382},
     2.5f,
     {241, 459}},
    {"girl",
     "Girl_Standing_Animation",
     {648, 37},
     0.7058824f,
     "seatedGirl",
     "Girl_Setting_Animation",
     {647, 231},
     0.7043121f,
     {646, 231},
     {156, 171},
     {775, 500},
     {800, 725},
     {797, 382},
     3,
     {241, 457}},
};
constexpr float kTwinScaleX = 0.7049550f;
// Where the two streams of tears start, in the standing figure's own space; both twins use the
// same points.
constexpr DesignPoint kCryingLeft{156, 453}, kCryingRight{293, 453};

// The five categories: the name of its button and choices, its choices' thumbnails and pictures,
// and whether its row of choices is the wide one (wall and floor) that scrolls.
struct Category {
    const char* name;
    const char* thumb;    // "%d": 1..6
    const char* picture;  // "%d": 1..6
    bool wide;
};
// A category's index here is also its place in decor, kCategoryButtonAt, choices and the callback
// table in makeChoices, so a reordering has to be made in all of them.
constexpr Category kCategory[RoomDecore::kCategories] = {
    {"wall", "Room_cleaning_wall_thumb_%d.png", "Room_cleaning_wall_%d.png", true},
    {"floor", "Room_cleaning_floor_thumb_%d.png", "Room_cleaning_floor_%d.png", true},
    {"lamp", "Room_cleaning_Night_Lamp_thumb_%d.png", "Room_cleaning_Night_Lamp_%d.png", false},
    {"frame", "Room_cleaning_frame_thumb_%d.png", "Room_cleaning_frame_%d.png", false},
    {"hanging", "Room_cleaning_Crib_Hanging_thumb_%d.png", "Room_cleaning_Crib_Hanging_%d.png", false},
};
constexpr DesignPoint kCategoryButtonAt[RoomDecore::kCategories] = {
    {64, 410}, {64, 325}, {64, 240}, {64, 155}, {64, 70}};
constexpr float kChoiceY = 70;
// Choice k stands at firstX + spacing * k, and inner is the width of the scrolled area. The wide
// row runs from 75 to 825 within 975, the narrow one from 50 to 550 within 650.
struct Row {
    float firstX, spacing, inner;
};
constexpr Row kWideRow{75, 150, 975}, kNarrowRow{50, 100, 650};
constexpr float kInnerHeight = 141;

// kSeatDelay and kWalkIn have to stay equal: the seated figure appears as the standing one is
// hidden, so a difference would show the twin twice or not at all.
constexpr float kSeatDelay = 1, kWalkIn = 1, kWalkHome = 0.75f, kPanelIn = 1;
constexpr float kBoySmileEvery = 2, kGirlSmileEvery = 4;            // from the seating on
constexpr float kBoyEncore = 4.6666665f, kGirlEncore = 2.3333333f;  // added once both are seated

}  // namespace

RoomDecore::RoomDecore() : ActivityScene(Style{705, -1, 640}) {}

RoomDecore* RoomDecore::create() { return createAndInit<RoomDecore>(); }

Scene* RoomDecore::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool RoomDecore::init() {
    if (!Layer::init()) return false;
    // The three steps switched off here are run further down by hand, because their place after
    // the sprites and loops matters.
    setUp({.soundCheck = false, .voiceLockReset = false, .menuNow = false});
    // Wall and floor go in before everything else at the same z, so whatever is added later draws
    // over them.
    decor[0] = prop({"wall", "Room_cleaning_wall_0.png", At::F, {512, 496.5f}, By::Screen});
    decor[1] = prop({"floor", "Room_cleaning_floor_0.png", At::F, {512, 154}, By::Screen});
    hands[kBoy] = prop({"boyHand", "Indication_Hand.png", At::P, {}, By::Screen, {.z = 10, .visible = false}});
    hands[kGirl] = prop({"girlHand", "Indication_Hand.png", At::P, {}, By::Screen, {.z = 10, .visible = false}});
    addSprites();
    // The menu over the z-10 hint hands, as it always was, and the sound check after it, as it sets
    // the sound button's picture. The voice-lock reset after the standing loops: on the ticks they
    // share (8 s, 12 s, ...) a loop finds the lock still taken.
    addMenuItem();
    SoundChecking();
    scheduleVoiceLockReset();
    return true;
}

void RoomDecore::addSprites() {
    for (Baby who : {kBoy, kGirl}) {
        const TwinRow& row = kTwins[who];
        targets[who] = prop({who == kBoy ? "boyTarget" : "girlTarget",
                             "detectDiff.png",
                             At::P,
                             row.target,
                             By::Screen,
                             {.z = 11, .visible = false}});
        // The target is stretched into a wide, flat strip: the boy's is 2.5 s across and the
        // girl's 3 s, both 0.5 sy high.
        targets[who]->setScale(row.targetScaleX * s, 0.5f * sy);
    }
    // An unseen marker that moveBaby puts under the finger, so the drop test does not depend on
    // the outline of the carried figure.
    probe = prop({"probe", "detectSpr_img.png", At::P, {}, By::Screen, {.z = 11, .visible = false}});
    // The lamp, the picture frame and the hanging stay hidden until choose() shows them, whereas
    // the wall and the floor are there from the start.
    decor[2] = prop({"nightLamp", "Room_cleaning_Night_Lamp_1.png", At::F, {211, 319}, By::Screen, {.visible = false}});
    decor[3] = prop({"pictureFrame",
                     "Room_cleaning_frame_1.png",
                     At::F,
                     {215, 670},
                     By::Screen,
                     {.scale = 0.9f, .visible = false}});
    decor[4] =
        prop({"cribHanging", "Room_cleaning_Crib_Hanging_1.png", At::F, {636, 672}, By::Screen, {.visible = false}});
    // From here the order of adding is the order of drawing: cradle back, seated twins, cradle
    // front, then the standing twins over all of it. Moving one of these calls would put a twin in
    // front of or behind the wrong part of the cradle.
    prop({"cradleBack", "Carder_1.png", At::P, {640, 375}, By::S});
    for (Baby who : {kBoy, kGirl}) {
        const TwinRow& row = kTwins[who];
        twins[who].seated = addFigure(row.seatedFile, row.seatedName, row.seatAt, row.seatScaleY);
        twins[who].seated->setVisible(false);
    }
    prop({"cradleFront", "Carder_2.png", At::F, {640, 375}, By::S});  // over the seated twins
    addTwin(kBoy);
    addTwin(kGirl);
    scheduleStandingLoops();
    for (Baby who : {kBoy, kGirl}) pointAt(who);
}

void RoomDecore::addTwin(Baby who) {
    const TwinRow& row = kTwins[who];
    SkeletonAnimation* sk = addFigure(row.standingFile, row.name, row.standAt, row.standScaleY);
    playOnce(sk, forBaby("Boy__Cry_Animation1", who));
    // The tear and the two tear streams are children of the standing figure, so they travel with
    // it when it is carried and disappear with it when seat() hides it.
    Sprite* tear =
        prop({who == kBoy ? "boyTear" : "girlTear", "eye_tears.png", At::Local, row.tearAt, By::One, {.z = 500}}, sk);
    // Anchored at its top edge, the tear hangs down from tearAt.
    tear->setAnchorPoint({0.5f, 1});
    for (auto [file, at] : {std::pair{"cryingLeft.plist", kCryingLeft}, std::pair{"cryingRight.plist", kCryingRight}}) {
        auto* tears = ParticleSystem::create(file);
        tears->setPosition({at.x, at.y});
        sk->addChild(tears, 500);
    }
    twins[who].standing = sk;
    twins[who].tear = tear;
    tearRun(tear);
}

SkeletonAnimation* RoomDecore::addFigure(const char* file, const char* name, DesignPoint at, float scaleY) {
    auto* sk = SkeletonAnimation::createWithFile(std::string(file) + ".json", std::string(file) + ".atlas", 1);
    sk->setName(name);
    sk->setPosition(P(at));
    sk->setScale(kTwinScaleX * s, scaleY * s);
    addChild(sk);
    return sk;
}

void RoomDecore::pointAt(Baby who) { ArrowMove(hands[who], P(kTwins[who].handAt), 180, 2); }

// === phase 0, the twins into the cradle ===================================================================

void RoomDecore::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || heldAtBegin(touches)) return;  // one thing at a time, for the finger holding it
    Touch* t = touches.front();
    touchPoint = convertToNodeSpace(t->getLocation());
    if (phase == kDecorating) return touchCategory(touchPoint);
    // Where the two figures overlap the boy is taken; the girl is tried only if he was not.
    if (!takeBaby(kBoy, touchPoint, t->getId())) takeBaby(kGirl, touchPoint, t->getId());
}

void RoomDecore::onTouchesMoved(const Touches& touches) {
    Touch* t = dragFinger(touches);
    if (!t) return;
    touchPoint = convertToNodeSpace(t->getLocation());
    if (holding()) moveBaby(touchPoint);
}

void RoomDecore::onTouchesEnded(const Touches& touches) {
    Touch* t = dragFinger(touches);
    if (!t) return;
    touchPoint = convertToNodeSpace(t->getLocation());
    if (holding()) releaseBaby();
}

// Returns false when the twin is already seated, hidden or not under the point, which leaves the
// touch free for the other twin.
bool RoomDecore::takeBaby(Baby who, Vec2 p, int finger) {
    SkeletonAnimation* standing = twins[who].standing;
    if (seated[who] || !standing->isVisible() || !hit(standing, p)) return false;
    playEffect("tool_pick_up.mp3");
    dragged = who == kBoy ? kBoyDragged : kGirlDragged;
    // Remembered for releaseBaby, which walks the twin back to this point.
    homePoint = standing->getPosition();
    beginDrag(standing, homePoint, finger);
    ArrowMove(hands[who], P(kTwins[who].handWhileHeld), 180, 2);
    hands[1 - who]->setVisible(false);
    return true;
}

void RoomDecore::moveBaby(Vec2 p) {
    // Anything but kBoyDragged reads as the girl, kNone included, so this and releaseBaby may run
    // only while a twin is held.
    const Baby who = dragged == kBoyDragged ? kBoy : kGirl;
    // The figure is placed to the lower left of the finger, while the probe sits right on it. With
    // s = 1 and the finger at (400, 400), the figure stands at (250, 250) and the probe at (400,
    // 400).
    twins[who].standing->setPosition(p - Vec2(150 * s, 150 * s));
    probe->setPosition(p);
    // The twin is dropped in the middle of a move, without waiting for the finger to lift.
    if (overlap(probe, targets[who])) seat(who);
}

void RoomDecore::seat(Baby who) {
    const TwinRow& row = kTwins[who];
    SkeletonAnimation* standing = twins[who].standing;
    SkeletonAnimation* sitting = twins[who].seated;
    // Set before any animation runs, so the twin cannot be picked up again and DelayTask counts it
    // as soon as its walk ends.
    seated[who] = true;
    hands[who]->setVisible(false);
    TouchStatus(false);
    // Input is opened before DelayTask is asked, and the order matters: for the second twin
    // DelayTask closes input again for the panel slide, and opening it afterwards would let
    // touches through while the panels move.
    standing->runAction(Sequence::create(MoveTo::create(kWalkIn, P(row.walksTo)), then([this, who, sitting] {
                                             TouchStatus(true);
                                             DelayParticle(2, sitting, {kTwins[who].burstAt.x, kTwins[who].burstAt.y});
                                             onFeedBackSound();
                                             DelayTask(2);
                                         }),
                                         Hide::create()));
    sitting->runAction(Sequence::create(DelayTime::create(kSeatDelay), Show::create()));
    auto smile = [this, who] { repeatSeatSpine(who); };
    // Counted from each twin's own drop, the boy smiles at 2, 6, 10 s and the girl at 4, 8, 12 s.
    // The boy's wait is split around the smile, so both repeat every 4 s but start at different
    // times.
    sitting->runAction(RepeatForever::create(
        who == kBoy
            ? Sequence::create(DelayTime::create(kBoySmileEvery), then(smile), DelayTime::create(kBoySmileEvery))
            : Sequence::create(DelayTime::create(kGirlSmileEvery), then(smile))));
    const Baby other = who == kBoy ? kGirl : kBoy;
    // Only a twin still standing gets its hand back, and not before the first one has finished
    // walking in.
    if (!seated[other]) after("pointAgain", kSeatDelay, [this, other] { pointAt(other); });
    unschedule(who == kBoy ? &RoomDecore::repeatBoySpine : &RoomDecore::repeatGirlSpine);
    dragged = kNone;
    // The drag ends while the finger is still down; if it went on, later moves would pull the
    // figure away from its walk into the cradle.
    endDrag();
}

void RoomDecore::releaseBaby() {
    const Baby who = dragged == kBoyDragged ? kBoy : kGirl;
    runStep(twins[who].standing, MoveTo::create(kWalkHome, homePoint), [this, who] { pointAt(who); });
    dragged = kNone;
    endDrag();
}

// A pop-up over a carried twin (the back key's exit page): the twin goes home as a lift sends it.
void RoomDecore::sendHeldHome() { releaseBaby(); }

void RoomDecore::repeatSeatSpine(Baby who) {
    playVoiceUnderLock("boy_smile.mp3", "girl_smile.mp3", smileToggle);
    playOnce(twins[who].seated, forBaby("Boy_Smile_Seeting_Animation", who));
}

// === phase 1, decorating ======================================================================================

// Both twins seated: the more-games button becomes the finish button and the two panels slide in.
void RoomDecore::DelayTask(int) {
    // Asked once per seated twin. After the first, one flag is still false and nothing happens;
    // the phase test keeps the panels from being built twice.
    if (phase != kSeating || !seated[kBoy] || !seated[kGirl]) return;
    TouchStatus(false);
    // onMoreGame tells the button's two roles apart by this tag alone; the new name and pictures
    // do not affect it.
    moreItem->setTag(kFinishTag);
    moreItem->setName("finishButton");
    moreItem->setNormalImage("BT_Level_completed.png");
    moreItem->setSelectedImage("BT_Level_completed.png");
    // These loops run on top of the ones seat() started, which are not stopped. The boy's smiles
    // come at 0, 4.67 and 9.33 s and the girl's at 2.33, 7 and 11.67 s, each halfway between two
    // of his.
    twins[kBoy].seated->runAction(RepeatForever::create(
        Sequence::create(then([this] { repeatSeatSpine(kBoy); }), DelayTime::create(kBoyEncore))));
    twins[kGirl].seated->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(kGirlEncore), then([this] { repeatSeatSpine(kGirl); }), DelayTime::create(kGirlEncore))));

    categoryPanel = prop({"categoryPanel", "Decorate_Grid1.png", At::F, {-150, 404}, By::S});
    for (int c = 0; c < kCategories; ++c) {
        categoryButtons[c] =
            prop({(std::string(kCategory[c].name) + "Category").c_str(),
                  format("Room_cleaning_Button_%d.png", c + 1).c_str(), At::Local, kCategoryButtonAt[c], By::One},
                 categoryPanel);
        categoryButtons[c]->setTag(c + 1);
    }
    // Both panels take kPanelIn to slide, so opening input at the end of this one covers the other
    // as well.
    categoryPanel->runAction(
        Sequence::create(MoveTo::create(kPanelIn, F(71, 404)), then([this] { TouchStatus(true); })));

    choiceBar = prop({"choiceBar", "Decorate_Grid2.png", At::F, {1260, 170}, By::S});
    choiceBar->runAction(MoveTo::create(kPanelIn, F(620, 170)));
    choiceScroll = ScrollView::create();
    choiceScroll->setName("choiceScroll");
    choiceScroll->setDirection(ScrollView::Direction::Horizontal);
    choiceScroll->setContentSize({choiceBar->getContentSize().width - 33, 140});
    choiceScroll->setBounceEnabled(false);
    choiceScroll->setScrollBarEnabled(false);
    choiceScroll->setInnerContainerSize({kWideRow.inner, kInnerHeight});
    choiceScroll->setPosition(15, 0);
    choiceScroll->setTouchEnabled(false);  // the gate is off until the panels are in
    choiceBar->addChild(choiceScroll);
    makeChoices(0);
    // The phase changes while the panels are still sliding; closed input is what keeps touches off
    // them until they have arrived.
    phase = kDecorating;
}

void RoomDecore::touchCategory(Vec2 p) {
    // The buttons are children of the panel, so the scene point goes through world space into the
    // panel's own space before the hit test.
    const Vec2 q = categoryPanel->convertToNodeSpace(convertToWorldSpace(p));
    for (int c = 0; c < kCategories; ++c) {
        Sprite* button = categoryButtons[c];
        if (!hit(button, q)) continue;
        playTapSound();
        button->runAction(Sequence::create(ScaleTo::create(0.1f, 0.95f), ScaleTo::create(0.1f, 1)));
        // A category's buttons are made on its first touch. This has to happen before showChoices,
        // which uses all six pointers without a null test.
        if (!categoryMade[c]) {
            categoryMade[c] = true;
            if (c > 0) makeChoices(c);  // the wall's are there from the start
        }
        showChoices(c);
    }
}

void RoomDecore::makeChoices(int c) {
    static void (RoomDecore::*const kCallback[kCategories])(Node*) = {
        &RoomDecore::onWall, &RoomDecore::onFloor, &RoomDecore::onLamp, &RoomDecore::onFrame, &RoomDecore::onZoomer};
    const Row& row = kCategory[c].wide ? kWideRow : kNarrowRow;
    for (int k = 0; k < kChoices; ++k) {
        Button* b = Button::create(format(kCategory[c].thumb, k + 1));
        b->setName(std::string(kCategory[c].name) + "Choice" + std::to_string(k + 1));
        // The tag carries category and choice together, and choose() takes the category part off
        // again. The fourth lamp gets 100 * 3 + 4 = 304, and 304 - 300 gives picture 4.
        b->setTag(100 * (c + 1) + k + 1);
        b->setPosition({row.firstX + row.spacing * k, kChoiceY});
        // onInputGate reaches only buttons that exist when the gate changes, so a new one copies
        // the current state. The wall's are made with input closed and wake up when the panels are
        // in.
        b->setTouchEnabled(touchListener->isEnabled());
        // The member is picked here, not inside the callback: GCC's optimiser under the sanitizers
        // otherwise takes the table read for an uninitialised one.
        const auto onChoice = kCallback[c];
        b->addClickEventListener([this, onChoice](Node* sender) { (this->*onChoice)(sender); });
        choiceScroll->addChild(b);
        choices[c][k] = b;
    }
}

void RoomDecore::showChoices(int c) {
    // Everything is hidden first, so the category shown before need not be remembered; categories
    // not opened yet still hold null pointers. Hidden buttons are also disabled, because
    // onInputGate turns touch on for all of them whichever category is showing.
    for (auto& category : choices)
        for (Button* b : category)
            if (b) b->setVisible(false), b->setEnabled(false);
    const Row& row = kCategory[c].wide ? kWideRow : kNarrowRow;
    for (int k = 0; k < kChoices; ++k) {
        Button* b = choices[c][k];
        b->setPosition({row.firstX + row.spacing * k, kChoiceY});
        b->setVisible(true);
        b->setEnabled(true);
    }
    // The scrolled width follows the row: 975 for wall and floor, 650 for the other three.
    choiceScroll->setInnerContainerSize({row.inner, kInnerHeight});
}

void RoomDecore::choose(int c, Node* button) {
    // A press held while the gate closed (an exit page, a step) lands on nothing.
    if (!touchListener->isEnabled()) return;
    Sprite* picture = decor[c];
    picture->setTexture(format(kCategory[c].picture, button->getTag() - 100 * (c + 1)));
    // Needed for the first lamp, frame or hanging, which starts hidden; the burst below is a child
    // of the picture and would stay unseen with it.
    picture->setVisible(true);
    onFeedBackSound();
    DelayParticle(2, picture, centreOf(picture));
}

// The number passed is ignored. The node decides the effect: sparkles for the wall and the floor,
// stars for any other node, seated twins included. The point is in the node's own space.
void RoomDecore::DelayParticle(int, Node* node, Vec2 point) {
    playEffect("particle.mp3");
    const bool wide = node == decor[0] || node == decor[1];
    auto* ps = ParticleSystem::create(wide ? "rainingSparkles.plist" : "cloth_stars.plist");
    ps->setPosition(point);
    // Lifts the burst over everything drawn at global z 0, whatever the order of the node it hangs
    // on; otherwise the wall's sparkles would be covered by the props in front of it.
    ps->setGlobalZOrder(1);
    node->addChild(ps);
}

// === frame hooks ================================================================================================

void RoomDecore::onMoreGame(Node* sender) {
    // Until DelayTask sets the tag, a press still does what the frame's own button does.
    if (moreItem->getTag() != kFinishTag) return ActivityScene::onMoreGame(sender);
    moreItem->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f * s), ScaleTo::create(0.2f, s)));
    playTapSound();
    ScreenManager::onLevelSelect();
}

// The choice row follows the gate: nothing under a pop-up or during a step can be scrolled or pressed.
void RoomDecore::onInputGate(bool on) {
    // The gate can change during the seating phase, before the scroll view and the buttons exist,
    // hence the null tests.
    if (choiceScroll) choiceScroll->setTouchEnabled(on);
    for (auto& category : choices)
        for (Button* b : category)
            if (b) b->setTouchEnabled(on);
}
