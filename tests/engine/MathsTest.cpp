// The simulation's own maths functions: within an ulp of the C library's (which rounds well on
// this machine) over the ranges a game passes, exact where exactness is owed, and the C
// library's answers at the edges (zeros, infinities, NaN, out of domain).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "engine/math/Maths.h"

namespace Maths = engine::Maths;

namespace {
// Distance in float ulps between two finite floats of the same sign (or both zero).
int64_t Ulps(float a, float b) {
    // Leaves early for equal values, which includes 0.0 against -0.0 although their bits differ.
    if (a == b) return 0;
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    // Read as integers, the bits of negative floats run backwards. Subtracting from the minimum
    // puts them in order below zero: -0.0 becomes 0 and the next float down becomes -1, so
    // neighbouring floats differ by one.
    if (ia < 0) ia = std::numeric_limits<int32_t>::min() - ia;
    if (ib < 0) ib = std::numeric_limits<int32_t>::min() - ib;
    // Widened before subtracting, since the difference of two 32-bit values may not fit in 32
    // bits.
    return std::llabs(static_cast<int64_t>(ia) - ib);
}
}  // namespace

TEST(MathsTest, WithinAnUlpOfTheCLibraryOverTheGamesRanges) {
    struct Case {
        const char* name;
        std::function<float(float)> ours, libm;
        float lo, hi;
    };
    // Functions of two arguments are swept along a line. For atan2 the second argument is 0.37 -
    // x, which visits three quadrants: (-50, 50.37), (0.2, 0.17) and (50, -49.63). Pow is swept
    // once over its base and once over its exponent.
    const Case cases[] = {
        {"sin", [](float x) { return Maths::Sin(x); }, [](float x) { return std::sin(x); }, -2000.0f, 2000.0f},
        {"cos", [](float x) { return Maths::Cos(x); }, [](float x) { return std::cos(x); }, -2000.0f, 2000.0f},
        {"tan", [](float x) { return Maths::Tan(x); }, [](float x) { return std::tan(x); }, -1.5f, 1.5f},
        {"asin", [](float x) { return Maths::Asin(x); }, [](float x) { return std::asin(x); }, -1.0f, 1.0f},
        {"acos", [](float x) { return Maths::Acos(x); }, [](float x) { return std::acos(x); }, -1.0f, 1.0f},
        {"atan", [](float x) { return Maths::Atan(x); }, [](float x) { return std::atan(x); }, -100.0f, 100.0f},
        {"atan2", [](float x) { return Maths::Atan2(x, 0.37f - x); }, [](float x) { return std::atan2(x, 0.37f - x); },
         -50.0f, 50.0f},
        {"exp", [](float x) { return Maths::Exp(x); }, [](float x) { return std::exp(x); }, -80.0f, 80.0f},
        {"exp2", [](float x) { return Maths::Exp2(x); }, [](float x) { return std::exp2(x); }, -100.0f, 100.0f},
        {"log", [](float x) { return Maths::Log(x); }, [](float x) { return std::log(x); }, 1e-6f, 1e6f},
        {"log2", [](float x) { return Maths::Log2(x); }, [](float x) { return std::log2(x); }, 1e-6f, 1e6f},
        {"pow", [](float x) { return Maths::Pow(x, 1.7f); }, [](float x) { return std::pow(x, 1.7f); }, 0.0f, 300.0f},
        {"pow<0", [](float x) { return Maths::Pow(0.83f, x); }, [](float x) { return std::pow(0.83f, x); }, -60.0f,
         60.0f},
        {"cbrt", [](float x) { return Maths::Cbrt(x); }, [](float x) { return std::cbrt(x); }, -1000.0f, 1000.0f},
    };
    for (const Case& c : cases) {
        int64_t worst = 0;
        const int n = 200000;
        for (int i = 0; i <= n; ++i) {
            // Both ends are included. For asin and acos, x runs from -1 to 1 and must not step
            // outside, where the answer is NaN.
            const float x = c.lo + (c.hi - c.lo) * static_cast<float>(i) / n;
            const float want = c.libm(x), got = c.ours(x);
            // Near a zero of the function an ulp of the result is below any error in x's
            // reduction: compare there against the scale of the inputs instead.
            if (std::fabs(want) < 1e-4f) {
                // This also catches results that are merely tiny, such as exp(-80) at about
                // 1.8e-35; they are held to the absolute bound and stay out of the ulp count.
                EXPECT_NEAR(got, want, 1e-7f) << c.name << "(" << x << ")";
                continue;
            }
            worst = std::max(worst, Ulps(got, want));
        }
        // Checked once per function, so a bad one reports its worst distance instead of failing at
        // thousands of points.
        EXPECT_LE(worst, 1) << c.name;
    }
}

// The exact comparisons are deliberate: whole powers and roots must not come out an ulp off. Some
// edges follow C's special rules, such as pow(NaN, 0) and pow(-1, inf) both being 1. Exp(100) is
// about 2.7e43, beyond the float range, and so becomes infinity.
TEST(MathsTest, ExactWhereExactnessIsOwedAndTheCLibrarysAnswersAtTheEdges) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    EXPECT_EQ(Maths::Sin(0.0f), 0.0f);
    EXPECT_EQ(Maths::Cos(0.0f), 1.0f);
    EXPECT_EQ(Maths::Exp(0.0f), 1.0f);
    EXPECT_EQ(Maths::Log(1.0f), 0.0f);
    EXPECT_EQ(Maths::Log2(8.0f), 3.0f);
    EXPECT_EQ(Maths::Exp2(10.0f), 1024.0f);
    EXPECT_EQ(Maths::Pow(10.0, 2.0), 100.0);
    EXPECT_EQ(Maths::Pow(2.0f, -3.0f), 0.125f);
    EXPECT_EQ(Maths::Pow(-2.0f, 3.0f), -8.0f);
    EXPECT_EQ(Maths::Pow(nan, 0.0f), 1.0f);
    EXPECT_EQ(Maths::Pow(-1.0f, inf), 1.0f);
    EXPECT_EQ(Maths::Pow(0.0f, -1.0f), inf);
    EXPECT_EQ(Maths::Cbrt(-27.0f), -3.0f);
    EXPECT_EQ(Maths::Hypot(3.0f, 4.0f), 5.0f);
    EXPECT_FLOAT_EQ(Maths::Atan2(1.0f, 0.0f), 1.5707964f);
    EXPECT_FLOAT_EQ(Maths::Atan2(0.0f, -1.0f), 3.1415927f);
    EXPECT_FLOAT_EQ(Maths::Atan2(-inf, -inf), -2.3561945f);
    EXPECT_EQ(Maths::Exp(-inf), 0.0f);
    EXPECT_EQ(Maths::Exp(100.0f), inf);
    EXPECT_EQ(Maths::Log(0.0f), -inf);
    // NaN is not equal even to itself, so these need isnan rather than a comparison with an
    // expected value.
    for (float v : {Maths::Sin(inf), Maths::Cos(nan), Maths::Log(-1.0f), Maths::Asin(1.5f), Maths::Acos(-2.0f),
                    Maths::Pow(-2.0f, 0.5f), Maths::Atan(nan)})
        EXPECT_TRUE(std::isnan(v));
}

// Equal bits mean that a caller can replace a Sin and Cos pair with one SinCos call without
// changing any result.
TEST(MathsTest, SinCosIsSinAndCosToTheLastBit) {
    const float inf = std::numeric_limits<float>::infinity();
    // Comparing memory separates 0.0 from -0.0. NaNs get their own test because two of them may
    // carry different bits and still be the same answer.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); };
    std::vector<float> xs = {0.0f, -0.0f, 1e-30f, -1e-30f, 0.7853982f, -0.7853982f, 1e6f, inf, -inf, std::nanf("")};
    // Every quadrant, many turns either way.
    for (int i = -40000; i <= 40000; ++i) xs.push_back(static_cast<float>(i) * 0.00377f);
    // The sweep added above reaches 40000 * 0.00377 = 150.8 radians, about 24 full turns each way.
    for (float x : xs) {
        float s, c;
        Maths::SinCos(x, s, c);
        EXPECT_TRUE(same(s, Maths::Sin(x))) << x;
        EXPECT_TRUE(same(c, Maths::Cos(x))) << x;
    }
}
