/*
 * Checks the node tree on its own: transforms and bounding boxes, conversion between world and
 * node space, child order, look-up by tag and name, opacity, and removal in the middle of a
 * call-back. Most tests work on loose nodes; those that need frames or a search from the driver
 * put them into a running scene first.
 */
#include <gtest/gtest.h>

#include "engine/action/action.h"
#include "support/engine_test.h"

using namespace eng;

class Nodes : public EngineTest {};

namespace {
// A hundredth of a unit leaves room for float rounding in the rotations and skews.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, 0.01f) << a << " vs " << b;
}
void expectNear(Rect a, Rect b) {
    EXPECT_NEAR(a.minX(), b.minX(), 0.01f) << a << " vs " << b;
    EXPECT_NEAR(a.minY(), b.minY(), 0.01f) << a << " vs " << b;
    EXPECT_NEAR(a.maxX(), b.maxX(), 0.01f) << a << " vs " << b;
    EXPECT_NEAR(a.maxY(), b.maxY(), 0.01f) << a << " vs " << b;
}
Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}
}  // namespace

TEST_F(Nodes, BoundingBoxUnderAnchorScaleRotationSkew) {
    Node* n = box(100, 50);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    // The anchor puts the centre at (200, 100); half of 100 by 50 to each side gives a corner at
    // (150, 75).
    expectNear(n->getBoundingBox(), Rect(150, 75, 100, 50));
    n->setScale(2, 0.5f);
    // Scaling works around the anchor: 200 by 25 centred on (200, 100) starts at (100, 87.5).
    expectNear(n->getBoundingBox(), Rect(100, 87.5f, 200, 25));
    n->setScale(1);
    n->setRotation(90);  // clockwise: the box stands up
    expectNear(n->getBoundingBox(), Rect(175, 50, 50, 100));
    n->setRotation(0);
    n->setSkewX(45);  // x' = x + y
    n->setAnchorPoint({0, 0});
    // With the anchor at the corner, the box starts at the position itself. The 45 degree skew
    // pushes the top edge right by its height of 50, so the width is 100 + 50.
    expectNear(n->getBoundingBox(), Rect(200, 100, 150, 50));
    // Hiding a node must leave its box unchanged.
    n->setVisible(false);
    expectNear(n->getBoundingBox(), Rect(200, 100, 150, 50));
}

// The y axis points up, so a clockwise quarter turn takes the x axis to -y.
TEST_F(Nodes, RotationIsClockwise) {
    Node* n = box(10, 10);
    n->setRotation(90);
    expectNear(n->getNodeToParentTransform().apply({1, 0}), {0, -1});
}

TEST_F(Nodes, SpaceConversionThroughAChain) {
    Scene* s = runScene();
    Node* board = box(400, 300);
    board->setAnchorPoint({0.5f, 0.5f});
    board->setPosition(512, 384);
    board->setScale(1.5f);
    board->setRotation(30);
    s->addChild(board);
    Node* child = box(50, 50);
    child->setPosition(100, 80);  // from the board's bottom-left corner
    child->setScale(0.5f, 2);
    child->setSkewY(10);
    board->addChild(child);
    for (Vec2 local : {Vec2(0, 0), Vec2(10, 20), Vec2(50, 50)}) {
        // The round trip goes through the child's uneven scale and skew and the board's rotation
        // and scale, so it fails unless the inverse undoes them in the right order.
        Vec2 world = child->convertToWorldSpace(local);
        expectNear(child->convertToNodeSpace(world), local);
    }
    // The board's centre in its own space is the middle of its content.
    expectNear(board->convertToNodeSpace({512, 384}), {200, 150});
    // The AR variant measures from the anchor point, here the centre, so the same world point
    // reads (0, 0) instead of (200, 150).
    expectNear(board->convertToNodeSpaceAR({512, 384}), {0, 0});
}

TEST_F(Nodes, ZeroScaleConvertsWithoutCrashAndHitsNothing) {
    Node* n = box(100, 100);
    n->setScale(0);
    // A zero scale has no inverse, so there is no true answer. World (0, 0) is where the node
    // collapses to, and even there the result must fall outside its content.
    Vec2 p = n->convertToNodeSpace({0, 0});
    EXPECT_FALSE(Rect(0, 0, 100, 100).contains(p));
}

TEST_F(Nodes, ChildOrderByLocalZThenArrivalAndRuntimeChange) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    // The value is already 1, but setting it still counts as a new arrival and moves the node
    // behind c.
    a->setLocalZOrder(1);  // moves behind its equals
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
    b->setLocalZOrder(5);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, b}));
}

TEST_F(Nodes, TagsNamesAndRemoval) {
    Scene* s = runScene();
    Node* a = Node::create();
    a->setName("a");
    s->addChild(a, 0, 555);
    EXPECT_EQ(s->getChildByTag(555), a);
    EXPECT_EQ(s->getChildByName("a"), a);
    EXPECT_EQ(driver->find("a"), a);
    s->removeChildByTag(555);
    EXPECT_EQ(s->getChildByTag(555), nullptr);
}

TEST_F(Nodes, OpacityReadsBackAndCascadesOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(77);
    EXPECT_EQ(child->getOpacity(), 77);
    EXPECT_EQ(child->getDisplayedOpacity(), 77);
    parent->setCascadeOpacityEnabled(true);
    // Integer arithmetic: 77 * 128 / 255 is 38. The child's own opacity stays at 77; only the
    // displayed one is scaled by the parent's.
    EXPECT_EQ(child->getDisplayedOpacity(), 77 * 128 / 255);
    // Values above 255 are cut to 255.
    parent->setOpacity(300);
    EXPECT_EQ(parent->getOpacity(), 255);
}

TEST_F(Nodes, RemovalFromInsideItsOwnCallBackIsSafe) {
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    int ticks = 0;
    n->schedule(
        "gone",
        [&](float) {
            ++ticks;
            // The node leaves the tree while its own timer is running, so the scheduler must cope
            // with losing the timer inside the call.
            n->removeFromParent();
        },
        0);
    // Due after 0.05 s, about three frames, while the node is gone in the first. Ten frames give
    // the action ample time to show itself if it were still alive.
    n->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++ticks; })));
    driver->step(10);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(s->getChildrenCount(), 0u);
}
