/*
 * Checks how actions change a node over time, read after whole frames of 1/60 s, so that a
 * duration gives an exact frame count: 0.5 s is 30 frames. Plain movements sit in a table that one
 * parameterised test walks through. What positions alone cannot show, such as call order, tags,
 * removal and waiting, has tests of its own, and the easing curves are called directly without a
 * scene. Time moves only when a test steps the driver.
 */
#include "engine/action/action.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine_test.h"
#include "support/matchers.h"

using namespace eng;

namespace {
struct Sample {
    // Counted from the action's start, not from the sample before, so a case lists its samples in
    // rising order.
    int frame;
    float x, y;
};
struct PathCase {
    const char* name;
    // A factory, not an action: the table is built before any fixture's SetUp has run, so the
    // action is made inside the test.
    std::function<Action*()> make;
    std::vector<Sample> samples;  // position after the given number of frames
};

// googletest finds this by argument-dependent lookup, so it stays in PathCase's namespace; without
// it a failing case would be printed as raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ActionPaths : public EngineTest, public ::testing::WithParamInterface<PathCase> {};

// Values at start, middle and end of each action, read after whole frames of 1/60 s.
const PathCase kPaths[] = {
    {"MoveTo",
     [] {
         return MoveTo::create(1, {60, 0});
     },
     {{0, 0, 0}, {30, 30, 0}, {60, 60, 0}, {90, 60, 0}}},
    {"MoveBy",
     [] {
         // 30 units over 30 frames is one a frame, hence -15 at frame 15.
         return MoveBy::create(0.5f, {0, -30});
     },
     {{15, 0, -15}, {30, 0, -30}}},
    {"SequenceCarriesTime",
     [] {
         // One unit a frame across both moves. Frame 18 reads 18 only if no time is lost where the
         // first move hands over at frame 12.
         return Sequence::create(MoveBy::create(0.2f, {12, 0}), MoveBy::create(0.2f, {12, 0}));
     },
     {{12, 12, 0}, {18, 18, 0}, {24, 24, 0}, {25, 24, 0}}},
    {"SpawnLastsLongest",
     [] {
         // The shorter move ends at frame 30 and x holds at 30 while y goes on to 60.
         return Spawn::create(MoveBy::create(0.5f, {30, 0}), MoveBy::create(1, {0, 60}));
     },
     {{30, 30, 30}, {60, 30, 60}}},
    {"RepeatTwice",
     [] {
         return Repeat::create(MoveBy::create(0.25f, {15, 0}), 2);
     },
     {{15, 15, 0}, {30, 30, 0}, {45, 30, 0}}},
    {"JumpByLandsOnTarget",
     [] {
         // Two jumps in 60 frames take 30 each: frame 15 is the top of the first, at the full
         // height of 40, and frame 30 its landing.
         return JumpBy::create(1, {60, 0}, 40, 2);
     },
     {{15, 15, 40}, {30, 30, 0}, {60, 60, 0}}},
    {"EaseBounceOutEnds",
     [] {
         return EaseBounceOut::create(MoveTo::create(1, {100, 0}));
     },
     {{60, 100, 0}}},
    {"EaseBackInDipsFirst",
     [] {
         // Sampled at its end only; the dip below zero is checked on the curve itself in the
         // Easing test.
         return EaseBackIn::create(MoveTo::create(1, {100, 0}));
     },
     {{60, 100, 0}}},
    {"DelayThenPlace",
     [] {
         // Place takes no time, so it acts in the very frame the delay runs out: nothing at 29,
         // placed at 30.
         return Sequence::create(DelayTime::create(0.5f), Place::create({7, 8}));
     },
     {{29, 0, 0}, {30, 7, 8}}},
};

TEST_P(ActionPaths, FollowsItsPathAndEndsOnTarget) {
    const PathCase& c = GetParam();
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    n->runAction(c.make());
    int at = 0;
    for (const Sample& smp : c.samples) {
        // Steps only the difference to the last sample: 0, 30, 60, 90 become steps of 0, 30, 30,
        // 30.
        driver->step(smp.frame - at);
        at = smp.frame;
        EXPECT_NEAR(n->getPositionX(), smp.x, 0.01f) << "frame " << smp.frame;
        EXPECT_NEAR(n->getPositionY(), smp.y, 0.01f) << "frame " << smp.frame;
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ActionPaths, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, CurvesStartAtZeroEndAtOneAndBackInGoesNegative) {
    for (auto f : {ease::bounceOut, ease::backIn, ease::backOut, ease::sineInOut, ease::quadInOut}) {
        EXPECT_NEAR(f(0), 0, 1e-5);
        EXPECT_NEAR(f(1), 1, 1e-5);
    }
    EXPECT_LT(ease::backIn(0.2f), 0);
    EXPECT_GT(ease::bounceOut(0.5f), 0.5f);
}
}  // namespace

class Actions : public EngineTest {};

TEST_F(Actions, ScaleFadeRotateTintEndExactlyOnTarget) {
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    n->setScale(0);
    n->setOpacity(0);
    n->runAction(ScaleTo::create(0.3f, 1.5f, 0.5f));
    n->runAction(FadeTo::create(0.3f, 200));
    n->runAction(RotateBy::create(0.3f, 90));
    n->runAction(TintTo::create(0.3f, 10, 20, 30));
    // 0.3 s is 18 frames, so nine are half way: scale x from 0 to 1.5 reads 0.75 and opacity 100,
    // give or take its rounding to a whole number.
    driver->step(9);
    EXPECT_NEAR(n->getScaleX(), 0.75f, 0.01f);
    EXPECT_NEAR(n->getOpacity(), 100, 1);
    driver->step(9);
    // Compared without tolerance: the last step has to land on the target itself, not on a sum of
    // rounded steps.
    EXPECT_EQ(n->getScaleX(), 1.5f);
    EXPECT_EQ(n->getScaleY(), 0.5f);
    EXPECT_EQ(n->getOpacity(), 200);
    EXPECT_EQ(n->getRotation(), 90);
    EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, EqualActionsStartedTogetherFinishInOneFrameInStartOrder) {
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&order, i] { order.push_back(i); })));
    // Frame 29 is too early and frame 30 must run all three, so rounding may not push any of them
    // a frame later.
    driver->step(29);
    EXPECT_TRUE(order.empty());
    driver->step(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// Each move keeps what the other did to the node, through the frames and at each one's end.
TEST_F(Actions, TwoRelativeMovesOfOneNodeAddUp) {
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    n->runAction(Sequence::create(MoveBy::create(0.5f, {30, 0}), MoveBy::create(0.5f, {30, 0})));
    n->runAction(MoveBy::create(0.25f, {0, 20}));
    driver->step(15);
    EXPECT_THAT(n->getPosition(), Vec2Near(Vec2(15, 20)));
    driver->step(15);
    EXPECT_THAT(n->getPosition(), Vec2Near(Vec2(30, 20)));
    // Starts just as the sequence enters its second move, so the hand-over must not undo y: 30
    // frames later x is 60 and y is back at 0.
    n->runAction(MoveBy::create(0.25f, {0, -20}));
    driver->step(30);
    EXPECT_THAT(n->getPosition(), Vec2Near(Vec2(60, 0)));
}

TEST_F(Actions, RepeatForeverOfAnInstantCallBackRunsOncePerFrame) {
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    int calls = 0;
    // The repeated action has no length, so repeating it until the frame's time is used up would
    // never finish; one run a frame is the rule.
    n->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    driver->step(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(Actions, StopByTagCountAndStopAll) {
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    Action* a = MoveBy::create(1, {10, 0});
    a->setTag(7);
    n->runAction(a);
    n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    EXPECT_EQ(n->getNumberOfRunningActions(), 2);
    EXPECT_EQ(n->getActionByTag(7), a);
    n->stopActionByTag(7);
    // Had the tagged move gone on, this frame would have shifted x; the rotation is the one action
    // left.
    driver->step(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    EXPECT_EQ(n->getPositionX(), 0);
    n->stopAllActions();
    driver->step(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, RemoveSelfInASequenceStopsTheRest) {
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    bool after = false;
    n->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    // The node leaves at frame 6, which gives the call four more frames to show up wrongly. The
    // node is not read afterwards, as the scene may have held its last reference.
    driver->step(10);
    EXPECT_EQ(s->getChildrenCount(), 0u);
    EXPECT_FALSE(after) << "a removed node's sequence must not go on";
}

TEST_F(Actions, ActionsWaitUntilTheNodeRuns) {
    Scene* s = runScene();
    Node* n = Node::create();
    // The node has no parent during the first ten frames, so the test holds a reference itself and
    // lets go only after the scene has taken the node.
    n->retain();
    n->runAction(MoveBy::create(0.5f, {30, 0}));
    driver->step(10);
    EXPECT_EQ(n->getPositionX(), 0);
    s->addChild(n);
    n->release();
    // Reaching the full 30 in exactly 30 frames shows that the wait used up none of the action's
    // time.
    driver->step(30);
    EXPECT_NEAR(n->getPositionX(), 30, 0.01f);
}
