#pragma once
// Drives the engine headless, frame by frame at a fixed 1/60 s, as a test or a script would.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/node/node.h"

namespace eng {

class Renderer;

class Driver {
public:
    static constexpr float kFrame = 1.0f / 60;

    explicit Driver(Size visible = {1024, 768}, uint64_t seed = 1);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // --- time ----------------------------------------------------------------------------------
    void step(int frames = 1);
    // Whole frames covering `seconds` (rounded to the nearest frame).
    void advance(float seconds);
    // Steps until pred() holds or `maxSeconds` pass; returns whether it held.
    bool runUntil(const std::function<bool()>& pred, float maxSeconds);
    long frame() const { return Director::get().getFrameCount(); }
    double time() const { return Director::get().getTotalTime(); }

    // --- what is on screen ---------------------------------------------------------------------
    Scene* scene() const { return Director::get().getRunningScene(); }
    Size visibleSize() const { return Director::get().getVisibleSize(); }
    Node* find(const std::string& name) const;
    Node* findIf(const std::function<bool(Node*)>& pred) const;
    std::vector<Node*> findAll(const std::function<bool(Node*)>& pred) const;
    std::size_t nodeCount() const;
    // A design point of the 1024 x 768 space scaled to the visible size (sx, sy).
    Vec2 design(float x, float y) const;

    // --- pictures --------------------------------------------------------------------------------
    // The headless renderer the frames draw through; capture() rasterises the screen on demand.
    Renderer& renderer() const { return *renderer_; }

    // --- touches and keys ------------------------------------------------------------------------
    // Each goes through the input queue as the runner's mouse does and steps one frame, so its effect
    // is there when the call returns. Points are world points (design() turns design points into
    // them); the id tells fingers apart.
    void down(Vec2 p, int id = 0);
    void move(Vec2 p, int id = 0);
    void up(Vec2 p, int id = 0);
    // Several fingers in one event.
    void downAll(const std::vector<TouchPoint>& touches);
    void moveAll(const std::vector<TouchPoint>& touches);
    void upAll(const std::vector<TouchPoint>& touches);
    // Down, one frame, up, one frame.
    void tap(Vec2 p, int id = 0);
    // Taps the node's world centre (the middle of its content rect); a null node is logged and
    // nothing is tapped.
    bool tap(const Node* n);
    // Down at `from`, then `frames` evenly spaced moves ending at `to`, one a frame, then up at `to`.
    void drag(Vec2 from, Vec2 to, int frames, int id = 0);
    // The back key, released.
    void back();
    static Vec2 worldCenter(const Node* n);

private:
    Size size_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace eng
