/*
 * Pins down the conventions and exact results of the engine's rotations, matrices, vectors, scalar
 * helpers and colours. Most tests compare within a small tolerance against values worked out by
 * hand. Three compare float bits instead, because a shortcut there must give the very result of
 * the longer computation it stands for.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

using engine::Matrix4;
using engine::Quat;
using engine::Rgba;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
// The default tolerance leaves room for expected values written to four digits, such as 0.7071.
void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Rotation, EulerTurnsForwardTheWayTheGameExpects) {
    // The last case shows the order of turns: pitching down 45 gives (0, -0.7071, 0.7071), and the
    // yaw of 90 then carries z over to x, giving (0.7071, -0.7071, 0).
    struct Case {
        Vec3 euler, forward;
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}},  // yaw right
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},  // pitch down
        {{0, 0, 90}, {0, 0, 1}},   // roll keeps forward
        {{45, 90, 0}, {0.7071f, -0.7071f, 0}},
    };
    for (auto& c : cases) ExpectVec(Quat::Euler(c.euler) * Vec3::forward(), c.forward);
    // Roll leaves forward alone, so its direction has to be checked on another axis: a positive
    // roll lifts right towards up.
    ExpectVec(Quat::Euler(0, 0, 90) * Vec3::right(), {0, 1, 0});
}

TEST(Rotation, EulerAnglesRoundTripInZeroTo360) {
    Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {-30, -60, 0}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        Vec3 back = q.eulerAngles();
        // The rotations are compared, not the angles, because several angle triples describe one
        // turn: -30 and -60 have to come back as values in the 0 to 360 range.
        EXPECT_TRUE(Quat::Euler(back) == q) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectVec(Quat::Euler(0, -90, 0).eulerAngles(), {0, 270, 0});
}

TEST(Rotation, EulerIsItsThreeTurnsToTheLastBit) {
    // The run reports hang on these floats: Euler is yaw * pitch * roll, each an AngleAxis about
    // its unit axis, exactly, zero angles (either sign) included.
    Vec3 cases[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {12.5f, 0, 0}, {0, -90, 0}, {0, 0, 181}, {33, -47, 0.25f}};
    for (Vec3 e : cases) {
        Quat want = Quat::AngleAxis(e.y, Vec3::up()) * Quat::AngleAxis(e.x, Vec3::right()) *
                    Quat::AngleAxis(e.z, Vec3::forward());
        Quat q = Quat::Euler(e);
        // Comparing bits tells -0.0 from 0.0, which a plain float comparison takes as equal.
        const float got[4] = {q.x, q.y, q.z, q.w}, wanted[4] = {want.x, want.y, want.z, want.w};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(wanted[i]))
                << e.x << "," << e.y << "," << e.z << " component " << i;
    }
}

TEST(Matrices, TranslationOfAProductIsTheProductsColumnToTheLastBit) {
    // A moved transform's position is made without the rest of its matrix; it must be the
    // column the whole product makes, signed zeros, infinities and huge sums included.
    const float inf = INFINITY;
    // The parents are chosen for trouble in the sums. In the fourth, 1e30 times the scale of 1e8
    // is about 1e38, close to the float limit of about 3.4e38, so a different order of multiplying
    // or adding could show.
    struct Case {
        Matrix4 parent;
        Vec3 t;
    } cases[] = {
        {Matrix4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 2, 2}), {0.1f, -7, 3e5f}},
        {Matrix4::TRS({-0.0f, 0, -0.0f}, Quat{}, {1, 1, 1}), {-0.0f, -0.0f, 0}},
        {Matrix4::TRS({-0.0f, -0.0f, -0.0f}, Quat::Euler(0, 180, 0), {-1, 1, 0.5f}), {0, -0.0f, -0.0f}},
        {Matrix4::TRS({1e30f, -1e30f, 5}, Quat::Euler(33, -47, 0.25f), {1e8f, 3, 1e-8f}), {1e30f, 2, -1e-30f}},
        {Matrix4::TRS({inf, 0, -inf}, Quat::Euler(0, 90, 0), {1, 1, 1}), {1, 0, 0}},
        {Matrix4::Perspective(60, 0.5f, 0.1f, 100), {0.25f, -3, 12}},
    };
    for (const Case& c : cases) {
        // The child's rotation and scale fill only its first three columns, so these arbitrary
        // values must not affect column 3 of the product, which depends on the parent and the
        // child's translation alone.
        const Matrix4 full = c.parent * Matrix4::TRS(c.t, Quat::Euler(5, 6, 7), {3, 4, 5});
        const Vec3 got = c.parent.TranslationOfProduct(c.t);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(full(i, 3)))
                << c.t.x << "," << c.t.y << "," << c.t.z << " row " << i;
    }
}

TEST(Rotation, HalfOfAMirroredAngleIsTheMirroredHalfBelowAQuarterTurn) {
    // A pose that swings two limbs against each other works out one half turn for both: the
    // sine is odd and the cosine even to the last bit, for angles short of 90 degrees.
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    // Zero is left out: negating its sine would give -0.0, whose bits differ from 0.0, so the two
    // zeros are compared on their own below. The last entry is the largest float under 90, right
    // at the limit of the promise.
    std::vector<float> angles = {1e-30f, 1e-7f, 0.001f, 8.0f, 45.0f, 89.999f, std::nextafter(90.0f, 0.0f)};
    for (float a = 0.0137f; a < 90.0f; a += 0.0731f) angles.push_back(a);
    for (float a : angles) {
        // Equal bits here let a caller compute one half turn and flip only the sign of s for the
        // opposite angle.
        const Quat::HalfTurn h = Quat::Half(a), m = Quat::Half(-a);
        EXPECT_EQ(bits(m.s), bits(-h.s)) << a;
        EXPECT_EQ(bits(m.c), bits(h.c)) << a;
    }
    // A zero's sine has no sign to mirror: both zeros give the same pair.
    EXPECT_EQ(bits(Quat::Half(-0.0f).s), bits(Quat::Half(0.0f).s));
    EXPECT_EQ(bits(Quat::Half(-0.0f).c), bits(Quat::Half(0.0f).c));
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
    Quat q = Quat::LookRotation({1, 0, 1});
    ExpectVec(q * Vec3::forward(), Vec3(1, 0, 1).normalized());
    ExpectVec(q * Vec3::up(), {0, 1, 0});
    ExpectVec(Quat::LookRotation({0, 0, -1}) * Vec3::right(), {-1, 0, 0});
    // A zero vector has no direction to look in, and the answer is no rotation rather than NaN
    // from normalising it.
    EXPECT_TRUE(Quat::LookRotation(Vec3::zero()) == Quat::identity());
}

// Factors outside 0 to 1 stop at the ends, so 2 gives b and -1 gives a.
TEST(Rotation, NormalizedBlendClampsAndTakesShortArc) {
    Quat a = Quat::identity(), b = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(Quat::Lerp(a, b, 2.0f) == b);
    EXPECT_TRUE(Quat::Lerp(a, b, -1.0f) == a);
    Quat half = Quat::Lerp(a, b, 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    // Negating all four components describes the same rotation. The blend must notice this and
    // still pass through 45 degrees instead of going the long way round.
    Quat negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quat::Lerp(a, negB, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
}

TEST(Scalars, MoveTowardsLerpAndEquality) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    // The distance from the origin to (3, 4, 0) is 5, so a step of 2.5 gets exactly halfway. The
    // step of 6 on the next line would overshoot and has to stop on the target.
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), Vec3(1.5f, 2, 0));
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {3, 4, 0}, 6), Vec3(3, 4, 0));
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 2), Vec3(10, 0, 0));
    // Vector equality is approximate: a difference of about 0.000009 passes and 0.00002 does not,
    // so the tolerance lies between them.
    EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3.000009f));
    EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1, 2, 3.00002f));
}

TEST(Colours, HsvConversionAndClampedBlend) {
    EXPECT_EQ(Rgba::HSVToRGB(0, 1, 1), Rgba(1, 0, 0));
    EXPECT_EQ(Rgba::HSVToRGB(1.0f / 3, 1, 1), Rgba(0, 1, 0));
    // Hue 0.5 is cyan. At half saturation the missing red rises to 1 * (1 - 0.5) = 0.5, while
    // green and blue stay at the full value.
    EXPECT_EQ(Rgba::HSVToRGB(0.5f, 0.5f, 1), Rgba(0.5f, 1, 1));
    EXPECT_EQ(Rgba::HSVToRGB(0, 0, 0.3f), Rgba(0.3f, 0.3f, 0.3f));
    float h, s, v;
    Rgba::RGBToHSV(Rgba::HSVToRGB(0.7f, 0.4f, 0.9f), h, s, v);
    EXPECT_NEAR(h, 0.7f, 1e-3f);
    EXPECT_NEAR(s, 0.4f, 1e-3f);
    EXPECT_NEAR(v, 0.9f, 1e-3f);
    EXPECT_EQ(Rgba::Lerp(Rgba::black(), Rgba::white(), 3), Rgba::white());
}
