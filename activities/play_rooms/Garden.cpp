#include "activities/play_rooms/Garden.h"

#include <vector>

#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/action/action.h"
#include "engine/particles/particle_system.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

// Everything of one twin: the standing figure, the seat it is carried to, and the hints on the way.
struct TwinPlaces {
    const char* name;  // "boy" / "girl": node names start with it
    const char* standingJson;
    const char* standingAtlas;
    DesignPoint standingAt;
    DesignPoint tearAt;  // in the figure's own space, standing or seated
    const char* seatFile;
    const char* seatFrontFile;
    DesignPoint seatAt;  // the seat hangs from here
    const char* seatJson;
    const char* seatAtlas;
    DesignPoint figureAt;   // the seated figure in its seat's own space
    DesignPoint seatedAt;   // where the carried figure settles before it is swapped
    DesignPoint targetAt;   // the seat target while this twin is carried
    DesignPoint carryHint;  // the hand while this twin is carried
};
constexpr TwinPlaces kTwin[2] = {
    {"boy",
     "Boy_Standing_Animation.json",
     "Boy_Standing_Animation.atlas",
     {8, 38},
     {241, 459},
     "swing_chair_boy.png",
     "swing_chair_boy1.png",
     {324, 681},
     "Boy_Swing_Chair.json",
     "Boy_Swing_Chair.atlas",
     {4, -62},
     {193, 237},
     {290, 439},
     {275, 600}},
    {"girl",
     "Girl_Standing_Animation.json",
     "Girl_Standing_Animation.atlas",
     {735, 40},
     {241, 457},
     "swing_chair.png",
     "swing_chair1.png",
     {705, 681},
     "Girl_Swing_Chair.json",
     "Girl_Swing_Chair.atlas",
     {4, -61},
     {572, 246},
     {660, 421},
     {670, 610}},
};

// One second of the swing: a seat's height and scale; the triple plays four times.
struct SwingBeat {
    float y, scale;
};
constexpr SwingBeat kSwingBeats[] = {{681, 0.95f}, {679, 1}, {671, 1.05f}};
constexpr int kSwingRounds = 4;
constexpr float kBeat = 1;

constexpr int kStoryCard = 4;
constexpr float kStandingScale = 0.6f;
constexpr float kSeatFigureScale = 0.6306306f;  // the seated figure's width to its seat's
constexpr DesignPoint kStartAt{529, 205}, kTrampolineAt{923, 135};
constexpr Vec2 kCarryOffset{100, 190};  // the figure hangs from the finger by its chest (times s)
constexpr Vec2 kOverHead{100, 380};     // the hand over a standing twin's head (times s)
constexpr float kStartHintX = -60, kStartHintAfterSeat = 110, kStartHintAfterSwing = 100;
constexpr float kSettle = 0.25f, kHomeTime = 0.5f;
constexpr float kCryGap = 3;
constexpr const char* kSeatCry = "Boy_Eating_Cry_Animation";  // both seat files carry the boy's names
constexpr const char* kSeatSmile = "Boy_Smile_Seeting_Animation";
constexpr int kSuccessBurst = 2;

std::string named(ActivityScene::Baby who, const char* what) { return std::string(kTwin[who].name) + what; }

}  // namespace

Garden::Garden() : ActivityScene(Style{711, -1, 512}) {}

Garden* Garden::create() { return createAndInit<Garden>(); }

Scene* Garden::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool Garden::init() {
    if (!Layer::init()) return false;
    // The menu comes over the hint hand, which it meets when the drawer is open as the boy is carried;
    // the sound check then finds the menu's sound button.
    setUp({.banner = Setup::Banner::HouseStrip, .soundCheck = false, .voiceLockReset = false, .menuNow = false});

    prop({"background", "Swing_bg.png", At::F, {512, 384}, By::Screen});
    for (Baby who : {kBoy, kGirl}) addSeat(who);
    prop({"swingFrame", "swing.png", At::P, {516, 454}});
    prop({"grass", "swing_grass.png", At::P, {516, 454}});
    hand = prop({"hand", "Indication_Hand.png", At::P, {}, By::S, {.z = 10, .visible = false}});
    addMenuItem();
    addSprites();
    SoundChecking();
    // After the twins' loops: at 8 s the girl's cry and the reset fall in one frame, and her cry
    // finds the lock still held.
    scheduleVoiceLockReset();
    return true;
}

void Garden::addSeat(Baby who) {
    swingSeat[who] = prop({named(who, "Seat").c_str(), kTwin[who].seatFile, At::P, kTwin[who].seatAt});
    swingSeat[who]->setAnchorPoint({0.5f, 1});  // hangs from its ropes
    makeSeatFigure(who);
    twins[who].seated->setVisible(false);
}

void Garden::addSprites() {
    static constexpr PropInto<Garden> kDetectors[] = {
        {&Garden::seatTarget, {"seatTarget", "detectDiff.png", At::P, {}, By::Screen, {.z = 11, .visible = false}}},
        {&Garden::fingerProbe,
         {"fingerProbe", "detectSpr_img.png", At::P, {}, By::Screen, {.z = 11, .visible = false}}},
    };
    static constexpr PropInto<Garden> kButtons[] = {
        {&Garden::startButton, {"startButton", "BT_start_swing.png", At::P, kStartAt}},
        {&Garden::trampolineButton,
         {"trampolineButton", "BT_trampoline.png", At::P, kTrampolineAt, By::S, {.visible = false}}},
    };
    props(kDetectors);
    addStandingBaby(kBoy);
    addStandingBaby(kGirl);
    props(kButtons);
    scheduleStandingLoops();

    if (isFirstGarden == 0) {
        isFirstGarden = 1;
        storyCardShown = true;
        openStoryCard(kStoryCard);
    } else {
        hintAtStanding(kBoy);
    }
}

void Garden::addStandingBaby(Baby who) {
    const TwinPlaces& t = kTwin[who];
    auto* figure = SkeletonAnimation::createWithFile(t.standingJson, t.standingAtlas, 1);
    figure->setName(t.name);
    figure->setPosition(P(t.standingAt));
    figure->setScale(kStandingScale * s);
    addChild(figure, 0);
    playOnce(figure, forBaby("Boy__Cry_Animation1", who));
    twins[who].standing = figure;
    twins[who].tear = addCrying(figure, who, named(who, "Tear"));
    tearRun(twins[who].tear);
}

Sprite* Garden::addCrying(Node* figure, Baby who, const std::string& tearName) {
    Sprite* tear = Sprite::create("eye_tears.png");
    tear->setName(tearName);
    tear->setAnchorPoint({0.5f, 1});  // runs down from the eye
    tear->setPosition({kTwin[who].tearAt.x, kTwin[who].tearAt.y});
    figure->addChild(tear, 500);
    for (auto [file, x] : {std::pair{"cryingLeft.plist", 156.f}, std::pair{"cryingRight.plist", 293.f}}) {
        ParticleSystem* p = ParticleSystem::create(file);
        p->setPosition({x, 453});
        figure->addChild(p, 500);
    }
    return tear;
}

// The figure and the front are made anew each time, so the front is always added after the baby
// and stays drawn over it; whatever the old figure carried (tear, particles, loops) goes with it.
void Garden::makeSeatFigure(Baby who) {
    const TwinPlaces& t = kTwin[who];
    Sprite* seat = swingSeat[who];
    if (twins[who].seated) twins[who].seated->removeFromParent();
    if (seatFront[who]) seatFront[who]->removeFromParent();
    auto* figure = SkeletonAnimation::createWithFile(t.seatJson, t.seatAtlas, 1);
    figure->setName(named(who, "SeatFigure"));
    figure->setPosition({t.figureAt.x, t.figureAt.y});
    figure->setScale(kSeatFigureScale);
    seat->addChild(figure);
    twins[who].seated = figure;
    twins[who].seatedTear = nullptr;
    seatFront[who] = Sprite::create(t.seatFrontFile);
    seatFront[who]->setName(named(who, "SeatFront"));
    seatFront[who]->setPosition(centreOf(seat));
    seat->addChild(seatFront[who]);
}

// The first cry after `firstCry` seconds, then one every firstCry + 3 s.
void Garden::startSeatedCry(Baby who, float firstCry, bool looping) {
    SkeletonAnimation* figure = twins[who].seated;
    twins[who].seatedTear = addCrying(figure, who, named(who, "SeatTear"));
    tearRun(twins[who].seatedTear);
    if (looping) {
        figure->setToSetupPose();
        figure->setAnimation(0, kSeatCry, true);
    }
    figure->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(firstCry), then([this, who] { repeatCrySeatSpine(twins[who].seated); }),
                         DelayTime::create(kCryGap))));
}

// === the poll ==========================================================================================

// Input comes back with every hand-back; only the story card's of this visit moves the hand, to
// the boy. Any other (the exit page closing) leaves the hand where the phase put it.
void Garden::onHandBack() {
    if (storyCardShown && !hintAfterStory) {
        hintAfterStory = true;
        hintAtStanding(kBoy);
    }
}

// === touch rules =========================================================================================

void Garden::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || !touches[0] || holding()) return;
    touchPoint = touches[0]->getLocation();
    if (phase == kSeatBoy && hit(twins[kBoy].standing, touchPoint)) return pickUp(kBoy, touches[0]->getId());
    if (phase == kSeatGirl && hit(twins[kGirl].standing, touchPoint)) return pickUp(kGirl, touches[0]->getId());
    if (phase == kSwing && hit(startButton, touchPoint)) return swing();
    if (trampolineButton->isVisible() && hit(trampolineButton, touchPoint)) return toTrampoline();
}

// Only the finger that took the baby carries it; another finger's moves and lifts leave it be.
void Garden::onTouchesMoved(const Touches& touches) {
    const Touch* finger = holdingFinger(touches);
    if (!finger) return;
    const int who = heldBaby();
    touchPoint = finger->getLocation();
    twins[who].standing->setPosition(touchPoint - kCarryOffset * s);
    fingerProbe->setPosition(touchPoint);
    if (overlap(fingerProbe, seatTarget)) seat(Baby(who));
}

// A baby let go anywhere but on its seat walks home.
void Garden::onTouchesEnded(const Touches& touches) {
    const Touch* finger = holdingFinger(touches);
    if (!finger) return;
    touchPoint = finger->getLocation();
    goHome(Baby(heldBaby()));
    endDrag();
}

const Touch* Garden::holdingFinger(const Touches& touches) const {
    if (heldBaby() < 0) return nullptr;
    for (const Touch* t : touches)
        if (t && t->getId() == dragTouch()) return t;
    return nullptr;
}

int Garden::heldBaby() const {
    for (Baby who : {kBoy, kGirl})
        if (holding(twins[who].standing)) return who;
    return -1;
}

void Garden::pickUp(Baby who, int touchId) {
    playEffect("tool_pick_up.mp3");
    homePoint = twins[who].standing->getPosition();
    beginDrag(twins[who].standing, homePoint, touchId);
    seatTarget->setPosition(P(kTwin[who].targetAt));
    hint(P(kTwin[who].carryHint));
}

// The carried figure settles on the seat and gives way to the seated one, which goes on crying.
void Garden::seat(Baby who) {
    endDrag();  // further moves of this finger carry nothing
    SkeletonAnimation* standing = twins[who].standing;
    hand->setVisible(false);
    standing->runAction(Sequence::create(MoveTo::create(kSettle, P(kTwin[who].seatedAt)), Hide::create()));
    runStep(twins[who].seated, Sequence::create(DelayTime::create(kSettle), Show::create()), [this, who] {
        if (who == kBoy) hintAtStanding(kGirl);
        DelayParticle(kSuccessBurst, swingSeat[who], centreOf(swingSeat[who]));
        onFeedBackSound();
    });
    startSeatedCry(who, kCryGap, true);
    if (who == kBoy) unschedule(&Garden::repeatBoySpine);
    else unschedule(&Garden::repeatGirlSpine);
    phase = who == kBoy ? kSeatGirl : kSwing;
    if (who == kGirl) hintAtStart(kStartHintAfterSeat);
}

// Back to where the finger took it, and the hand over it again. Also the way home when a pop-up
// takes the screen mid-carry: no sound, as with a missed seat.
void Garden::goHome(Baby who) {
    hand->setVisible(false);
    runStep(twins[who].standing, MoveTo::create(kHomeTime, homePoint), [this] { hint(homePoint + kOverHead * s); });
}

void Garden::sendHeldHome() {
    if (const int who = heldBaby(); who >= 0) goHome(Baby(who));
}

// Twelve seconds of swinging; the seats' new figures laugh through it.
void Garden::swing() {
    playTapSound();
    trampolineButton->setVisible(false);
    startButton->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f * s), ScaleTo::create(0.2f, s)));
    hand->setVisible(false);
    TouchStatus(false);
    for (Baby who : {kBoy, kGirl}) {
        std::vector<Action*> beats;
        for (int round = 0; round < kSwingRounds; ++round)
            for (const SwingBeat& b : kSwingBeats)
                beats.push_back(Spawn::create(MoveTo::create(kBeat, P(kTwin[who].seatAt.x, b.y)),
                                              ScaleTo::create(kBeat, b.scale * s)));
        beats.push_back(then([this, who] {
            TouchStatus(true);
            if (who == kGirl) DelayTask(kAfterSwing);
        }));
        swingSeat[who]->stopAllActions();
        swingSeat[who]->runAction(Sequence::create(beats));
        makeSeatFigure(who);
    }
    twins[kBoy].seated->runAction(RepeatForever::create(
        Sequence::create(then([this] { repeatSeatSpine(twins[kBoy].seated); }), DelayTime::create(kCryGap))));
    twins[kGirl].seated->addAnimation(0, kSeatSmile, true);
    after("DelayTask3", 1, [this] { DelayTask(kBoyLaughs); });
}

void Garden::toTrampoline() {
    playTapSound();
    TouchStatus(false);  // a second tap before the fade must not ask for a second switch
    leaveWhenDecoded("Trampoline", ScreenManager::onTrampoline);
}

// === numbered steps ========================================================================================

void Garden::DelayTask(int task) {
    switch (task) {
    case kAfterSwing:
        // The swing has stopped: the twins cry again and the trampoline beckons.
        trampolineButton->stopAllActions();
        trampolineButton->setVisible(true);
        trampolineButton->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.15f * s), ScaleTo::create(0.5f, s))));
        for (Baby who : {kBoy, kGirl}) makeSeatFigure(who);
        startSeatedCry(kBoy, kCryGap, true);
        startSeatedCry(kGirl, kCryGap / 2, false);
        hintAtStart(kStartHintAfterSwing);
        break;
    case kBoyLaughs: twins[kBoy].seated->addAnimation(0, kSeatSmile, true); break;
    }
}

void Garden::DelayParticle(int type, Node* node, Vec2 point) {
    if (type == kSuccessBurst) successBurst(node, point);
}

void Garden::repeatSeatSpine(SkeletonAnimation*) { playVoiceUnderLock("boy_smile.mp3", "girl_smile.mp3", smileToggle); }

void Garden::repeatCrySeatSpine(SkeletonAnimation* figure) {
    playCryVoice();
    cryAnimationName = kSeatCry;
    for (Baby who : {kBoy, kGirl})
        if (twins[who].seated == figure) tearRun(twins[who].seatedTear);
    playOnce(figure, cryAnimationName);
}

// --- the hint hand ---------------------------------------------------------------------------------------

void Garden::hintAtStanding(Baby who) { hint(twins[who].standing->getPosition() + kOverHead * s); }

void Garden::hintAtStart(float above) { hint(startButton->getPosition() + Vec2(kStartHintX, above) * s); }
