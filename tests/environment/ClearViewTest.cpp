// What clears from the picture to keep the play in view: glass shards in the way of the
// camera, and roadside structures the character has gone past.
#include <gtest/gtest.h>

#include "engine/math/Vec3.h"
#include "game/environment/ClearWhenPassed.h"
#include "game/environment/ShardSight.h"

using engine::Vec3;

TEST(ShardSightTest, HidesShardsNearTheCameraOrOnTheLineOfSightOnly) {
    const Vec3 eye{0, 10, 0}, focus{0, 5, 40};
    const struct {
        Vec3 centre;
        float radius;
        bool inTheWay;
    } cases[] = {
        {{0, 9, 5}, 0.5f, true},       // close to the camera, whatever the direction
        {{6, 5, 10}, 0.5f, true},      // near enough the camera with its size
        {{0, 7.5f, 20}, 0.5f, true},   // on the line halfway
        {{4, 7.5f, 25}, 0.5f, false},  // beside the line, beyond the margin
        {{0, 4, 45}, 0.5f, false},     // past the focus: behind what the camera follows
        {{0, 20, 30}, 1.0f, false},    // high above the line
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShardSight::InTheWay(c.centre, c.radius, eye, focus), c.inTheWay)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

TEST(ClearWhenPassedTest, AStructureClearsOnlyOnceTheCharacterIsPastIt) {
    const struct {
        Vec3 at, from, forward;
        bool passed;
    } cases[] = {
        {{0, 0, 10}, {0, 0, 0}, {0, 0, 1}, false},  // ahead
        {{0, 0, -1}, {0, 0, 0}, {0, 0, 1}, false},  // just through: its frame is still about the body
        {{0, 0, -2}, {0, 0, 0}, {0, 0, 1}, true},
        {{3, 5, -2}, {0, 0, 0}, {0, 0, 1}, true},   // height and side do not matter
        {{-2, 0, 0}, {0, 0, 0}, {1, 0, 0}, true},   // along a turned track
        {{0, 0, -9}, {0, 0, 0}, {0, 1, 0}, false},  // no running direction: nothing clears
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClearWhenPassed::Passed(c.at, c.from, c.forward), c.passed) << c.at.x << " " << c.at.z;
}
