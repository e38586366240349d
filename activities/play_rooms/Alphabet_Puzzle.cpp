#include "activities/play_rooms/Alphabet_Puzzle.h"

#include <algorithm>
#include <string>

#include "app/frame/ScreenManager.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/menu.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

// Where each letter lies, A to Z, in rows of 6, 8, 7 and 5 (full placement, in double precision).
struct LetterSpot {
    double x, y;
};
constexpr LetterSpot kLetterSpots[Alphabet_Puzzle::kLetters] = {
    {248.434128, 709.466736}, {354.260315, 709.466736}, {461.084869, 709.466736}, {566.911072, 708.468384},
    {673.735657, 710.465027}, {780.56012, 708.468384},  // A-F
    {149.596481, 536.750366}, {255.422638, 536.750366}, {359.252106, 536.750366}, {464.079926, 536.750366},
    {567.909424, 536.750366}, {672.737244, 536.750366}, {776.566772, 536.750366}, {882.392883, 536.750366},  // G-N
    {207.501343, 359.042267}, {312.329193, 359.042267}, {417.157043, 359.042267}, {520.986511, 359.042267},
    {626.812683, 359.042267}, {730.642151, 359.042267}, {835.469971, 358.043854},  // O-U
    {297.35379, 209.288223},  {402.181641, 209.288223}, {507.00946, 210.28656},   {611.83728, 209.288223},
    {715.666748, 209.288223},  // V-Z
};

// The card's six cells, top row then bottom row, in the card's own space.
constexpr DesignPoint kCells[Alphabet_Puzzle::kPictures] = {
    {151, 400}, {403, 400}, {655, 400}, {151, 158}, {403, 158}, {655, 158},
};

constexpr Prop kBackground{"background", "abc_bg.png", At::F, {512, 384}, By::Screen};
constexpr Prop kIntroDim{"introDim", "black_screen.png", At::F, {512, 384}, By::Screen};
constexpr Prop kIntroCard{"introCard", "abc_alert1.png", At::F, {512, 1100}};
constexpr Prop kCardDim{"cardDim", "black_screen.png", At::F, {512, 384}, By::Screen, {.visible = false}};
constexpr Prop kCard{"card", "play_alert.png", At::F, {512, 384}, By::S, {.scale = 0}};  // grows from nothing
constexpr Prop kClose{"cardClose", "BT_close.png", At::Local, {775, 535}, By::One};
constexpr DesignPoint kCardLetterAt{540, 558};
constexpr float kCardLetterScale = 0.6f;
constexpr DesignPoint kBackAt{68, 705};
constexpr DesignPoint kIntroIn{512, 384}, kIntroOut{512, 1100};

constexpr int kDim = 145;             // opacity of the dimmed screen under a card
constexpr float kObjectScale = 0.5f;  // a solved letter's object on the board, of (sx, sy)
constexpr float kSparkleScale = 0.7f;
constexpr int kWrongVoices = 3;

}  // namespace

Alphabet_Puzzle::Alphabet_Puzzle() : ActivityScene(Style{705}) {}

Alphabet_Puzzle* Alphabet_Puzzle::create() { return createAndInit<Alphabet_Puzzle>(); }

Scene* Alphabet_Puzzle::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool Alphabet_Puzzle::init() {
    if (!Layer::init()) return false;
    // The sound check has no sound button here: music and effects only. The back button is the way
    // out; the back key does nothing in the quiz.
    setUp({.voiceLockReset = false, .backKey = false});

    prop(kBackground);
    addTiles();
    showIntro();
    return true;
}

// The quiz's menu is its back button alone.
void Alphabet_Puzzle::addMenuItem() {
    backItem =
        MenuItemImage::create("BT_Level_Back.png", "BT_Level_Back.png", [this](Node* sender) { onHome(sender); });
    backItem->setName("backButton");
    backItem->setPosition(F(kBackAt));
    backItem->setScale(s);
    menu = Menu::createWithArray({backItem});
    menu->setPosition(0, 0);
    addChild(menu, 10);
}

void Alphabet_Puzzle::addTiles() {
    for (int n = 1; n <= kLetters; ++n) {
        const LetterSpot& at = kLetterSpots[n - 1];
        const std::string file = format("play_alphabate_%d.png", n);
        const std::string name = format("tile%d", n);
        Sprite* tile = prop({name.c_str(), file.c_str(), At::Local, {}, By::Screen});
        tile->setPosition({float(at.x * double(sx)), float(at.y * double(sy))});
        tiles.emplace_back(tile);
    }
}

// The intro card slides in, waits and slides out; the quiz takes input 3.5 s after it starts.
void Alphabet_Puzzle::showIntro() {
    auto* intro = Layer::create();
    intro->setName("intro");
    addChild(intro, 11);
    prop(kIntroDim, intro)->setOpacity(kDim);
    Sprite* introCard = prop(kIntroCard, intro);
    runStep(
        introCard,
        Sequence::create(MoveTo::create(0.75f, F(kIntroIn)), DelayTime::create(2), MoveTo::create(0.75f, F(kIntroOut))),
        [intro] { intro->removeFromParent(); });
}

// === the poll ==========================================================================================

void Alphabet_Puzzle::checkSchedule(float) {
    // All solved: the back button becomes the finish badge, once.
    if (solvedCount >= kLetters && backItem->getTag() != kFinishTag) {
        DelayParticle(1, backItem, centreOf(backItem));
        backItem->setTag(kFinishTag);
        backItem->setNormalImage("BT_Level_completed.png");
        backItem->setSelectedImage("BT_Level_completed.png");
        backItem->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, 1.05f * s), ScaleTo::create(0.3f, 0.95f * s))));
    }
}

// === touch rules =========================================================================================

void Alphabet_Puzzle::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || !touches[0]) return;
    const Vec2 p = touches[0]->getLocation();
    if (!cardOpen) {
        for (int i = 0; i < kLetters; ++i)
            if (tiles[i]->isVisible() && hit(tiles[i].get(), p)) return chooseLetter(i);
        return;
    }
    const Vec2 onCard = card->convertToNodeSpace(p);
    if (hit(closeButton, onCard)) return closeCard();
    for (int i = 0; i < kPictures; ++i)
        if (pictures[i]->isVisible() && hit(pictures[i], onCard)) return i == 0 ? rightPick() : wrongPick(i);
}

void Alphabet_Puzzle::onHome(Node*) {
    AudioEngine::get().stopAllEffects();
    playTapSound();
    menu->setEnabled(false);  // a second tap before the play room runs is lost
    leaveWhenDecoded("BabyPlay", ScreenManager::onBabyPlay);
}

void Alphabet_Puzzle::chooseLetter(int index) {
    chosenLetter = index;
    distractorCount = 0;
    generateNumber();
    DelayParticle(2, this, tiles[index]->getPosition());
    openAlert();
}

// The letter stays unsolved.
void Alphabet_Puzzle::closeCard() {
    playEffect("popup_story_open.mp3");
    cardOpen = false;
    runStep(card, ScaleTo::create(0.5f, 0), [this] { cardLayer->removeFromParent(); });
}

void Alphabet_Puzzle::rightPick() {
    const Vec2 at = pictures[0]->getPosition();
    playEffect("success.mp3");
    DelayParticle(1, card, at);
    prop({"tick", "BT_right.png", At::Local, {at.x, at.y}, By::One}, card);
    TouchStatus(false);
    cardOpen = false;
    card->runAction(Sequence::create(DelayTime::create(1), ScaleTo::create(0.5f, 0)));
    cardLayer->runAction(Sequence::create(DelayTime::create(1.5f), Hide::create(), DelayTime::create(0.25f),
                                          then([this] { replaceLetterToObject(chosenLetter); }), RemoveSelf::create()));
}

// The card stays open; input comes back once the cross has faded.
void Alphabet_Puzzle::wrongPick(int picture) {
    const Vec2 at = pictures[picture]->getPosition();
    playEffect(format("wrong_item%d.mp3", int(random32() % kWrongVoices)).c_str());
    Sprite* cross = prop({"cross", "BT_wrong.png", At::Local, {at.x, at.y}, By::One}, card);
    runStep(cross, FadeTo::create(0.5f, 0));
}

// === the card and the letters =============================================================================

void Alphabet_Puzzle::openAlert() {
    playEffect("popup_open.mp3");
    cardOpen = true;
    cardLayer = Layer::create();
    cardLayer->setName("cardLayer");
    addChild(cardLayer.get(), 11);
    Sprite* dim = prop(kCardDim, cardLayer.get());
    dim->setOpacity(kDim);
    dim->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
    card = prop(kCard, cardLayer.get());

    const std::string letter = format("play_alphabate_%d.png", chosenLetter + 1);
    prop({"cardLetter", letter.c_str(), At::Local, kCardLetterAt, By::One, {.scale = kCardLetterScale}}, card);
    runStep(card, Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, s)), [this] { DelaySound(1); });

    closeButton = prop(kClose, card);
    // Picture 0 is the letter's own object; it swaps cells with picture k.
    const int k = int(random32() % kPictures);
    for (int i = 0; i < kPictures; ++i) {
        const int object = (i == 0 ? chosenLetter : distractors[i - 1]) + 1;
        const int cell = i == 0 ? k : i == k ? 0 : i;
        const std::string file = format("play_object_%d.png", object);
        const std::string name = format("picture%d", i);
        pictures[i] = prop({name.c_str(), file.c_str(), At::Local, kCells[cell], By::One}, card);
    }
}

// Five different wrong letters, none the chosen one. The slots keep the last card's letters until
// they are refilled, and those are refused too: a new card never offers again, in a slot not yet
// refilled, a letter of the card before (and the first card of a visit never offers A).
void Alphabet_Puzzle::generateNumber() {
    while (distractorCount < kDistractors) {
        const int r = int(random32() % kLetters);
        if (r == chosenLetter || std::find(std::begin(distractors), std::end(distractors), r) != std::end(distractors))
            continue;
        distractors[distractorCount++] = r;
    }
}

// The letter's tile goes and its object takes its place, with its sparkle where the player sees
// it: at that place in the scene, not on the hidden tile.
void Alphabet_Puzzle::replaceLetterToObject(int index) {
    TouchStatus(true);
    onFeedBackSound();
    Sprite* tile = tiles[index].get();
    tile->setVisible(false);
    ++solvedCount;
    const std::string name = format("object%d", index + 1);
    const std::string file = format("play_object_%d.png", index + 1);
    Sprite* object = prop({name.c_str(), file.c_str(), At::Local, {}, By::Screen, {.scale = kObjectScale}});
    object->setPosition(tile->getPosition());
    object->setTag(kObjectTag);
    DelayParticle(2, this, object->getPosition());
}

void Alphabet_Puzzle::DelaySound(int code) {
    if (code == 1) playEffect(format("vocal_alphabets_%d.mp3", chosenLetter + 1).c_str());
}

// 1: the big burst (right picture, finish badge); 2: the small sparkle of a tile.
void Alphabet_Puzzle::DelayParticle(int type, Node* parent, Vec2 position) {
    if (!parent || (type != 1 && type != 2)) return;
    playEffect("particle.mp3");
    ParticleSystem* ps = ParticleSystem::create("abcItemTouched.plist");
    ps->setPosition(position);
    if (type == 1) ps->setGlobalZOrder(1);
    else ps->setScale(kSparkleScale);
    parent->addChild(ps);
}
