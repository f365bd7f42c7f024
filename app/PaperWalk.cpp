/*
 * Simulates runs through a level over a list of steps sorted by distance. Walk turns the level's
 * objects into steps and gives them to a Walker, which either branches through the combinations
 * with All or draws random ones with One. Both end their runs in Leaf, which adds up the counts
 * and keeps the best and worst results.
 */
#include "PaperWalk.h"

#include <algorithm>
#include <random>
#include <vector>

#include "content/gameplay/LevelObjectKinds.h"

namespace {
struct Step {
    float distance;
    LevelObjectEncounter meet;
};

class Walker {
public:
    Walker(std::vector<Step> steps, float sprintAt) : steps_(std::move(steps)), sprintAt_(sprintAt) {
        // Combinations from step i on, to count a lost branch's leaves without walking them.
        after_.assign(steps_.size() + 1, 1);
        // Filled from the back, as each entry needs the one after it: ways of 2, 1 and 3 give 6,
        // 3, 3, 1.
        for (size_t i = steps_.size(); i-- > 0;)
            after_[i] = Mul(after_[i + 1], static_cast<uint64_t>(steps_[i].meet.ways));
    }
    uint64_t total() const { return after_[0]; }

    // Depth first from step i, sharing the run up to each choice.
    void All(size_t i, PaperRun run, PaperWalk::Result& r) {
        for (; i < steps_.size(); ++i) {
            if (!run.alive()) break;
            const Step& s = steps_[i];
            run.RunTo(s.distance);
            if (s.meet.ways > 1) {
                for (int way = 0; way < s.meet.ways; ++way) {
                    PaperRun branch = run;
                    if (s.meet.meet) s.meet.meet(way, branch);
                    All(i + 1, branch, r);
                }
                // The branches have already walked and counted the rest of the track.
                return;
            }
            if (s.meet.meet) s.meet.meet(0, run);
        }
        // A lost run stands for every combination of the steps it never met: with 2 and 3 ways
        // still to come it counts as 6.
        Leaf(run, run.alive() ? 1 : after_[i], r);
    }

    // One combination, each way drawn at random.
    void One(std::mt19937_64& random, PaperWalk::Result& r) {
        PaperRun run = Start();
        for (const Step& s : steps_) {
            if (!run.alive()) break;
            run.RunTo(s.distance);
            const int way = s.meet.ways > 1 ? static_cast<int>(random() % static_cast<uint64_t>(s.meet.ways)) : 0;
            if (s.meet.meet) s.meet.meet(way, run);
        }
        // Weight 1 even when lost early, because each draw is one sample.
        Leaf(run, 1, r);
    }

    PaperRun Start() const { return PaperRun(start_); }
    int32_t start_ = 0;

private:
    // Sticks at the maximum instead of wrapping round, so a huge total cannot look small enough to
    // walk in full.
    static uint64_t Mul(uint64_t a, uint64_t b) { return (b != 0 && a > UINT64_MAX / b) ? UINT64_MAX : a * b; }

    void Leaf(PaperRun& run, uint64_t leaves, PaperWalk::Result& r) {
        if (run.alive()) run.RunTo(sprintAt_);
        PaperRun::Result end = run.Finish();
        r.combinations += leaves;
        if (end.survives) r.surviving += leaves;
        // Ties keep the earlier run. Ends of health 40, lost at 120 and lost at 90 leave 40 as
        // best and the loss at 90 as worst.
        if (!haveBest_ || (end.survives && (!r.best.survives || end.health > r.best.health))) r.best = end;
        const bool worse = !haveWorst_ || (r.worst.survives && (!end.survives || end.health < r.worst.health)) ||
                           (!r.worst.survives && !end.survives && end.lostAt < r.worst.lostAt);
        if (worse) r.worst = end;
        haveBest_ = haveWorst_ = true;
    }

    std::vector<Step> steps_;
    std::vector<uint64_t> after_;
    float sprintAt_;
    bool haveBest_ = false, haveWorst_ = false;
};
}  // namespace

PaperWalk::Result PaperWalk::Walk(const LevelFile& level, float sprintAt, int32_t startHealth) {
    std::vector<const LevelFile::Object*> inOrder;
    for (const LevelFile::Object& o : level.objects)
        if (o.distance < sprintAt) inOrder.push_back(&o);
    // Stable, so objects at the same distance are met in file order.
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const LevelFile::Object* a, const LevelFile::Object* b) { return a->distance < b->distance; });
    std::vector<Step> steps;
    for (const LevelFile::Object* o : inOrder) {
        const LevelObjectKinds::Kind* kind = LevelObjectKinds::Find(o->kind);
        if (!kind || !kind->prepare) continue;
        LevelObjectEncounter e = kind->prepare(o->settings);
        // An object with several ways but no effect stays, since its ways still multiply the
        // combinations.
        if (e.ways <= 1 && !e.meet) continue;
        steps.push_back({o->distance, std::move(e)});
    }

    Walker walker(std::move(steps), sprintAt);
    walker.start_ = startHealth;
    Result r;
    // Twenty two-way choices make 1048576 combinations and are still walked in full; one more
    // switches to sampling.
    if (walker.total() <= kMostWalked) {
        walker.All(0, walker.Start(), r);
    } else {
        // A fixed seed, so the same file always gives the same figure.
        r.sampled = true;
        std::mt19937_64 random(12345);
        for (uint64_t k = 0; k < kMostWalked; ++k) walker.One(random, r);
    }
    r.share = r.combinations ? static_cast<double>(r.surviving) / static_cast<double>(r.combinations) : 0.0;
    return r;
}
