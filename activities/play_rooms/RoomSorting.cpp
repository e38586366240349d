#include "activities/play_rooms/RoomSorting.h"

#include <algorithm>

#include "app/frame/ScreenImages.h"
#include "app/frame/ScreenManager.h"
#include "engine/action/action.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/particles/particle_system.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

// Where the toys and the rubbish lie on the floor, in list order.
constexpr DesignPoint kToyAt[RoomSorting::kToys] = {
    {258, 291}, {732, 277}, {56, 145},  {232, 230}, {501, 294},
    {386, 215}, {266, 151}, {615, 190}, {618, 306}, {490, 192},
};
// In sortingList these follow the toys, so entry i here is item kToys + i there.
constexpr DesignPoint kRubbishAt[RoomSorting::kRubbish] = {
    {584, 259}, {962, 159}, {433, 201}, {729, 195}, {419, 281}, {864, 148}, {757, 136}, {147, 132},
};

// The cradle panel, in its own unscaled space: each part's thumbnail and the place it goes.
constexpr DesignPoint kThumbAt[4] = {{75, 465}, {75, 345}, {75, 185}, {75, 75}};
// The same index picks a part's thumbnail, target, sprite and place, so these tables and the
// numbered image files must keep one order. Entry 0 shares its place with kCradleCentre.
constexpr DesignPoint kPartTarget[4] = {{579, 282}, {830, 282}, {324, 281}, {576, 194}};
constexpr DesignPoint kCradleCentre{579, 282};  // the outline and the base shadow
constexpr float kBoardTilt[4] = {-20, -10, 5, 10};

// Places that more than one step uses.
constexpr DesignPoint kToyGhostTo{758, 314}, kRubbishGhostTo{175, 294};
constexpr DesignPoint kMopRest{870, 285}, kMopAway{1250, 285};
constexpr DesignPoint kBoxRest{755, 104}, kBoxHint{775, 160};
constexpr float kBinIn = 91, kBinOut = -400, kToyBoxIn = 890, kToyBoxOut = 1400;  // design x of the slides
// Indexed by a bool: false gives the bin's height, true the toy box's.
constexpr float kTossY[2] = {405, 415};  // the height a sorted item flies to over its bin, its box

constexpr int kStoryCard = 7;
// Lies outside the tags 1 to 4 that the parts start with, so it cannot be mistaken for one of
// them.
constexpr int kPlaced = 99;     // a cradle part on its place
// Taken off on each move event that overlaps, not by distance. A stain at opacity 255 needs 41
// rubs to reach 50, and the 42nd cleans it.
constexpr int kStainStep = 5;   // opacity a rub takes off a stain
constexpr int kStainLast = 51;  // below this the next rub cleans it
constexpr float kRubLockTime = 1;
constexpr float kLidOpen = 45;
constexpr float kHintEvery = 3;

}  // namespace

RoomSorting::RoomSorting() : ActivityScene(Style{705}) {}

RoomSorting* RoomSorting::create() { return createAndInit<RoomSorting>(); }

Scene* RoomSorting::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool RoomSorting::init() {
    if (!Layer::init()) return false;
    setUp({.banner = Setup::Banner::HouseStrip, .soundCheck = false, .voiceLockReset = false, .menuNow = false});
    prop({"background", "Room_Design.png", At::F, {512, 384}, By::Screen});
    for (int i = 0; i < 7; ++i)
        hands[i] = prop({format("hand%d", i).c_str(),
                         "Indication_Hand.png",
                         At::F,
                         {},
                         By::Screen,
                         {.scale = i < 6 ? 0.7f : 1, .z = 10, .visible = false}});
    addSprites();
    // The menu over the z-10 hint hands, as it always was; the sound check after it, as it sets the
    // sound button's picture.
    addMenuItem();
    SoundChecking();
    TouchStatus(false);  // until the story card has gone
    return true;
}

void RoomSorting::addSprites() {
    binTarget = prop({"binTarget", "detectDiff.png", At::F, {88, 289}, By::Screen, {.z = 11, .visible = false}});
    binTarget->setScale(2.5f * sx, 0.5f * sy);
    toyBoxTarget = prop({"toyBoxTarget", "detectDiff.png", At::F, {892, 315}, By::Screen, {.z = 11, .visible = false}});
    toyBoxTarget->setScale(3 * sx, 0.5f * sy);
    probe = prop({"probe", "detectSpr_img.png", At::F, {}, By::Screen, {.z = 11, .visible = false}});
    dustBin = prop({"dustBin", "dust_bin.png", At::F, {kBinOut, 146}, By::Screen});
    binFront = prop({"binFront", "dust_bin1.png", At::F, {kBinIn, 146}, By::Screen, {.visible = false}});
    for (Sprite* bin : {dustBin, binFront}) bin->setAnchorPoint({0.5f, 0});
    toyBox = prop({"toyBox", "Toy_Box_1.png", At::F, {kToyBoxOut, 234}, By::Screen});
    toyBoxFront = prop({"toyBoxFront", "Toy_Box_3.png", At::F, {kToyBoxIn, 234}, By::Screen, {.visible = false}});
    lid = prop({"lid", "Toy_Box_2.png", At::Local, {201, 170}, By::One}, toyBoxFront);
    lid->setAnchorPoint({1, 0.5f});  // hinged at the box's top-right corner
    stains[0] = prop({"stain1", "water_dust_1.png", At::F, {334, 194}, By::Screen});
    stains[1] = prop({"stain2", "water_dust_2.png", At::F, {622, 168}, By::Screen});
    for (int i = 0; i < kToys; ++i) {
        Sprite* toy = prop(
            {format("toy%d", i + 1).c_str(), format("toy_%d.png", i + 1).c_str(), At::F, kToyAt[i], By::S, {.z = 5}});
        toy->setTag(kUnsortedToy);
        sortingList.emplace_back(toy);
    }
    for (int i = 0; i < kRubbish; ++i) {
        Sprite* piece = prop({format("rubbish%d", i + 1).c_str(),
                              format("Garbage_%d.png", i + 1).c_str(),
                              At::F,
                              kRubbishAt[i],
                              By::S,
                              {.z = 5}});
        piece->setTag(kUnsortedRubbish);
        sortingList.emplace_back(piece);
    }
    mop = prop({"mop", "mop.png", At::F, kMopAway, By::Screen, {.visible = false}});
    addCribBox();

    // The containers slide in; the story card opens once the bin has arrived.
    dustBin->runAction(Sequence::create(MoveTo::create(1, {kBinIn * sx, dustBin->getPositionY()}),
                                        then([this] { DelayTask(kStoryCardTask); })));
    toyBox->runAction(MoveTo::create(1, {kToyBoxIn * sx, toyBox->getPositionY()}));
    for (Sprite* front : {binFront, toyBoxFront})
        front->runAction(Sequence::create(DelayTime::create(1), Show::create()));
}

void RoomSorting::addCribBox() {
    cribBox = prop({"cribBox", "Crib_box_1.png", At::F, {1400, 104}, By::Screen, {.visible = false}});
    cribBox->setAnchorPoint({0.5f, 0});
    cribBox->setTag(1);  // counts the taps
    for (int i = 0; i < 4; ++i) {
        boards[i] = prop(
            {format("board%d", i + 1).c_str(), "Crib.png", At::Local, {150, 15}, By::One, {.visible = false}}, cribBox);
        boards[i]->setAnchorPoint({0.5f, 0});
        boards[i]->setScale(1, 0.7f);
        boards[i]->setRotation(kBoardTilt[i]);
    }
    const Size box = cribBox->getContentSize();
    boxLid = prop({"boxLid", "Crib_box_close_1.png", At::Local, {box.width / 2, box.height / 2}, By::One}, cribBox);
    openedBox = prop({"openedBox", "Crib_box_2.png", At::F, kBoxRest, By::Screen, {.visible = false}});
    openedBox->setAnchorPoint({0.5f, 0});
}

// === the poll and the ghost hints =========================================================================

// The story card's hand-back starts the ghost hints, once.
void RoomSorting::onHandBack() {
    if (hintsStarted) return;
    hintsStarted = true;
    someHints();
    schedule(&RoomSorting::someHints, kHintEvery);
}

// A ghost of the first toy (even draws) or the first piece of rubbish (odd draws) still on the floor
// floats towards where it belongs.
void RoomSorting::someHints(float) {
    if (dragged >= 0) return;
    const bool toy = random32() % 2 == 0;
    const int first = toy ? 0 : kToys, end = toy ? kToys : kItems;
    for (int i = first; i < end; ++i) {
        Sprite* item = sortingList[i].get();
        if (item->getTag() != (toy ? kUnsortedToy : kUnsortedRubbish)) continue;
        const Vec2 at = item->getPosition();
        Sprite* ghost = prop({"ghost", item->getFileName().c_str(), At::Local, {at.x, at.y}, By::S, {.z = 5}});
        ghost->setOpacity(160);
        ghost->runAction(
            Sequence::create(MoveTo::create(1.5f, F(toy ? kToyGhostTo : kRubbishGhostTo)), RemoveSelf::create()));
        return;
    }
}

// === touch rules ===========================================================================================

void RoomSorting::onTouchesBegan(const Touches& touches) {
    if (touches.empty() || heldAtBegin(touches)) return;  // one thing at a time, for the finger holding it
    Touch* t = touches.front();
    touchPoint = convertToNodeSpace(t->getLocation());
    switch (phase) {
    case kSorting: takeUpItem(touchPoint, t->getId()); break;
    case kMopping: takeMop(touchPoint, t->getId()); break;
    // The box is tapped, not dragged, so this phase needs no finger id and has no case in the move
    // handler.
    case kCribBox: tapCribBox(touchPoint); break;
    case kCradle: takePart(touchPoint, t->getId()); break;
    default: break;
    }
}

void RoomSorting::onTouchesMoved(const Touches& touches) {
    Touch* t = dragFinger(touches);
    if (!t) return;
    touchPoint = convertToNodeSpace(t->getLocation());
    // sortItem() and placePart() end the drag from within a move, so a finger can go on moving
    // with nothing held.
    if (!holding()) return;
    switch (phase) {
    case kSorting: moveItem(touchPoint); break;
    case kMopping: moveMop(touchPoint); break;
    case kCradle: movePart(touchPoint); break;
    default: break;
    }
}

void RoomSorting::onTouchesEnded(const Touches& touches) {
    Touch* t = dragFinger(touches);
    if (!t) return;
    touchPoint = convertToNodeSpace(t->getLocation());
    if (holding()) release();
}

void RoomSorting::release() {
    // Reached from a lift and from sendHeldHome() alike, so what a release does must not rely on a
    // touch.
    switch (phase) {
    case kSorting: releaseItem(); break;
    case kMopping: releaseMop(); break;
    case kCradle: releasePart(); break;
    default:
        dragged = kNone;
        endDrag();
        break;
    }
}

// A pop-up over a drag (the back key's exit page): the held thing goes home as a lift would send it.
void RoomSorting::sendHeldHome() { release(); }

// === phase 0, sorting =========================================================================================

void RoomSorting::takeUpItem(Vec2 p, int finger) {
    // Of items lying over each other the finger takes the last in list order, and only that one.
    int index = kNone;
    // The loop runs to the end without a break, so a later hit replaces an earlier one and rubbish
    // wins over a toy beneath the same finger. Sorted items are skipped because they may still be
    // flying.
    for (int i = 0; i < kItems; ++i)
        if (sortingList[i]->getTag() != kSorted && hit(sortingList[i].get(), p)) index = i;
    if (index == kNone) return;

    Sprite* item = sortingList[index].get();
    playEffect("tool_pick_up.mp3");
    if (isToy(index)) {
        // The previous toy's closing turn may still be waiting, up to 1.75 seconds after its drop.
        // Without this stop it would shut the lid during the new drag.
        lid->stopAllActions();
        playEffect("itemThrow.mp3");
        lid->runAction(RotateTo::create(0.15f, kLidOpen));
        hint(6, toyBox->getPosition() + Vec2(-30 * sx, 110 * sy), 180);
    } else {
        hint(6, binTarget->getPosition() + Vec2(-30 * sx, 110 * sy), 180);
    }
    binFront->setLocalZOrder(3);
    toyBoxFront->setLocalZOrder(3);
    for (auto& other : sortingList) other->setLocalZOrder(3);
    // Above the 3 just given to the fronts and the other items, so the held one is drawn over
    // them.
    item->setLocalZOrder(5);
    dragged = index;
    // Read before the drag moves the item; releaseItem() sends it back here.
    homePoint = item->getPosition();
    beginDrag(item, homePoint, finger);
}

void RoomSorting::moveItem(Vec2 p) {
    Sprite* item = sortingList[dragged].get();
    const Size c = item->getContentSize();
    // With s = 1, a 90 by 60 item under a finger at (500, 300) is placed at (470, 320).
    item->setPosition(p + Vec2(-c.width / 3 * s, c.height / 3 * s));  // held by its lower right
    // The probe sits at the finger, not at the shifted item, so the finger decides the drop.
    probe->setPosition(p);
    // Just the item's own container is tested, so passing over the other one does nothing. The
    // drop happens on contact, without waiting for a lift.
    if (overlap(probe, isToy(dragged) ? toyBoxTarget : binTarget)) sortItem(dragged);
}

// Into its container: up over it with a spin, a firework, then down into it at half size.
void RoomSorting::sortItem(int index) {
    Sprite* item = sortingList[index].get();
    const bool toy = isToy(index);
    hands[6]->setVisible(false);
    item->setTag(kSorted);
    const Vec2 over{(toy ? toyBox : dustBin)->getPositionX(), kTossY[toy] * sy};
    const Vec2 into = toy ? toyBox->getPosition() : dustBin->getPosition() + Vec2(0, 50 * sy);
    item->runAction(Sequence::create(
        then([this] { onFeedBackSound(); }), Spawn::create(RotateBy::create(0.5f, 360), MoveTo::create(0.5f, over)),
        then([this, item] { DelayParticle(1, item, centreOf(item)); }), then([this] { DelaySound(1); }),
        Spawn::create(RotateBy::create(0.5f, 360), ScaleTo::create(0.5f, 0.5f * s), MoveTo::create(1, into)),
        Hide::create()));
    // The count waits for the item to be in; it runs from the scene, so a lid stopped by the next
    // toy's pick-up cannot lose it.
    if (toy)
        lid->runAction(
            Sequence::create(DelayTime::create(1.5f), RotateTo::create(0.25f, 0), then([this] { DelaySound(2); })));
    after("sortingCheck", toy ? 1.75f : 1.5f, [this] { DelayTask(kSortingCheck); });
    // Among equal z the later set draws on top: the front first, then the items still lying about,
    // so those over the container stay over its front while the sorted one sinks behind it.
    item->setLocalZOrder(3);
    (toy ? toyBoxFront : binFront)->setLocalZOrder(4);
    for (auto& other : sortingList)
        if (other.get() != item) other->setLocalZOrder(4);
    dragged = kNone;
    endDrag();
}

void RoomSorting::releaseItem() {
    Sprite* item = sortingList[dragged].get();
    playEffect("tool_back_to_place.mp3");
    hands[6]->setVisible(false);
    // The spin is over in half the time the way home takes, and a full turn restores the angle.
    runStep(item, Spawn::create(RotateBy::create(0.25f, 360), MoveTo::create(0.5f, homePoint)));
    if (isToy(dragged))
        lid->runAction(
            Sequence::create(DelayTime::create(0.5f), RotateTo::create(0.25f, 0), then([this] { DelaySound(2); })));
    else lid->setRotation(0);
    // Cleared last, because the item and its kind were both looked up through `dragged`.
    dragged = kNone;
    endDrag();
}

// === phase 1, mopping ===========================================================================================

void RoomSorting::takeMop(Vec2 p, int finger) {
    // The mop stays hidden until two seconds after sorting is complete, and cannot be taken before
    // then.
    if (!mop->isVisible() || !hit(mop, p)) return;
    playEffect("tool_pick_up.mp3");
    dragged = kMop;
    homePoint = F(kMopRest);            // where it stands, also when it is caught on its way in
    beginDrag(mop, homePoint, finger);  // which stops that way in: the mop stays with the finger
    // One hand shows, at the first stain still dirty, but moveMop() rubs both, so the order is
    // free.
    for (int i = 0; i < 2; ++i)
        if (stains[i]->getTag() != kClean) return hint(i, stains[i]->getPosition() + Vec2(0, 40 * sy), 200);
}

void RoomSorting::moveMop(Vec2 p) {
    mop->setPosition(p + Vec2(-30 * sx, 0));
    // With sx and sy at 1, a finger at (600, 400) puts the mop at (570, 400) and the probe at
    // (520, 265).
    probe->setPosition(mop->getPosition() + Vec2(-50 * sx, -135 * sy));  // the mop's head
    for (int i = 0; i < 2; ++i) rubStain(i);
}

void RoomSorting::rubStain(int i) {
    Sprite* stain = stains[i];
    if (stain->getTag() == kClean || !overlap(stain, probe)) return;
    if (takeRubLock(kRubLockTime)) {  // one rubbing sound with its bubbles a second, across both stains
        playEffect("rubbing_soap.mp3");
        for (auto [file, life] : {std::pair{"spongeBubbles.plist", 0.8f}, std::pair{"WashingBubble.plist", 1.5f}}) {
            auto* bubbles = ParticleSystem::create(file);
            bubbles->setPosition(stain->getPosition());
            addChild(bubbles);
            bubbles->runAction(Sequence::create(DelayTime::create(life), RemoveSelf::create()));
        }
    }
    if (stain->getOpacity() >= kStainLast) return stain->setOpacity(stain->getOpacity() - kStainStep);
    hands[i]->setVisible(false);
    onFeedBackSound();
    auto* stars = ParticleSystem::create("cloth_stars.plist");
    stars->setPosition(stain->getPosition());
    addChild(stars);
    stain->setTag(kClean);
    stain->setOpacity(0);
}

void RoomSorting::releaseMop() {
    playEffect("tool_back_to_place.mp3");
    dragged = kNone;
    endDrag();
    // Cleaning the last stain does not end the phase by itself; letting go of the mop does. With a
    // stain left, the mop returns to its rest for another try.
    if (stains[0]->getTag() != kClean || stains[1]->getTag() != kClean)
        return runStep(mop, MoveTo::create(0.5f, homePoint));
    // Set before the mop leaves, so a touch on its way out goes to tapCribBox() and cannot take it
    // again.
    phase = kCribBox;
    runStep(mop, Sequence::create(MoveTo::create(0.5f, {kMopAway.x * sx, mop->getPositionY()}), Hide::create()));
    bringCribBox();
}

// === phase 2, the crib box ========================================================================================

void RoomSorting::bringCribBox() {
    cribBox->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), MoveTo::create(0.75f, F(kBoxRest)),
                                        then([this] { hint(6, F(kBoxHint), 0); })));
}

// The box squashes down and back in three steps of `step` seconds.
Action* RoomSorting::squash(float step) const {
    // The scales are absolute and end at sx, sy, so this suits sprites sized by the screen, not
    // the boards, whose scale is relative to the box.
    return Sequence::create(ScaleTo::create(step, 0.95f * sx, 0.9f * sy), ScaleTo::create(step, 0.9f * sx, 0.95f * sy),
                            ScaleTo::create(step, sx, sy));
}

// Five taps: the lid opens in two, the boards jump out with the third, the fourth and fifth press
// them, and the fifth opens the cradle panel.
void RoomSorting::tapCribBox(Vec2 p) {
    if (!cribBox->isVisible() || !hit(cribBox, p)) return;
    playTapSound();
    onFeedBackSound();
    hands[6]->setVisible(false);
    TouchStatus(false);
    const int tap = cribBox->getTag();
    cribBox->setTag(tap + 1);
    switch (tap) {
    case 1:
    case 2:
        boxLid->setTexture(format("Crib_box_close_%d.png", tap + 1));
        runStep(cribBox, squash(0.15f), [this] { hint(6, F(kBoxHint), 0); });
        break;
    case 3:
        boxLid->setTexture("Crib_box_close_4.png");
        cribBox->runAction(squash(0.1f));
        openedBox->runAction(Sequence::create(Show::create(), squash(0.1f),
                                              then([this] { DelayParticle(1, openedBox, centreOf(openedBox)); })));
        for (Sprite* board : boards) {
            const float height = 20 + random32() % 20;
            Action* jump = Sequence::create(Show::create(), JumpBy::create(1, {0, 0}, height, 2));
            if (board != boards[3]) board->runAction(jump);
            else runStep(board, jump, [this] { hint(6, F(735, 317), 180); });
        }
        break;
    case 4:
        playEffect("progress_bar.mp3");
        boxLid->setTexture("Crib_box_close_4.png");
        for (Sprite* board : boards) board->runAction(ScaleTo::create(0.25f, 1, 0.85f));
        runStep(cribBox, DelayTime::create(0.25f), [this] { hint(6, F(735, 360), 180); });
        break;
    case 5:
        playEffect("progress_bar.mp3");
        for (Sprite* board : boards) board->runAction(ScaleTo::create(0.25f, 1, 1));
        // Input stays off until the panel has opened.
        after("openedBoxBurst", 0.25f, [this] { DelayParticle(1, openedBox, centreOf(openedBox)); });
        after(&RoomSorting::openCarder, 0.75f);
        for (Sprite* box : {cribBox, openedBox})
            box->runAction(Sequence::create(DelayTime::create(1.5f), Hide::create()));
        phase = kCradle;
        break;
    default: break;
    }
}

// === phase 3, the cradle ===========================================================================================

void RoomSorting::openCarder() {
    playEffect("popup_open.mp3");
    panel = prop({"cradlePanel", "Grid.png", At::F, {512, 384}, By::One, {.scale = 0, .z = 6}});
    outline = prop({"outline", "Carder_Shadow.png", At::Local, kCradleCentre, By::One}, panel);
    for (int i = 0; i < 4; ++i) {
        thumbs[i] = prop({format("thumb%d", i + 1).c_str(), format("Carder_Part_%d_thumb.png", i + 1).c_str(),
                          At::Local, kThumbAt[i], By::One},
                         panel);
        thumbs[i]->setTag(i + 1);
    }
    for (int i = 0; i < 4; ++i) {
        targets[i] = prop({format("target%d", i + 1).c_str(),
                           "detectDiff.png",
                           At::Local,
                           kPartTarget[i],
                           By::One,
                           {.visible = false}},
                          panel);
        targets[i]->setTag(i + 1);
    }
    partProbe =
        prop({"partProbe", "detectSpr_img.png", At::Local, {}, By::One, {.scale = 1.25f, .visible = false}}, panel);
    for (int i = 0; i < 4; ++i) {
        parts[i] = prop({format("part%d", i + 1).c_str(),
                         format("Carder_Part_%d.png", i + 1).c_str(),
                         At::Local,
                         {},
                         By::One,
                         {.visible = false}},
                        panel);
        parts[i]->setTag(i + 1);
    }
    baseShadow =
        prop({"baseShadow", "Carder_Base_Shadow.png", At::Local, kCradleCentre, By::One, {.visible = false}}, panel);
    panel->runAction(Sequence::create(ScaleTo::create(0.75f, sx, sy), then([this] { TouchStatus(true); })));
}

// The panel has its own scale and origin, so a scene point must pass through world space before it
// is compared with anything on the panel.
Vec2 RoomSorting::onPanel(Vec2 p) const { return panel->convertToNodeSpace(convertToWorldSpace(p)); }

void RoomSorting::takePart(Vec2 p, int finger) {
    // The phase is already kCradle while the panel is still to be created, about 0.75 seconds
    // after the fifth tap.
    if (!panel) return;
    const Vec2 q = onPanel(p);
    int part = kNone;
    for (int i = 0; i < 4; ++i)
        if (thumbs[i]->isVisible() && hit(thumbs[i], q)) part = i;
    if (part == kNone) return;
    dragged = part;
    homePoint = thumbs[part]->getPosition();
    beginDrag(parts[part], homePoint, finger);
}

void RoomSorting::movePart(Vec2 p) {
    const Vec2 q = onPanel(p);
    Sprite* part = parts[dragged];
    // The swap from thumbnail to part comes with the first move; a touch lifted without moving
    // leaves the thumbnail showing.
    thumbs[dragged]->setVisible(false);
    part->setVisible(true);
    part->setPosition(q);
    baseShadow->setLocalZOrder(4);
    // Placed parts have orders 1 to 4 and the shadow has 4 here, so the held part is drawn on top.
    part->setLocalZOrder(5);
    partProbe->setPosition(q);
    if (overlap(partProbe, targets[dragged])) placePart(dragged);
}

void RoomSorting::placePart(int i) {
    Sprite* part = parts[i];
    TouchStatus(false);
    part->setTag(kPlaced);
    if (std::all_of(std::begin(parts), std::end(parts), [](Sprite* p) { return p->getTag() == kPlaced; }))
        ScreenImages::preload("RoomDecore");  // the cradle stands: the decoration follows its spin
    dragged = kNone;
    endDrag();
    part->runAction(
        Sequence::create(MoveTo::create(0.75f, Vec2(kPartTarget[i].x, kPartTarget[i].y)), then([this, part] {
                             DelayParticle(2, part, centreOf(part));
                             DelayTask(kCradleCheck);
                             // Once the cradle stands, input stays off through the spin and the fade.
                             if (phase != kFinished) TouchStatus(true);
                         })));
    // The base's shadow shows the base's place while the body stands without it.
    if (i == 3) baseShadow->setVisible(false);
    else if (i == 0 && !parts[3]->isVisible()) baseShadow->setVisible(true);
    for (int k = 0; k < 4; ++k) parts[k]->setLocalZOrder(k + 1);
    baseShadow->setLocalZOrder(5);
}

void RoomSorting::releasePart() {
    // The reverse of the swap in movePart(); the part is not moved home, since the next drag
    // positions it again.
    parts[dragged]->setVisible(false);
    thumbs[dragged]->setVisible(true);
    dragged = kNone;
    endDrag();
}

// === numbered steps ===========================================================================================

void RoomSorting::DelayTask(int task) {
    switch (task) {
    case kStoryCardTask: openStoryCard(kStoryCard); break;
    case kSortingCheck: {
        // Asked after every sort; the last two items sorted close together both ask, and the
        // room is cleared once.
        if (phase != kSorting) return;
        const auto sorted = std::count_if(sortingList.begin(), sortingList.end(),
                                          [](const Ptr<Sprite>& item) { return item->getTag() == kSorted; });
        if (sorted < kItems) return;
        // Set first, so that a second check already on its way returns at the guard above.
        phase = kMopping;
        // The fronts vanish at 1.5 seconds, just as the backs start sliding out, since the fronts
        // do not slide themselves.
        for (Sprite* front : {binFront, toyBoxFront})
            front->runAction(Sequence::create(DelayTime::create(1.5f), Hide::create()));
        DelayParticle(1, dustBin, centreOf(dustBin));
        DelayParticle(1, toyBox, centreOf(toyBox));
        dustBin->runAction(
            Sequence::create(DelayTime::create(1.5f), MoveTo::create(1, {kBinOut * sx, dustBin->getPositionY()})));
        toyBox->runAction(
            Sequence::create(DelayTime::create(1.5f), MoveTo::create(1, {kToyBoxOut * sx, toyBox->getPositionY()})));
        // Shows at 2 seconds and arrives at 3, while the containers are gone by 2.5.
        mop->runAction(Sequence::create(DelayTime::create(2), Show::create(), MoveTo::create(1, F(kMopRest))));
        break;
    }
    case kCradleCheck: {
        dragged = kNone;
        if (phase != kCradle) return;
        for (Sprite* part : parts)
            if (part->getTag() != kPlaced) return;
        // placePart() reads this right after the check returns and then leaves input off.
        phase = kFinished;
        DelayParticle(2, panel, outline->getPosition());
        onFeedBackSound();
        // Next_Wait() is called from the end of this sequence, so the scene change waits for the
        // one-second spin.
        panel->runAction(Sequence::create(Spawn::create(ScaleTo::create(1, 0.5f), RotateBy::create(1, 360)),
                                          then([this] { Next_Wait(1); })));
        break;
    }
    default: break;
    }
}

void RoomSorting::DelayParticle(int type, Node* node, Vec2 point) {
    playEffect("particle.mp3");
    // Type 1 draws one of five fireworks, fW_0 to fW_4; other types give the stars.
    auto* ps = ParticleSystem::create(type == 1 ? format("fW_%d.plist", int(random32() % 5)) : "cloth_stars.plist");
    // The effect becomes a child of `node`, so `point` must be in that node's own space, as the
    // outline's position is in the panel's.
    ps->setPosition(point);
    ps->setGlobalZOrder(1);
    node->addChild(ps);
}

void RoomSorting::DelaySound(int code) {
    // Code 1 goes with the toss over a container and code 2 with the lid closing; other codes are
    // silent.
    if (code == 1) playEffect("fruit_fly_to_shake.mp3");
    else if (code == 2) playEffect("itemThrow.mp3");
}

// Straight into the room decoration, with no switcher entry: `indexScene` and `LevelNumber` stay.
void RoomSorting::Next_Wait(int) { ScreenManager::onRoomDecore(); }
