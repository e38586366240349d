/*
 * Holds the engine's own sine, cosine, tangent, exponential, logarithm and power functions to
 * three standards. Over wide ranges they must lie within a small tolerance of the C library's
 * double results, at edge inputs they must give exact values, infinities or NaN, and for a stored
 * table they must match bit for bit.
 */
#include "engine/math/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

namespace pm = eng::portable;

// Within a couple of float units of the exact value (the C library's double result stands in).
void expectClose(double expected, float got, const char* what, float x) {
    // Absolute up to 1 and relative above it: about 3e-7 for results up to 1, and about 4e-6 for
    // log(1e6), which is near 13.8.
    const double tolerance = 2.5 * std::numeric_limits<float>::epsilon() * std::max(1.0, std::fabs(expected));
    EXPECT_NEAR(got, expected, tolerance) << what << "(" << x << ")";
}

TEST(PortableMath, AgreesWithTheExactValuesOverTheRangesTheEngineUses) {
    for (float x = -725; x <= 725; x += 0.37f) {
        expectClose(std::sin(double(x)), pm::sin(x), "sin", x);
        expectClose(std::cos(double(x)), pm::cos(x), "cos", x);
    }
    // Stops short of pi/2, about 1.5708, where the tangent grows without bound and a tiny error in
    // x would swamp the tolerance.
    for (float x = -1.5f; x <= 1.5f; x += 0.0071f) expectClose(std::tan(double(x)), pm::tan(x), "tan", x);
    for (float x = -80; x <= 80; x += 0.093f) {
        // Results run from about 1e-35 to 5e34, so the ratio is checked; an absolute tolerance
        // would say nothing about the small ones.
        const double e = std::exp(double(x));
        EXPECT_NEAR(pm::exp(x) / e, 1.0, 3e-7) << "exp(" << x << ")";
    }
    // Multiplying the step covers the small and the large powers of ten equally densely.
    for (float x = 1e-6f; x < 1e6f; x *= 1.37f) expectClose(std::log(double(x)), pm::log(x), "log", x);
    for (float t = 0; t <= 2; t += 0.013f)
        for (float rate : {0.5f, 1.0f, 2.0f, 2.5f, 3.0f}) {
            const float got = pm::pow(t, rate);
            EXPECT_NEAR(got, std::pow(double(t), double(rate)), 3e-7 * std::max(1.0, std::pow(double(t), double(rate))))
                << t << "^" << rate;
        }
}

TEST(PortableMath, EdgesGiveWhatTheCLibraryGives) {
    EXPECT_EQ(pm::sin(0), 0.0f);
    EXPECT_EQ(pm::cos(0), 1.0f);
    EXPECT_EQ(pm::exp(0), 1.0f);
    EXPECT_EQ(pm::log(1), 0.0f);
    EXPECT_TRUE(std::isnan(pm::sin(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(pm::cos(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(pm::log(-1)));
    EXPECT_EQ(pm::log(0), -std::numeric_limits<float>::infinity());
    // e^200 is far beyond the largest float, about 3.4e38, so the result is infinite; e^-200 is
    // too small for one and becomes 0.
    EXPECT_EQ(pm::exp(200), std::numeric_limits<float>::infinity());
    EXPECT_EQ(pm::exp(-200), 0.0f);
    EXPECT_EQ(pm::pow(0, 2), 0.0f);
    EXPECT_EQ(pm::pow(0, -1), std::numeric_limits<float>::infinity());
    EXPECT_EQ(pm::pow(5, 0), 1.0f);
    EXPECT_EQ(pm::pow(2, 10), 1024.0f);
    // A negative base works for whole exponents, with the sign set by odd or even; a fractional
    // exponent gives NaN.
    EXPECT_EQ(pm::pow(-2, 3), -8.0f);
    EXPECT_EQ(pm::pow(-2, 2), 4.0f);
    EXPECT_TRUE(std::isnan(pm::pow(-2, 0.5f)));
}

// The point of these functions: the same bits on every processor. The table was made on x86-64;
// the 64-bit ARM build (run under the emulator) must give each value bit for bit.
TEST(PortableMath, GivesTheSameBitsOnEveryProcessor) {
    // The y field is used by the power function alone.
    struct Case {
        const char* what;
        float x, y;
        uint32_t bits;
    };
    const Case cases[] = {
#include "portable_math_bits.inc"
    };
    for (const Case& c : cases) {
        float got = 0;
        // The first letter picks the function, and any other letter means power. A new function in
        // the table needs a letter of its own and a case here.
        switch (c.what[0]) {
        case 's': got = pm::sin(c.x); break;
        case 'c': got = pm::cos(c.x); break;
        case 't': got = pm::tan(c.x); break;
        case 'e': got = pm::exp(c.x); break;
        case 'l': got = pm::log(c.x); break;
        default: got = pm::pow(c.x, c.y); break;
        }
        // Comparing bits is stricter than comparing floats: 0 and -0 differ, and a NaN can match
        // itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(got), c.bits) << c.what << "(" << c.x << ", " << c.y << ") = " << got;
    }
}

}  // namespace
