#pragma once
// A canvas in memory: W x H pixels, transparent at first, that sprites and whole subtrees are drawn
// into in its own pixel space (origin bottom-left, one unit a pixel) and rasterised at once. It keeps
// what was drawn until cleared, shows itself as a sprite, can be drawn into another canvas, and can
// be saved as PNG or JPEG into the writable directory.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/draw_context.h"
#include "engine/render/sprite.h"

struct SDL_Surface;

namespace eng {

class Rasteriser;

class RenderTexture : public Sprite {
public:
    enum class Format { PNG, JPEG };
    // Gets whether the file was written and its full path.
    using SaveCallback = std::function<void(bool ok, const std::string& path)>;

    // A size below one pixel is logged and taken as one.
    static RenderTexture* create(int width, int height);
    // The running scene as it is at this moment, at the visible size truncated to whole pixels.
    static RenderTexture* snapshotOfScene();
    // An empty canvas of the visible screen's size.
    static RenderTexture* screenSized();
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    // Drawing: begin, visit any number of nodes, end. Each node is placed by its own transform in
    // the canvas's space, as if the canvas were its parent; hidden nodes draw nothing. end()
    // rasterises what was visited on top of what the canvas already holds.
    void begin();
    void beginWithClear(Color4B color);
    void visit(Node* node);
    void end();
    // begin + visit + end.
    void render(Node* node);
    void clear(Color4B color = {0, 0, 0, 0});
    // Makes this canvas's own copies of the pictures `nodes` show now (hidden ones left out), a
    // screenful or so each frame from the end of this one, so that drawing them into it later copies
    // none then. A picture's first copy into a canvas costs more than drawing it: a scene makes its
    // snapshot's canvas like this as soon as it sees the snapshot coming.
    void prepareToDraw(const std::vector<Node*>& nodes);

    // Writes the pixels as they are now to `file` (relative: in the writable directory), encoded
    // and written (whole or not at all) on a worker thread, and `done` hears the result on the frame
    // thread at the start of a later frame. Saves are written in the order asked. PNG keeps alpha,
    // JPEG drops it. The worker reads the canvas's own pixels: drawing into it again waits until
    // they are encoded.
    void saveToFile(const std::string& file, Format format, SaveCallback done = {});
    // The format from the extension (.png, .jpg or .jpeg).
    void saveToFile(const std::string& file, SaveCallback done = {});

    Sprite* getSprite() { return this; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // One pixel in the canvas's space (y up from the bottom row); transparent outside.
    Color4B pixelAt(int x, int y) const;
    // A copy of the pixels (RGBA32) the caller frees.
    SDL_Surface* copyPixels() const;
    // Waits until every save asked for is written; its result is heard in the next frame. Runs
    // that step frames as fast as they go (tests, the headless runner) call it before each frame,
    // so a save ends at the same frame on every machine.
    static void finishSaves();

private:
    void copySome();
    void waitForSave();

    int width_, height_;
    Rasteriser* raster_ = nullptr;
    DrawContext pending_;
    bool drawing_ = false;
    std::size_t lastSave_ = 0;          // the number of the last save of these pixels, 0 once written
    std::vector<Ptr<Texture>> toCopy_;  // what prepareToDraw still has to copy, in draw order
    long askedAt_ = 0;                  // the frame of the last prepareToDraw
};

}  // namespace eng
