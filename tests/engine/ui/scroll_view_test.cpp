/*
 * Sends touches and wheel turns to scroll views and checks where the inner container comes to
 * rest, which buttons fired and what reached the scene behind. Input is given in world points, but
 * container positions are in the view's own units. The panel's y scale of 0.5 makes a vertical
 * move count double in the list, while the strip on the unscaled scene moves one to one. For the
 * list, y -600 shows the top and 0 the bottom, so a finger moving up raises the number.
 */
#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/input/input_queue.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/modal.h"
#include "engine/ui/ui_test.h"

using namespace eng;

// A panel scaled (2, 0.5) at (100, 100) holds a vertical list: view (200, 400) at (10, 20) in the
// panel's units, so the view covers world x 120..520, y 110..310. The inner container is 200 x 1000
// and holds buttons of 80 x 40 every 100 units, at y 950, 850, ... 50 (button 1 at the top).
class ScrollViews : public UiTest {
protected:
    void SetUp() override {
        // Must come first: the base set-up provides the `scene` that the panel is added to.
        UiTest::SetUp();
        panel = Node::create();
        panel->setPosition(100, 100);
        panel->setScale(2, 0.5f);
        scene->addChild(panel);
        list = ScrollView::create();
        list->setDirection(ScrollView::Direction::Vertical);
        list->setPosition(10, 20);
        list->setContentSize({200, 400});
        // Off so that the ends are hard and exact positions can be compared; the bounce test turns
        // it on again.
        list->setBounceEnabled(false);
        list->setScrollBarEnabled(false);
        list->setInnerContainerSize({200, 1000});
        panel->addChild(list);
        for (int i = 1; i <= 10; ++i) {
            Button* b = Button::create(image(80, 40));
            b->setTag(i);
            b->setPosition(100, 1050 - 100 * i);
            b->addClickEventListener([this](Node* s) { clicked.push_back(s->getTag()); });
            list->addChild(b);
        }
    }
    // Worked out from the current scroll position, so a point taken before a scroll no longer lies
    // on its button afterwards.
    Vec2 at(int tag) const { return Driver::worldCenter(list->getChildByTag(tag)); }
    // A sideways strip on the scene: view 300 x 140 at (0, 500), its container 975 wide.
    ScrollView* addStrip() {
        ScrollView* strip = ScrollView::create();
        strip->setDirection(ScrollView::Direction::Horizontal);
        strip->setContentSize({300, 140});
        // One unit taller than the view, which leaves the container at y 140 - 141 = -1
        // throughout. Sideways it can go from 0 to 300 - 975 = -675.
        strip->setInnerContainerSize({975, 141});
        strip->setPosition(0, 500);
        scene->addChild(strip);
        return strip;
    }

    Node* panel = nullptr;
    ScrollView* list = nullptr;
    // Tags of the fired buttons in order, so a wrong button or a double click shows as well as a
    // missing one.
    std::vector<int> clicked;
};

TEST_F(ScrollViews, ViewSitsInItsParentsUnitsAndShowsTheTopFirst) {
    EXPECT_EQ(list->getClipRectWorld(), Rect(120, 110, 400, 200));
    Rect r;
    ASSERT_TRUE(list->clipRect(r));
    EXPECT_EQ(r, list->getClipRectWorld());
    // The lowest position is view height less container height, 400 - 1000 = -600, which lines up
    // the two top edges.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
    EXPECT_EQ(at(1), Vec2(320, 110 + (950 - 600) * 0.5f));
    EXPECT_EQ(list->getChildrenCount(), 10u);
    // Children added to the view are kept in its inner container, which is why they move with it.
    EXPECT_EQ(list->getChildByTag(3)->getParent(), list->getInnerContainer());
}

TEST_F(ScrollViews, TapFiresTheButtonAndTheSceneNeverSeesIt) {
    driver->tap(at(2));
    EXPECT_EQ(clicked, std::vector<int>{2});
    driver->tap({130, 300});  // inside the view, on no button
    EXPECT_EQ(sceneTouches, 0) << "the view swallows the touches it takes";
}

TEST_F(ScrollViews, FingerWobbleBelowTheThresholdIsStillATap) {
    Vec2 p = at(2);
    driver->down(p);
    driver->move(p + Vec2(0, ScrollView::kDragThreshold - 2));
    driver->up(p + Vec2(0, ScrollView::kDragThreshold - 2));
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
}

TEST_F(ScrollViews, DragScrollsInViewUnitsAndFiresNoButton) {
    // Without inertia the release adds no movement, so the end position depends on the finger's
    // path alone.
    list->setInertiaScrollEnabled(false);
    Vec2 p = at(2);
    driver->drag(p, p + Vec2(0, 50), 10);  // 50 world points up = 100 view units (parent y scale 0.5)
    EXPECT_TRUE(clicked.empty());
    // The full 50 points count, including those spent on passing the drag threshold: -600 + 100 =
    // -500.
    EXPECT_NEAR(list->getInnerContainerPosition().y, -500, 0.01);
    driver->drag({130, 300}, {130, 250}, 10);  // a drag that begins between buttons scrolls too
    EXPECT_NEAR(list->getInnerContainerPosition().y, -600, 0.01);
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ScrollViews, HitsAreClippedToTheView) {
    // Button 6 (y 450 in the container) is below the view's bottom while the top shows.
    Vec2 hidden = at(6);
    // Guards the test's own layout: button 6 is at world y 110 + (450 - 600) * 0.5 = 35, under the
    // view's lower edge at 110.
    ASSERT_LT(hidden.y, 110);
    driver->tap(hidden);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(sceneTouches, 1) << "outside the view the touch goes on to the scene";
    // Scrolled into view it works.
    list->setInnerContainerPosition({0, -300});
    // `at(6)` is asked again because the container moved: the button is now at 110 + (450 - 300) *
    // 0.5 = 185, inside the view.
    driver->tap(at(6));
    EXPECT_EQ(clicked, std::vector<int>{6});
}

TEST_F(ScrollViews, WithoutBounceTheContainerStopsAtItsEnds) {
    // 100 points down would be 200 units, to -800; the container stays at -600.
    driver->drag({130, 300}, {130, 200}, 10);  // try to pull the top further down
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
    // 550 points up is 1100 units, far more than the 600 there are. The second that follows gives
    // any fling time to end, and the container must still be at exactly 0.
    driver->drag({130, 150}, {130, 700}, 20);  // far past the bottom end
    driver->advance(1);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ScrollViews, WithBounceTheContainerOvershootsAndSpringsBack) {
    list->setBounceEnabled(true);
    driver->drag({130, 300}, {130, 200}, 10);
    // Read straight after the drag, before the spring has had time to bring the container back.
    EXPECT_LT(list->getInnerContainerPosition().y, -600) << "follows the finger past the top";
    driver->advance(1.5f);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ScrollViews, FlingCarriesOnAndStopsInBounds) {
    driver->drag({130, 150}, {130, 250}, 4);
    // 100 points in four steps leave the container moving. Five frames later it must have gone
    // further by itself, and after three seconds it must be at rest without having passed the
    // bottom end at 0.
    float released = list->getInnerContainerPosition().y;
    driver->step(5);
    EXPECT_GT(list->getInnerContainerPosition().y, released);
    driver->advance(3);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_LE(list->getInnerContainerPosition().y, 0);
}

TEST_F(ScrollViews, InnerContainerCanBeResizedAtAnyTimeAndIsNeverSmallerThanTheView) {
    // Starts from the bottom, y 0, so that -575 after the resize shows a real return to the top
    // and not a position that was left alone.
    list->jumpToBottom();
    list->setInnerContainerSize({150, 975});
    // The sides are raised separately: 150 becomes the view's 200, while 975 is large enough and
    // stays.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 975));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 400 - 975)) << "the top shows after a resize";
    list->setInnerContainerSize({100, 100});
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 400));
    driver->drag({130, 150}, {130, 250}, 10);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0)) << "nothing to scroll";
}

TEST_F(ScrollViews, HorizontalViewScrollsSidewaysOnlyAndStartsAtTheLeft) {
    ScrollView* strip = addStrip();
    strip->setInertiaScrollEnabled(false);
    EXPECT_EQ(strip->getInnerContainerPosition(), Vec2(0, -1));
    // The finger also moves 60 up, which must not count: x changes by the full -150 and y keeps
    // its -1.
    driver->drag({250, 560}, {100, 620}, 10);
    EXPECT_EQ(strip->getInnerContainerPosition(), Vec2(-150, -1));
}

TEST_F(ScrollViews, RendererClipsWhatTheViewHoldsToTheView) {
    DrawContext ctx;
    ctx.visit(scene, Affine::identity());
    Sprite* img = static_cast<Button*>(list->getChildByTag(1))->getNormalImage();
    Vec2 corner = img->convertToWorldSpace({0, 0});
    int clipped = 0;
    for (const Quad& q : ctx.quads) {
        // Picks out the quad of button 1's picture by its first corner.
        if (q.corners[0] != corner) continue;
        // `clip` is an index into `ctx.clips` and is negative when nothing clips the quad, so it
        // is checked before use.
        ASSERT_GE(q.clip, 0);
        EXPECT_EQ(ctx.clips[static_cast<std::size_t>(q.clip)], Rect(120, 110, 400, 200));
        ++clipped;
    }
    // Without this count the test would pass if no quad had matched.
    EXPECT_EQ(clipped, 1);
}

// --- the mouse wheel ---------------------------------------------------------------------------------

class ScrollViewWheel : public ScrollViews {
protected:
    // The turn is only queued by the first call; the step after it lets the view take it. A
    // negative y is a turn down and a positive x a tilt to the right.
    void wheel(Vec2 at, Vec2 notches) {
        InputQueue::get().wheel(at, notches);
        driver->step();
    }
};

TEST_F(ScrollViewWheel, ANotchDownScrollsTheViewUnderThePointerAsADragUpwardsWould) {
    wheel({130, 300}, {0, -1});  // 60 world points up = 120 view units (parent y scale 0.5)
    EXPECT_NEAR(list->getInnerContainerPosition().y, -480, 0.01);
    wheel({130, 300}, {0, -0.5f});  // a touchpad's half notch
    EXPECT_NEAR(list->getInnerContainerPosition().y, -420, 0.01);
    // Three notches up are 360 units, which from -420 would lead to -780; the end at -600 holds.
    wheel({130, 300}, {0, 3});  // back up past the top: held at the end
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
    wheel({50, 50}, {0, -1});  // outside the view
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(sceneTouches, 0) << "a wheel is no touch";
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ScrollViewWheel, ASidewaysViewTakesTheUpAndDownWheelToo) {
    ScrollView* strip = addStrip();
    wheel({250, 560}, {0, -1});  // down: the next items, from the right
    // Nothing scales the strip, so a notch of 60 world points is 60 units here, against 120 in the
    // list.
    EXPECT_EQ(strip->getInnerContainerPosition(), Vec2(-60, -1));
    wheel({250, 560}, {1, 0});  // a tilt to the right
    EXPECT_EQ(strip->getInnerContainerPosition(), Vec2(-120, -1));
    wheel({250, 560}, {0, 1});
    EXPECT_EQ(strip->getInnerContainerPosition(), Vec2(-60, -1));
}

TEST_F(ScrollViewWheel, AViewSwitchedOffOrUnderAPopUpKeepsStill) {
    list->setEnabled(false);
    wheel({130, 300}, {0, -1});
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
    list->setEnabled(true);
    auto* popup = make<ModalLayer>();
    scene->addChild(popup);
    wheel({130, 300}, {0, -1});
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
    popup->removeFromParent();
    wheel({130, 300}, {0, -1});
    // Exactly one notch from -600: the turns made while the view was off or covered were dropped,
    // not saved up.
    EXPECT_NEAR(list->getInnerContainerPosition().y, -480, 0.01);
}
