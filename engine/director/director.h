#pragma once
// Owns the running scene and the frame. One frame, always in this order:
//   1. functions queued from other threads (host callbacks land here)
//   2. a pending scene replacement takes effect (requested in the previous frame)
//   3. input dispatch (nothing reaches any scene while a fade runs)
//   4. timers (Scheduler)
//   5. actions (ActionManager) -- after timers, so an action started by a timer moves this frame
//   6. draw
//   7. post-draw tasks (saving render textures), so a file is complete before the next timers
//   8. the autorelease pool drains
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/node/node.h"

namespace eng {

class Director {
public:
    static Director& get();

    // --- scenes --------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame; a later request in the same frame wins.
    void replaceScene(Scene* scene);
    // Fades the old scene to black and the new one in from black over `duration` seconds.
    void replaceSceneWithFade(Scene* scene, float duration);
    Scene* getRunningScene() const { return running_.get(); }
    bool isInTransition() const { return transition_.active; }
    // During a fade: the scene being faded out, and how dark the black overlay is (0..1).
    Scene* getOutgoingScene() const { return transition_.active ? transition_.outgoing.get() : nullptr; }
    float getFadeDarkness() const;
    bool isSceneDrawnNow(const Scene* s) const;
    // When the running scene began to take input: its arrival, or the end of its fade. A touch that
    // began before it belongs to the screen that was there then.
    double getSceneShownTime() const { return sceneShownAt_; }

    // Ends the director at the next frame: scenes released, loop over. Safe from any thread. An
    // end belongs to the run it ends: with no scene run since the start or the last restart, or
    // once ended, there is nothing to end and the request is refused (false).
    bool end();
    bool hasEnded() const { return run_ == Run::Ended; }
    // A new run after the end of the last (or over a running one): every scene, timer and action
    // released, the loop running again and ready for a first scene. What other threads queued is
    // kept for that run, as it would be before a first one.
    void restart();

    // --- frame loop ----------------------------------------------------------------------------
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(float seconds) { interval_ = seconds; }
    float getAnimationInterval() const { return interval_; }
    // Runs one frame of dt seconds; does nothing while stopped or ended. Returns false once ended.
    bool mainLoop(float dt);
    long getFrameCount() const { return frames_; }
    double getTotalTime() const { return time_; }

    // --- view ------------------------------------------------------------------------------
    void setVisibleSize(Size s) { visibleSize_ = s; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return visibleSize_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // --- hooks ---------------------------------------------------------------------------------
    // Runs fn on the frame thread at the start of the next frame. Safe from any thread.
    void performInFrameThread(std::function<void()> fn);
    // Runs once, after this frame's draw.
    void addPostDrawTask(std::function<void()> fn);
    // The input layer registers its dispatcher; `blocked` is true while a fade runs.
    void setInputStage(std::function<void(bool blocked)> stage) { inputStage_ = std::move(stage); }
    void setDrawStage(std::function<void()> stage) { drawStage_ = std::move(stage); }
    // Called whenever a scene leaves the screen for good (the audio layer stops its loops here).
    void addSceneExitListener(std::function<void(Scene*)> fn) { sceneExitListeners_.push_back(std::move(fn)); }
    // Called at the end of the frame in which the director let a scene that left go: the frame of
    // a plain replacement, the fade's last for a faded one (what only that scene used can go here).
    void addSceneGoneListener(std::function<void()> fn) { sceneGoneListeners_.push_back(std::move(fn)); }

    // Releases every scene, timer, action and pooled object and restores the defaults.
    // Tests call it through the driver between cases.
    void reset();

private:
    Director() = default;
    void applyPending();
    void retire(Ptr<Scene>& scene);
    void finishTransition();
    void endNow();
    void releaseAll();

    Ptr<Scene> running_;
    Ptr<Scene> pending_;
    float pendingFade_ = -1;
    struct Transition {
        bool active = false;
        Ptr<Scene> outgoing;
        float duration = 0, elapsed = 0;
    } transition_;

    // Idle until a first scene runs; Ending from an accepted end() until the next frame ends it.
    enum class Run { Idle, Running, Ending, Ended };
    std::atomic<Run> run_{Run::Idle};
    void started();
    std::atomic<bool> animating_{true};
    float interval_ = 1.0f / 60;
    long frames_ = 0;
    double time_ = 0;
    double sceneShownAt_ = 0;
    Size visibleSize_{1024, 768};
    bool displayStats_ = false;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> postDraw_;
    std::function<void(bool)> inputStage_;
    std::function<void()> drawStage_;
    std::vector<std::function<void(Scene*)>> sceneExitListeners_;
    std::vector<std::function<void()>> sceneGoneListeners_;
    void sceneGone();
    bool sceneGone_ = false;
};

}  // namespace eng
