#include "activities/diaper_care_dressup/Dressup.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "app/frame/ScreenImages.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/particles/particle_system.h"
#include "engine/render/image_preloader.h"
#include "engine/render/render_texture.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

// The wardrobe by category (index k - 1). Pictures take `babyName` for "%s" and the item's number
// for "%d".
struct Wardrobe {
    const char* thumb;
    float buttonHeight;
    float firstY, stepY;  // the six buttons at x 75, from the top of the list down
    float innerHeight;
    const char* worn;
    int lockKey;  // "V4VC_PlayVideo%d" and the rewarded-video item number; 0 is free
};
constexpr Wardrobe kWardrobe[Dressup::kCategories] = {
    {"%s_top_thumb%d.png", 120, 720, 120, 780, "baby_%s_top%d.png", 0},
    {"%s_pant_thumb%d.png", 150, 900, 150, 975, "baby_%s_pant%d.png", 1},
    {"%s_spect_thumb%d.png", 120, 720, 120, 780, "baby_%s_spect%d.png", 0},
    {"%s_shoes_thumb%d.png", 120, 720, 120, 780, "baby_%s_shoes%d.png", 2},
    {"baby_pacifier%d.png", 120, 720, 120, 780, "baby_pacifier%d.png", 0},
    {"toy_thumb%d.png", 100, 720, 120, 780, "dress_toy_%d.png", 3},
};
constexpr float kItemX = 75;

// The worn sprites in the order they are added to the baby, so each draws over the ones before.
struct Worn {
    int k;
    DesignPoint boy, girl;  // in the baby's own space
    float addedScale;
};
constexpr Worn kWorn[] = {
    {Dressup::kShoes, {227, 30}, {221, 30}, 0.2027027027f},
    {Dressup::kTrousers, {222, 157}, {216, 153}, 0.2527027027f},
    {Dressup::kTop, {219, 286}, {219, 285}, 0.2027027027f},
    {Dressup::kGlasses, {224, 494}, {216, 568}, 0.2027027027f},
    {Dressup::kPacifier, {226, 397}, {226, 403}, 0.2027027027f},
    {Dressup::kToy, {465, 55}, {465, 55}, 0.2027027027f},
};

// Each baby as it stands on the carpet, in its dirty top, crying.
struct BabyRow {
    const char* name;
    const char* json;
    const char* atlas;
    DesignPoint at;
    float scaleX, scaleY;  // times s
    DesignPoint tear, dirtyTop;
    const char* topFile;
    int droppedTag;  // a top in the basket
};
constexpr BabyRow kBabies[2] = {
    {"boy",
     "Boy_Standing_Animation.json",
     "Boy_Standing_Animation.atlas",
     {146, 169},
     0.7972972973f,
     0.7966101695f,
     {241, 459},
     {221, 283},
     "baby_boy_dirt_top.png",
     11},
    {"girl",
     "Girl_Standing_Animation.json",
     "Girl_Standing_Animation.atlas",
     {510, 169},
     0.7972972973f,
     0.7973856209f,
     {241, 457},
     {220, 283},
     "baby_girl_dirt_top.png",
     22},
};
constexpr DesignPoint kCryLeft{156, 453}, kCryRight{293, 453};
constexpr float kTopScale = 1 + 0.2027027027f;
constexpr DesignPoint kPutBack{221, 283};  // a released top goes back here on either baby

constexpr DesignPoint kTopHint[2] = {{280, 460}, {648, 460}};   // over the dirty tops
constexpr DesignPoint kHeadHint[2] = {{280, 650}, {648, 670}};  // over the babies' heads

constexpr int kStoryCard = 1;
constexpr int kCameraTag = 1;     // `moreItem` takes photos
constexpr float kDressedX = 330;  // full placement: where the baby being dressed stands
constexpr float kGirlAway = 1500, kBoyAway = -500;
constexpr float kSmileEvery = 3.3333333f;
constexpr float kPanelSlideDelay = 2, kPanelSlide = 0.5f;
constexpr DesignPoint kLeftPanelStart{-100, 361}, kRightPanelStart{1029, 361};
constexpr DesignPoint kLeftPanelIn{100, 377}, kRightPanelIn{929, 377};
constexpr float kSaveCheck = 0.01f;
constexpr const char* kPhotoTitle = "title.png";  // over the photo, as on the title screen

// "%s" takes the baby's name, then "%d" the item's number.
std::string picture(const char* pattern, const std::string& babyName, int n) {
    std::string p = pattern;
    if (auto at = p.find("%s"); at != std::string::npos) p.replace(at, 2, babyName);
    return format(p.c_str(), n);
}

}  // namespace

Dressup::Dressup() : ActivityScene(Style{711, -1, 512}) {}

Dressup* Dressup::create() { return createAndInit<Dressup>(); }

Scene* Dressup::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool Dressup::init() {
    if (!Layer::init()) return false;
    // No network banner until the story card has gone. The menu comes after the hands, so that its
    // drawer draws over them (both at z 10), and the sound check after the menu, whose sound button
    // it sets; the voice-lock reset after the twins' loops, which go first when both fire at once.
    setUp({.banner = Setup::Banner::HouseStrip, .soundCheck = false, .voiceLockReset = false, .menuNow = false});
    prop({"background", "dressup_bg.png", At::F, {512, 384}, By::Screen});
    hand[kBoy] = prop({"handA", "Indication_Hand.png", At::F, {}, By::Screen, {.z = 10, .visible = false}});
    hand[kGirl] = prop({"handB", "Indication_Hand.png", At::F, {}, By::Screen, {.z = 10, .visible = false}});

    addMenuItem();
    menu->setName("menu");
    moreItem->setName("moreItem");
    menuItem->setName("menuItem");
    homeItem->setName("homeItem");
    addSprites();
    SoundChecking();
    scheduleVoiceLockReset();
    return true;
}

void Dressup::addSprites() {
    dropZone = prop({"dropZone", "detectDiff.png", At::F, {900, 225}, By::One, {.z = 11, .visible = false}});
    dropZone->setScale(3 * sx, 0.35f * sy);
    fingerDetector =
        prop({"fingerDetector", "detectSpr_img.png", At::F, {502, 394}, By::Screen, {.z = 11, .visible = false}});
    prop({"carpet", "dressup_carpet.png", At::P, {510, 172}});
    addBaby(kBoy);
    addBaby(kGirl);
    scheduleStandingLoops();
    basketBack = prop({"basketBack", "basket_back.png", At::F, {912, 154}});
    basketFront = prop({"basket", "basket_front.png", At::F, {912, 154}});
    addPanels();
    switchButton = prop({"switchButton", "BT_Dress_boy.png", At::F, {225, 711}, By::S, {.visible = false}});

    openStoryCard(kStoryCard);
}

void Dressup::addBaby(Baby who) {
    const BabyRow& row = kBabies[who];
    auto* sk = SkeletonAnimation::createWithFile(row.json, row.atlas, 1);
    sk->setName(row.name);
    sk->setPosition(P(row.at));
    sk->setScale(row.scaleX * s, row.scaleY * s);
    addChild(sk, 0);
    playOnce(sk, forBaby("Boy__Cry_Animation1", who));
    twins[who].standing = sk;

    Sprite* tear = prop({"tear", "eye_tears.png", At::Local, row.tear, By::One, {.z = 500}}, sk);
    tear->setAnchorPoint({0.5f, 1});
    tearRun(tear);
    twins[who].tear = tear;
    crying[who][2] = tear;
    int i = 0;
    for (auto [file, at] : {std::pair{"cryingLeft.plist", kCryLeft}, std::pair{"cryingRight.plist", kCryRight}}) {
        auto* ps = ParticleSystem::create(file);
        ps->setPosition({at.x, at.y});
        sk->addChild(ps, 500);
        crying[who][i++] = ps;
    }
    top[who] = prop(
        {who == kBoy ? "boyTop" : "girlTop", row.topFile, At::Local, row.dirtyTop, By::One, {.scale = kTopScale}}, sk);
}

// Both panels wait off screen, hidden, until a baby is chosen.
void Dressup::addPanels() {
    leftPanel = prop({"leftPanel", "dressup_grid.png", At::F, kLeftPanelStart, By::S, {.visible = false}});
    rightPanel = prop({"rightPanel", "dressup_grid.png", At::F, kRightPanelStart, By::S, {.visible = false}});
}

// === the poll =========================================================================================

// The first hand-back is the story card's: the hands point at the tops and the banner may show.
void Dressup::onHandBack() {
    if (handsShown) return;
    handsShown = true;
    for (Baby who : {kBoy, kGirl}) ArrowMove(hand[who], topHint(who), 180, 2);
    AdmobHelper::showAd();
    AdManage = false;
}

// === touch rules ======================================================================================

void Dressup::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || draggedTop != kNoTop) return;  // a second finger while a top is held
    Touch* touch = touches[0];
    touchPoint = touch->getLocation();
    if (tapSwitchButton(touchPoint)) return;
    switch (dressPhase) {
    case kUndress: pickTop(touch); break;
    case kChoose: chooseBaby(touchPoint); break;
    case kDress: tapCategory(touchPoint); break;
    default: break;
    }
}

Touch* Dressup::draggingFinger(const Touches& touches) const {
    if (draggedTop == kNoTop) return nullptr;
    for (Touch* t : touches)
        if (t->getId() == dragFinger) return t;
    return nullptr;
}

void Dressup::onTouchesMoved(const Touches& touches) {
    if (dressPhase != kUndress) return;
    if (Touch* t = draggingFinger(touches)) dragTop(t->getLocation());
}

void Dressup::onTouchesEnded(const Touches& touches) {
    if (draggingFinger(touches)) putTopBack();
}

// The boy's top is tried first; a top in the basket (or on its way) is no longer on its baby.
bool Dressup::pickTop(Touch* touch) {
    for (Baby who : {kBoy, kGirl}) {
        SkeletonAnimation* sk = baby(who);
        Sprite* t = top[who];
        if (!t->isVisible() || t->getParent() != sk || !hit(t, sk->convertToNodeSpace(touch->getLocation()))) continue;
        playEffect("tool_pick_up.mp3");
        draggedTop = who == kBoy ? kBoyTop : kGirlTop;
        dragFinger = touch->getId();
        const std::string name = t->getName(), file = t->getFileName();
        t->removeFromParent();
        top[who] = prop({"", file.c_str(), At::Local, {touchPoint.x, touchPoint.y}});
        top[who]->setName(name);
        basketFront->setLocalZOrder(2);
        top[who]->setLocalZOrder(3);  // over the basket while it floats
        ArrowMove(hand[who], {dropZone->getPositionX() - 30 * s, dropZone->getPositionY() + 95 * s}, 180, 2);
        hand[1 - who]->setVisible(false);
        return true;
    }
    return false;
}

void Dressup::dragTop(Vec2 finger) {
    Baby who = draggedTop == kBoyTop ? kBoy : kGirl;
    top[who]->setPosition(finger);
    fingerDetector->setPosition(finger);
    if (overlap(fingerDetector, dropZone)) dropTop();
}

void Dressup::dropTop() {
    const Baby who = draggedTop == kBoyTop ? kBoy : kGirl;
    const Baby other = Baby(1 - who);
    Sprite* t = top[who];
    // Let go before the gate closes, so closing it sends nothing back.
    draggedTop = kNoTop;
    dragFinger = -1;
    t->setTag(kBabies[who].droppedTag);
    hand[who]->setVisible(false);
    t->setLocalZOrder(2);
    basketFront->setLocalZOrder(3);  // the top falls behind the basket's front

    const Vec2 basket = basketBack->getPosition();
    const Vec2 rest = who == kGirl ? basket - Vec2(30 * s, 0) : basket;
    runStep(t,
            Sequence::create(
                then([this] { praise(); }),
                Spawn::create(MoveTo::create(0.5f, {basket.x, 270 * sy}), RotateBy::create(0.5f, 360)),
                then([this, t] { DelayParticle(1, t, centreOf(t)); }), then([this] { DelaySound(1); }),
                Spawn::create(MoveTo::create(1, rest), RotateBy::create(0.5f, 360), ScaleTo::create(0.5f, s / 2))),
            [this] { DelayTask(kBasketLeaves); });

    if (top[other]->getTag() != kBabies[other].droppedTag)
        after("handAtOtherTop", 1, [this, other] { ArrowMove(hand[other], topHint(other), 180, 2); });

    // This baby stops crying and smiles from now on.
    for (auto& n : crying[who]) {
        if (n) n->removeFromParent();
        n.reset();
    }
    twins[who].tear = nullptr;
    if (who == kBoy) unschedule(&Dressup::repeatBoySpine);
    else unschedule(&Dressup::repeatGirlSpine);
    repeatSeatSpine(who);
    schedule(
        who == kBoy ? "boySmile" : "girlSmile", [this, who](float) { repeatSeatSpine(who); }, kSmileEvery,
        kRepeatForever, kSmileEvery);
}

// A top let go outside the basket (or taken from the finger) goes back on its baby at once.
void Dressup::putTopBack() {
    const Baby who = draggedTop == kBoyTop ? kBoy : kGirl;
    draggedTop = kNoTop;
    dragFinger = -1;
    playEffect("tool_back_to_place.mp3");
    const std::string name = top[who]->getName(), file = top[who]->getFileName();
    top[who]->removeFromParent();
    top[who] = prop({"", file.c_str(), At::Local, kPutBack, By::One, {.scale = kTopScale}}, baby(who));
    top[who]->setName(name);
    ArrowMove(hand[who], topHint(who), 180, 2);
}

bool Dressup::chooseBaby(Vec2 touch) {
    Baby who;
    if (hit(baby(kBoy), touch) && hand[kBoy]->isVisible()) who = kBoy;
    else if (hit(baby(kGirl), touch) && hand[kGirl]->isVisible()) who = kGirl;
    else return false;
    const Baby other = Baby(1 - who);
    playEffect("maker_cake_fly_on_table.mp3");
    for (Sprite* h : hand) h->setVisible(false);
    TouchStatus(false);

    SkeletonAnimation* leaving = baby(other);
    leaving->runAction(Sequence::create(
        MoveTo::create(1.5f, {(other == kGirl ? kGirlAway : kBoyAway) * sx, leaving->getPositionY()}), Hide::create()));
    SkeletonAnimation* chosen = baby(who);
    chosen->runAction(Sequence::create(DelayTime::create(1),
                                       MoveTo::create(1, {kDressedX * sx, chosen->getPositionY()}), then([this, who] {
                                           if (who == kBoy) TouchStatus(true);
                                       })));

    switchButton->setTexture(who == kBoy ? "BT_Dress_girl.png" : "BT_Dress_boy.png");
    switchButton->setTag(who == kBoy ? 1 : 2);
    switchButton->setVisible(!drawerOpen);  // never over an open drawer
    babyName = kBabies[who].name;
    dressPhase = kDress;
    Next_Wait(kWornSprites);
    buildWardrobe();
    return true;
}

bool Dressup::tapSwitchButton(Vec2 touch) {
    if (!switchButton->isVisible() || !hit(switchButton, touch)) return false;
    switchBaby();
    return true;
}

bool Dressup::tapCategory(Vec2 touch) {
    if (dressPhase != kDress) return false;
    const Vec2 local = leftPanel->convertToNodeSpace(touch);
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* button = categoryButton[k - 1];
        if (!hit(button, local)) continue;
        playTapSound();
        button->runAction(Sequence::create(ScaleTo::create(0.1f, 0.95f), ScaleTo::create(0.1f, 1)));
        if (!listBuilt[k - 1]) {
            listBuilt[k - 1] = true;
            if (k != kTop) buildList(k);  // the tops exist from the wardrobe's build
        }
        for (auto& row : item)
            for (Button* b : row)
                if (b) b->setVisible(false), b->setEnabled(false);
        const int key = kWardrobe[k - 1].lockKey;
        if (key && offerVideoIfLocked(key)) return true;
        showCategory(k);
        return true;
    }
    return false;
}

// The wardrobe's own controls have listeners of their own: they follow the scene's gate, and a
// top in the finger goes back when the gate closes under it.
void Dressup::onInputGate(bool on) {
    if (!on && draggedTop != kNoTop) putTopBack();
    if (!itemList) return;
    itemList->setTouchEnabled(on);
    for (auto& row : item)
        for (Button* b : row)
            if (b) b->setTouchEnabled(on);
}

bool Dressup::inputOn() const { return touchListener && touchListener->isEnabled() && !popupOpen(); }

// === the wardrobe =====================================================================================

void Dressup::buildWardrobe() {
    // 1. The panels slide in; the right one's arrival hands input back.
    for (Sprite* panel : {leftPanel, rightPanel}) {
        const bool right = panel == rightPanel;
        panel->runAction(Sequence::create(DelayTime::create(kPanelSlideDelay), Show::create(),
                                          MoveTo::create(kPanelSlide, F(right ? kRightPanelIn : kLeftPanelIn)),
                                          then([this, right] {
                                              if (right) TouchStatus(true);
                                          })));
    }
    // 2. The category buttons of this baby, the locked ones badged.
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* b = prop({"",
                          format(("BT_" + babyName + "_%d.png").c_str(), k).c_str(),
                          At::Local,
                          {74, 510 - 88.f * (k - 1)},
                          By::One},
                         leftPanel);
        b->setName(format("category%d", k));
        b->setTag(k);
        categoryButton[k - 1] = b;
    }
    const Size first = categoryButton[0]->getContentSize();
    for (int k = 1; k <= kCategories; ++k) {
        const int key = kWardrobe[k - 1].lockKey;
        if (!key) continue;
        Sprite* badge = prop({"", "BT_Get_Free_Small.png", At::Local, {first.width / 2, first.height / 3.5f}, By::One},
                             categoryButton[k - 1]);
        badge->setName(format("badge%d", key));
        addLockBadge(key, badge);
    }
    // 3. The item list, with this baby's tops in it at once.
    const Size panel = rightPanel->getContentSize();
    itemList = ScrollView::create();
    itemList->setName("itemList");
    itemList->setDirection(ScrollView::Direction::Vertical);
    itemList->setPosition(0, 26);
    itemList->setContentSize({panel.width, panel.height - 45});
    itemList->setTouchEnabled(inputOn());
    itemList->setBounceEnabled(true);
    itemList->setScrollBarEnabled(false);
    rightPanel->addChild(itemList);
    buildList(kTop);
    showCategory(kTop);
}

void Dressup::buildList(int k) {
    static constexpr void (Dressup::*kPress[kCategories])(Node*) = {
        &Dressup::onTopChanges,   &Dressup::onBelowChanges,  &Dressup::onSpecsChanges,
        &Dressup::onShoesChanges, &Dressup::onThingsChanges, &Dressup::onToysChanges,
    };
    const Wardrobe& c = kWardrobe[k - 1];
    const float width = rightPanel->getContentSize().width;
    for (int n = 1; n <= kItems; ++n) {
        Button* b = Button::create(picture(c.thumb, babyName, n));
        b->setContentSize({width, c.buttonHeight});
        b->setTag(100 * k + n);
        b->setName(format("item%d", 100 * k + n));
        b->setTouchEnabled(inputOn());
        b->addClickEventListener([this, press = kPress[k - 1]](Node* sender) { (this->*press)(sender); });
        b->setVisible(false);
        b->setEnabled(false);
        itemList->addChild(b);
        item[k - 1][n - 1] = b;
    }
}

void Dressup::showCategory(int k) {
    const Wardrobe& c = kWardrobe[k - 1];
    itemList->setInnerContainerSize({rightPanel->getContentSize().width, c.innerHeight});
    for (int n = 1; n <= kItems; ++n) {
        Button* b = item[k - 1][n - 1];
        b->setPosition(kItemX, c.firstY - c.stepY * (n - 1));
        b->setVisible(true);
        b->setEnabled(true);
    }
}

// The other baby comes to be dressed: this one walks off and loses its outfit, and the wardrobe is
// built anew for the one who comes.
void Dressup::switchBaby() {
    playTapSound();
    const Baby leaving = dressed(), coming = Baby(1 - leaving);
    switchButton->setTexture(leaving == kGirl ? "BT_Dress_girl.png" : "BT_Dress_boy.png");
    switchButton->setTag(leaving == kGirl ? 1 : 2);
    babyName = kBabies[coming].name;
    switchButton->runAction(Sequence::create(ScaleTo::create(0.35f, 0.95f * s), ScaleTo::create(0.35f, 1.05f * s),
                                             ScaleTo::create(0.35f, s)));
    SkeletonAnimation* away = baby(leaving);
    away->runAction(
        Sequence::create(MoveTo::create(1.5f, {(leaving == kGirl ? kGirlAway : kBoyAway) * sx, away->getPositionY()}),
                         Hide::create(), then([this, leaving] {
                             Next_Wait(leaving == kGirl ? kUndressGirl : kUndressBoy);
                             Next_Wait(kWornSprites);
                         })));
    SkeletonAnimation* in = baby(coming);
    runStep(in, Sequence::create(DelayTime::create(1), Show::create(),
                                 MoveTo::create(1, {kDressedX * sx, in->getPositionY()})));

    rightPanel->removeFromParent();  // the item list and its buttons go with it
    leftPanel->removeFromParent();
    itemList = nullptr;
    for (auto& row : item)
        for (Button*& b : row) b = nullptr;
    addPanels();
    for (bool& built : listBuilt) built = false;
    buildWardrobe();
}

void Dressup::wear(int k, Node* button) {
    if (!inputOn()) return;  // a press let go under a pop-up or during a step
    Sprite* w = worn[dressed()][k - 1];
    if (!w) return;
    w->setVisible(true);
    praise();
    w->setTexture(picture(kWardrobe[k - 1].worn, babyName, button->getTag() - 100 * k));
    DelayParticle(1, w, centreOf(w));
}

// The praise voice; once the baby wears a top and a pacifier, the more-games button becomes the
// camera, pulsing for the rest of the scene.
void Dressup::praise() {
    onFeedBackSound();
    if (dressPhase != kDress || moreItem->getTag() == kCameraTag) return;
    Sprite* const* on = worn[dressed()];
    if (!on[kTop - 1] || !on[kPacifier - 1] || !on[kTop - 1]->isVisible() || !on[kPacifier - 1]->isVisible()) return;
    moreItem->setTag(kCameraTag);
    moreItem->setNormalImage("BT_Camera.png");
    moreItem->setSelectedImage("BT_Camera.png");
    moreItem->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 1.05f * s), ScaleTo::create(0.3f, 0.95f * s))));
}

// === frame hooks ======================================================================================

void Dressup::onMenu(Node* sender) {
    const bool opening = !drawerOpen;
    ActivityScene::onMenu(sender);
    if (opening) {
        switchButton->setVisible(false);
        return;
    }
    if (dressPhase == kDress)
        after("showSwitchButton", 0.2f, [this] {
            if (!drawerOpen) switchButton->setVisible(true);
        });
}

void Dressup::onMoreGame(Node* sender) {
    AudioEngine::get().stopAllEffects();
    if (moreItem->getTag() != kCameraTag) return ActivityScene::onMoreGame(sender);
    playEffect("camera.mp3");
    TouchStatus(false);
    // The certificate decodes ahead, and the title the photo is taken with.
    std::vector<std::string> ahead = ScreenImages::of("Certificate");
    ahead.push_back(kPhotoTitle);
    ImagePreloader::get().preload(ahead);
    preparePhoto();
    moreItem->stopAllActions();  // the pulse gives way to the press
    moreItem->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f * s), ScaleTo::create(0.2f, s),
                                         then([this] { Next_Wait(kPhoto); })));
}

// === numbered steps ===================================================================================

Vec2 Dressup::topHint(Baby who) const { return P(kTopHint[who]); }

void Dressup::DelayTask(int step) {
    if (step != kBasketLeaves) return;
    if (top[kBoy]->getTag() != kBabies[kBoy].droppedTag || top[kGirl]->getTag() != kBabies[kGirl].droppedTag) return;
    dressPhase = kChoose;
    DelayParticle(1, basketFront, centreOf(basketFront));
    const Vec2 away{500 * sx, 0};
    basketBack->runAction(
        Sequence::create(DelayTime::create(0.5f), then([this] { DelaySound(2); }), MoveBy::create(1, away)));
    for (Node* n : std::initializer_list<Node*>{basketFront, top[kBoy]})
        n->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1, away)));
    top[kGirl]->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(1, away), then([this] {
                                               for (Baby who : {kBoy, kGirl})
                                                   ArrowMove(hand[who], P(kHeadHint[who]), 180, 2);
                                           })));
}

void Dressup::DelaySound(int n) {
    if (n == 1) playEffect("fruit_fly_to_shake.mp3");
    else if (n == 2) playEffect("maker_cake_fly_on_table.mp3");
}

void Dressup::DelayParticle(int type, Node* node, Vec2 point) {
    if (type != 1 || !node) return;
    playEffect("particle.mp3");
    ParticleSystem* ps = random32() % 2 ? ParticleSystem::create("cloth_stars.plist")
                                        : ParticleSystem::create(format("fW_%d.plist", int(random32() % 5)));
    ps->setPosition(point);
    node->addChild(ps);
    ps->setGlobalZOrder(1);
}

// One smile step: the voices alternate while both babies are shown and follow the one who stays.
void Dressup::repeatSeatSpine(Baby who) {
    if (voiceLock == 0) {
        voiceLock = 1;
        const bool boyShown = baby(kBoy)->isVisible(), girlShown = baby(kGirl)->isVisible();
        if (smileToggle) {
            smileToggle = false;
            playEffect(girlShown ? "girl_smile.mp3" : "boy_smile.mp3");
        } else {
            smileToggle = true;
            playEffect(boyShown ? "boy_smile.mp3" : "girl_smile.mp3");
        }
    }
    playOnce(baby(who), forBaby("Boy_Eye_Closed_Standing", who));
}

void Dressup::Next_Wait(int step) {
    switch (step) {
    case kWornSprites: {
        const Baby who = dressed();
        for (Sprite*& w : worn[who])
            if (w) w->removeFromParent(), w = nullptr;
        for (const Worn& row : kWorn) {
            const DesignPoint at = who == kBoy ? row.boy : row.girl;
            const std::string file = picture(kWardrobe[row.k - 1].worn, babyName, 1);
            Sprite* w = prop(
                {"", file.c_str(), At::Local, at, By::One, {.scale = 1 + row.addedScale, .visible = false}}, baby(who));
            w->setName(format(who == kBoy ? "boyWorn%d" : "girlWorn%d", row.k));
            worn[who][row.k - 1] = w;
        }
        break;
    }
    case kPhoto:
        for (Baby who : {kBoy, kGirl}) baby(who)->setToSetupPose();
        removeChildByTag(kStripTag);
        GenerateImage();
        after(&Dressup::WaitToSaveFile, kSaveCheck);
        break;
    case kUndressGirl:
    case kUndressBoy: {
        const Baby who = step == kUndressGirl ? kGirl : kBoy;
        for (Sprite*& w : worn[who])
            if (w) w->removeFromParent(), w = nullptr;
        break;
    }
    default: break;
    }
}

// The photo leaves out the buttons, the panels and the switch: each is hidden while `fn` runs and
// goes back as it was (the switch button stays hidden under an open drawer).
void Dressup::withoutControls(const std::function<void()>& fn) {
    Node* const hidden[] = {menu, leftPanel, rightPanel, switchButton};
    bool wasShown[std::size(hidden)];
    for (std::size_t i = 0; i < std::size(hidden); ++i) {
        wasShown[i] = hidden[i]->isVisible();
        hidden[i]->setVisible(false);
    }
    fn();
    for (std::size_t i = 0; i < std::size(hidden); ++i) hidden[i]->setVisible(wasShown[i]);
}

// The camera's tap makes the photo's canvas and its copies of the pictures the photo shows, so
// taking the photo only draws them.
void Dressup::preparePhoto() {
    if (!photo) photo = RenderTexture::screenSized();
    withoutControls([this] { photo->prepareToDraw({getParent()}); });
}

// The photo: the dressed baby on the carpet under the title, without the buttons, panels and strip.
void Dressup::GenerateImage() {
    Sprite* title = prop({"photoTitle", kPhotoTitle, At::F, {590, 225}, By::S, {.scale = 0.6f}});
    title->setAnchorPoint({0, 1});

    Ptr<RenderTexture> canvas = photo ? std::move(photo) : RenderTexture::screenSized();
    withoutControls([&] {
        canvas->begin();
        canvas->visit(getParent());  // the scene that holds this layer
        canvas->end();
    });
    // The file is replaced only by a complete save; the certificate is told when it was not.
    savePending = true;
    canvas->saveToFile(kPhotoFile, RenderTexture::Format::JPEG,
                       [self = Ptr<Dressup>(this)](bool ok, const std::string& path) {
                           self->savePending = false;
                           photoSaveFailed = !ok;
                           if (!ok) logError("dress-up: the photo could not be saved to %s", path.c_str());
                       });
}

// The certificate reads the file, so it opens only once the save has had its say.
void Dressup::WaitToSaveFile() {
    if (savePending) return after(&Dressup::WaitToSaveFile, kSaveCheck);
    ScreenManager::onPhoto();
}
