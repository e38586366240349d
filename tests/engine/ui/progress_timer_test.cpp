/*
 * Checks how much of its sprite a bar timer shows for a percentage. bar() builds a 200 x 40 timer
 * from a midpoint and a change rate; the tests then set the percentage and read back the value,
 * the uncovered rectangles or the quad that draw() puts out.
 */
#include "engine/ui/progress_timer.h"

#include <gtest/gtest.h>

#include "engine/render/draw_context.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_test.h"

using namespace eng;

namespace {
::testing::AssertionResult near(const Rect& a, const Rect& b) {
    auto close = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
    if (close(a.minX(), b.minX()) && close(a.minY(), b.minY()) && close(a.size.width, b.size.width) &&
        close(a.size.height, b.size.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b;
}
}  // namespace

class ProgressTimers : public UiTest {
protected:
    // mid is the point the bar grows from, as a fraction of its size with y up. rate says which
    // axis follows the percentage: 1 scales that axis with it, 0 leaves it at full length.
    ProgressTimer* bar(Vec2 mid, Vec2 rate) {
        ProgressTimer* p = ProgressTimer::create(Sprite::create(image(200, 40)));
        p->setType(ProgressTimer::Type::Bar);
        p->setMidpoint(mid);
        p->setBarChangeRate(rate);
        scene->addChild(p);
        return p;
    }
};

TEST_F(ProgressTimers, PercentageReadsBackExactlyAsGameCodeStepsIt) {
    ProgressTimer* p = bar({0, 1}, {1, 0});
    // The temperature board: 2 a frame towards a target, then an equality test with 60.
    int framesTo60 = 0;
    while (p->getPercentage() != 60 && framesTo60 < 100) p->setPercentage(p->getPercentage() + 2), ++framesTo60;
    // Small whole numbers are exact in a float, so 30 steps of 2 meet 60 exactly; the limit of 100
    // only keeps a failure from looping forever.
    EXPECT_EQ(framesTo60, 30);
    EXPECT_TRUE(p->getPercentage() == 60);
    // The belly tickle: nine steps of 11.11 reach 99.99 and stay below 100.
    p->setPercentage(0);
    for (int i = 0; i < 9; ++i) p->setPercentage(p->getPercentage() + 11.11f);
    EXPECT_NEAR(p->getPercentage(), 99.99f, 1e-3);
    EXPECT_LT(p->getPercentage(), 100);
    p->setPercentage(250);
    EXPECT_EQ(p->getPercentage(), 100);
    p->setPercentage(-5);
    EXPECT_EQ(p->getPercentage(), 0);
}

TEST_F(ProgressTimers, PercentageUncoversThePartOfTheSpriteFromTheMidpoint) {
    struct Case {
        Vec2 mid, rate;
        float pct;
        Rect shown;    // in the timer's space (y up)
        Rect texture;  // in the image's pixels (y down)
    } cases[] = {
        {{0, 1}, {1, 0}, 25, {0, 0, 50, 40}, {0, 0, 50, 40}},  // fills from the left
        {{0, 0.5f}, {1, 0}, 60, {0, 0, 120, 40}, {0, 0, 120, 40}},
        {{1, 0}, {1, 0}, 25, {150, 0, 50, 40}, {150, 0, 50, 40}},        // from the right
        {{0.5f, 0.5f}, {1, 0}, 50, {50, 0, 100, 40}, {50, 0, 100, 40}},  // from the centre
        {{0, 0}, {0, 1}, 25, {0, 0, 200, 10}, {0, 30, 200, 10}},         // from the bottom: the image's last rows
        {{0, 1}, {1, 0}, 0, {0, 0, 0, 40}, {0, 0, 0, 40}},
        {{0, 1}, {1, 0}, 100, {0, 0, 200, 40}, {0, 0, 200, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mid << " rate " << c.rate << " at " << c.pct);
        ProgressTimer* p = bar(c.mid, c.rate);
        p->setPercentage(c.pct);
        // The midpoint splits the hidden part: at 50 percent from the centre 100 of 200 are
        // hidden, half of them on the left, so the bar starts at 50. From the bottom at 25
        // percent, 10 of 40 rows show, starting at image row 30 because the image counts y
        // downwards.
        EXPECT_TRUE(near(p->getUncoveredRect(), c.shown));
        EXPECT_TRUE(near(p->getUncoveredTextureRect(), c.texture));
    }
}

TEST_F(ProgressTimers, DrawsOnlyTheUncoveredPart) {
    ProgressTimer* p = bar({0, 1}, {1, 0});
    p->setPosition(300, 200);  // centred there: covers x 200..400
    DrawContext ctx;
    p->setPercentage(0);
    p->draw(ctx, p->getNodeToWorldTransform());
    // An empty bar adds no quad, which also leaves the next draw's quad alone in the list.
    EXPECT_TRUE(ctx.quads.empty());
    p->setPercentage(50);
    p->draw(ctx, p->getNodeToWorldTransform());
    ASSERT_EQ(ctx.quads.size(), 1u);
    const Quad& q = ctx.quads[0];
    EXPECT_EQ(q.corners[0], Vec2(200, 180));
    EXPECT_EQ(q.corners[3], Vec2(300, 220));
    EXPECT_FLOAT_EQ(q.u0, 0);
    // The texture is cut at the half as well; it is not squeezed into the shorter quad.
    EXPECT_FLOAT_EQ(q.u1, 0.5f);
    EXPECT_EQ(p->getContentSize(), Size(200, 40));
}
