#include "activities/play_rooms/Painting.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/frame/ScreenImages.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/WritablePicture.h"
#include "app/frame/globals.h"
#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/particles/particle_system.h"

using namespace eng;

namespace {

// --- tables ------------------------------------------------------------------------------------------

constexpr Color3B kColourTable[Painting::kColours] = {
    {183, 28, 28},  {211, 47, 47},   {244, 67, 54},  {136, 14, 79},  {194, 24, 21},  {233, 30, 99},  {74, 20, 140},
    {123, 31, 162}, {156, 39, 176},  {49, 27, 146},  {81, 45, 168},  {103, 58, 183}, {26, 35, 126},  {48, 63, 159},
    {63, 81, 181},  {13, 71, 161},   {25, 118, 210}, {33, 150, 243}, {1, 87, 155},   {2, 136, 209},  {3, 169, 244},
    {0, 96, 100},   {0, 151, 167},   {0, 188, 212},  {0, 77, 64},    {0, 121, 107},  {0, 150, 136},  {27, 94, 32},
    {56, 142, 60},  {76, 175, 80},   {130, 119, 23}, {175, 180, 43}, {205, 220, 57}, {245, 127, 23}, {251, 192, 45},
    {255, 235, 59}, {255, 111, 0},   {255, 160, 0},  {255, 193, 7},  {230, 81, 0},   {245, 124, 0},  {255, 152, 0},
    {191, 54, 12},  {230, 74, 25},   {255, 87, 34},  {62, 39, 35},   {93, 64, 55},   {121, 85, 72},  {33, 33, 33},
    {97, 97, 97},   {158, 158, 158}, {38, 50, 56},   {69, 90, 100},  {96, 125, 139}, {0, 0, 0},      {255, 255, 255},
};

// The sticker voices by a draw modulo 12; draw 3 says nothing.
constexpr const char* kStickerVoices[12] = {
    "awesome-job-01.wav", "blush.mp3",     "bracelet.mp3",          nullptr,
    "crown.mp3",          "hair_clip.mp3", "have_so_much_funn.mp3", "lips.mp3",
    "necklace.mp3",       "nice.mp3",      "that_is_great-01.mp3",  "well_done.mp3",
};

// The three sets of the list: button pictures, x, the y of button 1 and the step down to the next,
// and the inner container's height as a multiple of the view's.
struct ListSet {
    const char* picture;
    const char* name;
    int count;
    float x, topY, step;
    float heightFactor;
    float extraWidth;
};
constexpr ListSet kSets[] = {
    {"color_%d.png", "colour%d", Painting::kColours, 85, 2860, 50, 5.7f, 20},
    {"_brush_pattern_%d.png", "pattern%d", Painting::kPatterns, 65, 3485, 120, 7, 0},
    {"sticker_%d.png", "sticker%d", Painting::kStickerCount, 65, 2600, 110, 5.25f, 0},
};
constexpr float kChosenColourX = 55;  // the chosen swatch sticks out to the left

// The tool column, top to bottom as the touch tests them (full placement, scaled (sx, sy)).
constexpr Prop kTools[Painting::kToolCount] = {
    {"palette", "color-pallet.png", At::F, {50, 575}, By::Screen},
    {"brush", "brush.png", At::F, {50, 475}, By::Screen},
    {"eraser", "eraser.png", At::F, {50, 375}, By::Screen},
    {"stickerTool", "sticker.png", At::F, {50, 274}, By::Screen},
    {"delete", "delete.png", At::F, {50, 175}, By::Screen},
};

// Brush sizes in the box's own space.
constexpr DesignPoint kBrushSizeAt[Painting::kBrushSizes] = {{43, 38}, {88, 38}, {133, 38}, {178, 38}};
constexpr int kFirstBrush = 3;

// Where stickers are dropped and dragged, and where the brushing sound plays (design space).
constexpr float kAreaLeft = 200, kAreaBottom = 125, kAreaRight = 820, kAreaTop = 610;
constexpr int kDropSpanX = 620, kDropSpanY = 475;

constexpr float kToolPulse = 0.9f, kPulseTime = 0.2f;
constexpr float kStickerPulse = 1.2f, kStickerPulseTime = 0.5f;
constexpr float kStarsTime = 1.5f;
constexpr int kStickerZ = 10, kStarsZ = 99;
constexpr float kPollEvery = 0.5f;
constexpr float kBrushLockTime = 1;

}  // namespace

Color3B Painting::colourOf(int n) { return kColourTable[std::clamp(n, 1, kColours) - 1]; }

Painting::Painting() : ActivityScene(Style{}) {}

Painting* Painting::create() { return createAndInit<Painting>(); }

Scene* Painting::createScene() { return Scene::createWith(create()); }

// === set-up ===========================================================================================

bool Painting::init() {
    if (!Layer::init()) return false;
    // The book leaves music and effects as the play room left them: no sound check here. Its menu
    // is the done button alone, at z 0: it comes after the page, or the page would draw over it.
    setUp({.touches = Setup::Touches::OneByOne,
           .banner = Setup::Banner::HouseStrip,
           .pollEvery = kPollEvery,
           .soundCheck = false,
           .voiceLockReset = false,
           .menuNow = false});
    indexScene = 4;

    whiteLayer = prop({"whiteLayer", "BG_WhiteLayer.jpg", At::F, {512, 384}, By::Screen});
    const Size white = whiteLayer->getContentSize();
    canvas = RenderTexture::create(int(white.width * sx), int(white.height * sy));
    canvas->setName("canvas");
    canvas->setPosition(F(512, 384));
    addChild(canvas);
    pageFrame = prop({"pageFrame", "coloring_bg.png", At::F, {512, 384}, By::Screen});

    // A page reloaded by the delete tool keeps its picture; every other entry draws a new one.
    int picture = 0;
    if (isOnErase == 1 && selectedRandomPicture >= 1) {
        isOnErase = 0;
        picture = selectedRandomPicture;
    } else {
        picture = int(random32() % kPictures) + 1;
        selectedRandomPicture = picture;
    }
    const std::string outlineFile = format("Painting_Pictures_%d.png", picture);
    outline = prop({"outline", outlineFile.c_str(), At::F, {513, 376}, By::Screen});

    brushBox = prop({"brushBox", "box_brushSize.png", At::F, {512, 726}, By::S});
    for (int k = 1; k <= kBrushSizes; ++k) {
        const std::string name = format("brushSize%d", k), file = format("brush_Size%d.png", k);
        brushSize[k - 1] = prop({name.c_str(), file.c_str(), At::Local, kBrushSizeAt[k - 1], By::One}, brushBox);
    }
    brushSize[kFirstBrush - 1]->setTexture(format("select_brush_size%d.png", kFirstBrush));
    brushName = format("brushRGB_%d.png", kFirstBrush);
    leftPanel = prop({"leftPanel", "painting_grid.png", At::F, {55, 375}, By::Screen});
    rightPanel = prop({"rightPanel", "painting_grid.png", At::F, {980, 375}, By::Screen});

    addSprites();
    addMenuItem();
    after(&Painting::preparePage, 0);  // out of the set-up's frame
    return true;
}

void Painting::addSprites() {
    for (int t = kPalette; t < kToolCount; ++t) tools[t] = prop(kTools[t]);
    addList();
    colourStamp = prop({"colourStamp", "brushRGB_1.png", At::F, {512, 384}, By::S, {.visible = false}});
    colourStamp->setColor(Color3B::white());
    patternStamp = prop({"patternStamp", "_brush_pattern_1.png", At::F, {512, 384}, By::S, {.visible = false}});
}

void Painting::addList() {
    const Size panel = rightPanel->getContentSize();
    list = ScrollView::create();
    list->setName("list");
    list->setDirection(ScrollView::Direction::Vertical);
    list->setContentSize({panel.width, panel.height - 50});
    list->setTouchEnabled(true);
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(false);
    list->setPosition(15, 25);
    rightPanel->addChild(list);

    Button** buttons[] = {colourButton, patternButton, stickerButton};
    void (Painting::*thumbs[])(Node*) = {&Painting::onColorThumb, &Painting::onPatternThumb,
                                         &Painting::onStickersThumb};
    for (int set = kColourList; set <= kStickerList; ++set) {
        const ListSet& row = kSets[set];
        for (int n = 1; n <= row.count; ++n) {
            Button* b = Button::create(format(row.picture, n));
            b->setTag(n);
            b->setName(format(row.name, n));
            b->setPosition({row.x, row.topY - row.step * float(n - 1)});
            b->addClickEventListener([this, fn = thumbs[set]](Node* sender) { (this->*fn)(sender); });
            list->addChild(b);
            buttons[set][n - 1] = b;
        }
    }
    showList(kColourList);
}

// The one item of this scene's menu: the done button, which saves the page.
void Painting::addMenuItem() {
    doneItem = MenuItemImage::create("BT_Level_completed.png", "BT_Level_completed.png",
                                     [this](Node* sender) { GenerateImage(sender); });
    doneItem->setName("done");
    doneItem->setPosition(F(956, 710));
    doneItem->setScale(s);
    menu = Menu::createWithArray({doneItem});
    menu->setPosition(0, 0);
    addChild(menu, 0);
}

// === touch rules =========================================================================================

// Every rule whose condition holds acts. A touch that begins on the pickers or on a sticker paints
// nothing: under a panel it would be hidden on screen yet saved, and under a sticker it would show
// once the sticker is moved.
bool Painting::onTouchBegan(Touch* touch) {
    if (heldAtBegin(touch)) return false;  // one finger holds a sticker: another takes nothing
    const Vec2 p = touch->getLocation();
    if (paintMode == kPattern && !onPickers(p) && !onSticker(p)) stampPattern(p);
    grabSticker(p, touch->getId());
    if (!brushSizeRules(p)) toolRules(p);
    return true;
}

void Painting::onTouchMoved(Touch* touch) {
    const Vec2 p = touch->getLocation();
    if (grabbedSticker >= 0 && isDragFinger(touch) && inDrawingArea(p))
        placedStickers[std::size_t(grabbedSticker)]->setPosition(p);
    if ((paintMode == kColour || paintMode == kEraser) && !onPickers(touch->getStartLocation())) stroke(touch);
}

// The sticker is let go and the brush the child had works again; another finger's lift lets go of
// nothing.
void Painting::onTouchEnded(Touch* touch) {
    if (!isDragFinger(touch)) return;
    endDrag();
    letGoSticker();
}

void Painting::letGoSticker() {
    grabbedSticker = -1;
    if (paintMode == kGrabbed) paintMode = modeBeforeGrab;
}

// A sticker let go under a page stays where the finger left it.
void Painting::sendHeldHome() {}

void Painting::stampPattern(Vec2 p) {
    soundCall();
    Sprite* stamp = Sprite::create("_brush_pattern_1.png");
    stamp->setScale(s);
    stamp->setPosition(canvas->convertToNodeSpace(p));
    stamp->setTexture(patternStamp->getTexture());
    stamp->setColor(colourStamp->getColor());
    canvas->render(stamp);
}

// The one dropped last wins where several lie under the finger.
void Painting::grabSticker(Vec2 p, int touchId) {
    for (std::size_t i = 0; i < placedStickers.size(); ++i)
        if (hit(placedStickers[i].get(), p)) {
            if (paintMode != kGrabbed) modeBeforeGrab = paintMode;
            paintMode = kGrabbed;
            grabbedSticker = int(i);
        }
    if (grabbedSticker < 0) return;
    Node* sticker = placedStickers[std::size_t(grabbedSticker)].get();
    beginDrag(sticker, sticker->getPosition(), touchId, [this] { letGoSticker(); });
}

bool Painting::onSticker(Vec2 p) const {
    return std::any_of(placedStickers.begin(), placedStickers.end(), [p](auto& st) { return hit(st.get(), p); });
}

// The tool column and the list on their panels, and the brush-size box.
bool Painting::onPickers(Vec2 p) const {
    for (const Sprite* panel : {leftPanel, rightPanel, brushBox})
        if (hit(panel, p)) return true;
    const Vec2 inBox = brushBox->convertToNodeSpace(p);
    return std::any_of(std::begin(tools), std::end(tools), [p](const Sprite* t) { return hit(t, p); }) ||
           std::any_of(std::begin(brushSize), std::end(brushSize), [inBox](const Sprite* b) { return hit(b, inBox); });
}

bool Painting::brushSizeRules(Vec2 p) {
    const Vec2 inBox = brushBox->convertToNodeSpace(p);
    for (int k = 1; k <= kBrushSizes; ++k)
        if (hit(brushSize[k - 1], inBox)) {
            chooseBrushSize(k);
            return true;
        }
    return false;
}

bool Painting::toolRules(Vec2 p) {
    for (int t = kPalette; t < kToolCount; ++t)
        if (hit(tools[t], p)) {
            chooseTool(Tool(t));
            return true;
        }
    return false;
}

void Painting::chooseTool(Tool tool) {
    playTapSound();
    pulseTool(tools[tool]);
    switch (tool) {
    case kPalette:
        showList(kColourList);
        paintMode = kColour;
        grabbedSticker = -1;
        break;
    case kBrushTool:
        showList(kPatternList);
        paintMode = kPattern;
        grabbedSticker = -1;
        break;
    case kEraserTool:
        pulseTool(tools[kPalette]);
        showList(kColourList);
        paintMode = kEraser;
        grabbedSticker = -1;
        break;
    case kStickerTool:
        showList(kStickerList);
        paintMode = kStickers;
        break;
    case kDeleteTool: deletePage(); break;
    case kToolCount: break;
    }
}

// A fresh page with the same outline. Input goes off at once: a second tap before the new page
// runs must not ask for yet another one.
void Painting::deletePage() {
    TouchStatus(false);
    isOnErase = 1;
    ScreenManager::onPainting();
}

// One stamp per point of finger travel, in the current colour or white for the eraser.
void Painting::stroke(Touch* touch) {
    const Vec2 p = touch->getLocation();
    brushingSound(p);
    Sprite* brush = Sprite::create(brushName);
    brush->setScale(s);
    brush->setColor(paintMode == kEraser ? Color3B::white() : colourStamp->getColor());
    drawStroke(canvas, brush, canvas->convertToNodeSpace(p), canvas->convertToNodeSpace(touch->getPreviousLocation()));
}

// The same sprite is moved and drawn again for every stamp: the canvas keeps what each drew, so a
// long stroke costs quads, not nodes.
int Painting::drawStroke(RenderTexture* canvas, Sprite* brush, Vec2 p, Vec2 q) {
    const Vec2 d = q - p;
    const float length = std::hypot(d.x, d.y);
    if (!canvas || !brush || !(length > 0) || !std::isfinite(length)) return 0;
    // Never more stamps than a move across the screen takes: one from a point far off spreads them.
    constexpr float kMostStamps = 4096;
    const float step = std::max(1.0f, length / kMostStamps);
    int stamps = 0;
    canvas->begin();
    for (int i = 0; float(i) * step < length; ++i, ++stamps) {
        brush->setPosition(p + d * (float(i) * step / length));
        canvas->visit(brush);
    }
    canvas->end();
    return stamps;
}

void Painting::brushingSound(Vec2 p) {
    if (inDrawingArea(p) && takeRubLock(kBrushLockTime)) playEffect("nail_brush.mp3");
}

bool Painting::inDrawingArea(Vec2 p) const {
    return p.x >= kAreaLeft * sx && p.x <= kAreaRight * sx && p.y >= kAreaBottom * sy && p.y <= kAreaTop * sy;
}

// === pickers ===========================================================================================

// One set at a time, every button of it back on its line; the container takes that set's size and
// shows its top.
void Painting::showList(List which) {
    Button** buttons[] = {colourButton, patternButton, stickerButton};
    for (int set = kColourList; set <= kStickerList; ++set) {
        const ListSet& row = kSets[set];
        const bool shown = set == which;
        for (int n = 1; n <= row.count; ++n) {
            Button* b = buttons[set][n - 1];
            b->setVisible(shown);
            b->setEnabled(shown);
            if (shown) b->setPosition({row.x, row.topY - row.step * float(n - 1)});
        }
    }
    const Size panel = rightPanel->getContentSize();
    const ListSet& row = kSets[which];
    list->setInnerContainerSize({panel.width + row.extraWidth, (panel.height - 50) * row.heightFactor});
}

void Painting::chooseBrushSize(int k) {
    playTapSound();
    for (int i = 1; i <= kBrushSizes; ++i) brushSize[i - 1]->setTexture(format("brush_Size%d.png", i));
    brushSize[k - 1]->setTexture(format("select_brush_size%d.png", k));
    brushSize[k - 1]->runAction(
        Sequence::create(ScaleTo::create(kPulseTime, kToolPulse), ScaleTo::create(kPulseTime, 1)));
    brushName = format("brushRGB_%d.png", k);
    if (paintMode != kPattern && paintMode != kEraser) paintMode = kColour;
}

void Painting::onColorThumb(Node* button) {
    playTapSound();
    colourNumber = button->getTag();
    paintMode = kColour;
    const ListSet& row = kSets[kColourList];
    for (Button* b : colourButton) b->setPositionX(row.x);
    button->setPositionX(kChosenColourX);
    colourStamp->setColor(colourOf(colourNumber));
}

void Painting::onPatternThumb(Node* button) {
    playTapSound();
    patternStamp->setTexture(format("_brush_pattern_%d.png", button->getTag()));
}

// A sticker lands somewhere on the page, pulses twice under a burst of stars and says something.
void Painting::onStickersThumb(Node* button) {
    playTapSound();
    const uint32_t r1 = random32();
    const uint32_t r2 = random32();
    Sprite* sticker = Sprite::create(format("sticker_%d.png", button->getTag()));
    sticker->setName(format("placed%d", int(placedStickers.size()) + 1));
    sticker->setPosition(F(kAreaLeft + float(r1 % kDropSpanX), kAreaBottom + float(r2 % kDropSpanY)));
    sticker->setScale(sx, sy);
    addChild(sticker, kStickerZ);
    placedStickers.emplace_back(sticker);
    if (page) page->prepareToDraw({sticker});
    auto up = [this] { return ScaleTo::create(kStickerPulseTime, kStickerPulse * sx, kStickerPulse * sy); };
    sticker->runAction(Sequence::create(up(), ScaleTo::create(kStickerPulseTime, sx, sy), up(),
                                        ScaleTo::create(kStickerPulseTime, sx, sy)));
    auto* stars = ParticleSystem::create("giftShopSuccessStars.plist");
    stars->setPosition(centreOf(sticker));
    sticker->addChild(stars, kStarsZ);
    stars->runAction(Sequence::create(DelayTime::create(kStarsTime), RemoveSelf::create()));
    soundCall();
}

void Painting::soundCall() {
    if (const char* voice = kStickerVoices[random32() % 12]) playEffect(voice);
}

void Painting::pulseTool(Node* tool) {
    tool->runAction(Sequence::create(ScaleTo::create(kPulseTime, kToolPulse * sx, kToolPulse * sy),
                                     ScaleTo::create(kPulseTime, sx, sy)));
}

// === the save ===========================================================================================

// The page alone: the white layer, the paint, the frame, the outline and the stickers.
std::vector<Node*> Painting::pageNodes() const {
    std::vector<Node*> nodes{whiteLayer, canvas, pageFrame, outline};
    for (auto& sticker : placedStickers) nodes.push_back(sticker.get());
    return nodes;
}

// The page's canvas is made as the book opens, and its copies of the page's pictures over the
// frames that follow (a sticker's as it lands), so the done button's tap only draws them.
void Painting::preparePage() {
    if (!page) page = RenderTexture::screenSized();
    page->prepareToDraw(pageNodes());
}

// The page at the screen's size, written when the engine next draws. Only a page that was written
// counts as saved: a failed write leaves the last good page, and the play room's board, as they were.
void Painting::GenerateImage(Node*) {
    TouchStatus(false);
    playEffect("camera.mp3");
    ScreenImages::preload("BabyPlay");
    doneItem->runAction(Sequence::create(ScaleTo::create(kPulseTime, 0.95f * s), ScaleTo::create(kPulseTime, s)));
    menu->setVisible(false);

    Ptr<RenderTexture> saved = page ? std::move(page) : RenderTexture::screenSized();
    saved->begin();
    for (Node* n : pageNodes()) saved->visit(n);
    saved->end();
    savePending = true;
    saved->saveToFile(kSavedPage, RenderTexture::Format::PNG,
                      [self = Ptr<Painting>(this), saved](bool ok, const std::string& path) {
                          self->savePending = false;
                          if (!ok) return logError("the colouring page was not saved to %s", path.c_str());
                          isFirstPainting = 1;
                          keepWrittenPicture(kSavedPage, saved->copyPixels());  // the play room shows it
                      });

    menu->setVisible(true);
    // A second save asked for while these wait still leads to one trip to the play room.
    afterUnlessPending(&Painting::WaitToSaveFile, 0.01f);
}

void Painting::WaitToSaveFile(float) { afterUnlessPending(&Painting::enableMenu2, 0.02f); }

// The play room shows the page, so it opens only once the save has had its say.
void Painting::enableMenu2(float) {
    if (savePending) return after(&Painting::enableMenu2, kSaveCheck);
    ScreenManager::onBabyPlay();
}
