#include "app/screens/Splash.h"

#include "app/frame/LeaveGame.h"
#include "app/frame/ScreenImages.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/host/StoreLinks.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/particles/particle_system.h"
#include "engine/render/animate.h"
#include "engine/render/sprite.h"
#include "engine/settings/settings_store.h"

using namespace eng;

namespace {
constexpr int kQuitPageTag = 999;      // the quit page is open while a child has this tag
constexpr float kStartUp = 0.01f;      // the screen takes input only after its first frame
constexpr float kPlayWait = 1.5f;      // Play's hearts burst before the activity menu comes
constexpr float kSmellSeconds = 2.5f;  // the gag's smell, well inside the girl's 6 s cycle

// Forever: to +deg, 0, -deg, 0, `step` seconds each.
Action* rock(float deg, float step) {
    return RepeatForever::create(Sequence::create(RotateTo::create(step, deg), RotateTo::create(step, 0),
                                                  RotateTo::create(step, -deg), RotateTo::create(step, 0)));
}

// A press: to `to` and back to `back`, 0.2 s each.
Action* pulse(float to, float back) { return Sequence::create(ScaleTo::create(0.2f, to), ScaleTo::create(0.2f, back)); }

Action* faceFrames(const char* pattern, int frames) {
    return RepeatForever::create(Animate::create(Animation::createFromPattern(pattern, 1, frames, 0.5f)));
}

Action* swing(float deg) {
    return RepeatForever::create(Sequence::create(RotateTo::create(1, deg), RotateTo::create(1, 0)));
}

// The parts inside the two children's figures, in their own art's points.
struct Part {
    const char* file;
    bool onGirl;
    DesignPoint at;
    Vec2 anchor;
    int z;  // -1: behind the body
    Action* (*motion)();
};
const Part kParts[] = {
    {"splash_boyl_expression1.png",
     false,
     {85, 164},
     {0.5f, 0.5f},
     0,
     [] { return faceFrames("splash_boyl_expression%d.png", 5); }},
    {"splash_girl_expression1.png",
     true,
     {142, 173},
     {0.5f, 0.5f},
     0,
     [] { return faceFrames("splash_girl_expression%d.png", 4); }},
    {"splash_girl_right-left.png", true, {133, 160}, {1, 1}, -1, [] { return swing(5); }},
    {"splash_girl_right-hand.png", true, {153, 163}, {0, 1}, -1, [] { return swing(-5); }},
    {"splash_boy_right_hand.png", false, {68, 157}, {1, 1}, -1, nullptr},  // its loop starts when ready
};
}  // namespace

Scene* Splash::createScene() { return Scene::createWith(create()); }

Splash* Splash::create() { return createAndInit<Splash>(); }

// --- set-up ------------------------------------------------------------------------------------

bool Splash::init() {
    // 1. Layout; no network banner and no banner strip here.
    initLayout();
    AdmobHelper::hideAd();
    LevelNumber = 0;

    // 2. The art and its idle motions.
    prop({"background", "splash_bg.png", At::F, {512, 384}, By::Screen});
    addTitle();
    addChildren();
    mother = SkeletonAnimation::createWithFile("Mom_body_animation.json", "Mom_body_animation.atlas");
    mother->setPosition(P(25, -25));
    mother->setScale(s);
    addChild(mother);  // still until the first milk throw

    // 3. Listener, menu and badge.
    addAllAtOnceTouchListener();
    addMenuItem();

    // 4. Sound; no input until the start-up step.
    SoundChecking();
    TouchStatus(false);

    // 5. Start-up step, back key, poll.
    scheduleOnce(&Splash::updateLines, kStartUp);
    addKeyboardListener();
    schedule(&Splash::checkSchedule);
    return true;
}

// The title rocks from the start and breathes from 4 s on.
void Splash::addTitle() {
    title = prop({"title", "title.png", At::P, {577, 498}, By::S, {.z = 1}});
    title->setScaleY(0.98f * s);
    title->setAnchorPoint({0.5f, 0});
    title->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(1, 1), RotateTo::create(1, 0), RotateTo::create(1, -1),
                                               RotateTo::create(1, 0), DelayTime::create(1))));
    title->runAction(Sequence::create(DelayTime::create(4), CallFunc::create([this] {
                                          title->runAction(RepeatForever::create(Sequence::create(
                                              ScaleTo::create(0.5f, s, 0.96f * s), ScaleTo::create(0.5f, 0.98f * s))));
                                      })));
}

// The two children and the parts that move in them.
void Splash::addChildren() {
    boy = prop({"boy", "splash_boy_body.png", At::P, {454, 306}});
    girl = prop({"girl", "splash_girl_body.png", At::P, {814, 306}});
    for (const Part& part : kParts) {
        Sprite* sprite =
            prop({part.file, part.file, At::Local, part.at, By::One, {.z = part.z}}, part.onGirl ? girl : boy);
        sprite->setAnchorPoint(part.anchor);
        if (part.motion) sprite->runAction(part.motion());
        else boyHand = sprite;
    }
}

void Splash::addMenuItem() {
    playItem = MenuItemImage::create("play_btn.png", "play_btn.png", [this](Node* n) { onPlay(n); });
    playItem->setPosition(P(645, 244));
    playItem->setScale(s);
    playItem->setAnchorPoint({0.5f, 0});
    auto* inside = Sprite::create("play_btn_inside.png");
    inside->setPosition(76, 0);
    inside->setAnchorPoint({0.5f, 0});
    playItem->addChild(inside);
    playItem->runAction(rock(3, 0.3f));
    inside->runAction(rock(3, 0.3f));
    inside->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.6f, 1, 0.95f), ScaleTo::create(0.6f, 1),
                                               ScaleTo::create(0.6f, 1, 0.95f), ScaleTo::create(0.6f, 1))));

    soundItem = MenuItemImage::create("BT_Sound.png", "BT_Sound.png", [this](Node* n) { onSound(n); });
    soundItem->setPosition(F(68, 705));
    soundItem->setScale(s);

    auto* rate =
        MenuItemImage::create("BT_Splash_Rateus.png", "BT_Splash_Rateus.png", [this](Node* n) { onRateUs(n); });
    rate->setPosition(F(85, 75));
    rate->setScale(s);
    rate->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.96f * s), ScaleTo::create(0.2f, 0.9f * s, s))));

    auto* info = MenuItemImage::create("BT_info.png", "BT_info.png", [this](Node* n) { onSocial(n); });
    info->setPosition(F(955, 605));
    info->setScale(s);
    info->runAction(rock(8, 0.3f));

    menu = Menu::create(playItem, soundItem, rate, info);
    menu->setPosition(0, 0);
    addChild(menu, 5);

    // The badge is a plain picture: the touch handler tests it, so it drops in without a button.
    moreAppsBadge = Sprite::create("BT_Level_MoreApps.png");
    moreAppsBadge->setPosition(956 * sx, 705 * s);
    moreAppsBadge->setScale(s);
    addChild(moreAppsBadge);
    moreAppsBadge->runAction(
        Sequence::create(DelayTime::create(2), EaseBounceOut::create(MoveTo::create(2, F(955, 705)))));
}

// --- start-up and poll ---------------------------------------------------------------------------

void Splash::updateLines(float) {
    ready = true;
    TouchStatus(true);

    // The girl: jump, then the gag; one cycle every 6 s.
    girl->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(5), JumpBy::create(1, Vec2(0, 0), 15 * sy, 2),
                                               CallFunc::create([this] { babyAnimation(); }))));
    // The boy's hand winds up and throws the milk; one cycle every 8.5 s.
    boyHand->runAction(RepeatForever::create(Sequence::create({
        RotateTo::create(0.75f, 10),
        RotateTo::create(0.75f, 0),
        RotateTo::create(0.75f, 10),
        RotateTo::create(0.75f, 0),
        RotateTo::create(0.75f, 10),
        RotateTo::create(1, 0),
        RotateTo::create(0.75f, 20),
        CallFunc::create([this] { changeEye2(); }),
        DelayTime::create(3),
    })));
}

void Splash::checkSchedule(float) { handBackInput(); }

// --- touch rules ---------------------------------------------------------------------------------

void Splash::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || !ready) return;
    if (!moreAppsBadge->getBoundingBox().contains(touches[0]->getLocation()) || !mayLeaveGame(moreAppsBadge)) return;
    moreAppsBadge->runAction(pulse(1.05f * s, s));
    playTapSound();
    AdmobHelper::showMoreApps(links::kMoreGames);
}

void Splash::onPlay(Node*) {
    playEffect("particle.mp3");
    if (playItem->getOpacity() <= 200) return;
    TouchStatus(false);
    ParticleSystem* hearts = ParticleSystem::create("kissHearts.plist");
    hearts->setPosition(84, 86);
    playItem->addChild(hearts);
    playItem->runAction(pulse(0.9f * s, s));
    ScreenImages::preload("LevelSelect");  // decoded while the hearts burst
    scheduleOnce(&Splash::Next_Wait, kPlayWait);
}

void Splash::Next_Wait(float) { ScreenManager::onLevelSelect(); }

void Splash::onRateUs(Node* sender) {
    if (!mayLeaveGame(sender)) return;
    sender->runAction(pulse(1.05f * s, s));
    playTapSound();
    AdmobHelper::showMoreApps(links::kRateUs);
}

void Splash::onSocial(Node* sender) {
    sender->runAction(pulse(1.05f * s, s));
    playTapSound();
    openPopup(3, 105);
}

// Switching on starts the music from its beginning here, where other screens resume it.
void Splash::onSound(Node*) {
    soundItem->runAction(pulse(1.05f * s, s));
    playTapSound();
    auto& audio = AudioEngine::get();
    auto& store = SettingsStore::get();
    const bool on = !store.getBoolForKey(keys::kSound);
    if (on) audio.playBackgroundMusic(kMusic, true);
    else audio.pauseBackgroundMusic();
    audio.setEffectsVolume(on ? 1 : 0);
    const char* image = on ? "BT_Sound.png" : "BT_Mute.png";
    soundItem->setSelectedImage(image);
    soundItem->setNormalImage(image);
    store.setBoolForKey(keys::kSound, on);
}

// The quit page: only once the screen is ready, with its menu on and no quit page open yet.
void Splash::onKeyReleased() {
    if (getChildByTag(kQuitPageTag) || !menu->isEnabled() || !ready) return;
    playTapSound();
    AdmobHelper::isAvailAd();  // the host answers later; the quit page reads the answer
    openPopup(51, 101, kQuitPageTag);
}

// --- steps ---------------------------------------------------------------------------------------

// The girl's gag: three effects at her middle, the first behind her. The cloud behind her would
// stay for good and a new one comes every cycle, so its emission is cut to the smell's time and
// it goes by itself once its last particle has died.
void Splash::babyAnimation() {
    const Vec2 at(142, 50);
    ParticleSystem* object = ParticleSystem::create("fartObject.plist");
    if (object->getDuration() < 0 || object->getDuration() > kSmellSeconds) object->setDuration(kSmellSeconds);
    object->setPosition(at);
    girl->addChild(object, -1);
    ParticleSystem* bubbles = ParticleSystem::create("fartBubbleMap.plist");
    bubbles->setPosition(at);
    girl->addChild(bubbles);
    bubbles->runAction(Sequence::create(DelayTime::create(1.5f), RemoveSelf::create()));
    ParticleSystem* smell = ParticleSystem::create("smellyParts.plist");
    smell->setPosition(at);
    girl->addChild(smell);
    smell->runAction(Sequence::create(DelayTime::create(kSmellSeconds), RemoveSelf::create()));
}

// The milk throw: the splash flies onto the mother, she reacts, it fades.
void Splash::changeEye2() {
    playEffect("throw.mp3");
    auto* milk = Sprite::create("splash_mom_milk_dirt.png");
    milk->setPosition(P(312, 305));
    milk->setScale(0.5f * s);
    milk->setOpacity(200);
    addChild(milk);
    milk->runAction(Sequence::create({
        MoveTo::create(0.25f, P(185, 329)),
        Spawn::create(ScaleTo::create(0.5f, s), FadeTo::create(0.5f, 255), MoveTo::create(0.5f, P(185, 319))),
        CallFunc::create([this] {
            DelaySound();
            startAnimation();
            repeatSpine1();
        }),
        FadeOut::create(3),
        RemoveSelf::create(),
    }));
}

void Splash::DelaySound() { playEffect("boy_smile.mp3"); }

void Splash::startAnimation() { mother->setAnimation(0, "new animation 1", false); }

void Splash::repeatSpine1() {
    ParticleSystem* splash = ParticleSystem::create("milkSplash.plist");
    splash->setPosition(P(185, 319));
    splash->setScale(0.5f * s);
    addChild(splash);
}
