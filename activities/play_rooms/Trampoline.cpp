#include "activities/play_rooms/Trampoline.h"

#include <vector>

#include "app/frame/ScreenManager.h"
#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

struct TwinPlaces {
    const char* name;
    const char* json;
    const char* atlas;
    DesignPoint floorAt;  // crying beside the trampoline
    DesignPoint tearAt;   // in the figure's own space
    DesignPoint onTrampoline;
    float top;               // the height of a patterned jump
    DesignPoint handOffset;  // the hint hand over the head, from the figure's position
    const char* smile;
    const char* smileVoice;
};
constexpr TwinPlaces kTwin[2] = {
    {"boy",
     "Boy_Standing_Animation.json",
     "Boy_Standing_Animation.atlas",
     {2, 183},
     {241, 459},
     {382, 224},
     384,
     {115, 435},
     "Boy_Smile_Standing_Animation2",
     "boy_smile.mp3"},
    {"girl",
     "Girl_Standing_Animation.json",
     "Girl_Standing_Animation.atlas",
     {748, 181},
     {241, 457},
     {368, 218},
     370,
     {115, 440},
     "Girl_Smile_Standing_Animation2",
     "girl_smile.mp3"},
};

// The six jumps, indexed by a random number modulo 6. A patterned jump rises to the baby's top,
// holds, falls to the trampoline and ends on two small jumps back to where it stood; meanwhile the
// background sinks and comes back, so the jump looks higher. A rise of 0 is the plain jump in place.
struct JumpPattern {
    float rise, hold, fall;                          // the baby
    float bgWait, bgDrop, bgSink, bgHold, bgReturn;  // the background (drop in design units x sy)
    const char* label;                               // praise over the baby, or none
};
constexpr JumpPattern kInPlace{0, 0, 0, 0, 0, 0, 0, 0, nullptr};
constexpr JumpPattern kGood{0.75f, 0.5f, 1, 0.75f, 200, 0.5f, 0.5f, 0.5f, "jumping_good.png"};
constexpr JumpPattern kVeryGood{0.75f, 1, 1, 0.75f, 400, 1, 0.5f, 0.5f, "jumping_very_good.png"};
constexpr JumpPattern kPerfect{0.5f, 1.5f, 1.5f, 0.5f, 700, 1.5f, 0.75f, 0.75f, "jumping_perfect.png"};
constexpr JumpPattern kPatterns[6] = {kInPlace, kGood, kVeryGood, kPerfect, kGood, kPerfect};

constexpr float kJumpHeight = 150;  // design units x sy
constexpr float kInPlaceTime = 5;
constexpr int kInPlaceJumps = 3;
constexpr float kBounceTime = 2;  // the two small jumps that end a patterned jump
constexpr int kBounceJumps = 2;
constexpr float kLanding = 224;  // where a patterned jump comes down, whichever baby
constexpr float kLabelFade = 3;
constexpr DesignPoint kLabelAt{430, 250}, kBurstAt{288, 383};
constexpr float kBabyScale = 0.65f;
constexpr float kHintEvery = 4;
constexpr int kSuccessBurst = 2;

}  // namespace

Trampoline::Trampoline() : ActivityScene(Style{711, -1, 0}) {}

Trampoline* Trampoline::create() { return createAndInit<Trampoline>(); }

Scene* Trampoline::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool Trampoline::init() {
    if (!Layer::init()) return false;
    // The menu comes over the hint hands, the boy's over its button; the sound check then finds the
    // menu's sound button.
    setUp({.banner = Setup::Banner::HouseStrip, .soundCheck = false, .voiceLockReset = false, .menuNow = false});

    background = prop({"background", "jumping_bg.png", At::F, {512, 0}, By::Screen});
    background->setAnchorPoint({0.5f, 0});  // stands on the bottom edge; sinks to make jumps look high
    trampoline = prop({"trampoline", "jumping_table.png", At::Local, {512, 156}, By::One}, background);
    jumpButton =
        prop({"jumpButton", "BT_Trampo_Jumping.png", At::Local, {328, 65}, By::One, {.visible = false}}, trampoline);
    handA = prop({"girlHand", "Indication_Hand.png", At::F, {}, By::S, {.z = 10, .visible = false}});
    handB = prop({"boyHand", "Indication_Hand.png", At::F, {}, By::S, {.z = 10, .visible = false}});
    addMenuItem();
    addSprites();
    SoundChecking();
    // After the twins' loops: at 8 s the girl's cry and the reset fall in one frame, and her cry
    // finds the lock still held.
    scheduleVoiceLockReset();
    return true;
}

void Trampoline::addSprites() {
    addBaby(kBoy);
    addBaby(kGirl);
    scheduleStandingLoops();
    swingButton = prop({"swingButton", "BT_swing.png", At::F, {923, 110}, By::Screen});
    openAlert();
    schedule(&Trampoline::openAlert, kHintEvery);
}

void Trampoline::addBaby(Baby who) {
    const TwinPlaces& t = kTwin[who];
    auto* baby = SkeletonAnimation::createWithFile(t.json, t.atlas, 1);
    baby->setName(t.name);
    baby->setPosition(F(t.floorAt));
    baby->setScale(kBabyScale * sx, kBabyScale * sy);
    addChild(baby, 0);
    playOnce(baby, forBaby("Boy__Cry_Animation1", who));
    twins[who].standing = baby;

    Sprite* tear = Sprite::create("eye_tears.png");
    tear->setName(std::string(t.name) + "Tear");
    tear->setAnchorPoint({0.5f, 1});  // runs down from the eye
    tear->setPosition({t.tearAt.x, t.tearAt.y});
    baby->addChild(tear, 500);
    tearRun(tear);
    twins[who].tear = tear;
    const char* sides[2] = {"cryingLeft.plist", "cryingRight.plist"};
    const float xs[2] = {156, 293};
    for (int side = 0; side < 2; ++side) {
        cryingParticles[who][side] = ParticleSystem::create(sides[side]);
        cryingParticles[who][side]->setPosition({xs[side], 453});
        baby->addChild(cryingParticles[who][side].get(), 500);
    }
}

// === the poll ==========================================================================================

// The two hands take turns: over the boy first, then the girl, every 4 s until a baby is chosen.
void Trampoline::openAlert(float) {
    const Baby who = handB->isVisible() ? kGirl : kBoy;
    Sprite* show = who == kGirl ? handA : handB;
    Sprite* hide = who == kGirl ? handB : handA;
    hide->setVisible(false);
    const DesignPoint o = kTwin[who].handOffset;
    ArrowMove(show, twins[who].standing->getPosition() + Vec2(o.x * sx, o.y * sy), 180, 2);
}

// === touch rules =========================================================================================

// A touch acts once: a choice is not also a press of the jump button that has just appeared.
void Trampoline::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || !touches[0]) return;
    touchPoint = touches[0]->getLocation();
    if (trampolineState == 0)
        for (Baby who : {kBoy, kGirl})
            if (hit(twins[who].standing, touchPoint)) return choose(who);
    if (swingButton->isVisible() && hit(swingButton, touchPoint)) return toGarden();
    if (trampolineState == 1 && hit(jumpButton, trampoline->convertToNodeSpace(touchPoint)))
        for (Baby who : {kBoy, kGirl})
            if (twins[who].standing->isVisible()) return jump(who);
}

void Trampoline::onTouchesMoved(const Touches& touches) {
    if (!touches.empty() && touches[0]) touchPoint = touches[0]->getLocation();
}

// The chosen baby goes onto the trampoline smiling; the other leaves the picture.
void Trampoline::choose(Baby who) {
    SkeletonAnimation* baby = twins[who].standing;
    handA->setVisible(false);
    handB->setVisible(false);
    jumpButton->setVisible(true);
    Next_Wait(1);
    baby->setPosition(F(kTwin[who].onTrampoline));
    DelayParticle(kSuccessBurst, baby, {kBurstAt.x, kBurstAt.y});
    twins[who == kBoy ? kGirl : kBoy].standing->setVisible(false);
    twins[who].tear->setVisible(false);
    for (auto& p : cryingParticles[who]) p->setVisible(false);
    unschedule(&Trampoline::repeatBoySpine);
    unschedule(&Trampoline::repeatGirlSpine);
    baby->setToSetupPose();
    baby->setAnimation(0, kTwin[who].smile, true);
    schedule("repeatSeatSpine", [this, who](float) { repeatSeatSpine(who); });
    unschedule(&Trampoline::openAlert);
    trampolineState = 1;
}

void Trampoline::jump(Baby who) {
    playTapSound();
    const int draw = int(random32() % 6);
    log("jump pattern %d", draw);
    const JumpPattern& j = kPatterns[draw];
    TouchStatus(false);

    SkeletonAnimation* baby = twins[who].standing;
    const Vec2 press = baby->getPosition();
    std::vector<Action*> moves;
    if (j.rise == 0) {
        moves.push_back(JumpTo::create(kInPlaceTime, press, kJumpHeight * sy, kInPlaceJumps));
    } else {
        moves.push_back(MoveTo::create(j.rise, {press.x, kTwin[who].top * sy}));
        moves.push_back(DelayTime::create(j.hold));
        moves.push_back(MoveTo::create(j.fall, {press.x, kLanding * sy}));
        moves.push_back(JumpTo::create(kBounceTime, press, kJumpHeight * sy, kBounceJumps));
        const Vec2 bg = background->getPosition();
        background->runAction(Sequence::create(DelayTime::create(j.bgWait),
                                               MoveTo::create(j.bgSink, bg - Vec2(0, j.bgDrop * sy)),
                                               DelayTime::create(j.bgHold), MoveTo::create(j.bgReturn, bg)));
    }
    moves.push_back(then([this] {
        TouchStatus(true);
        Next_Wait(1);
    }));
    baby->runAction(Sequence::create(moves));

    if (j.label) {
        // Gone once faded, so a long session of jumps leaves nothing behind.
        Sprite* label = Sprite::create(j.label);
        label->setName("jumpLabel");
        label->setPosition({kLabelAt.x, kLabelAt.y});
        label->setScale(label->getScale() + 0.35f);
        baby->addChild(label);
        label->runAction(Sequence::create(FadeTo::create(kLabelFade, 0), RemoveSelf::create()));
    }
}

void Trampoline::toGarden() {
    playTapSound();
    TouchStatus(false);  // a second tap before the fade must not ask for a second switch
    leaveWhenDecoded("Garden", ScreenManager::onGarden);
}

// === numbered steps ========================================================================================

// The jump button asks to be pressed again.
void Trampoline::Next_Wait(int step) {
    if (step != 1) return;
    jumpButton->runAction(
        Repeat::create(Sequence::create(ScaleTo::create(0.5f, 0.95f), ScaleTo::create(0.5f, 1.05f)), 3));
}

void Trampoline::DelayParticle(int type, Node* node, Vec2 point) {
    if (type == kSuccessBurst) successBurst(node, point);
}

void Trampoline::repeatSeatSpine(Baby who) {
    if (voiceLock != 0) return;
    voiceLock = 1;
    playEffect(kTwin[who].smileVoice);
}
