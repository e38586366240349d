#include "activities/feeding_bath/Bath.h"

#include <algorithm>
#include <span>
#include <string>

#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

// Where the target detector goes when an object is picked (offset placement).
struct DetectorSpot {
    int item;
    float x, y;
};
constexpr DetectorSpot kDetectorFor[] = {
    {Bath::kSoapBottle, 490, 410},                                // over the tub
    {Bath::kBoyIn, 369, 392},      {Bath::kGirlIn, 670, 381},     // their places in the tub
    {Bath::kBoyOut, 364, 245},     {Bath::kBoyTowel, 364, 245},   // the boy's place on the floor
    {Bath::kGirlOut, 711, 257},    {Bath::kGirlTowel, 711, 257},  // the girl's
};

// Places that more than one step uses (offset placement).
constexpr DesignPoint kBelowScreen{540, -100};  // the tray, the panel and the held items wait here
constexpr DesignPoint kTrayUp{540, 190};
constexpr DesignPoint kBoyToTubHint{450, 515};
constexpr DesignPoint kGirlToTubHint{770, 520};
constexpr DesignPoint kSoapThumbHint{330, 265};
constexpr DesignPoint kShampooThumbHint{450, 295};
constexpr DesignPoint kItemThumbsHint{610, 295};  // swayed over the sticker and toy thumbs

// The numbered bursts: the sound that goes with each, and its file.
struct ParticleType {
    int type;
    const char* sound;
    const char* file;
};
constexpr ParticleType kParticleTypes[] = {
    {1, "particle.mp3", "cloth_stars.plist"},  // stickers, toys, towels
    {2, nullptr, "waterSpilling.plist"},       // water pouring into the tub
    {3, "particle.mp3", "successParticles.plist"},
    {4, nullptr, "backDustyParticles.plist"},     // dust over the background
    {5, "waterSplash.mp3", "waterSplash.plist"},  // a baby entering or leaving the water
    {6, "particle.mp3", "success.plist"},
};

// Who is drawn in front of whom as the twins go in and out: local z of each baby and the tub front.
struct TubOrder {
    int step;
    int boy, girl, tubFront;
};
constexpr TubOrder kTubOrders[] = {
    {2, 1, 3, 2},  // the boy in the tub, the girl still outside
    {3, 1, 1, 2},  // both in the tub
    {5, 1, 2, 3},  // the boy's lift out failed: both back in the tub
    {6, 3, 1, 2},  // the girl's lift out failed, the boy already out
};

// The two kinds of item in the panel. Items 1 and 2 are always free; 3 to 6 need a rewarded video
// whose stored key number is tag - keyOffset.
struct ItemKind {
    const char* image;  // "%d": 1..6
    int firstTag;       // tag of item n is firstTag + n
    int keyOffset;
    float spacing;  // between the buttons' centres in the scroll view
};
constexpr ItemKind kStickers{"bath_sticker%d.png", 100, 99, 150};
constexpr ItemKind kToys{"bath_toy%d.png", 200, 195, 160};
constexpr int kItems = 6;
constexpr int kFirstLocked = 3;
// Stored key numbers: stickers 3..6 -> 4..7, toys 3..6 -> 8..11.

constexpr int kDone = 99;      // a foam or head mark fully applied
constexpr int kRinsed = 100;   // a foam (and its head mark) washed off
constexpr int kStoryCard = 5;  // `LevelNumber` of the bath's story card
constexpr int kSuccessPercent = 60;
constexpr int kDropsPerHead = 3;
constexpr float kBoyHintX = 135, kGirlHintX = 129;  // from each baby's origin to above its middle
constexpr float kAtChest = 310, kAtHead = 510;      // and up to its chest or its head
constexpr float kOnFigure = 1 + 0.2567567568f;      // the scale of what is drawn on a baby's figure
constexpr float kRubSoundLock = 2;                  // one rubbing sound in this long

}  // namespace

// --- prop tables -------------------------------------------------------------------------------------

// The room and the tub, the hint hands, and the target detector (on the faucet first) with the probe
// that follows what a finger holds.
const Bath::PropInto<Bath> Bath::kRoomRows[] = {
    {&Bath::background, {"background", "bath_bg.png", At::F, {512, 384}, By::Screen}},
    {&Bath::splash, {"splash", "bath_water_splash.png", At::P, {512, 129}}},
    {&Bath::tub, {"tub", "bath_tub.png", At::P, {524, 290}}},
    {&Bath::tubWater, {"tubWater", "bath_tub_water.png", At::P, {362, 370}, By::One, {.scale = 0}}},
    {&Bath::tubFront, {"tubFront", "bath_tub1.png", At::P, {524, 290}}},
    {&Bath::soapBottle, {"soapBottle", "bath_tub_soap_bottle.png", At::F, {902, 520}, By::Screen}},
    {&Bath::bottleCap, {"bottleCap", "bath_tub_soap_bottle_cap.png", At::Local, {33, 114}, By::One}, &Bath::soapBottle},
    {&Bath::mainHand, {"mainHand", "Indication_Hand.png", At::Local, {}, By::S, {.z = 12, .visible = false}}},
    {&Bath::secondHand, {"secondHand", "Indication_Hand.png", At::Local, {}, By::S, {.z = 12, .visible = false}}},
    {&Bath::detector,
     {"detector", "detectDiff.png", At::P, {322, 452}, By::Screen, {.scale = 0.75f, .z = 11, .visible = false}}},
    {&Bath::dragProbe, {"dragProbe", "detectSpr_img.png", At::F, {502, 394}, By::Screen, {.z = 11, .visible = false}}},
};

// What sits on each baby, in its own space; the foams start transparent.
const Bath::TwinProp Bath::kOnBabyRows[] = {
    {&Bath::dirt,
     {"boyDirt", "bath_boy_dirt.png", At::Local, {238, 386}, By::One, {.scale = kOnFigure}},
     {"girlDirt", "bath_girl_dirt.png", At::Local, {265, 394}, By::One, {.scale = 1 + 0.2837837838f}}},
    {&Bath::soapFoam,
     {"boySoapFoam", "bath_boy_shop_foam.png", At::Local, {231, 378}, By::One, {.scale = kOnFigure}},
     {"girlSoapFoam", "bath_girl_soap_foam.png", At::Local, {238, 386}, By::One, {.scale = kOnFigure}}},
    {&Bath::shampooFoam,
     {"boyShampooFoam", "bath_boy_shampoo_foam.png", At::Local, {227, 548}, By::One, {.scale = kOnFigure}},
     {"girlShampooFoam", "bath_girl_shampoo_foam.png", At::Local, {225, 529}, By::One, {.scale = kOnFigure}}},
    {&Bath::babyProbe,
     {"boyProbe", "detectSpr_img.png", At::Local, {892, 315}, By::One, {.z = 11, .visible = false}},
     {"girlProbe", "detectSpr_img.png", At::Local, {892, 315}, By::One, {.z = 11, .visible = false}}},
};

// The shower, the tray with its thumbs and what they hand out (waiting below the screen), and the
// wall sticker and bath toy still to be chosen.
const Bath::PropInto<Bath> Bath::kToolRows[] = {
    {&Bath::shower, {"shower", "bath_shower.png", At::F, {335, 710}}},
    {&Bath::tray, {"tray", "bath_grid.png", At::P, kBelowScreen, By::S, {.z = 3, .visible = false}}},
    {&Bath::soapThumb, {"soapThumb", "bath_soap_thumb.png", At::Local, {96, 76}, By::One}, &Bath::tray},
    {&Bath::shampooThumb, {"shampooThumb", "bath_shampoo_thumb.png", At::Local, {216, 76}, By::One}, &Bath::tray},
    {&Bath::stickerThumb, {"stickerThumb", "bath_sticker_thumb.png", At::Local, {336, 76}, By::One}, &Bath::tray},
    {&Bath::toyThumb, {"toyThumb", "bath_toy_thumb.png", At::Local, {456, 76}, By::One}, &Bath::tray},
    {&Bath::soap, {"soap", "bath_soap.png", At::P, kBelowScreen, By::S, {.z = 3, .visible = false}}},
    {&Bath::shampoo, {"shampoo", "bath_shampoo.png", At::P, kBelowScreen, By::S, {.z = 3, .visible = false}}},
    {&Bath::wallSticker, {"wallSticker", "bath_sticker1.png", At::P, {506, 665}, By::S, {.visible = false}}},
    {&Bath::bathToy, {"bathToy", "bath_toy1.png", At::P, {540, 393}, By::S, {.visible = false}}},
};

// The towels, hidden until their baby is out of the water, and the marks over the heads where the
// shampoo is to be held.
const Bath::TwinProp Bath::kTwinToolRows[] = {
    {&Bath::towel,
     {"boyTowel", "bath_boy_cloth1.png", At::F, {135, 296}, By::S, {.z = 4, .visible = false}},
     {"girlTowel", "bath_girl_cloth1.png", At::F, {135, 296}, By::S, {.z = 4, .visible = false}}},
    {&Bath::shampooMark,
     {"boyShampooMark", "bath_shampoo.png", At::P, {471, 631}, By::S, {.z = 3, .visible = false}},
     {"girlShampooMark", "bath_shampoo.png", At::P, {797, 637}, By::S, {.z = 3, .visible = false}}},
};

// The item panel, below the screen until a thumb opens it, and its close button.
const Bath::PropInto<Bath> Bath::kPanelRows[] = {
    {&Bath::panel, {"panel", "bath_grid.png", At::P, kBelowScreen, By::S, {.z = 4, .visible = false}}},
    {&Bath::panelClose, {"panelClose", "BT_right_grid.png", At::Local, {528, 135}, By::One, {.z = 5}}, &Bath::panel},
};

Bath::Bath() : ActivityScene(Style{.rowY = 711, .nextY = 611, .offsetK = 512}) {}

Bath* Bath::create() { return createAndInit<Bath>(); }

Scene* Bath::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool Bath::init() {
    if (!Layer::init()) return false;
    // No network banner during the bath, and the house strip keeps itself hidden. The voice-lock
    // reset waits until the twins' loops are scheduled: see startTwins.
    setUp({.banner = Setup::Banner::HouseStrip, .voiceLockReset = false});
    nextButton->setName("nextButton");
    addRoom();
    addBabies();
    startTwins();
    addTools();
    addItemPanel();
    return true;
}

void Bath::addRoom() {
    props(kRoomRows);
    DelayParticle(4, background, {512, 384});
    splash->setScaleX(0);  // flat until a baby splashes
    tubWater->setAnchorPoint({0.25f, 0.5f});
}

void Bath::addBabies() {
    // The twins wait off screen at the right until the soap is in the water.
    boy = SkeletonAnimation::createWithFile("Boy_Standing_Animation.json", "Boy_Standing_Animation.atlas", 1);
    boy->setName("boy");
    boy->setPosition(F(1400, 38));
    boy->setScale(0.7432432432f * s, 0.7423728814f * s);
    addChild(boy, 0);
    girl = SkeletonAnimation::createWithFile("Girl_Standing_Animation.json", "Girl_Standing_Animation.atlas", 1);
    girl->setName("girl");
    girl->setPosition(F(1733, 38));
    girl->setScale(0.7162162162f * s, 0.7173202614f * s);
    addChild(girl, 0);
    playOnce(boy, "Boy_Eye_Closed_Standing");
    playOnce(girl, "Girl_Eye_Closed_Standing");
    twins[kBoy].standing = boy;
    twins[kGirl].standing = girl;
    twinProps(kOnBabyRows, boy, girl);
    for (Sprite* foam : {soapFoam[kBoy], soapFoam[kGirl], shampooFoam[kBoy], shampooFoam[kGirl]}) foam->setOpacity(0);
}

// The blinking loops, then the voice-lock reset: a blink due in the reset's frame still finds the
// lock of the last one taken, as it always has. Then the story card, with input off until it has gone.
void Bath::startTwins() {
    twinStyle.standingIsBlink = true;
    scheduleStandingLoops();
    scheduleVoiceLockReset();
    openStoryCard(kStoryCard);
}

void Bath::addTools() {
    props(kToolRows);
    twinProps(kTwinToolRows, this, this);
    shower->setAnchorPoint({0.95f, 0.9f});  // the shower head, where the spray comes out
    for (Sprite* mark : shampooMark) {
        mark->setRotation(-25);
        mark->setOpacity(150);  // a ghost of the bottle where it is to be held
    }
}

void Bath::twinProps(std::span<const TwinProp> rows, Node* boyParent, Node* girlParent) {
    for (const TwinProp& r : rows) {
        (this->*r.pair)[kBoy] = prop(r.boy, boyParent);
        (this->*r.pair)[kGirl] = prop(r.girl, girlParent);
    }
}

void Bath::addItemPanel() {
    props(kPanelRows);
    itemScroll = ScrollView::create();
    itemScroll->setName("itemScroll");
    itemScroll->setDirection(ScrollView::Direction::Horizontal);
    itemScroll->setContentSize({panel->getContentSize().width - 42, 140});
    itemScroll->setBounceEnabled(false);
    itemScroll->setTouchEnabled(true);
    itemScroll->setScrollBarEnabled(false);
    itemScroll->setInnerContainerSize({975, 141});
    itemScroll->setPosition(24, 0);
    panel->addChild(itemScroll);

    for (const ItemKind* kind : {&kStickers, &kToys}) {
        const bool stickers = kind == &kStickers;
        for (int n = 1; n <= kItems; ++n) {
            Button* b = Button::create(format(kind->image, n));
            b->setTag(kind->firstTag + n);
            b->setName(format(stickers ? "sticker%d" : "toy%d", n));
            b->setPosition({75 + kind->spacing * (n - 1), 75});
            b->addClickEventListener([this, stickers](Node* sender) { stickers ? onSticker(sender) : onToys(sender); });
            if (!stickers) {
                b->setVisible(false);
                b->setEnabled(false);
            }
            itemScroll->addChild(b);
            (stickers ? stickerButton : toyButton)[n - 1] = b;
            if (n < kFirstLocked) continue;
            const int key = b->getTag() - kind->keyOffset;
            Size c = b->getContentSize();
            const DesignPoint badgeAt{c.width * 0.5f, c.height / 3.5f};
            addLockBadge(
                key, prop({format("badge%d", key).c_str(), "BT_Get_Free_Small.png", At::Local, badgeAt, By::One}, b));
        }
    }
}

// === the per-frame poll ================================================================================

// A pop-up closed and input is back on: after the story card, the first hint points at the faucet.
void Bath::onHandBack() {
    if (firstHintShown) return;
    firstHintShown = true;
    hintAtDetector();
}

void Bath::checkSchedule(float) {
    // Leaving the item step: a sticker and a toy are up and the panel is closed.
    if (phase == kChooseItems && wallSticker->isVisible() && bathToy->isVisible() && !panel->isVisible()) {
        tray->setVisible(false);
        panel->setVisible(false);
        hint(babyHint(kBoy, kAtHead));
        phase = kBoyOutOfTub;
    }
}

// === the temperature board (phase 1) =====================================================================

void Bath::openAlert() {
    playEffect("popup_open.mp3");
    boardOpen = true;
    menu->setEnabled(false);

    boardLayer = Layer::create();
    boardLayer->setName("boardLayer");
    addChild(boardLayer, 11);
    Sprite* veil =
        prop({"boardVeil", "black_screen.png", At::F, {512, 384}, By::Screen, {.visible = false}}, boardLayer);
    veil->setOpacity(145);
    veil->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
    board = prop({"board", "bath_water_board.png", At::F, {512, 384}, By::One, {.scale = 0}}, boardLayer);
    coldKnob = prop({"coldKnob", "bath_water_cold.png", At::Local, {222, 295}, By::One}, board);
    hotKnob = prop({"hotKnob", "bath_water_hot.png", At::Local, {563, 295}, By::One}, board);
    Sprite* barFrame = prop({"barFrame", "bath_back_progress.png", At::Local, {402, 480}, By::One}, board);

    runStep(board, Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, s)));

    bar = ProgressTimer::create(Sprite::create("bath_back_progressBar.png"));
    bar->setName("bar");
    bar->setType(ProgressTimer::Type::Bar);
    bar->setPosition(296, 38);
    bar->setBarChangeRate({1, 0});
    bar->setMidpoint({0, 1});  // fills from the left
    bar->setPercentage(0);
    barFrame->addChild(bar);
    prop({"barCover", "bath_back_progressBar1.png", At::Local, {296, 38}, By::One}, barFrame);

    schedule(&Bath::updateLines);
}

// The knobs step the target by 20 (cold) or 40 (hot); the bar then walks there 2 % a frame.
bool Bath::knobRules(Vec2 touch) {
    // While the board is still growing (from scale 0) a tap lands on no knob.
    if (!boardOpen || phase != kSetTemperature || board->getNumberOfRunningActions() > 0) return false;
    const Vec2 local = board->convertToNodeSpace(touch);
    const bool cold = hit(coldKnob, local);
    if (!cold && !hit(hotKnob, local)) return false;
    playEffect("water_tap.mp3");
    mainHand->setVisible(false);
    (cold ? coldKnob : hotKnob)->runAction(RotateBy::create(0.5f, 180));
    if (cold && targetPercent >= 20) {
        TouchStatus(false);
        targetPercent -= 20;
    } else if (!cold && targetPercent <= 80) {
        TouchStatus(false);
        targetPercent = std::min(targetPercent, 60) + 40;
    }
    return true;
}

void Bath::updateLines(float) {
    const float p = bar->getPercentage();
    if (p < targetPercent) return bar->setPercentage(p + 2);
    if (p > targetPercent) return bar->setPercentage(p - 2);

    if (!touchListener->isEnabled()) TouchStatus(true);  // the menu stays off while the board is up
    const Vec2 b = board->getPosition();
    if (p == 40 && !mainHand->isVisible()) return hint({b.x + 125 * s, b.y + 125 * sy});  // on to the hot knob
    if (p == 80 && !mainHand->isVisible()) return hint({b.x - 185 * s, b.y + 125 * sy});  // back with the cold one
    if (p != kSuccessPercent) return;

    // Just right: the board goes and the tub is next.
    TouchStatus(false);
    unschedule(&Bath::updateLines);
    detector->setPosition(P(245, 439));
    DelayParticle(6, boardLayer, b);
    boardOpen = false;
    menu->setEnabled(true);
    board->runAction(Sequence::create(DelayTime::create(1), ScaleTo::create(0.5f, 0)));
    boardLayer->runAction(Sequence::create(DelayTime::create(1.5f), then([this] {
                                               hintAtDetector();
                                               TouchStatus(true);
                                               board = coldKnob = hotKnob = nullptr;
                                               bar = nullptr;
                                               boardLayer = nullptr;
                                           }),
                                           RemoveSelf::create()));
    phase = kTapTub;
}

// === touch rules =========================================================================================

void Bath::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || !touches[0]) return;
    // While something is held no finger picks; the holding finger down again lifted while input was
    // off and the scene never heard it, so its object goes home now.
    if (heldAtBegin(touches)) return;
    touchId = touches[0]->getId();
    touchPoint = touches[0]->getLocation();
    if (detectorTouched(touchPoint)) return;
    if (boardOpen) {
        knobRules(touchPoint);
        return;
    }
    pick(touchPoint);
}

// A touch on the target detector never picks anything: it is the faucet, the tub or nothing.
bool Bath::detectorTouched(Vec2 touch) {
    if (!hit(detector, touch)) return false;
    if (boardOpen) {
        knobRules(touch);
    } else if (phase == kTapTub) {
        tubTap();
    } else if (phase == kTapFaucet) {
        playTapSound();
        mainHand->setVisible(false);
        openAlert();
        phase = kSetTemperature;
    }
    return true;
}

// What can be picked up in each phase; picking it starts at once.
bool Bath::pick(Vec2 touch) {
    switch (phase) {
    case kPourSoap: return pickSoapBottle(touch);
    case kBoyIntoTub:
    case kBoyOutOfTub: return pickBaby(kBoy, touch);
    case kGirlIntoTub:
    case kGirlOutOfTub: return pickBaby(kGirl, touch);
    case kRubSoap: return pickSoap(touch);
    case kRinseSoap:
    case kRinseShampoo: return pickShower(touch);
    case kShampooHeads: return pickShampoo(touch);
    case kChooseItems: return trayRules(touch);
    // The phase comes first: in later phases the towel is gone.
    case kWrapBoy: return pickTowel(kBoy, touch);
    case kWrapGirl: return pickTowel(kGirl, touch);
    default: return false;
    }
}

// The soap bottle, to pour over the tub.
bool Bath::pickSoapBottle(Vec2 touch) {
    if (!hit(soapBottle, touch)) return false;
    startPick(kSoapBottle);
    bottleCap->setVisible(false);
    soapBottle->runAction(RotateTo::create(0.5f, -70));
    hintAtDetector();
    return true;
}

// A baby, into the tub or out of it. Lifted out, the baby is drawn over the tub's front.
bool Bath::pickBaby(Baby who, Vec2 touch) {
    if (!hit(who == kBoy ? boy : girl, touch)) return false;
    const bool out = phase == kBoyOutOfTub || phase == kGirlOutOfTub;
    if (who == kBoy) startPick(out ? kBoyOut : kBoyIn);
    else startPick(out ? kGirlOut : kGirlIn);
    if (phase == kBoyOutOfTub) {
        AdmobHelper::hideAd();
        AdManage = true;
        girl->setLocalZOrder(1);
        tubFront->setLocalZOrder(2);
        boy->setLocalZOrder(3);
    } else if (phase == kGirlOutOfTub) {
        tubFront->setLocalZOrder(2);
        boy->setLocalZOrder(3);
        girl->setLocalZOrder(3);
    }
    hintAtDetector();
    return true;
}

// The soap, from the tray; a hand over each baby still to soap.
bool Bath::pickSoap(Vec2 touch) {
    if (!soapThumb->isVisible() || !hit(soapThumb, tray->convertToNodeSpace(touch))) return false;
    startPick(kSoap);
    mainHand->setVisible(false);
    secondHand->setVisible(false);
    if (soapFoam[kBoy]->getTag() != kDone) hint(babyHint(kBoy, kAtChest));
    if (soapFoam[kGirl]->getTag() != kDone) ArrowMove(secondHand, babyHint(kGirl, kAtChest), 180, 2);
    return true;
}

// The shower, spraying as long as it is held.
bool Bath::pickShower(Vec2 touch) {
    if (!hit(shower, touch)) return false;
    startPick(kShower);
    shower->setLocalZOrder(3);
    for (int i = 0; i < 2; ++i) {
        showerSpray[i] = ParticleSystem::create("shower.plist");
        showerSpray[i]->setPosition({i == 0 ? 1090.f : 1110.f, 214});
        shower->addChild(showerSpray[i].get());
    }
    if (!showerSoundOn) {
        showerSoundOn = true;
        playEffect("spa_shower.mp3", true);
    }
    mainHand->setVisible(false);
    secondHand->setVisible(false);
    // Each hand stays on a baby that still has something to rinse off.
    Sprite* const* marks = phase == kRinseSoap ? soapFoam : shampooMark;
    const float above = phase == kRinseSoap ? kAtChest : kAtHead;
    if (marks[kBoy]->getTag() == kDone) hint(babyHint(kBoy, above));
    if (marks[kGirl]->getTag() == kDone) ArrowMove(secondHand, babyHint(kGirl, above), 180, 2);
    return true;
}

// The shampoo, from the tray: the boy's head first, then the girl's.
bool Bath::pickShampoo(Vec2 touch) {
    if (!shampooThumb->isVisible() || !hit(shampooThumb, tray->convertToNodeSpace(touch))) return false;
    startPick(kShampoo);
    shampoo->setRotation(-25);
    mainHand->setVisible(false);
    secondHand->setVisible(false);
    for (Sprite* mark : shampooMark) {
        if (mark->getTag() == kDone) continue;
        mark->setVisible(true);
        hint({mark->getPositionX() - 30 * s, mark->getPositionY() + 100 * s});
        break;
    }
    return true;
}

// A baby's towel, to wrap the baby in.
bool Bath::pickTowel(Baby who, Vec2 touch) {
    if (!towel[who] || !towel[who]->isVisible() || !hit(towel[who], touch)) return false;
    startPick(who == kBoy ? kBoyTowel : kGirlTowel);
    mainHand->setVisible(false);
    hint(babyHint(who, kAtHead));
    return true;
}

// The tray's thumbs open the panel; its close button puts the panel away.
bool Bath::trayRules(Vec2 touch) {
    const Vec2 inTray = tray->convertToNodeSpace(touch);
    if (hit(stickerThumb, inTray)) return openPanel(true), true;
    if (hit(toyThumb, inTray)) return openPanel(false), true;
    if (panel->isVisible() && hit(panelClose, panel->convertToNodeSpace(touch))) return closePanel(), true;
    return false;
}

void Bath::startPick(int item) {
    playEffect(sounds::kPickUp);
    dragItem = item;
    Node* held = heldNode(item);
    // The soap and the shampoo go back to where the finger took them from the tray.
    homePosition = item == kSoap || item == kShampoo ? touchPoint : held->getPosition();
    beginDrag(held, homePosition, touchId);
    moveDetectorFor(item);
}

Node* Bath::heldNode(int item) const {
    switch (item) {
    case kSoapBottle: return soapBottle;
    case kBoyIn:
    case kBoyOut: return boy;
    case kGirlIn:
    case kGirlOut: return girl;
    case kSoap: return soap;
    case kShampoo: return shampoo;
    case kShower: return shower;
    case kBoyTowel: return towel[kBoy];
    case kGirlTowel: return towel[kGirl];
    default: return nullptr;
    }
}

void Bath::moveDetectorFor(int item) {
    for (const DetectorSpot& d : kDetectorFor)
        if (d.item == item) detector->setPosition(P(d.x, d.y));
}

void Bath::hintAtDetector() { hint({detector->getPositionX() - 40 * s, detector->getPositionY() + 70 * sy}); }

Vec2 Bath::babyHint(Baby who, float above) const {
    const Node* baby = who == kBoy ? boy : girl;
    return {baby->getPositionX() + (who == kBoy ? kBoyHintX : kGirlHintX) * s, baby->getPositionY() + above * sy};
}

Vec2 Bath::showerHint() const { return {shower->getPositionX() + 70 * s, shower->getPositionY() - 70 * s}; }

// A lift out that failed: the hand over the head of the baby back in the water (the girl's too
// takes the boy's offset).
Vec2 Bath::liftHint(Vec2 home) const { return {home.x + kBoyHintX * s, home.y + kAtHead * sy}; }

Vec2 Bath::towelHint(Vec2 towelAt) const { return {towelAt.x - 30 * s, towelAt.y + 260 * sy}; }

// The tub tap (phase 2): the water runs in and rises, then the soap bottle is next.
void Bath::tubTap() {
    playTapSound();
    DelayParticle(2, tub, {169, 462});
    playEffect("showerWater.mp3", true);
    mainHand->setVisible(false);
    runStep(tubWater,
            Sequence::create(DelayTime::create(0.5f), ScaleTo::create(3, s),
                             MoveTo::create(1, {tubWater->getPositionX(), 383 * sy})),
            [this] {
                DelaySound(99);
                hint({soapBottle->getPositionX() - 30 * sx, soapBottle->getPositionY() + 115 * sy});
            });
    phase = kPourSoap;
}

void Bath::onTouchesMoved(const Touches& touches) {
    if (touches.empty() || !touches[0] || dragItem == kNothing) return;
    touchPoint = touches[0]->getLocation();
    follow(touchPoint);
    drop();
}

// How the held object follows the finger.
void Bath::follow(Vec2 f) {
    switch (dragItem) {
    case kSoapBottle: soapBottle->setPosition(f); break;
    case kBoyIn:
    case kBoyOut:
    case kGirlIn:
    case kGirlOut:
        // Held by the middle, not by the feet.
        (dragItem == kBoyIn || dragItem == kBoyOut ? boy : girl)->setPosition(f - Vec2(150 * s, 150 * s));
        dragProbe->setPosition(f);
        break;
    case kSoap:
        soapThumb->setVisible(false);
        soap->setVisible(true);
        soap->setPosition(f);
        babyProbe[kBoy]->setPosition(boy->convertToNodeSpace(f));
        babyProbe[kGirl]->setPosition(girl->convertToNodeSpace(f));
        break;
    case kShampoo:
        if (f.x >= 875 * s + xo) break;  // right of the heads the bottle stays where it was
        shampooThumb->setVisible(false);
        shampoo->setVisible(true);
        shampoo->setPosition(f);
        dragProbe->setPosition({f.x, f.y - 95 * s});  // the bottle's mouth
        break;
    case kShower:
        if (f.x > 910 * s + xo) break;
        shower->setPosition(f);
        // The water lands below the head, as far below as the shower is drawn large.
        babyProbe[kBoy]->setPosition(boy->convertToNodeSpace(f - Vec2(0, 120 * s)));
        babyProbe[kGirl]->setPosition(girl->convertToNodeSpace(f - Vec2(0, 120 * s)));
        break;
    case kBoyTowel:
    case kGirlTowel:
        towel[dragItem == kBoyTowel ? kBoy : kGirl]->setPosition(f);
        dragProbe->setPosition(f);
        break;
    }
}

// What a held object over its target starts; each drop that lands lets go of it.
void Bath::drop() {
    bool landed = false;
    switch (dragItem) {
    case kSoapBottle: landed = pourSoap(); break;
    case kBoyIn: landed = boyIntoTub(); break;
    case kGirlIn: landed = girlIntoTub(); break;
    case kSoap: return rub();
    case kShampoo: landed = dripShampoo(); break;
    case kShower: return rinse();
    case kBoyOut: landed = boyOntoFloor(); break;
    case kGirlOut: landed = girlOntoFloor(); break;
    case kBoyTowel: landed = wrapBoy(); break;
    case kGirlTowel: landed = wrapGirl(); break;
    default: return;
    }
    if (!landed) return;
    dragItem = kNothing;
    endDrag();
}

// A baby goes into or out of the water: the splash, the move, and the sparkle where it lands; then
// `landed`, and after `settle` more seconds input comes back.
void Bath::moveBaby(Baby who, Action* move, std::function<void()> landed, float settle) {
    SkeletonAnimation* baby = who == kBoy ? boy : girl;
    const Vec2 at = who == kBoy ? Vec2(165, 219) : Vec2(159, 219);
    DelayParticle(5, baby, at);
    mainHand->setVisible(false);
    auto land = then([this, baby, at, landed = std::move(landed)] {
        DelayParticle(3, baby, at);
        if (landed) landed();
    });
    runStep(baby, settle > 0 ? Sequence::create(move, land, DelayTime::create(settle)) : Sequence::create(move, land));
}

// The soap pours along the tub, then the twins walk in.
bool Bath::pourSoap() {
    if (!overlap(soapBottle, detector)) return false;
    mainHand->setVisible(false);
    soapBottle->runAction(
        Sequence::create(then([this] { DelaySound(1); }), MoveTo::create(2, P(353, 448)),
                         MoveTo::create(2, P(795, 448)), then([this] { DelaySound(99); }),
                         Spawn::create(RotateTo::create(0.25f, 0), MoveTo::create(0.25f, homePosition))));
    pourParticle = ParticleSystem::create("smoothiePouring.plist");
    pourParticle->setPosition({33, 114});
    soapBottle->addChild(pourParticle.get());
    phase = kBoyIntoTub;
    return true;
}

// The boy sits down in the water.
bool Bath::boyIntoTub() {
    if (!overlap(dragProbe, detector)) return false;
    moveBaby(kBoy, MoveTo::create(0.25f, P(219, 206)), [this] {
        DelayTask(2);
        hint(P(kGirlToTubHint));
    });
    splash->setScale(0.5f * s);
    splash->runAction(ScaleTo::create(2, 1));
    phase = kGirlIntoTub;
    return true;
}

// The girl joins him, and the tray comes up.
bool Bath::girlIntoTub() {
    if (!overlap(dragProbe, detector)) return false;
    moveBaby(
        kGirl, MoveTo::create(0.25f, P(550, 216)), [this] { DelayTask(3); }, 0.5f);
    tray->setVisible(true);
    tray->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(0.75f, P(kTrayUp))),
                                     then([this] { hint(P(kSoapThumbHint)); })));
    phase = kRubSoap;
    return true;
}

// The bottle drips over a head: the boy's first, then the girl's.
bool Bath::dripShampoo() {
    Sprite* mark = nullptr;
    Baby who = kBoy;
    if (shampooMark[kBoy]->isVisible() && overlap(dragProbe, shampooMark[kBoy])) {
        mark = shampooMark[kBoy];
    } else if (shampooMark[kGirl]->isVisible() && shampooMark[kBoy]->getTag() == kDone &&
               overlap(dragProbe, shampooMark[kGirl])) {
        mark = shampooMark[kGirl];
        who = kGirl;
    }
    if (!mark) return false;
    TouchStatus(false);
    mark->setVisible(false);
    mainHand->setVisible(false);
    shampoo->setPosition(mark->getPosition());
    schedule(&Bath::dropCreate, 1);
    shampooFoam[who]->runAction(FadeTo::create(4, 255));
    mark->setTag(kDone);
    return true;
}

// The boy stands on the floor.
bool Bath::boyOntoFloor() {
    if (!overlap(dragProbe, detector)) return false;
    moveBaby(kBoy, MoveTo::create(0.5f, P(200, 26)), [this] { hint(babyHint(kGirl, kAtHead)); });
    splash->runAction(ScaleTo::create(2, 1));
    phase = kGirlOutOfTub;
    return true;
}

// The girl beside him, and his towel comes.
bool Bath::girlOntoFloor() {
    if (!overlap(dragProbe, detector)) return false;
    moveBaby(kGirl, Sequence::create(MoveTo::create(0.25f, P(552, 38)), DelayTime::create(0.5f)));
    towel[kBoy]->runAction(Sequence::create(DelayTime::create(0.75f), Show::create(),
                                            then([this] { hint(towelHint(towel[kBoy]->getPosition())); })));
    phase = kWrapBoy;
    return true;
}

// A towel dropped on its baby: the baby shows wrapped in it and the towel goes.
Sprite* Bath::wrapIn(Baby who) {
    SkeletonAnimation* baby = who == kBoy ? boy : girl;
    mainHand->setVisible(false);
    baby->setVisible(false);
    towel[who]->removeFromParent();
    towel[who] = nullptr;
    const DesignPoint at{baby->getPositionX() + (who == kBoy ? 165 : 159) * s, baby->getPositionY() + 219 * sy};
    if (who == kBoy) return prop({"wrappedBoy", "bath_boy_cloth.png", At::Local, at, By::S, {.z = 3}});
    return prop({"wrappedGirl", "bath_girl_cloth.png", At::Local, at, By::S, {.z = 3}});
}

// The boy wrapped; the girl's towel next.
bool Bath::wrapBoy() {
    if (!overlap(dragProbe, detector)) return false;
    wrapIn(kBoy);
    onFeedBackSound();
    DelayParticle(1, towel[kGirl], {173, 244});
    runStep(towel[kGirl], Sequence::create(DelayTime::create(0.25f), Show::create()),
            [this] { hint(towelHint(towel[kGirl]->getPosition())); });
    phase = kWrapGirl;
    return true;
}

// The girl wrapped: the end.
bool Bath::wrapGirl() {
    if (!overlap(dragProbe, detector)) return false;
    Sprite* wrapped = wrapIn(kGirl);
    TouchStatus(false);
    // The card is opened from the wrapped girl, who stays (the towel that was dragged is gone), as the
    // frame's actions run: a timer fires before them and would start the card's show a frame sooner.
    wrapped->runAction(
        Sequence::create(MoveBy::create(0.25f, {0, 0}), DelayTime::create(0.5f), then([this] { DelayTask(7); })));
    onFeedBackSound();
    DelayParticle(1, wrapped, {173, 244});
    auto* stars = ParticleSystem::create("successParticles.plist");
    stars->setPosition({512, 384});
    stars->setGlobalZOrder(1);
    background->addChild(stars);
    phase = kBathDone;
    return true;
}

// Rubbing the soap (phase 6): each move over a foam thickens it a little. The girl is rubbed only
// when the boy is not, so one finger soaps one baby at a time.
void Bath::rub() {
    for (Baby who : {kBoy, kGirl}) {
        Sprite* foam = soapFoam[who];
        if (foam->getOpacity() >= 255 || !overlap(babyProbe[who], foam)) continue;
        if (takeRubLock(kRubSoundLock)) playEffect("rubbing_soap.mp3");
        if (foam->getOpacity() > 229) {
            foam->setTag(kDone);
            foam->setOpacity(255);
            (who == kBoy ? mainHand : secondHand)->setVisible(false);
            onFeedBackSound();
            DelayParticle(3, who == kBoy ? boy : girl, foam->getPosition());
        } else {
            foam->setOpacity(foam->getOpacity() + 2);
        }
        if (soapFoam[kBoy]->getTag() == kDone && soapFoam[kGirl]->getTag() == kDone) {
            hint(showerHint(), 0);
            phase = kRinseSoap;
        }
        return;
    }
}

// Rinsing (phases 7 and 9): each move over a foam thins it; what is left below a fifth goes at once.
void Bath::rinse() {
    Sprite* const* foams = phase == kRinseSoap ? soapFoam : shampooFoam;
    for (Baby who : {kBoy, kGirl}) {
        Sprite* foam = foams[who];
        if (foam->getTag() == kRinsed || !overlap(babyProbe[who], foam)) continue;
        foam->stopAllActions();  // a head still foaming up is rinsed from where it is
        if (foam->getOpacity() >= 51) {
            foam->setOpacity(foam->getOpacity() - 4);
            continue;
        }
        (who == kBoy ? mainHand : secondHand)->setVisible(false);
        foam->setOpacity(0);
        foam->setTag(kRinsed);
        if (phase == kRinseShampoo) shampooMark[who]->setTag(kRinsed);
        if (phase == kRinseSoap) dirt[who]->runAction(FadeOut::create(1));
        DelayParticle(3, who == kBoy ? boy : girl, foam->getPosition());
        onFeedBackSound();
    }
    if (foams[kBoy]->getTag() != kRinsed || foams[kGirl]->getTag() != kRinsed) return;

    // Both clean: the shower goes back, and the shampoo (after the soap) or the items (after the
    // shampoo) are next.
    mainHand->setVisible(false);
    secondHand->setVisible(false);
    AudioEngine::get().stopAllEffects();
    onFeedBackSound();
    playEffect(sounds::kBackToPlace);
    showerSoundOn = false;
    removeShowerSpray();
    const bool soapRinsed = phase == kRinseSoap;
    returnHome(shower, 0.5f, [this, soapRinsed] {
        if (soapRinsed) hint(P(kShampooThumbHint));
        else hint(P(kItemThumbsHint), 180, 1);
    });
    phase = soapRinsed ? kShampooHeads : kChooseItems;
    dragItem = kNothing;
    endDrag();
}

void Bath::removeShowerSpray() {
    for (auto& spray : showerSpray) {
        if (spray) spray->removeFromParent();
        spray.reset();
    }
}

// Letting go anywhere but the target: the object goes home and a hint says what to do.
void Bath::onTouchesEnded(const Touches&) {
    if (dragItem == kNothing) return;
    release();
}

// A pop-up takes the screen from under the finger (the back key's exit page): the held object goes
// home under the page instead of waiting for a lift the scene will not hear.
void Bath::sendHeldHome() { release(); }

// The held object goes home, and a hint says what to do with it.
void Bath::release() {
    const int item = dragItem;
    dragItem = kNothing;
    endDrag();
    playEffect(sounds::kBackToPlace);
    const Vec2 home = homePosition;
    switch (item) {
    case kSoapBottle: return releaseSoapBottle();
    case kBoyIn: return returnHome(boy, 0.5f, [this] { hint(P(kBoyToTubHint)); });
    case kGirlIn: return returnHome(girl, 0.5f, [this] { hint(P(kGirlToTubHint)); });
    case kSoap: return releaseSoap();
    case kShampoo: return releaseShampoo();
    case kShower: return releaseShower();
    // Back into the water: the tub order of a failed lift.
    case kBoyOut:
        return returnHome(boy, 0.5f, [this, home] {
            DelayTask(5);
            hint(liftHint(home));
        });
    case kGirlOut:
        return returnHome(girl, 0.5f, [this, home] {
            DelayTask(6);
            hint(liftHint(home));
        });
    case kBoyTowel: return returnHome(towel[kBoy], 0.5f, [this, home] { hint(towelHint(home)); });
    case kGirlTowel: return returnHome(towel[kGirl], 0.5f, [this, home] { hint(towelHint(home)); });
    default: return;
    }
}

void Bath::returnHome(Node* n, float seconds, std::function<void()> done) {
    runStep(n, MoveTo::create(seconds, homePosition), std::move(done));
}

void Bath::releaseSoapBottle() {
    bottleCap->setVisible(true);
    soapBottle->runAction(RotateTo::create(0.5f, 0));
    returnHome(soapBottle, 0.5f);
}

void Bath::releaseSoap() {
    mainHand->setVisible(false);
    secondHand->setVisible(false);
    returnHome(soap, 0.5f, [this] {
        soap->setVisible(false);
        soapThumb->setVisible(true);
        const bool soaped = soapFoam[kBoy]->getTag() == kDone && soapFoam[kGirl]->getTag() == kDone;
        if (soaped) hint(showerHint(), 0);
        else hint(P(kSoapThumbHint));
    });
}

void Bath::releaseShampoo() {
    for (Sprite* mark : shampooMark) mark->setVisible(false);
    mainHand->setVisible(false);
    shampoo->runAction(RotateTo::create(0.5f, 0));
    returnHome(shampoo, 0.5f, [this] {
        shampoo->setVisible(false);
        shampooThumb->setVisible(true);
        hint(P(kShampooThumbHint));
    });
}

void Bath::releaseShower() {
    AudioEngine::get().stopAllEffects();
    showerSoundOn = false;
    removeShowerSpray();
    mainHand->setVisible(false);
    secondHand->setVisible(false);
    const Vec2 home = homePosition;
    returnHome(shower, 0.25f, [this, home] { hint({home.x + 70 * s, home.y - 70 * s}, 0); });
}

// === the item panel (phase 10) =============================================================================

void Bath::openPanel(bool stickers) {
    playTapSound();
    (stickers ? stickerThumb : toyThumb)
        ->runAction(Sequence::create(ScaleTo::create(0.1f, 0.95f), ScaleTo::create(0.1f, 1)));
    mainHand->setVisible(false);
    panel->setVisible(true);
    runStep(panel, MoveTo::create(1, F(540, 190)));
    itemScroll->setInnerContainerSize({975, 141});
    const ItemKind& kind = stickers ? kStickers : kToys;
    for (int i = 0; i < kItems; ++i) {
        Button* shown = (stickers ? stickerButton : toyButton)[i];
        Button* other = (stickers ? toyButton : stickerButton)[i];
        other->setVisible(false);
        other->setEnabled(false);
        shown->setPosition({75 + kind.spacing * i, 75});
        shown->setVisible(true);
        shown->setEnabled(true);
    }
}

void Bath::closePanel() {
    playTapSound();
    panel->setVisible(false);
    panel->setPosition(P(kBelowScreen));
    // Nothing chosen yet: the hand sways over the sticker and toy thumbs.
    if (!wallSticker->isVisible() && !bathToy->isVisible()) hint(P(kItemThumbsHint), 180, 1);
}

void Bath::onSticker(Node* button) {
    playTapSound();
    const int n = button->getTag() - kStickers.firstTag;
    if (n >= kFirstLocked && offerVideoIfLocked(button->getTag() - kStickers.keyOffset)) return;
    wallSticker->setTexture(format(kStickers.image, n));
    wallSticker->setVisible(true);
    onFeedBackSound();
    DelayParticle(1, wallSticker, centreOf(wallSticker));
}

void Bath::onToys(Node* button) {
    playTapSound();
    const int n = button->getTag() - kToys.firstTag;
    if (n >= kFirstLocked && offerVideoIfLocked(button->getTag() - kToys.keyOffset)) return;
    bathToy->setTexture(format(kToys.image, n));
    bathToy->stopAllActions();
    bathToy->setPosition(P(540, 350));
    bathToy->setVisible(true);
    bathToy->runAction(MoveTo::create(0.25f, P(540, 393)));  // it bobs up in the water
    onFeedBackSound();
    DelayParticle(1, bathToy, centreOf(bathToy));
}

// === numbered steps ===========================================================================================

void Bath::DelayTask(int step) {
    if (step == 7) return openCompletionCard();  // the end: the poll shows Next once it has gone
    for (const TubOrder& o : kTubOrders) {
        if (o.step != step) continue;
        boy->setLocalZOrder(o.boy);
        girl->setLocalZOrder(o.girl);
        tubFront->setLocalZOrder(o.tubFront);
    }
}

void Bath::DelayParticle(int type, Node* parent, Vec2 position) {
    if (!parent) return;
    for (const ParticleType& t : kParticleTypes) {
        if (t.type != type) continue;
        if (t.sound) playEffect(t.sound);
        ParticleSystem* ps = ParticleSystem::create(t.file);
        ps->setPosition(position);
        if (type == 1) ps->setGlobalZOrder(1);
        if (type == 2) {
            ps->setRotation(-10);
            ps->setScale(1.5f);
            pourParticle = ps;
        }
        parent->addChild(ps);
        return;
    }
}

void Bath::DelaySound(int code) {
    if (code == 1) return (void)playEffect("pour_soap.mp3");
    if (code != 99) return;
    AudioEngine::get().stopAllEffects();
    auto removePour = [this] {
        if (pourParticle) pourParticle->removeFromParent();
        pourParticle.reset();
    };
    if (phase == kPourSoap) return removePour();  // the tub is full
    if (phase != kBoyIntoTub) return;

    // The soap is in: the twins walk in from the right.
    playEffect("whoo_came.mp3");
    playEffect("particle.mp3");
    bottleCap->setVisible(true);
    removePour();
    auto* bubbles = ParticleSystem::create("bathBubbles.plist");
    bubbles->setPosition(centreOf(tubWater));
    tubWater->addChild(bubbles);
    auto* sparkle = ParticleSystem::create("success.plist");
    sparkle->setPosition(centreOf(tubFront));
    tubFront->addChild(sparkle);
    runStep(boy, MoveTo::create(0.5f, P(315, 38)), [this] { hint(P(kBoyToTubHint)); });
    girl->runAction(MoveTo::create(0.5f, P(648, 37)));
}

// One drop a second from the shampoo bottle; after the third the bottle goes back.
void Bath::dropCreate(float) {
    ++dropCount;
    Sprite* drop = prop({"drop",
                         "drop.png",
                         At::Local,
                         {shampoo->getPositionX() - 70 * s, shampoo->getPositionY() + 35 * s},
                         By::S,
                         {.z = 3}});
    drop->runAction(Sequence::create(MoveBy::create(1, {0, -30 * sy}), RemoveSelf::create()));
    if (dropCount < kDropsPerHead) return (void)playEffect("Water_drop.mp3");

    unschedule(&Bath::dropCreate);
    dropCount = 0;
    const bool bothHeads = shampooMark[kBoy]->getTag() == kDone && shampooMark[kGirl]->getTag() == kDone;
    if (bothHeads) phase = kRinseShampoo;
    runStep(
        shampoo,
        Sequence::create(Spawn::create(RotateTo::create(0.5f, 0), MoveTo::create(0.5f, homePosition)), Hide::create()),
        [this, bothHeads] {
            if (bothHeads) hint(showerHint(), 0);
            else hint(P(kShampooThumbHint));
        });
    shampooThumb->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
}
