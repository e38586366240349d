/*
 * Steps the director frame by frame, 60 to the second, and checks when scene changes, fades, ends
 * and queued functions take hold. Requests made between frames are only recorded; the next frame
 * carries them out, so the tests look at the state both before and after a step. Counters and
 * order lists captured by reference show which call-backs ran.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/action/action.h"
#include "support/engine_test.h"

using namespace eng;

class Directors : public EngineTest {};

TEST_F(Directors, ReplacementTakesEffectNextFrameAndTheLaterRequestWins) {
    Scene* first = runScene();
    Scene* a = Scene::create();
    Scene* b = Scene::create();
    // Two requests before one frame: the second overwrites the first, so a is never shown.
    Director::get().replaceScene(a);
    Director::get().replaceScene(b);
    EXPECT_EQ(driver->scene(), first);
    driver->step(1);
    EXPECT_EQ(driver->scene(), b);
}

TEST_F(Directors, AReplacedScenesCallBacksNeverFire) {
    Scene* first = runScene();
    int fired = 0;
    Node* n = Node::create();
    first->addChild(n);
    n->scheduleOnce(
        "late", [&](float) { ++fired; }, 0.5f);
    // The timer and the action both fall due at 0.5 s, well inside the 2 s that run below, so a
    // count of 0 means they were stopped and not merely still waiting.
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })));
    Director::get().replaceSceneWithFade(Scene::create(), 1.0f);
    driver->advance(2);
    EXPECT_EQ(fired, 0);
}

TEST_F(Directors, FadeBlocksInputForItsDuration) {
    std::vector<bool> blocked;
    // Called once a frame with whether input is blocked. The 0.25 s fade covers 15 frames of the
    // 30, so index 13 is inside it and 16 is past it; the frames at the very edge are left
    // unchecked.
    Director::get().setInputStage([&](bool b) { blocked.push_back(b); });
    runScene();
    Director::get().replaceSceneWithFade(Scene::create(), 0.25f);
    driver->advance(0.5f);
    // The stage holds a reference to the local vector, so it is removed before the ASSERT, which
    // could leave the test early.
    Director::get().setInputStage(nullptr);
    ASSERT_EQ(blocked.size(), 30u);
    EXPECT_TRUE(blocked[0]);
    EXPECT_TRUE(blocked[13]);
    EXPECT_FALSE(blocked[16]);
    EXPECT_FALSE(Director::get().isInTransition());
}

TEST_F(Directors, FadeDrawsTheOldSceneToBlackThenTheNewOne) {
    Scene* old = runScene();
    Scene* next = Scene::create();
    Director::get().replaceSceneWithFade(next, 1.0f);
    driver->advance(0.25f);
    EXPECT_TRUE(Director::get().isSceneDrawnNow(old));
    // The first half of the fade darkens: 0.25 s of 0.5 s is 0.5. One frame changes it by about
    // 0.033, which the tolerance covers.
    EXPECT_NEAR(Director::get().getFadeDarkness(), 0.5f, 0.05f);
    driver->advance(0.5f);
    EXPECT_TRUE(Director::get().isSceneDrawnNow(next));
    EXPECT_EQ(driver->scene(), next);
}

TEST_F(Directors, EndFromAnotherThreadIsHonouredAtTheNextFrame) {
    runScene();
    // Joined at once, so the request has surely been made when the scene is found still in place.
    std::thread([] { Director::get().end(); }).join();
    EXPECT_NE(driver->scene(), nullptr);
    driver->step(1);
    EXPECT_TRUE(Director::get().hasEnded());
    EXPECT_EQ(driver->scene(), nullptr);
}

// An end belongs to the run it ends: none before the first scene, none once ended; a restart
// starts a run that plays, with what other threads queued meanwhile.
TEST_F(Directors, AnEndWithNothingRunningIsRefusedAndARestartPlaysAgain) {
    EXPECT_FALSE(Director::get().end());
    runScene();
    driver->step(1);
    EXPECT_FALSE(Director::get().hasEnded());

    EXPECT_TRUE(Director::get().end());
    EXPECT_TRUE(Director::get().end());  // the same end, twice
    driver->step(1);
    EXPECT_TRUE(Director::get().hasEnded());
    // The step has carried the end out, so no run is left for a further request.
    EXPECT_FALSE(Director::get().end());

    int queued = 0;
    std::thread([&] { Director::get().performInFrameThread([&] { ++queued; }); }).join();
    Director::get().restart();
    EXPECT_FALSE(Director::get().hasEnded());
    // Restarting clears the ended state but brings no scene, so there is still nothing to end.
    EXPECT_FALSE(Director::get().end());
    Scene* next = runScene();
    EXPECT_TRUE(Director::get().mainLoop(1.0f / 60));
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(driver->scene(), next);
}

TEST_F(Directors, QueuedFunctionsRunOnTheFrameThreadFirst) {
    runScene();
    std::vector<std::string> order;
    Node* n = Node::create();
    driver->scene()->addChild(n);
    // 0.01 s is shorter than a frame of about 0.0167 s, so the timer is due in the same frame as
    // the queued function and only their order is tested.
    n->scheduleOnce(
        "t", [&](float) { order.push_back("timer"); }, 0.01f);
    std::thread([&] { Director::get().performInFrameThread([&] { order.push_back("queued"); }); }).join();
    driver->step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer"}));
}

TEST_F(Directors, StoppedLoopRunsNothing) {
    runScene();
    int fired = 0;
    driver->scene()->schedule(
        "t", [&](float) { ++fired; }, 0);
    Director::get().stopAnimation();
    // Frames missed while stopped are not made up: the count afterwards is 5, not 10.
    driver->step(5);
    EXPECT_EQ(fired, 0);
    Director::get().startAnimation();
    driver->step(5);
    EXPECT_EQ(fired, 5);
}
