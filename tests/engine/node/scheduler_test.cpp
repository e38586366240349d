#include <gtest/gtest.h>

#include "engine/action/action.h"
#include "support/engine_test.h"

using namespace eng;

class Timers : public EngineTest {
protected:
    // The base set-up has to come first, as the scene is started on what it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    // Frame numbers at which a counter changed, over `seconds` of frames.
    std::vector<long> firings(const std::vector<long>& log) { return log; }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(Timers, IntervalWithFirstDelayOverTenSeconds) {
    std::vector<long> at;
    // The last three arguments are the interval of 3 s, the repeat count and the first delay of 2
    // s. Ten seconds are 600 frames, and a fourth firing would come at frame 660.
    node->schedule(
        "tick", [&](float) { at.push_back(driver->frame()); }, 3, Node::kRepeatForever, 2);
    driver->advance(10);
    // Fired during frames 120, 300, 480 (0-based frame counter before increment).
    EXPECT_EQ(at, (std::vector<long>{119, 299, 479}));
}

TEST_F(Timers, EveryFrameAndRepeatCount) {
    int every = 0, limited = 0;
    node->schedule("every", [&](float) { ++every; });
    node->schedule(
        "limited", [&](float) { ++limited; }, 0.5f, 2, 0);
    driver->advance(10);
    EXPECT_EQ(every, 600);
    EXPECT_EQ(limited, 3) << "repeat 2 means three firings";
}

TEST_F(Timers, OnceFiresOnceAndCanBeScheduledAgain) {
    int fired = 0;
    auto once = [&](float) { ++fired; };
    // Shorter than a frame of 1/60 s, so the first frame already passes it.
    node->scheduleOnce("once", once, 0.01f);
    driver->step(1);
    EXPECT_EQ(fired, 1) << "a 0.01 s one-shot fires on the next frame";
    driver->advance(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(node->isScheduled("once"));
    // The key is free again once the one-shot has fired, so the same name can be reused.
    node->scheduleOnce("once", once, 1);
    driver->advance(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(Timers, SchedulingAnExistingKeyNeitherDoublesNorRestarts) {
    int fired = 0;
    node->schedule(
        "t", [&](float) { ++fired; }, 1);
    driver->advance(0.5f);
    // Ignored, because the key is taken. Adding 100 makes a replaced or doubled timer obvious in
    // the count.
    node->schedule(
        "t", [&](float) { fired += 100; }, 1);
    driver->advance(0.5f);
    EXPECT_EQ(fired, 1) << "the first timer keeps its phase and its call-back";
}

TEST_F(Timers, UnscheduleInsideItsOwnCallBack) {
    int fired = 0;
    node->schedule(
        "self",
        [&](float) {
            ++fired;
            // Without this, 2 s at 0.1 s would give about twenty firings.
            node->unschedule("self");
        },
        0.1f);
    driver->advance(2);
    EXPECT_EQ(fired, 1);
}

// A call-back runs from its place in the list: timers it adds (many, so a list would grow) wait
// for the next frame, one it adds and takes back never fires, and its own captures stay intact.
TEST_F(Timers, TimersAddedInsideACallBackStartNextFrameAndLeaveTheCallerIntact) {
    std::vector<long> frames;
    int added = 0, takenBack = 0;
    const std::string label(64, 'x');  // a capture on the heap
    node->scheduleOnce(
        "adder",
        [&, label](float) {
            for (int i = 0; i < 200; ++i) {
                Node* n = Node::create();
                scene->addChild(n);
                n->scheduleOnce(
                    "added", [&](float) { ++added; }, 0);
            }
            node->scheduleOnce(
                "takenBack", [&](float) { ++takenBack; }, 0);
            node->unschedule("takenBack");
            frames.push_back(driver->frame());
            EXPECT_EQ(label, std::string(64, 'x'));
        },
        0.1f);
    driver->advance(0.1f);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(added, 0) << "added timers wait for the next frame";
    driver->step();
    EXPECT_EQ(added, 200);
    EXPECT_EQ(takenBack, 0);
}

TEST_F(Timers, MemberFunctionKeys) {
    struct Probe : Node {
        int a = 0, b = 0;
        void tickA(float) { ++a; }
        void tickB(float) { ++b; }
    };
    auto* p = make<Probe>();
    scene->addChild(p);
    p->schedule(&Probe::tickA, 0.5f);
    p->schedule(&Probe::tickB, 1.0f);
    // Member functions serve as keys like names do. At 0.1 s there would be about twenty ticks;
    // the expected 4 is 2 s at the first interval of 0.5 s.
    p->schedule(&Probe::tickA, 0.1f);  // already scheduled: unchanged
    driver->advance(2);
    EXPECT_EQ(p->a, 4);
    EXPECT_EQ(p->b, 2);
    p->unschedule(&Probe::tickA);
    EXPECT_FALSE(p->isScheduled(&Probe::tickA));
    EXPECT_TRUE(p->isScheduled(&Probe::tickB));
}

TEST_F(Timers, DieWithTheirNodeAndNeverRunOffScene) {
    int fired = 0;
    Node* child = Node::create();
    node->addChild(child);
    child->schedule(
        "x", [&](float) { ++fired; }, 0.1f);
    driver->advance(0.5f);
    EXPECT_EQ(fired, 5);
    // The timer sits on the child, but removing its parent stops it too.
    node->removeFromParent();  // the subtree's timers stop with it
    driver->advance(1);
    EXPECT_EQ(fired, 5);

    Node* loose = Node::create();
    // No parent holds this node, so the test takes a reference itself and gives it back at the
    // end.
    loose->retain();
    loose->schedule(
        "y", [&](float) { ++fired; }, 0);
    driver->advance(1);
    EXPECT_EQ(fired, 5) << "a node outside the running scene runs no timer";
    loose->release();
}

// Off the stage a node's timers stand still: scheduled before it enters, or taken off and put
// back, each fires a whole interval of running time after it was set.
TEST_F(Timers, CountOnlyWhileTheirNodeRuns) {
    std::vector<long> at;
    Node* waiting = Node::create();
    waiting->retain();
    waiting->schedule(
        "w", [&](float) { at.push_back(driver->frame()); }, 1, 0, 0);
    node->schedule(
        "n", [&](float) { at.push_back(-driver->frame()); }, 1, 0, 0);
    driver->advance(0.5f);  // frames 0-29
    node->retain();
    node->removeFromParent(false);
    driver->advance(2);  // frames 30-149
    scene->addChild(waiting);
    scene->addChild(node);
    node->release();
    waiting->release();
    driver->advance(1.5f);
    // The waiting node's second runs from frame 150; the taken-off one had half a second left.
    EXPECT_EQ(at, (std::vector<long>{-179, 209}));
}

// Both are due in the same first frame, so the order logged is the order of the phases within a
// frame.
TEST_F(Timers, RunBeforeActionsInAFrame) {
    std::vector<std::string> order;
    node->scheduleOnce(
        "t", [&](float) { order.push_back("timer"); }, 0.01f);
    node->runAction(CallFunc::create([&] { order.push_back("action"); }));
    driver->step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "action"}));
}
