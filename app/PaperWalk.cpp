/*
 * Reduces a level to a distance-ordered list of steps and plays a PaperRun through them to find
 * which combinations of choices survive. StepsOf builds the list and fills the result's choices;
 * Walker then either branches through every combination or, above kMostWalked, draws random ones.
 * Both routes end in Leaf, which keeps the tallies and the best and worst runs. Follow uses the
 * same steps for a single line, asking a callback at each choice.
 */
#include "PaperWalk.h"

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "content/gameplay/LevelObjectKinds.h"

namespace {
struct Step {
    float distance;
    LevelObjectEncounter meet;
    // Index into the result's choices; -1 for a step without a choice.
    int choice = -1;
};

// Holds the steps and the running state of one walk. start_ must be set before One, which begins
// every draw from it, while All takes its run as an argument.
class Walker {
public:
    Walker(std::vector<Step> steps, float sprintAt) : steps_(std::move(steps)), sprintAt_(sprintAt) {
        // Combinations from step i on, to count a lost branch's leaves without walking them.
        after_.assign(steps_.size() + 1, 1);
        // Filled from the back, since each entry needs the one after it: ways of 2, 1 and 3 give
        // after_ = {6, 3, 3, 1}.
        for (size_t i = steps_.size(); i-- > 0;)
            after_[i] = Mul(after_[i + 1], static_cast<uint64_t>(steps_[i].meet.ways));
    }
    uint64_t total() const { return after_[0]; }

    // Depth first from step i, sharing the run up to each choice; returns the surviving
    // combinations below.
    uint64_t All(size_t i, PaperRun run, PaperWalk::Result& r) {
        for (; i < steps_.size(); ++i) {
            // A run already lost stops here, and after_[i] below stands for all the combinations
            // it cuts off.
            if (!run.alive()) break;
            const Step& s = steps_[i];
            run.RunTo(s.distance);
            if (s.meet.ways > 1) {
                std::vector<uint64_t> survivors(static_cast<size_t>(s.meet.ways));
                uint64_t sum = 0;
                for (int way = 0; way < s.meet.ways; ++way) {
                    // Each way gets its own copy, so what one way does to the run cannot leak into
                    // the next.
                    PaperRun branch = run;
                    if (s.meet.meet) s.meet.meet(way, branch);
                    path_.push_back(way);
                    survivors[static_cast<size_t>(way)] = All(i + 1, branch, r);
                    path_.pop_back();
                    sum += survivors[static_cast<size_t>(way)];
                }
                // Where some way still survives, a way that cannot is the first deadly choice of
                // every combination through it.
                if (sum > 0)
                    for (int way = 0; way < s.meet.ways; ++way)
                        if (survivors[static_cast<size_t>(way)] == 0)
                            deadly_[{static_cast<size_t>(s.choice), way}] += after_[i + 1];
                // The recursive calls have already walked everything past this choice, so the loop
                // must not go on to later steps.
                return sum;
            }
            if (s.meet.meet) s.meet.meet(0, run);
        }
        // After a full pass i equals steps_.size() and after_[i] is 1, so a run lost at the very
        // last step still counts once.
        return Leaf(run, run.alive() ? 1 : after_[i], r);
    }

    // One combination, each way drawn at random.
    void One(std::mt19937_64& random, PaperWalk::Result& r) {
        PaperRun run = start_;
        path_.clear();
        for (const Step& s : steps_) {
            if (!run.alive()) break;
            run.RunTo(s.distance);
            // A number is drawn only where there is a real choice, so steps with one way do not
            // shift the random sequence.
            const int way = s.meet.ways > 1 ? static_cast<int>(random() % static_cast<uint64_t>(s.meet.ways)) : 0;
            if (s.meet.ways > 1) path_.push_back(way);
            if (s.meet.meet) s.meet.meet(way, run);
        }
        Leaf(run, 1, r);
    }

    void Deadlies(PaperWalk::Result& r) const {
        for (const auto& [at, n] : deadly_) r.deadly.push_back({at.first, at.second, n});
        // The map hands entries over by choice, then way, and the stable sort keeps that order
        // among equal counts.
        std::stable_sort(r.deadly.begin(), r.deadly.end(), [](const PaperWalk::Deadly& a, const PaperWalk::Deadly& b) {
            return a.combinations > b.combinations;
        });
    }

    PaperRun start_{0};

private:
    // Saturates instead of wrapping: a product that wrapped to a small number would make total()
    // pass the kMostWalked test and start a walk that is far too long.
    static uint64_t Mul(uint64_t a, uint64_t b) { return (b != 0 && a > UINT64_MAX / b) ? UINT64_MAX : a * b; }

    // Finishes one run and books it for `leaves` combinations; returns how many of those survive,
    // which All uses to find deadly choices.
    uint64_t Leaf(PaperRun& run, uint64_t leaves, PaperWalk::Result& r) {
        if (run.alive()) run.RunTo(sprintAt_);
        PaperRun::Result end = run.Finish();
        r.combinations += leaves;
        if (end.survives) r.surviving += leaves;
        // The first run is taken even when lost, so best is filled when nothing survives. Ties
        // keep the earlier run, and a lost one never replaces a survivor.
        if (!haveBest_ || (end.survives && (!r.best.survives || end.health > r.best.health))) {
            r.best = end;
            r.bestWays = path_;
        }
        // Any lost run is worse than any survivor; between survivors less health is worse, between
        // lost runs the smaller lostAt.
        const bool worse = !haveWorst_ || (r.worst.survives && (!end.survives || end.health < r.worst.health)) ||
                           (!r.worst.survives && !end.survives && end.lostAt < r.worst.lostAt);
        if (worse) r.worst = end;
        haveBest_ = haveWorst_ = true;
        return end.survives ? leaves : 0;
    }

    std::vector<Step> steps_;
    // One entry longer than steps_; the last is 1, for the empty rest.
    std::vector<uint64_t> after_;
    // The ways taken so far, at real choices only, so entry k belongs to r.choices[k]. It is
    // shorter than the choices when the run was lost early.
    std::vector<int> path_;
    std::map<std::pair<size_t, int>, uint64_t> deadly_;
    float sprintAt_;
    bool haveBest_ = false, haveWorst_ = false;
};

// The objects that change a runner's numbers or offer a choice, in distance order, with the
// choices listed in r.
std::vector<Step> StepsOf(const LevelFile& level, float sprintAt, float from, PaperWalk::Result& r) {
    std::vector<const LevelFile::Object*> inOrder;
    // Both bounds are exclusive: an object exactly at `from` counts as already met, and one at
    // sprintAt is left out.
    for (const LevelFile::Object& o : level.objects)
        if (o.distance < sprintAt && o.distance > from) inOrder.push_back(&o);
    // Objects at equal distance keep their order in the level, so the result does not depend on
    // the sort.
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const LevelFile::Object* a, const LevelFile::Object* b) { return a->distance < b->distance; });
    std::vector<Step> steps;
    for (const LevelFile::Object* o : inOrder) {
        const LevelObjectKinds::Kind* kind = LevelObjectKinds::Find(o->kind);
        if (!kind || !kind->prepare) continue;
        LevelObjectEncounter e = kind->prepare(o->settings);
        // One way and no effect: the step could change neither the run nor the count.
        if (e.ways <= 1 && !e.meet) continue;
        Step step{o->distance, std::move(e)};
        if (step.meet.ways > 1) {
            PaperWalk::Choice c{o->distance, o->offset, o->kind, {}};
            for (int way = 0; way < step.meet.ways; ++way)
                c.ways.push_back(step.meet.wayName ? step.meet.wayName(way) : std::to_string(way));
            // Taken before the push, so it is the index the new choice is about to get.
            step.choice = static_cast<int>(r.choices.size());
            r.choices.push_back(std::move(c));
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

PaperWalk::Result WalkSteps(const LevelFile& level, float sprintAt, PaperRun start, float from) {
    PaperWalk::Result r;
    std::vector<Step> steps = StepsOf(level, sprintAt, from, r);
    Walker walker(std::move(steps), sprintAt);
    walker.start_ = start;
    // Twenty two-way choices make 1,048,576 combinations, exactly the limit, and are still walked
    // in full; a twenty-first switches to sampling.
    if (walker.total() <= PaperWalk::kMostWalked) {
        walker.All(0, walker.start_, r);
        walker.Deadlies(r);
    } else {
        // A fixed seed, so the same file always gives the same figure.
        r.sampled = true;
        std::mt19937_64 random(12345);
        // Draws are independent, so one combination can come up more than once; combinations then
        // counts draws.
        for (uint64_t k = 0; k < PaperWalk::kMostWalked; ++k) walker.One(random, r);
    }
    r.share = r.combinations ? static_cast<double>(r.surviving) / static_cast<double>(r.combinations) : 0.0;
    return r;
}
}  // namespace

PaperWalk::Result PaperWalk::Walk(const LevelFile& level, float sprintAt, int32_t startHealth) {
    // Starting at -1 keeps objects at distance 0 in the walk, as the lower bound is exclusive.
    return WalkSteps(level, sprintAt, PaperRun(startHealth), -1.0f);
}

PaperWalk::Result PaperWalk::WalkFrom(const LevelFile& level, float sprintAt, int32_t health, float from) {
    return WalkSteps(level, sprintAt, PaperRun(health, from), from);
}

float PaperWalk::SprintAt(const LevelFile& level) {
    // A negative value means no tackle_start found yet; the smallest distance wins, whatever the
    // order of the objects.
    float at = -1.0f;
    for (const LevelFile::Object& o : level.objects)
        if (o.kind == "tackle_start" && (at < 0.0f || o.distance < at)) at = o.distance;
    return at < 0.0f ? level.trackLength : at;
}

PaperRun::Result PaperWalk::Follow(const LevelFile& level, float sprintAt, int32_t startHealth,
                                   const std::function<int(const Choice&, const PaperRun&)>& pick) {
    Result r;
    PaperRun run(startHealth);
    // StepsOf fills r.choices before the first pass, so the indexes in the steps are valid inside
    // the loop.
    for (const Step& s : StepsOf(level, sprintAt, -1.0f, r)) {
        if (!run.alive()) break;
        run.RunTo(s.distance);
        int way = 0;
        // An answer out of range is pulled to the nearest way: with two ways, 5 becomes 1 and -1
        // becomes 0.
        if (s.meet.ways > 1) way = std::clamp(pick(r.choices[static_cast<size_t>(s.choice)], run), 0, s.meet.ways - 1);
        if (s.meet.meet) s.meet.meet(way, run);
    }
    if (run.alive()) run.RunTo(sprintAt);
    return run.Finish();
}
