/*
 * Steps the game one frame at a time and changes scenes between frames. A replacement is only
 * recorded in pending_ and carried out by applyPending in a later mainLoop, so a scene is not torn
 * down beneath its own running code. run_ goes from Idle through Running and Ending to Ended:
 * end() merely asks, and mainLoop does the releasing on its own thread. Work from other threads
 * enters through queue_ under queueMutex_; the other lists have no lock.
 */
#include "engine/director/director.h"

#include "engine/action/action_manager.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/node/scheduler.h"

namespace eng {

Director& Director::get() {
    static Director d;
    return d;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    sceneShownAt_ = time_;
    scene->onEnter();
    started();
}

void Director::started() {
    Run idle = Run::Idle;
    // Only Idle turns into Running, so a scene entering after an accepted end() does not cancel
    // that end.
    run_.compare_exchange_strong(idle, Run::Running);
}

bool Director::end() {
    Run running = Run::Running;
    // A failed exchange writes the actual state into `running`: a repeated end() before the next
    // frame is true again, while Idle and Ended give false.
    return run_.compare_exchange_strong(running, Run::Ending) || running == Run::Ending;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    pending_ = scene;
    // Also wipes the fade of an earlier request; -1 means a plain cut.
    pendingFade_ = -1;
}

void Director::replaceSceneWithFade(Scene* scene, float duration) {
    if (!scene) return;
    pending_ = scene;
    pendingFade_ = duration;
}

float Director::getFadeDarkness() const {
    if (!transition_.active || transition_.duration <= 0) return 0;
    float t = transition_.elapsed / transition_.duration;
    // Up to black and back: in a 2 s fade, 0.5 s gives t = 0.25 and darkness 0.5, 1 s gives 1, and
    // 1.5 s gives 0.5 again.
    return t < 0.5f ? t * 2 : (1 - t) * 2;
}

bool Director::isSceneDrawnNow(const Scene* s) const {
    if (!transition_.active) return s == running_.get();
    float t = transition_.duration > 0 ? transition_.elapsed / transition_.duration : 1;
    return t < 0.5f ? s == transition_.outgoing.get() : s == running_.get();
}

// The old scene stops at once (no call-back of it fires into the next scene); during a fade it is
// only drawn, frozen, until the fade reaches black.
void Director::retire(Ptr<Scene>& scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    for (auto& fn : sceneExitListeners_) fn(scene.get());
}

void Director::finishTransition() {
    transition_.active = false;
    transition_.outgoing.reset();
}

// Heard at the end of the frame: timers and actions of the scene let go of it during the frame.
void Director::sceneGone() { sceneGone_ = true; }

void Director::applyPending() {
    if (!pending_) return;
    // Taken out before any scene code runs, so a replacement requested from onExit or onEnter
    // waits for the next frame instead of being lost.
    Ptr<Scene> next = std::move(pending_);
    pending_.reset();
    float fade = pendingFade_;
    pendingFade_ = -1;
    bool cutShort = transition_.active;
    // The outgoing scene of the interrupted fade was retired when that fade began, so only its
    // reference is dropped here.
    if (cutShort) finishTransition();
    Ptr<Scene> old = running_;
    retire(old);
    running_ = next;
    sceneShownAt_ = time_;
    next->onEnter();
    started();
    if (fade > 0 && old) {
        transition_.active = true;
        transition_.outgoing = old;
        transition_.duration = fade;
        transition_.elapsed = 0;
        old.reset();
        if (cutShort) sceneGone();
    } else if (old || cutShort) {
        old.reset();
        sceneGone();
    }
}

void Director::performInFrameThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Director::addPostDrawTask(std::function<void()> fn) { postDraw_.push_back(std::move(fn)); }

// Every scene, timer and action released; what the pool still holds goes too.
void Director::releaseAll() {
    pending_.reset();
    finishTransition();
    Ptr<Scene> old = std::move(running_);
    running_.reset();
    retire(old);
    old.reset();
    Scheduler::get().clear();
    ActionManager::get().clear();
    AutoreleasePool::drain();
}

void Director::endNow() {
    run_ = Run::Ended;
    releaseAll();
    log("director ended");
    Journal::get().flush();
}

bool Director::mainLoop(float dt) {
    if (run_ == Run::Ended) return false;
    if (run_ == Run::Ending) {
        endNow();
        return false;
    }
    // Tested after the end states, so a stopped loop can still be ended.
    if (!animating_) return true;

    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // The functions run without the lock: one that calls performInFrameThread would otherwise
        // deadlock, and what it adds runs next frame.
        queued.swap(queue_);
    }
    for (auto& fn : queued) fn();
    if (run_ == Run::Ending) {
        endNow();
        return false;
    }

    applyPending();
    if (transition_.active) {
        transition_.elapsed += dt;
        // The tolerance absorbs float rounding: sixty steps of 1/60 may add up to just under 1,
        // which would cost a 1 s fade an extra frame.
        if (transition_.elapsed + 1e-4f >= transition_.duration) {
            finishTransition();
            sceneShownAt_ = time_;
            sceneGone();
        }
    }

    if (inputStage_) inputStage_(transition_.active);
    Scheduler::get().update(dt);
    ActionManager::get().update(dt);
    if (drawStage_) drawStage_();

    std::vector<std::function<void()>> tasks;
    tasks.swap(postDraw_);
    for (auto& fn : tasks) fn();

    AutoreleasePool::drain();
    // Comes after the drain, so objects that only the pool kept alive are already gone when the
    // listeners run.
    if (sceneGone_) {
        sceneGone_ = false;
        for (auto& fn : sceneGoneListeners_) fn();
    }
    ++frames_;
    time_ += dt;
    Journal::get().flush();
    return true;
}

void Director::restart() {
    releaseAll();
    postDraw_.clear();
    sceneGone_ = false;
    run_ = Run::Idle;
    animating_ = true;
    interval_ = 1.0f / 60;
    frames_ = 0;
    time_ = 0;
    sceneShownAt_ = 0;
    displayStats_ = false;
}

void Director::reset() {
    restart();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // restart() leaves this queue alone. Stages and listeners stay registered through both.
        queue_.clear();
    }
    visibleSize_ = {1024, 768};
}

}  // namespace eng
