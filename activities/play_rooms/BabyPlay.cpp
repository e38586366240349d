#include "activities/play_rooms/BabyPlay.h"

#include "app/frame/ScreenImages.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/WritablePicture.h"
#include "app/frame/globals.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

constexpr Prop kBackground{"background", "play_bg.png", At::F, {512, 384}, By::Screen};
// Each baby sits in its chair, between the chair and its front.
struct Chair {
    Prop chair, front;
    const char* baby;      // the node's name
    const char* skeleton;  // ".json" and ".atlas"
};
constexpr Chair kChairs[2] = {
    {{"boyChair", "play_chair1.png", At::F, {186, 274}},
     {"boyChairFront", "play_chair_front.png", At::F, {186, 274}},
     "boy",
     "Boy_Setting_Animation"},
    {{"girlChair", "play_chair2.png", At::F, {564, 274}},
     {"girlChairFront", "play_chair_front.png", At::F, {564, 274}},
     "girl",
     "Girl_Setting_Animation"},
};
constexpr float kSkeletonScale = 0.85f;
constexpr DesignPoint kInChair{-40, -40};  // the seated figure's origin in its chair

constexpr Prop kAbc{"abc", "BT_abc.png", At::F, {381, 166}};
// Before any page is saved the board is only its (hidden) touch area.
constexpr Prop kCanvasBoard{"board", "play_canvas_board.png", At::F, {892, 472}, By::Screen, {.visible = false}};
constexpr float kPageCover = 0.3f;  // the saved page covers this much of the screen, each way
constexpr float kPageSkew = 5;
constexpr Prop kBrushHint{"brushHint", "Indicate_Painting_Brush.png", At::F, {880, 473}, By::Screen};
constexpr DesignPoint kBrushGlideTo{640, 340};
constexpr Prop kBall{"ball", "ball_shadow.png", At::F, {790, 153}};
constexpr Prop kAbcHand{"abcHand", "Indication_Hand.png", At::F, {}, By::Screen, {.z = 10, .visible = false}};
constexpr Prop kBoardHand{"boardHand", "Indication_Hand.png", At::F, {}, By::Screen, {.z = 10, .visible = false}};

constexpr int kStoryCard = 3;
constexpr float kHintEvery = 4;
constexpr float kGiggleEvery = 2.3333f, kGirlFirstGiggle = 2;
constexpr float kLeaveAfter = 0.5f;  // the burst shows before the switch
constexpr float kBallJump = 1.5f;

}  // namespace

BabyPlay::BabyPlay() : ActivityScene(Style{711}) {}

BabyPlay* BabyPlay::create() { return createAndInit<BabyPlay>(); }

Scene* BabyPlay::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool BabyPlay::init() {
    if (!Layer::init()) return false;
    setUp({});

    prop(kBackground);
    addChair(kBoy);
    addChair(kGirl);
    abc = prop(kAbc);
    addBoard();
    addBrushHint();
    ball = prop(kBall);
    ball->setTag(kBallAtRest);
    abcHand = prop(kAbcHand);
    boardHand = prop(kBoardHand);

    if (isFirstBabyPlay != 0) startHints(false);
    else openStoryCard(kStoryCard);  // its hand-back starts the hints
    return true;
}

void BabyPlay::addChair(Baby who) {
    const Chair& c = kChairs[who];
    Sprite* chair = prop(c.chair);
    auto* baby = SkeletonAnimation::createWithFile(std::string(c.skeleton) + ".json",
                                                   std::string(c.skeleton) + ".atlas", kSkeletonScale);
    baby->setName(c.baby);
    baby->setPosition({kInChair.x, kInChair.y});
    chair->addChild(baby);
    twins[who].seated = baby;
    prop(c.front);

    // The giggles, loops of the figure: the boy's at once, the girl's 2 s later, each every 2.33 s under the
    // voice lock.
    auto giggles = [this, baby, who] {
        baby->runAction(RepeatForever::create(
            Sequence::create(then([this, who] { repeatSeatSpine(who); }), DelayTime::create(kGiggleEvery))));
    };
    if (who == kBoy) giggles();
    else baby->runAction(Sequence::create(DelayTime::create(kGirlFirstGiggle), then(giggles)));
}

// The last saved page, whole, on a small skewed board; without one (or when it cannot be read)
// the plain hidden board, whose area still leads to the colouring book.
void BabyPlay::addBoard() {
    Texture* page = isFirstPainting == 1 ? loadWritablePicture(kSavedPage) : nullptr;
    if (!page || page->getPixelsWide() <= 0 || page->getPixelsHigh() <= 0) {
        board = prop(kCanvasBoard);
        return;
    }
    board = Sprite::createWithTexture(page);
    board->setName(kCanvasBoard.name);
    board->setPosition(F(kCanvasBoard.at));
    // Scaled from the page's own size, so a page saved at another screen size still covers 0.3.
    board->setScale(kPageCover * 1024 * sx / page->getPixelsWide(), kPageCover * 768 * sy / page->getPixelsHigh());
    board->setSkewX(kPageSkew);
    addChild(board, kCanvasBoard.look.z);
}

void BabyPlay::addBrushHint() {
    brushHint = prop(kBrushHint);
    brushHint->setAnchorPoint({0.15f, 0});
    brushHint->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(0.5f, -5), RotateTo::create(0.5f, 5))));
    const Vec2 home = brushHint->getPosition();
    brushHint->runAction(
        RepeatForever::create(Sequence::create(MoveTo::create(2, F(kBrushGlideTo)), MoveTo::create(2, home))));
    DelayParticle(2, brushHint, {128, 80});
}

// === the poll and the hints ============================================================================

// The story card of the first visit has gone: the hints start now.
void BabyPlay::onHandBack() {
    if (!hintsStarted && isFirstBabyPlay == 0) startHints(true);
}

void BabyPlay::startHints(bool now) {
    hintsStarted = true;
    if (now) openAlert();
    schedule(&BabyPlay::openAlert, kHintEvery);
}

void BabyPlay::stopHints() {
    unschedule(&BabyPlay::openAlert);
    abcHand->setVisible(false);
    boardHand->setVisible(false);
}

// The two hands take turns: the board first, then the abc button, every 4 s.
void BabyPlay::openAlert(float) {
    if (boardHand->isVisible()) {
        boardHand->setVisible(false);
        ArrowMove(abcHand, abc->getPosition() + Vec2(-40 * sx, 120 * sy), 180, 2);
    } else {
        abcHand->setVisible(false);
        ArrowMove(boardHand, board->getPosition() + Vec2(-50 * sx, 150 * sy), 180, 2);
    }
}

// A giggle under the voice lock (the boy's clip first), and the seated smile.
void BabyPlay::repeatSeatSpine(Baby who) {
    playHappyVoice();
    playOnce(twins[who].seated, forBaby("Boy_Smile_Seeting_Animation", who));
}

// === touch rules =========================================================================================

void BabyPlay::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || !touches[0] || leaving) return;
    const Vec2 p = touches[0]->getLocation();
    if (abc->isVisible() && hit(abc, p)) return leaveFor(kToQuiz, abc, centreOf(abc));
    if (hit(board, p)) return leaveFor(kToPainting, this, board->getPosition());  // hidden or not
    if (ball->getTag() != kBallJumping && hit(ball, p)) bounceBall();
}

// Input stays off from the tap to the switch, and the scene asks for one switch only.
void BabyPlay::leaveFor(Leave where, Node* burstParent, Vec2 burstAt) {
    leaving = true;
    AudioEngine::get().stopAllEffects();
    playTapSound();
    stopHints();
    TouchStatus(false);
    DelayParticle(1, burstParent, burstAt);
    ScreenImages::preload(where == kToQuiz ? "Alphabet_Puzzle" : "Painting");
    after("Next_Wait", kLeaveAfter, [this, where] { Next_Wait(where); });
}

void BabyPlay::bounceBall() {
    AudioEngine::get().stopAllEffects();
    playTapSound();
    ball->setTag(kBallJumping);
    ball->setTexture("ball_simple.png");
    ball->runAction(
        Sequence::create(JumpBy::create(kBallJump, {0, 0}, 100 * sy, 3), then([this] { DelayTask(kBallLanded); })));
}

// === numbered steps =======================================================================================

// 1: the stars of the buttons, with their sound; 2: the endless sparkle in the brush hint.
void BabyPlay::DelayParticle(int type, Node* parent, Vec2 position) {
    if (!parent || (type != 1 && type != 2)) return;
    ParticleSystem* ps = nullptr;
    if (type == 1) {
        playEffect("particle.mp3");
        ps = ParticleSystem::create("cloth_stars.plist");
        ps->setGlobalZOrder(1);
    } else {
        ps = ParticleSystem::create("brushColoring.plist");
    }
    ps->setPosition(position);
    parent->addChild(ps, type == 2 ? -1 : 0);
}

void BabyPlay::DelayTask(int task) {
    if (task != kBallLanded) return;
    ball->setTag(kBallAtRest);
    ball->setTexture("ball_shadow.png");
}

void BabyPlay::Next_Wait(int n) {
    isFirstBabyPlay = 1;
    if (n == kToQuiz) ScreenManager::onAlphabetPuzzle();
    else if (n == kToPainting) ScreenManager::onPainting();
}
