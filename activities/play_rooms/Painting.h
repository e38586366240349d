#pragma once
// The colouring book: one of 17 outline pictures over a canvas the finger paints on, a column of
// tools on the left (colours, patterns, eraser, stickers, a fresh page), a scrolling list of
// colours, patterns or stickers on the right, four brush sizes at the top and a done button that
// saves the page as "play_RenderedImage.png" and returns to the play room, whose board shows it.
#include <string>
#include <vector>

#include "app/frame/ActivityScene.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

class Painting : public ActivityScene {
public:
    Painting();
    static eng::Scene* createScene();
    static Painting* create();
    bool init() override;

    // What a touch on the page does (`paintMode`).
    enum Mode { kGrabbed = -1, kNothing = 0, kColour = 1, kPattern = 2, kEraser = 3, kStickers = 4 };
    // The set the list shows.
    enum List { kColourList, kPatternList, kStickerList };
    // The tool column, top to bottom.
    enum Tool { kPalette, kBrushTool, kEraserTool, kStickerTool, kDeleteTool, kToolCount };

    static constexpr int kPictures = 17, kColours = 56, kPatterns = 29, kStickerCount = 23, kBrushSizes = 4;
    static constexpr const char* kSavedPage = "play_RenderedImage.png";

    // The colour of colour button n, 1..56.
    static eng::Color3B colourOf(int n);

    // Stamps `brush` into `canvas` one point apart from p back towards q, q itself excluded (the
    // move before stamped it); less than a point apart, once at p; at the same point, not at all.
    // p and q are in the canvas's space. A move longer than any screen spreads its stamps evenly
    // instead. One drawing pass, rasterised at once; returns the stamps.
    static int drawStroke(eng::RenderTexture* canvas, eng::Sprite* brush, eng::Vec2 p, eng::Vec2 q);

    // For tests and the journal.
    int getPaintMode() const { return paintMode; }
    int getGrabbedSticker() const { return grabbedSticker; }
    const std::string& getBrushName() const { return brushName; }
    eng::RenderTexture* getCanvas() const { return canvas; }
    std::size_t placedStickerCount() const { return placedStickers.size(); }
    eng::Sprite* placedSticker(std::size_t i) const { return placedStickers.at(i).get(); }

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addSprites();
    void addList();
    void addMenuItem() override;

    // --- touch rules --------------------------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void sendHeldHome() override;
    void onKeyReleased() override {}  // the book is left only through its done button
    void stampPattern(eng::Vec2 p);
    void grabSticker(eng::Vec2 p, int touchId);
    void letGoSticker();
    bool onSticker(eng::Vec2 p) const;
    bool onPickers(eng::Vec2 p) const;
    bool brushSizeRules(eng::Vec2 p);
    bool toolRules(eng::Vec2 p);
    void chooseTool(Tool tool);
    void deletePage();
    void stroke(eng::Touch* touch);
    void brushingSound(eng::Vec2 p);
    bool inDrawingArea(eng::Vec2 p) const;

    // --- pickers ------------------------------------------------------------------------------------
    void showList(List which);
    void chooseBrushSize(int k);
    void onColorThumb(eng::Node* button);
    void onPatternThumb(eng::Node* button);
    void onStickersThumb(eng::Node* button);
    void soundCall();
    void pulseTool(eng::Node* tool);

    // --- the save -----------------------------------------------------------------------------------
    std::vector<eng::Node*> pageNodes() const;
    void preparePage();
    void GenerateImage(eng::Node* sender);
    void WaitToSaveFile(float = 0);
    void enableMenu2(float = 0);
    static constexpr float kSaveCheck = 0.02f;
    bool savePending = false;           // the page is asked for and its file not yet written
    eng::Ptr<eng::RenderTexture> page;  // the next save's, made as the book opens

    // --- state ----------------------------------------------------------------------------------------
    int paintMode = kNothing;
    int grabbedSticker = -1;
    int modeBeforeGrab = kNothing;  // what a touch on the page does again once the sticker is let go
    int colourNumber = 0;
    std::string brushName;
    // The brushing sound's lock is the frame's `rubLock`: taken by "nail_brush.mp3", freed 1 s later.
    std::vector<eng::Ptr<eng::Sprite>> placedStickers;  // in drop order

    // --- props the rules touch by name ----------------------------------------------------------------
    eng::Sprite* whiteLayer = nullptr;
    eng::RenderTexture* canvas = nullptr;
    eng::Sprite* pageFrame = nullptr;
    eng::Sprite* outline = nullptr;
    eng::Sprite* brushBox = nullptr;
    eng::Sprite* leftPanel = nullptr;
    eng::Sprite* brushSize[kBrushSizes] = {};
    eng::Sprite* rightPanel = nullptr;
    eng::Sprite* tools[kToolCount] = {};
    eng::ScrollView* list = nullptr;
    eng::Button* colourButton[kColours] = {};
    eng::Button* patternButton[kPatterns] = {};
    eng::Button* stickerButton[kStickerCount] = {};
    eng::Sprite* colourStamp = nullptr;   // hidden: holds the current colour
    eng::Sprite* patternStamp = nullptr;  // hidden: holds the current pattern picture
    eng::MenuItemImage* doneItem = nullptr;
};
