/*
 * Gives activities a common start and one repeating poll that reacts to what pop-ups and stored
 * settings leave behind. setUp() comes first because it schedules framePoll(), which then handles
 * closed pop-ups, lock badges, the Next button and the scene's own checks. The completion card and
 * the Next button meet only through `LevelNumber` and the card's tag. Named steps are booked in
 * `waiting_` until they fire or are cancelled, and the object under a finger is recorded in
 * `drag_` until it is released or sent home.
 */
#include "app/frame/ActivityScene.h"

#include <algorithm>

#include "app/frame/Keys.h"
#include "app/frame/ScreenImages.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/popups/MyAds.h"
#include "engine/audio/audio_engine.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings_store.h"

using namespace eng;

// --- the set-up and the frame poll ------------------------------------------------------------------

void ActivityScene::setUp(const Setup& setup) {
    initLayout();
    if (setup.touches == Setup::Touches::AllAtOnce) addAllAtOnceTouchListener();
    else addOneByOneTouchListener();
    if (setup.banner != Setup::Banner::None) startAds(setup.banner == Setup::Banner::Network);
    if (setup.menuNow) addMenuItem();
    if (setup.soundCheck) SoundChecking();
    if (setup.voiceLockReset) scheduleVoiceLockReset();
    if (setup.backKey) addKeyboardListener();
    schedule(&ActivityScene::framePoll, setup.pollEvery);
}

void ActivityScene::framePoll(float dt) {
    // The hand-back goes first, so onHandBack() has reacted to a closed pop-up before the Next
    // button and checkSchedule() are looked at in the same poll.
    if (handBackInput()) onHandBack();
    pollLockBadges();
    pollNext();
    checkSchedule(dt);
}

// --- ads ---------------------------------------------------------------------------------------------

void ActivityScene::startAds(bool networkBanner) {
    if (networkBanner) AdmobHelper::showAd();
    else AdmobHelper::hideAd();
    AdManage = !networkBanner;
    addChild(MyAds::create(), kStripZ, kStripTag);
}

// --- cards and the end -------------------------------------------------------------------------------

void ActivityScene::openStoryCard(int card) {
    // A number other than 9 also keeps pollNext() from showing the Next button.
    LevelNumber = card;
    openPopup(31, kCardZ);
}

void ActivityScene::openCompletionCard(bool tagged) {
    LevelNumber = kCompletionCard;
    // With -1 pollNext() finds no child tagged 555, so it does not wait for the card to go.
    openPopup(31, kCardZ, tagged ? kCardTag : -1);
}

// The button's own visibility makes this happen once: after it is shown, later polls return false.
// A scene without a Next button returns false too.
bool ActivityScene::pollNext() {
    if (LevelNumber != kCompletionCard || !nextButton || nextButton->isVisible() || getChildByTag(kCardTag))
        return false;
    TouchStatus(true);
    nextButton->setVisible(true);
    nextButton->setEnabled(true);
    onNextShown();
    return true;
}

void ActivityScene::onNextShown() { successBurst(nextButton, centreOf(nextButton)); }

void ActivityScene::successBurst(Node* node, Vec2 point) {
    playEffect("particle.mp3");
    auto* burst = ParticleSystem::create("successParticles.plist");
    burst->setPosition(point);
    node->addChild(burst);
}

void ActivityScene::onNextLevel(Node*) {
    AudioEngine::get().stopAllEffects();
    playTapSound();
    TouchStatus(false);
    ScreenManager::onLevelSelect();
}

// Both buttons stay disabled while they wait and slide. Only the sound button's sequence enables
// the menu again; both run equally long, so with a delay of 1 s that happens at about 1.2 s, when
// the home button has arrived too.
void ActivityScene::openDrawerAfter(float delay) {
    homeItem->setEnabled(false);
    soundItem->setEnabled(false);
    drawerOpen = true;
    homeItem->runAction(
        Sequence::create(DelayTime::create(delay), Show::create(), MoveTo::create(0.2f, F(168, kDrawerY))));
    soundItem->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                          MoveTo::create(0.2f, F(268, kDrawerY)), then([this] { enableMenu(); })));
}

// --- rewarded-video locks ----------------------------------------------------------------------------

std::string ActivityScene::videoKey(int key) { return keys::videoKey(key); }

bool ActivityScene::unlocked(int key) { return SettingsStore::get().getBoolForKey(videoKey(key)); }

// True tells the caller to withhold the item, whether the offer opened or only the offline
// message. The key is stored before the connection check, so it is set in both cases.
bool ActivityScene::offerVideoIfLocked(int key) {
    if (unlocked(key)) return false;
    requestVideoItemIndex = key;
    if (!AdmobHelper::isInternetConnected()) {
        Platform::get().showMessageBox("Please check internet connection", "");
        return true;
    }
    openPopup(52, kOfferZ);
    return true;
}

void ActivityScene::addLockBadge(int key, Node* badge) { badges_.push_back({videoKey(key), badge}); }

void ActivityScene::pollLockBadges() {
    SettingsStore& store = SettingsStore::get();
    // Visibility is tested first, so a badge already hidden costs no settings lookup.
    for (LockBadge& b : badges_)
        if (b.badge->isVisible() && store.getBoolForKey(b.storedKey)) b.badge->setVisible(false);
}

// --- steps -------------------------------------------------------------------------------------------

void ActivityScene::leaveWhenDecoded(const char* screen, void (*go)()) {
    ScreenImages::preload(screen);
    after("leaveWhenDecoded", kDecodeWait, go);  // a scene that has left runs no timer
}

// `done` runs before input returns, so whatever it changes is in place before the next touch is
// accepted. An empty `done` is skipped.
void ActivityScene::runStep(Node* target, Action* action, std::function<void()> done) {
    TouchStatus(false);
    target->runAction(Sequence::create(action, then([this, done = std::move(done)] {
                                           if (done) done();
                                           TouchStatus(true);
                                       })));
}

// The serial is shared by all names and never reused within a scene: asking for "next" twice and
// then "cry" on a new scene gives timers "next#1", "next#2" and "cry#3". The first two share one
// entry in `waiting_`.
void ActivityScene::after(const std::string& name, float delay, std::function<void()> fn) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.name == name; });
    if (it == waiting_.end()) it = waiting_.insert(waiting_.end(), {name, {}});
    // Each request is a timer of its own, so a second one while the first waits is kept.
    std::string timer = name + "#" + std::to_string(++stepSerial_);
    it->timers.push_back(timer);
    scheduleOnce(
        timer,
        [this, name, timer, fn = std::move(fn)](float) {
            // The entry is looked up afresh because `waiting_` may have grown or shrunk since the
            // request. The timer is struck off before `fn` runs, so a step that asks for itself
            // again through afterUnlessPending() is not blocked by its own booking.
            auto w = std::find_if(waiting_.begin(), waiting_.end(), [&](auto& e) { return e.name == name; });
            if (w != waiting_.end()) {
                std::erase(w->timers, timer);
                if (w->timers.empty()) waiting_.erase(w);
            }
            fn();
        },
        delay);
}

int ActivityScene::pending(const std::string& name) const {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.name == name; });
    return it == waiting_.end() ? 0 : int(it->timers.size());
}

// Timers are scheduled under their numbered names, so each must be unscheduled by that name; the
// plain step name would match none. A name with nothing waiting is ignored.
void ActivityScene::cancel(const std::string& name) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.name == name; });
    if (it == waiting_.end()) return;
    for (const std::string& timer : it->timers) unschedule(timer);
    waiting_.erase(it);
}

// --- drags -------------------------------------------------------------------------------------------

void ActivityScene::beginDrag(Node* node, Vec2 home, int touchId, std::function<void()> sentHome) {
    node->stopAllActions();  // a running move (a walk-in, a slide) would carry it out of the finger
    // This overwrites any earlier drag without running its `sentHome`.
    drag_ = {node, home, touchId, std::move(sentHome)};
}

// Forgets the object where it is: no move home, and `sentHome` is discarded without being run.
void ActivityScene::endDrag() { drag_ = {}; }

bool ActivityScene::holding(const Node* node) const { return drag_.node && (!node || drag_.node.get() == node); }

// Reads the node and its home from `drag_`, so it may run only while something is held; an
// override has the same record to work with.
void ActivityScene::sendHeldHome() {
    playEffect(sounds::kBackToPlace);
    drag_.node->stopAllActions();
    drag_.node->runAction(MoveTo::create(0.2f, drag_.home));
}

// With finger 3 holding, an event carrying touches 1 and 3 yields touch 3, and one carrying only
// touch 1 yields null. With nothing held the first touch is taken, and an empty event yields null.
Touch* ActivityScene::dragFinger(const Touches& touches) const {
    for (Touch* t : touches)
        if (!drag_.node || t->getId() == drag_.touchId) return t;
    return nullptr;
}

// Still true after the object was dropped here, so the touch that sent it home cannot pick
// anything up as well.
bool ActivityScene::heldAtBegin(const Touches& touches) {
    if (!drag_.node) return false;
    if (dragFinger(touches)) dropHeld();
    return true;
}

void ActivityScene::onGateClosing() {
    if (drag_.node) dropHeld();
}

// The order matters: the move home needs the record that endDrag() clears, and `sentHome` is moved
// out before the clearing would destroy it. It runs last, so it finds nothing held and a drag it
// begins is not wiped.
void ActivityScene::dropHeld() {
    sendHeldHome();
    auto sentHome = std::move(drag_.sentHome);
    endDrag();
    if (sentHome) sentHome();
}
