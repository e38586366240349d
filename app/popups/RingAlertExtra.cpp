#include "app/popups/RingAlertExtra.h"

#include <algorithm>

#include "app/frame/Keys.h"
#include "app/frame/Layout.h"
#include "app/frame/LeaveGame.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/host/StoreLinks.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/platform.h"

using namespace eng;

namespace {
constexpr const char* kTapSound = sounds::kTap;
constexpr const char* kCardSound = "popup_story_open.mp3";
constexpr float kCloseDelay = 0.25f;  // a closing tap's sound plays out before the page goes
constexpr int kOverlayOpacity = 145;
constexpr int kCompletionCard = 9;  // `LevelNumber` of the card that ends an activity

// Where the mother stands while her card is up, and where she waits off to the side.
constexpr Vec2 kMotherOut{500, -10};
constexpr Vec2 kMotherIn{205, -10};
constexpr Vec2 kCardOnMother{400, 390};  // the card's bottom-right corner, in her own space

// The maker's pages behind the social links' close codes.
struct Link {
    int code;
    const char* url;
};
constexpr Link kLinks[] = {
    {8, links::kFacebook},
    {9, links::kTwitter},
    {10, links::kYouTube},
    {11, links::kPrivacyPolicy},
};

void playEffect(const char* file) { AudioEngine::get().playEffect(file, false, 1, 0, 1); }
}  // namespace

RingAlertExtra* RingAlertExtra::create() { return createAndInit<RingAlertExtra>(); }

// --- pages -------------------------------------------------------------------------------------

RingAlertExtra::Layout RingAlertExtra::layoutFor(int page, int scene) {
    switch (page) {
    case 3: return Layout::Social;
    case 31: return Layout::Story;
    case 51: return scene != 0 ? Layout::Exit : Layout::Quit;
    case 52: return Layout::Video;
    default: return Layout::None;
    }
}

const char* RingAlertExtra::boardOf(Layout layout) {
    switch (layout) {
    case Layout::Social: return "social_media_alert.png";
    case Layout::Exit: return "Alert_Exit.png";
    case Layout::Quit: return "Alert_Exit2.png";
    case Layout::Video: return "Alert_video_ad.png";
    default: return "";
    }
}

// Buttons of each board in the order a touch tests them; the first hit acts.
std::span<const RingAlertExtra::PageButton> RingAlertExtra::buttonsOf(Layout layout) {
    using R = RingAlertExtra;
    static constexpr PageButton exitButtons[] = {
        {"web_close.png", 465, 305, &R::closingTap, 0},
        {"BT_Exit_No_now.png", 152, 85, &R::onNotNow, 0},
        {"BT_Exit_Rateus.png", 332, 85, &R::onRate, 0},
    };
    static constexpr PageButton quitButtons[] = {
        {"BT_No.png", 322, 90, &R::closingTap, 0},
        {"BT_Yes.png", 162, 90, &R::onQuitYes, 0},
    };
    static constexpr PageButton videoButtons[] = {
        {"BT_No.png", 322, 90, &R::closingTap, 0},
        {"BT_Yes.png", 162, 90, &R::onVideoYes, 0},
    };
    static constexpr PageButton socialButtons[] = {
        {"web_close.png", 480, 300, &R::onSocialClose, 1}, {"BT_facebook.png", 117, 160, &R::onSocialLink, 8},
        {"BT_twitter.png", 242, 160, &R::onSocialLink, 9}, {"BT_youtube.png", 367, 160, &R::onSocialLink, 10},
        {"privacy.png", 242, 55, &R::onSocialLink, 11},
    };
    switch (layout) {
    case Layout::Exit: return exitButtons;
    case Layout::Quit: return quitButtons;
    case Layout::Video: return videoButtons;
    case Layout::Social: return socialButtons;
    default: return {};
    }
}

// --- set-up ------------------------------------------------------------------------------------

bool RingAlertExtra::init() {
    // 1. The listener, all touches at once.
    listener_ = AllAtOnceTouchListener::create();
    listener_->onTouchesBegan = [this](const Touches& t, Event*) { onTouchesBegan(t); };
    listener_->onTouchesMoved = [this](const Touches& t, Event*) { onTouchesMoved(t); };
    listener_->onTouchesEnded = [this](const Touches& t, Event*) { onTouchesEnded(t); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener_.get(), this);

    // 2. Layout factors and the overlay that dims the screen below.
    const ::Layout l = ::Layout::ofScreen();
    sx = l.sx, sy = l.sy, s = l.s;
    Sprite* overlay = Sprite::create("black_screen.png");
    overlay->setPosition(F(512, 384));
    overlay->setScale(sx, sy);
    overlay->setOpacity(kOverlayOpacity);
    addChild(overlay);

    // 3. The page, and 4. its buttons.
    layout_ = layoutFor(AlertIndexEx, indexScene);
    switch (layout_) {
    case Layout::Story: buildStoryCard(); break;
    case Layout::Social:
        playEffect("popup_open.mp3");
        buildBoard(boardOf(layout_), 0);
        popInSocialBoard();
        break;
    case Layout::Exit:
    case Layout::Quit:
    case Layout::Video:
        buildBoard(boardOf(layout_), s);
        pulseBoard();
        break;
    case Layout::None:
        // A page nobody draws would leave the screen below without input for good.
        logError("in-scene pop-up: no page %d, closing", AlertIndexEx);
        scheduleOnce(
            "someDelayToSet", [this](float) { someDelayToSet(); }, 0);
        break;
    }
    addButtons(layout_);
    return true;
}

void RingAlertExtra::buildStoryCard() {
    const int level = LevelNumber;
    const bool completion = level == kCompletionCard;

    // 1. The mother, off to the side, and her card, folded away.
    mother = SkeletonAnimation::createWithFile("mom_character_animation.json", "mom_character_animation.atlas", 1);
    mother->setPosition(F(kMotherOut.x, kMotherOut.y));
    mother->setScale(s);
    addChild(mother);
    if (level >= 1 && level <= kCompletionCard) {
        card = Sprite::create("story_" + std::to_string(level) + ".png");
        card->setPosition(kCardOnMother);
        card->setAnchorPoint({1, 0});
        card->setScale(0);
        mother->addChild(card);
    } else {
        logError("in-scene pop-up: no story card %d", level);
    }

    // 2. She talks through a story and smiles over a finished activity, once.
    mother->setAnimation(0, completion ? "Smile_Animation" : "animation", false);

    // 3. She slides in, waits while the card is up, slides out and the page closes.
    mother->runAction(
        Sequence::create(MoveTo::create(0.5f, F(kMotherIn.x, kMotherIn.y)), DelayTime::create(5.5f),
                         MoveTo::create(0.5f, F(kMotherOut.x, kMotherOut.y)),
                         CallFunc::create([this, completion] { closeRingAlertDelay(completion ? 2 : 1); })));

    // 4. The card grows as she arrives and flattens before she leaves.
    if (card)
        card->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { DelaySound(1); }),
                                         ScaleTo::create(0.2f, 1), DelayTime::create(4.5f),
                                         CallFunc::create([this] { DelaySound(1); }), ScaleTo::create(0.2f, 1, 0)));
}

void RingAlertExtra::buildBoard(const char* image, float scale) {
    board = Sprite::create(image);
    board->setPosition(F(512, 384));
    board->setScale(scale);
    addChild(board);
}

void RingAlertExtra::addButtons(Layout layout) {
    for (const PageButton& b : buttonsOf(layout)) {
        Sprite* sprite = Sprite::create(b.image);
        sprite->setPosition(b.x, b.y);
        board->addChild(sprite);
        buttons_.push_back({sprite, &b});
        if (b.code == 11) {
            // The privacy link blinks to draw the eye.
            Sprite* blink = Sprite::create("privacy1.png");
            Size content = sprite->getContentSize();
            blink->setPosition(content.width / 2, content.height / 2);
            blink->setVisible(false);
            sprite->addChild(blink);
            blink->runAction(RepeatForever::create(
                Sequence::create(DelayTime::create(0.2f), Show::create(), DelayTime::create(0.2f), Hide::create())));
        }
    }
}

// The exit, quit and video boards pop a little as they open.
void RingAlertExtra::pulseBoard() {
    board->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1.1f * s), ScaleTo::create(0.2f, s), DelayTime::create(0.5f)));
}

// The social board wobbles in from nothing; it takes no taps until it has settled (1.3 s).
void RingAlertExtra::popInSocialBoard() {
    board->runAction(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.5f, s, 0.95f * s),
                                      ScaleTo::create(0.3f, 0.95f * s, s), ScaleTo::create(0.3f, s)));
}

// --- touches -----------------------------------------------------------------------------------

void RingAlertExtra::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || !board) return;
    // The page is read again now: once a button has set it to 0 the page takes no more taps.
    if (layoutFor(AlertIndexEx, indexScene) != layout_) return;
    // The social board answers only while it stands still (not while popping in or closing).
    if (layout_ == Layout::Social && (!board->isVisible() || board->getNumberOfRunningActions() > 0)) return;
    Vec2 p = board->convertToNodeSpace(touches[0]->getLocation());
    for (const Placed& b : buttons_) {
        if (b.sprite->getBoundingBox().contains(p)) {
            (this->*b.def->tap)(b.sprite, b.def->code);
            return;
        }
    }
}

void RingAlertExtra::onTouchesMoved(const Touches& touches) {
    if (touches.empty()) return;
    Vec2 p = touches[0]->getLocation();
    log("Ex:Move X = %f, Y= %f", p.x, p.y);
}

void RingAlertExtra::onTouchesEnded(const Touches&) {}

void RingAlertExtra::TouchStatus(bool on) { listener_->setEnabled(on); }

// --- buttons -----------------------------------------------------------------------------------

// Exit close, quit no, video no.
void RingAlertExtra::closingTap(Sprite*, int) {
    playEffect(kTapSound);
    AlertIndexEx = 0;
    scheduleOnce(
        "someDelayToSet", [this](float) { someDelayToSet(); }, kCloseDelay);
}

// Leaves for the activity menu at once; the page only has to get out of sight until then.
void RingAlertExtra::onNotNow(Sprite*, int) {
    AlertIndexEx = 0;
    AudioEngine::get().stopAllEffects();
    playEffect(kTapSound);
    setPosition(50000, 50000);
    scheduleOnce(
        "someDelayToSet", [this](float) { someDelayToSet(); }, kCloseDelay);
    ScreenManager::onLevelSelect();
}

// The page stays open: the player may rate and still go back to the activity.
void RingAlertExtra::onRate(Sprite*, int) {
    if (!mayLeaveGame(this)) return;
    playEffect(kTapSound);
    AdmobHelper::showMoreApps(links::kRateUs);
}

// The host ends the game; until then the page stays up with no page set, so it takes no taps.
void RingAlertExtra::onQuitYes(Sprite*, int) {
    AlertIndexEx = 0;
    AudioEngine::get().stopAllEffects();
    playEffect(kTapSound);
    if (isAvail) {
        isAvail = false;
        AdmobHelper::setValueForCheckScreen("closeApp");
        AdmobHelper::loadAdmob();
    } else {
        AdmobHelper::setValueForCheckScreen("closeApp1");
    }
}

// The host answers later (a watched video grants the item); the page goes either way.
void RingAlertExtra::onVideoYes(Sprite*, int) {
    AudioEngine::get().stopAllEffects();
    playEffect(kTapSound);
    scheduleOnce(
        "someDelayToSet", [this](float) { someDelayToSet(); }, kCloseDelay);
    AlertIndexEx = 0;
    videoItemAsked = requestVideoItemIndex.load();
    AdmobHelper::loadAdcolony_Reward();
}

void RingAlertExtra::onSocialClose(Sprite* button, int code) {
    playEffect(kTapSound);
    TouchStatus(false);
    board->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(0.5f, 0.95f * s, s),
                                      ScaleTo::create(0.5f, s, 0.95f * s), Hide::create(), FadeTo::create(0.5f, 0),
                                      CallFunc::create([this, code] { closeRingAlertDelay(code); })));
    button->runAction(Sequence::create(ScaleTo::create(0.2f, 0.92f), ScaleTo::create(0.2f, 1)));
}

// The link opens once the button has bounced; taps meanwhile are lost.
void RingAlertExtra::onSocialLink(Sprite* button, int code) {
    if (!mayLeaveGame(this)) return;
    playEffect(kTapSound);
    TouchStatus(false);
    button->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1), DelayTime::create(0.1f),
                                       CallFunc::create([this, code] {
                                           TouchStatus(true);
                                           closeRingAlertDelay(code);
                                       })));
}

// --- deferred steps ----------------------------------------------------------------------------

void RingAlertExtra::closeRingAlertDelay(int code) {
    switch (code) {
    case 1:  // close, and the screen below takes input back
        AlertIndexEx = 0;
        RingIndex = 20;
        removeFromParent();
        return;
    case 2:  // close only: the completion card's screen notices its tag is gone
        removeFromParent();
        return;
    default:
        for (const Link& link : kLinks)
            if (link.code == code) Platform::get().openURL(link.url);
    }
}

void RingAlertExtra::DelaySound(int code) {
    if (code == 1) playEffect(kCardSound);
}

void RingAlertExtra::someDelayToSet() {
    RingIndex = 20;
    AlertIndexEx = 0;
    removeFromParent();
}
