/*
 * Exercises a curve measured by length and the component that carries an object along it. The
 * curve tests compare evaluated, projected and travelled points with values worked out by hand or
 * found by exhaustive search. The follower tests run whole frames, 60 to the second, and check
 * that progress comes from followSpeed while the sideways offset comes from where the object
 * stands. A percent is a fraction of the length, from 0 to 1, so 0.1 on a 30-unit track is 3
 * units. Follower cases run in a loop destroy their objects and step once more before the next
 * case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "content/gameplay/LevelLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineSample.h"
#include "tests/support/SceneFixture.h"

using engine::Component;
using engine::GameObject;
using engine::Log;
using engine::Object;
using engine::Quat;
using engine::SplineCurve;
using engine::SplineFollower;
using engine::SplineSample;
using engine::Time;
using engine::Vec3;

namespace {
using Points = std::vector<Vec3>;

// A straight run along +z with unevenly spaced points, and a track with bends both ways.
const Points kStraight{{0, 0, 0}, {0, 0, 3}, {0, 0, 10}, {0, 0, 12}, {0, 0, 30}};
// The height stays 0 throughout, which lets the frame test demand that up remains world up.
const Points kBends{{0, 0, 0}, {0, 0, 10}, {6, 0, 20}, {6, 0, 30}, {-4, 0, 42}, {-4, 0, 55}};
// Out along +z, round a hairpin, back along -z ten units to the side.
const Points kHairpin{{0, 0, 0}, {0, 0, 20}, {5, 0, 26}, {10, 0, 20}, {10, 0, 0}};

// Stands in for a rigid body whose sideways velocity game code sets every physics step.
class SidewaysMover : public Component {
public:
    Vec3 velocity{};
    // The shift per step is velocity times deltaTime, so 3 units per second held for half a second
    // adds up to 1.5 units.
    void FixedUpdate() override { transform()->SetPosition(transform()->position() + velocity * Time::deltaTime); }
};

class SplineTest : public SceneFixture {
protected:
    SplineCurve* MakeCurve(const Points& pts) {
        auto* c = Create("track")->AddComponent<SplineCurve>();
        c->SetPoints(pts);
        return c;
    }
    // The object is placed before the curve is assigned, because SetSpline reads its position to
    // find the starting distance and the sideways offset. Following is switched on by the tests
    // that need it.
    SplineFollower* MakeFollower(SplineCurve* curve, Vec3 at) {
        GameObject* go = Create("runner");
        go->transform()->SetPosition(at);
        auto* f = go->AddComponent<SplineFollower>();
        f->SetSpline(curve);
        return f;
    }
    // The nearest curve point by brute force, to check Project against.
    static float BruteNearest(const SplineCurve& c, Vec3 p) {
        // Tries 20001 evenly spaced percents. On a track about 60 units long they lie some 0.003
        // apart, so for a probe on the curve the result is at most about half of that too large,
        // which fits the 2e-3 allowed by the caller.
        float best = INFINITY;
        for (int i = 0; i <= 20000; ++i) best = std::min(best, Vec3::Distance(c.EvaluatePosition(i / 20000.0), p));
        return best;
    }
};
}  // namespace

TEST_F(SplineTest, StraightCurveHasExactLengthAndPercentIsByLength) {
    struct Case {
        Points pts;
        float length;
    };
    // The second case has uneven gaps on purpose: half way must be z = 15, although the middle
    // control point is at z = 10. In the third the length is the root of 6 * 6 + 8 * 8, which is
    // 10.
    const Case cases[] = {
        {{{0, 0, 0}, {0, 0, 7}}, 7.0f},
        {kStraight, 30.0f},
        {{{1, 2, 3}, {4, 6, 3}, {7, 10, 3}}, 10.0f},
    };
    for (const Case& c : cases) {
        SplineCurve* curve = MakeCurve(c.pts);
        EXPECT_NEAR(curve->CalculateLength(), c.length, 1e-4f);
        Vec3 a = c.pts.front(), b = c.pts.back();
        for (double p : {0.0, 0.1, 0.5, 0.9, 1.0}) {
            EXPECT_EQ(curve->EvaluatePosition(p), Vec3::LerpUnclamped(a, b, float(p))) << "percent " << p;
            EXPECT_NEAR(curve->Evaluate(p).distance, p * c.length, 1e-4);
        }
        EXPECT_LT(Vec3::Angle(curve->Evaluate(0.3).forward, b - a), 0.05f);
        // Each segment adds sampleRate samples and the last point adds one more, so the five
        // points of kStraight give 4 * sampleRate + 1.
        EXPECT_EQ(curve->samples().size(), size_t((c.pts.size() - 1) * curve->sampleRate() + 1));
        for (const SplineSample& s : curve->samples())
            EXPECT_LT(Vec3::Angle(s.forward, b - a), 0.05f) << "no overshoot";
    }
}

TEST_F(SplineTest, CurvedTrackPassesThroughEveryPointAndHasAConsistentFrame) {
    SplineCurve* curve = MakeCurve(kBends);
    float polyline = 0;
    for (size_t i = 1; i < kBends.size(); ++i) polyline += Vec3::Distance(kBends[i - 1], kBends[i]);
    // Through every control point, so at least as long as the polyline, and not wildly more.
    EXPECT_GE(curve->CalculateLength(), polyline);
    EXPECT_LT(curve->CalculateLength(), polyline * 1.1f);
    EXPECT_EQ(curve->Evaluate(0).position, kBends.front());
    EXPECT_EQ(curve->Evaluate(1).position, kBends.back());
    // The percents of the inner control points are not known beforehand, so Project finds the
    // nearest curve point, which must be the control point itself.
    for (const Vec3& p : kBends) EXPECT_LT(Vec3::Distance(curve->Project(p).position, p), 1e-3f);

    const auto& samples = curve->samples();
    ASSERT_EQ(samples.size(), size_t((kBends.size() - 1) * curve->sampleRate() + 1));
    for (size_t i = 1; i < samples.size(); ++i) {
        const SplineSample& s = samples[i];
        // Strictly rising distances mean that no two samples coincide, so each step between
        // samples has a length and a direction.
        EXPECT_GT(s.distance, samples[i - 1].distance);
        EXPECT_NEAR(s.forward.magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(Vec3::Dot(s.forward, s.right), 0.0f, 1e-4f);
        EXPECT_NEAR(Vec3::Dot(s.forward, s.up), 0.0f, 1e-4f);
        EXPECT_GT(s.up.y, 0.99f) << "a flat track keeps up as world up";
        // The tangent points the way the samples run.
        EXPECT_GT(Vec3::Dot(s.forward, s.position - samples[i - 1].position), 0.0f);
    }
    EXPECT_DOUBLE_EQ(samples.back().percent, 1.0);
}

TEST_F(SplineTest, ProjectFindsTheNearestPointOverTheWholeCurve) {
    for (const Points* pts : {&kBends, &kHairpin}) {
        SplineCurve* curve = MakeCurve(*pts);
        // The last two probes lie beyond the ends of kBends. The answer there is an end point: for
        // (0, 0, -5) it is the start, 5 units away.
        const Vec3 probes[] = {{1, 0, 5}, {9, 0, 5}, {4, 3, 24}, {-20, 0, 40}, {3, -2, 15}, {0, 0, -5}, {7, 0, 60}};
        for (Vec3 p : probes) {
            SplineSample s = curve->Project(p);
            EXPECT_NEAR(Vec3::Distance(s.position, p), BruteNearest(*curve, p), 2e-3f) << p.x << "," << p.z;
            // Position and percent must describe the same place, since callers may keep the
            // percent and evaluate it later.
            EXPECT_EQ(s.position, curve->Evaluate(s.percent).position);
        }
    }
    // Near the return leg of the hairpin (which bows out a little past x = 10) the answer is the
    // return leg, not the start that comes first along the curve.
    SplineCurve* hairpin = MakeCurve(kHairpin);
    // The probe is about 1 unit from the return leg and 9 from the outward one.
    SplineSample back = hairpin->Project({9, 0, 5});
    EXPECT_NEAR(back.position.x, 10.0f, 0.5f);
    EXPECT_GT(back.percent, 0.5);
    // A restricted range keeps the answer inside it.
    SplineSample first = hairpin->Project({9, 0, 5}, 0.0, 0.4);
    // The first 0.4 of the length ends before the return leg, so the far nearer point there is not
    // a candidate and the outward leg at x = 0 wins.
    EXPECT_NEAR(first.position.x, 0.0f, 0.5f);
    EXPECT_LE(first.percent, 0.4);
}

// Project skips blocks of chords by their boxes; it must give exactly what looking at every
// chord gives, on the shipped tracks and on a long one that winds back past itself, for points
// on, beside, above and far off the track, at block edges and over part of the curve.
TEST_F(SplineTest, ProjectEqualsTheSearchOfEveryChord) {
    std::vector<Points> tracks;
    // Reads Level1.json, Level2.json and so on until a file cannot be opened, so a gap in the
    // numbering ends the list.
    for (int n = 1;; ++n) {
        std::ifstream in(std::filesystem::path(LevelLibrary::DefaultFolder()) /
                         ("Level" + std::to_string(n) + ".json"));
        if (!in) break;
        const nlohmann::json level = nlohmann::json::parse(in);
        Points pts;
        for (const auto& q : level["points"]) pts.push_back({q[0].get<float>(), q[1].get<float>(), q[2].get<float>()});
        tracks.push_back(pts);
    }
    // Without this check a wrong folder would leave the shipped tracks untested while the test
    // still passed.
    ASSERT_GE(tracks.size(), 2u);
    // The z term 12i - 0.12i² climbs to 300 at i = 50 and falls to about 290 at i = 59, so the end
    // runs back beside earlier parts while x swings between -40 and 40.
    Points winding;
    for (int i = 0; i < 60; ++i)
        winding.push_back({40.0f * std::sin(i * 0.35f), 2.0f * std::sin(i * 0.9f), 12.0f * i - 0.12f * i * i});
    tracks.push_back(winding);
    // The shortest curve searched by blocks: one segment, two blocks, every probe beside it
    // as near to several chords' ends as to one.
    tracks.push_back({{0, 0, 0}, {0, 0, 30}});
    // A fixed seed gives the same random sequence on each run, so a failing probe can be found
    // again.
    std::mt19937 rng(7);
    for (const Points& pts : tracks) {
        SplineCurve* curve = MakeCurve(pts);
        std::vector<Vec3> probes;
        const auto& samples = curve->samples();
        ASSERT_GT(samples.size(), 16u) << "long enough to be searched by blocks";
        Vec3 lo = samples[0].position, hi = lo;
        for (size_t i = 0; i < samples.size(); ++i) {
            const SplineSample& smp = samples[i];
            // Grows a box around the samples; the random probes below are spread over it.
            lo = {std::min(lo.x, smp.position.x), std::min(lo.y, smp.position.y), std::min(lo.z, smp.position.z)};
            hi = {std::max(hi.x, smp.position.x), std::max(hi.y, smp.position.y), std::max(hi.z, smp.position.z)};
            if (i % 5 == 0 || i % 8 == 0) {  // every block's edge among them
                probes.push_back(smp.position);
                probes.push_back(smp.position + smp.right * 3.5f);
                probes.push_back(smp.position - smp.right * 7.0f + smp.up * 2.0f);
            }
        }
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (int i = 0; i < 400; ++i) {
            // Widens the box by 30 units on each side: the span grows by 60 and the start moves
            // back by 30. An x range of 0 to 50 is thus probed from -30 to 80.
            Vec3 span = hi - lo + Vec3::one() * 60.0f;
            probes.push_back(lo - Vec3::one() * 30.0f + Vec3{span.x * u(rng), span.y * u(rng), span.z * u(rng)});
        }
        // From this far out the whole track is small against the distance, so many chords are
        // almost equally near and a slight difference in rounding could change the choice.
        probes.push_back({1e6f, 0, -1e6f});
        // The whole curve, a part, a reversed range, a single point and a start below 0. The test
        // does not say what the odd ranges should return, just that both searches treat them
        // alike.
        const std::pair<double, double> ranges[] = {{0.0, 1.0}, {0.2, 0.45}, {0.9, 0.1}, {0.5, 0.5}, {-1.0, 0.03}};
        for (const Vec3& p : probes)
            for (auto [from, to] : ranges) {
                SplineSample fast = curve->Project(p, from, to),
                             every = curve->ProjectBySearchingEveryChord(p, from, to);
                // Compared without a tolerance: skipping blocks may save work but must not pick
                // another point, even where two are equally near.
                ASSERT_EQ(fast.distance, every.distance)
                    << p.x << "," << p.y << "," << p.z << " in " << from << ".." << to;
                ASSERT_EQ(fast.position, every.position);
            }
    }
}

TEST_F(SplineTest, TravelMovesByLengthAndClampsAtTheEnds) {
    SplineCurve* curve = MakeCurve(kStraight);
    // On 30 units, 15 forward adds 0.5 to the percent and 6 back takes 0.2 off.
    EXPECT_NEAR(curve->Travel(0.25, 15.0f), 0.75, 1e-6);
    EXPECT_NEAR(curve->Travel(0.5, -6.0f), 0.3, 1e-6);
    EXPECT_DOUBLE_EQ(curve->Travel(0.9, 100.0f), 1.0);
    EXPECT_DOUBLE_EQ(curve->Travel(0.1, -100.0f), 0.0);
}

TEST_F(SplineTest, BadOrDegeneratePointsAreSkippedWithOneLine) {
    // The repeated point and the NaN point are dropped, which leaves (0, 0, 0) and (0, 0, 8),
    // hence two points and a length of 8. The logged index 2 counts from 0 in the list as given,
    // before anything is dropped.
    SplineCurve* curve = MakeCurve({{0, 0, 0}, {0, 0, 0}, {0, NAN, 4}, {0, 0, 8}});
    EXPECT_EQ(curve->pointCount(), 2);
    EXPECT_EQ(Log::Count("control point 2 is not a finite position"), 1u);
    EXPECT_NEAR(curve->CalculateLength(), 8.0f, 1e-4f);
    curve->SetPoint(7, {1, 1, 1});
    EXPECT_TRUE(Log::Contains("SetPoint(7) ignored"));

    // A curve without points must still answer, with zero length and the zero position; one with a
    // single point gives that point.
    SplineCurve* empty = MakeCurve({});
    EXPECT_EQ(empty->CalculateLength(), 0.0f);
    EXPECT_EQ(empty->Evaluate(0.5).position, Vec3::zero());
    EXPECT_EQ(empty->Project({3, 3, 3}).position, Vec3::zero());
    SplineCurve* single = MakeCurve({{2, 0, 2}});
    EXPECT_EQ(single->Evaluate(0.7).position, Vec3(2, 0, 2));
}

TEST_F(SplineTest, FollowerCoversFollowSpeedUnitsOfCurvePerScaledSecond) {
    struct Case {
        const Points* pts;
        float timeScale;
        float expected;  // units along the curve after one real second
    };
    const Case cases[] = {
        {&kStraight, 1.0f, 9.0f}, {&kBends, 1.0f, 9.0f}, {&kBends, 0.5f, 4.5f}, {&kBends, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SplineCurve* curve = MakeCurve(*c.pts);
        SplineFollower* f = MakeFollower(curve, c.pts->front());
        f->followSpeed = 9.0f;
        f->follow = true;
        // timeScale is global, so it is put back to 1 at the end of each case. Otherwise the
        // paused case would leave time stopped for whatever runs next.
        Time::timeScale = c.timeScale;
        Vec3 last = f->transform()->position();
        float travelled = 0;
        for (int i = 0; i < 60; ++i) {
            Step();
            // Adds up the straight hops between frames. At full speed they are 0.15 units long,
            // short enough to match the length along the bends within the tolerance.
            travelled += Vec3::Distance(f->transform()->position(), last);
            last = f->transform()->position();
        }
        EXPECT_NEAR(f->distance(), c.expected, 1e-3f);
        EXPECT_NEAR(curve->Project(last).distance, c.expected, 0.01f);
        EXPECT_NEAR(travelled, c.expected, 0.01f) << "the world distance matches the curve distance";
        if (c.expected > 0) {
            EXPECT_EQ(f->transform()->rotation(), Quat::LookRotation(f->result().forward, f->result().up));
        }
        Object::Destroy(curve->gameObject());
        Object::Destroy(f->gameObject());
        Time::timeScale = 1.0f;
        Step();
    }
}

TEST_F(SplineTest, FollowerKeepsTheSidewaysOffsetThatPhysicsGives) {
    for (const Points* pts : {&kStraight, &kBends}) {
        SplineCurve* curve = MakeCurve(*pts);
        SplineFollower* f = MakeFollower(curve, pts->front());
        auto* mover = f->gameObject()->AddComponent<SidewaysMover>();
        f->followSpeed = 9.0f;
        f->follow = true;
        // Sideways along the track's right for half a second, then nothing: the offset stays.
        Step();
        // The step just before fills in the follower's result, from which right is taken. The
        // velocity then stays fixed in world space; on kBends the shove ends within the first,
        // nearly straight 5 units, so the offset still comes to about 3 * 0.5 = 1.5.
        mover->velocity = f->result().right * 3.0f;
        StepSeconds(0.5);
        mover->velocity = {};
        StepSeconds(1.0);
        Vec3 pos = f->transform()->position();
        SplineSample on = curve->Project(pos);
        float lateral = Vec3::Dot(pos - f->result().position, f->result().right);
        EXPECT_NEAR(lateral, 1.5f, 0.1f);
        // The nearest curve point is exactly as far away as the sideways offset, so the object
        // neither lags behind nor runs ahead of its result.
        EXPECT_NEAR(Vec3::Distance(on.position, pos), std::fabs(lateral), 0.05f);
        // One step, then 30, then 60 make 91 frames of 0.15 units, or 13.65.
        EXPECT_NEAR(f->distance(), 9.0f * (1.0f + 0.5f + 1.0f / 60), 1e-3f) << "sideways moves cost no distance";
        // A shove along the track is the follower's business: the distance is unchanged by it.
        float before = f->distance();
        f->transform()->SetPosition(pos + f->result().forward * 2.0f);
        Step();
        // The 2-unit shove is dropped: the follower goes on from its own distance and adds one
        // frame, 9 / 60 = 0.15.
        EXPECT_NEAR(f->distance(), before + 9.0f / 60, 1e-3f);
        EXPECT_NEAR(Vec3::Dot(f->transform()->position() - f->result().position, f->result().right), lateral, 1e-3f);
        // Code moves the object across through the follower: the new offset is carried along,
        // and it costs no distance either.
        before = f->distance();
        // The argument is a change, not a target, and it moves the object at once, before the next
        // step.
        f->MoveAcross(-0.5f);
        EXPECT_NEAR(f->result().SidewaysOf(f->transform()->position()), lateral - 0.5f, 1e-4f);
        Step();
        EXPECT_NEAR(f->result().SidewaysOf(f->transform()->position()), lateral - 0.5f, 1e-3f);
        EXPECT_NEAR(f->distance(), before + 9.0f / 60, 1e-3f);
        Object::Destroy(curve->gameObject());
        Object::Destroy(f->gameObject());
        Step();
    }
}

TEST_F(SplineTest, FollowerWithFollowOffLeavesTheObjectAlone) {
    SplineCurve* curve = MakeCurve(kBends);
    SplineFollower* f = MakeFollower(curve, kBends.front());
    f->followSpeed = 9.0f;
    auto* mover = f->gameObject()->AddComponent<SidewaysMover>();
    mover->velocity = {2, 0, 0};
    Quat turned = Quat::Euler(0, 30, 0);
    f->transform()->SetRotation(turned);
    StepSeconds(1.0);
    // With following off the mover alone acts: 2 units per second for one second, with no pull
    // back to the track and no turn.
    EXPECT_EQ(f->transform()->position(), Vec3(2, 0, 0));
    EXPECT_EQ(f->transform()->rotation(), turned);
    EXPECT_EQ(f->distance(), 0.0f);
}

TEST_F(SplineTest, FollowerStopsAtTheEndAndRaisesTheEndEventOncePerArrival) {
    SplineCurve* curve = MakeCurve(kStraight);
    // Starting 1 unit to the side shows that the offset lasts to the end of the track and through
    // a restart.
    SplineFollower* f = MakeFollower(curve, {1, 0, 0});
    int ends = 0;
    f->onEndReached.AddListener([&] { ++ends; });
    f->followSpeed = 9.0f;
    f->follow = true;
    StepSeconds(5.0);  // 45 units of travel on a 30-unit track
    // The end is reached after about 3.3 seconds; the frames spent waiting there must not raise
    // the event again.
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(f->percent(), 1.0);
    EXPECT_EQ(f->transform()->position(), Vec3(1, 0, 30));
    // Restart moves the object at once and lets the event fire again. From 15, three seconds are
    // worth 27 units, more than the 15 that remain.
    f->Restart(0.5);
    EXPECT_EQ(f->transform()->position(), Vec3(1, 0, 15));
    StepSeconds(3.0);
    EXPECT_EQ(ends, 2);

    // Looping wraps to the start and raises the event at every wrap.
    f->wrapMode = SplineFollower::WrapMode::Loop;
    f->Restart(0.0);
    StepSeconds(7.0);  // 63 units: two wraps
    EXPECT_EQ(ends, 4);
    // 63 units less two laps of 30 leave 3: a wrap carries the overshoot on and does not drop it.
    EXPECT_NEAR(f->distance(), 3.0f, 1e-3f);
}

TEST_F(SplineTest, AssigningTheCurveSnapsToTheNearestPointKeepingTheSidewaysOffset) {
    SplineCurve* curve = MakeCurve(kStraight);
    GameObject* go = Create("runner");
    go->transform()->SetPosition({0.5f, 3.0f, 10.0f});
    auto* f = go->AddComponent<SplineFollower>();
    // Set before the curve is assigned, because the snap already uses it: the height of 3 is
    // replaced by 1, while x = 0.5 is kept as the sideways offset.
    f->motionOffset = {0.0f, 1.0f};
    f->SetSpline(curve);
    EXPECT_NEAR(f->distance(), 10.0f, 1e-4f);
    EXPECT_EQ(go->transform()->position(), Vec3(0.5f, 1.0f, 10.0f)) << "held at motionOffset.y above the track";

    // Without autoStartPosition the follower starts where its percent says.
    GameObject* other = Create("other");
    other->transform()->SetPosition({-1.0f, 0.0f, 20.0f});
    auto* g = other->AddComponent<SplineFollower>();
    // Both the flag and the percent must be in place before SetSpline, which moves the object. It
    // goes to 0.1 * 30 = 3 and its z of 20 is ignored, yet x = -1 is still taken as the offset.
    g->autoStartPosition = false;
    g->SetPercent(0.1);
    g->SetSpline(curve);
    EXPECT_EQ(other->transform()->position(), Vec3(-1.0f, 0.0f, 3.0f));
    g->SetDistance(24.0f);
    EXPECT_EQ(other->transform()->position(), Vec3(-1.0f, 0.0f, 24.0f));
}

TEST_F(SplineTest, FollowerSurvivesItsCurveBeingDestroyed) {
    SplineCurve* curve = MakeCurve(kStraight);
    SplineFollower* f = MakeFollower(curve, kStraight.front());
    f->followSpeed = 9.0f;
    f->follow = true;
    StepSeconds(0.5);
    Object::Destroy(curve->gameObject());
    Step(2);
    // The position is read after the curve is gone. Following is still on, so any later movement
    // would come from a follower that carries on without a curve.
    Vec3 at = f->transform()->position();
    EXPECT_EQ(f->spline(), nullptr);
    StepSeconds(0.5);
    EXPECT_EQ(f->transform()->position(), at);
}
