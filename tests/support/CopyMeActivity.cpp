#include "support/CopyMeActivity.h"

#include "engine/action/action.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

constexpr DesignPoint kBallAt{300, 200}, kBoxAt{760, 234};
constexpr float kDropIn = 0.25f;   // the ball sinks into the box
constexpr float kLidWait = 0.5f;   // then the lid closes
constexpr float kHandAbove = 120;  // the hint hand over the ball (times s)

}  // namespace

CopyMeActivity::CopyMeActivity() : ActivityScene(Style{.rowY = 705, .offsetK = 512}) {}

CopyMeActivity* CopyMeActivity::create() { return createAndInit<CopyMeActivity>(); }

Scene* CopyMeActivity::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool CopyMeActivity::init() {
    if (!Layer::init()) return false;
    setUp({});  // every default; a scene writes only what differs: {.banner = Setup::Banner::HouseStrip}
    addProps();
    return true;
}

// A row that names its member fills it; a row placed At::Local names the member of its parent too.
void CopyMeActivity::addProps() {
    static constexpr PropInto<CopyMeActivity> kProps[] = {
        {&CopyMeActivity::background, {"background", "Room_Design.png", At::F, {512, 384}, By::Screen}},
        {&CopyMeActivity::toyBox, {"toyBox", "Toy_Box_1.png", At::P, kBoxAt}},
        {&CopyMeActivity::lid,
         {"lid", "Toy_Box_2.png", At::Local, {201, 170}, By::One, {.visible = false}},
         &CopyMeActivity::toyBox},
        {&CopyMeActivity::ball, {"ball", "ball_shadow.png", At::P, kBallAt, By::S, {.z = 5}}},
        {&CopyMeActivity::hand, {"hand", "Indication_Hand.png", At::P, {}, By::S, {.z = 10, .visible = false}}},
    };
    props(kProps);
}

// === the poll ==========================================================================================

// The frame poll has already handed input back, shown the badges and the Next button.
void CopyMeActivity::checkSchedule(float) {
    const bool waiting = phase == kCarryBall && !holding();
    if (waiting && !hand->isVisible()) ArrowMove(hand, ball->getPosition() + Vec2(0, kHandAbove) * s, 180, 2);
    if (!waiting) hand->setVisible(false);
}

// A pop-up has closed (the back key's exit page): the hand points at the ball afresh.
void CopyMeActivity::onHandBack() { hand->setVisible(false); }

// === touch rules =========================================================================================

void CopyMeActivity::onTouchesBegan(const Touches& touches) {
    if (heldAtBegin(touches)) return;  // one ball, one finger
    const Touch* finger = dragFinger(touches);
    if (!finger || phase != kCarryBall || !hit(ball, finger->getLocation())) return;
    playEffect("tool_pick_up.mp3");
    beginDrag(ball, ball->getPosition(), finger->getId());
}

void CopyMeActivity::onTouchesMoved(const Touches& touches) {
    const Touch* finger = dragFinger(touches);
    if (finger && holding(ball)) ball->setPosition(finger->getLocation());
}

// Dropped on the box, it goes in; anywhere else it goes home as when a pop-up takes it.
void CopyMeActivity::onTouchesEnded(const Touches& touches) {
    const Touch* finger = dragFinger(touches);
    if (!finger || !holding(ball)) return;
    if (overlap(ball, toyBox)) {
        endDrag();
        return dropIntoBox();
    }
    sendHeldHome();
    endDrag();
}

void CopyMeActivity::dropIntoBox() {
    phase = kBallIn;
    runStep(ball, Sequence::create(MoveTo::create(kDropIn, toyBox->getPosition()), Hide::create()));
    after(&CopyMeActivity::closeLid, kLidWait);
}

// === named steps ========================================================================================

void CopyMeActivity::closeLid() {
    lid->setVisible(true);
    successBurst(toyBox, centreOf(toyBox));
    phase = kTidy;
}
