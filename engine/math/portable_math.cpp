#include "engine/math/portable_math.h"

#include <cmath>
#include <limits>

namespace eng::portable {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// pi / 2 and ln 2 split in two: the first part has few enough bits that k times it is exact for
// every k a float argument gives, and the second carries the rest.
constexpr double kHalfPiHi = 1.57079632673412561417e+00;
constexpr double kHalfPiLo = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;

// Taylor series on [-pi/4, pi/4]: the first term left out is below 1e-16 there.
double sinKernel(double r) {
    const double r2 = r * r;
    return r * (1 + r2 * (-1.0 / 6 +
                          r2 * (1.0 / 120 +
                                r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800 +
                                                                               r2 * (1.0 / 6227020800 +
                                                                                     r2 * (-1.0 / 1307674368000))))))));
}
double cosKernel(double r) {
    const double r2 = r * r;
    return 1 +
           r2 * (-1.0 / 2 +
                 r2 * (1.0 / 24 +
                       r2 * (-1.0 / 720 +
                             r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
                                                       r2 * (1.0 / 479001600 + r2 * (-1.0 / 87178291200 +
                                                                                     r2 * (1.0 / 20922789888000))))))));
}

// x = k * pi/2 + r with |r| <= pi/4; the quarter turn k modulo 4.
double reduce(double x, int& quarter) {
    const double k = std::nearbyint(x * kTwoOverPi);
    quarter = static_cast<int>(static_cast<long long>(k) & 3);
    return (x - k * kHalfPiHi) - k * kHalfPiLo;
}

double sinD(double x) {
    int q = 0;
    const double r = reduce(x, q);
    switch (q) {
    case 0: return sinKernel(r);
    case 1: return cosKernel(r);
    case 2: return -sinKernel(r);
    default: return -cosKernel(r);
    }
}

double cosD(double x) {
    int q = 0;
    const double r = reduce(x, q);
    switch (q) {
    case 0: return cosKernel(r);
    case 1: return -sinKernel(r);
    case 2: return -cosKernel(r);
    default: return sinKernel(r);
    }
}

// x = k ln 2 + r with |r| <= ln2 / 2; e^r by its series to r^14.
double expD(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.7) return kInf;
    if (x < -745.2) return 0;
    const double k = std::nearbyint(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double term = 1, sum = 1;
    for (int n = 1; n <= 14; ++n) {
        term = term * r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

// x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh((m - 1) / (m + 1)) by its series.
double logD(double x) {
    if (std::isnan(x) || x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440) m *= 2, --e;
    const double f = (m - 1) / (m + 1), f2 = f * f;
    double term = f, sum = 0;
    for (int n = 1; n <= 23; n += 2) {
        sum += term / n;
        term *= f2;
    }
    return e * kLn2Hi + (e * kLn2Lo + 2 * sum);
}

bool finite(float x) { return std::isfinite(x); }

}  // namespace

float sin(float radians) { return finite(radians) ? static_cast<float>(sinD(radians)) : static_cast<float>(kNaN); }
float cos(float radians) { return finite(radians) ? static_cast<float>(cosD(radians)) : static_cast<float>(kNaN); }
float tan(float radians) {
    return finite(radians) ? static_cast<float>(sinD(radians) / cosD(radians)) : static_cast<float>(kNaN);
}
float exp(float x) { return static_cast<float>(expD(x)); }
float log(float x) { return static_cast<float>(logD(x)); }

float pow(float base, float exponent) {
    if (exponent == 0) return 1;
    if (std::isnan(base) || std::isnan(exponent)) return static_cast<float>(kNaN);
    const double b = base, e = exponent;
    if (b == 0) return e > 0 ? 0.0f : static_cast<float>(kInf);
    if (b > 0) return static_cast<float>(expD(e * logD(b)));
    // A negative base has a real power only for a whole exponent; odd ones keep its sign.
    if (std::nearbyint(e) != e) return static_cast<float>(kNaN);
    const double magnitude = expD(e * logD(-b));
    return static_cast<float>(std::fmod(e, 2) != 0 ? -magnitude : magnitude);
}

}  // namespace eng::portable
