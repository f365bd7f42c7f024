/*
 * Builds new levels by search: a seeded draw proposes drafts, cheap checks on paper drop most of
 * the unsuitable ones, and the rest are played through the real game and judged by LevelCheck.
 * What passes waits in a pool, from which levels are placed one by one so that each suits the one
 * before it. Generate drives this loop and hands back the finished texts with a report on each
 * candidate, and Run turns command options into settings and writes the files. Signature, share,
 * openings and one-step wins of the levels placed so far steer each later placement.
 */
#include "LevelGenerator.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "LevelSections.h"
#include "PaperWalk.h"
#include "content/GameContent.h"
#include "content/gameplay/LevelLibrary.h"
#include "game/gameplay/RunRules.h"

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Rounds to one decimal, halves away from zero, so 2.25 becomes 2.3. Coordinates and distances
// pass through it to keep the level files short.
double Tenth(double v) { return static_cast<double>(std::lround(v * 10.0)) / 10.0; }

std::string Percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f %%", share * 100.0);
    return buf;
}

// The seed of one candidate: the run's seed and the candidate's number, mixed so neighbouring
// numbers draw unrelated levels.
unsigned long long Mix(unsigned long long seed, int index) {
    // Equal seed and index give an equal result, so a candidate can be drawn again from its number
    // alone. The arithmetic is unsigned and wraps on overflow, which the mixing relies on.
    unsigned long long z = seed * 0x9E3779B97F4A7C15ull + static_cast<unsigned long long>(index) + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The control points: a gentle swing left and right along +z, rising where a section climbs,
// ending straight.
ojson Points(LevelDraft& d, float length, double swing) {
    // Sums the rises at one place: each adds nothing before its start, a linear share along its
    // length and its full height afterwards. A rise of 4 from 100 over 20 units gives 2 at 110 and
    // stays 4 from 120 on.
    auto height = [&](float at) {
        float y = 0.0f;
        for (const LevelDraft::Rise& r : d.rises) y += r.height * std::clamp((at - r.from) / r.length, 0.0f, 1.0f);
        return Tenth(y);
    };
    ojson points = ojson::array({ojson::array({0, 0, 0}), ojson::array({0, 0, 25})});
    const float step = 46.5f;
    float z = 25.0f;
    int k = 0;
    // With a length of 200 the limit is 160, so swing points land at 71.5 (plus swing) and 118
    // (minus swing), and 164.5 is left out.
    while (z + step < length - 40.0f) {
        z += step;
        points.push_back(ojson::array({(k++ % 2 == 0 ? swing : -swing), height(z), Tenth(z)}));
    }
    // Both closing points sit at x 0 and take the height of the track's end, so the last 40 units
    // run straight and level whatever the rises before them did.
    points.push_back(ojson::array({0, height(length), Tenth(length - 40.0f)}));
    points.push_back(ojson::array({0, height(length), Tenth(length)}));
    return points;
}

std::string Title(const std::string& tag) {
    std::string t = tag;
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which UTF-8 bytes can be.
    if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    return t;
}

// What a reason says without its numbers, so that alike reasons count together.
std::string Kind(const std::string& reason) {
    // A run of digits, with any dot that follows a digit, becomes one N: "survival share 45 %
    // outside 5 % to 30 %" turns into "survival share N % outside N % to N %". The cut at 110
    // bytes keeps the report's keys short, and reasons that differ only after it count as one.
    std::string out;
    bool digits = false;
    for (char c : reason) {
        if ((c >= '0' && c <= '9') || (digits && c == '.')) {
            if (!digits) out += 'N';
            digits = true;
            continue;
        }
        digits = false;
        out += c;
    }
    return out.substr(0, 110);
}

struct Candidate {
    LevelGenerator::Proposal proposal;
    LevelFile level;
    LevelCheck::Report report;
    std::string opening;
    // Known only after the game has played the candidate; placement uses it to ration such levels.
    bool oneStepWins = false;
};

// The levels before the first generated one, from the output folder or else the shipped one:
// their openings, and the last one's signature and share.
struct Before {
    std::set<std::string> openings;
    std::string signature;
    // Below zero means there is no earlier level to compare with, which switches off the limit on
    // how much easier the next one may be.
    double share = -1.0;
};

// Files in the output folder replace shipped ones of the same number, so a set can be continued
// where an earlier run left it. Levels from `first` on are passed over because they are about to
// be generated, and files that do not load are skipped without a message.
Before ReadBefore(const std::string& outDir, int first) {
    Before b;
    std::string error;
    std::map<int, std::string> files = LevelLibrary::LevelFiles(LevelLibrary::DefaultFolder(), error);
    for (const auto& [n, path] : LevelLibrary::LevelFiles(outDir, error)) files[n] = path;
    for (const auto& [n, path] : files) {
        if (n >= first) continue;
        LevelFile level;
        if (!LevelFile::Load(path, level, error)) continue;
        b.openings.insert(LevelGenerator::Opening(level));
        // Only the direct predecessor matters for signature and share, and only from level 13 on;
        // a set that starts earlier begins with no signature to avoid and no share to follow. The
        // openings of all loaded earlier levels count in either case.
        if (n == first - 1 && n >= 13) {
            std::ifstream in(path);
            json doc = json::parse(in, nullptr, false);
            if (doc.is_object()) b.signature = doc.value("_signature", std::string());
            b.share = LevelCheck::Examine(level, n).survivalShare;
        }
    }
    return b;
}
}  // namespace

// Draws one draft from the seed and index and returns it as a document, without judging it. The
// draws follow one another on the same draft, so adding, removing or reordering one changes the
// levels that a given seed produces.
LevelGenerator::Proposal LevelGenerator::Propose(unsigned long long seed, int index) {
    LevelDraft d(Mix(seed, index), 8.0f);
    const int width = d.Int(0, 4);
    // One draw in five gives a 6-unit road, one in five a 7-unit road and the other three the full
    // 8.
    d.roadWidth = width == 0 ? 6.0f : width == 1 ? 7.0f : 8.0f;
    LevelSections::Opening(d, d.Int(0, LevelSections::Openings() - 1));

    // The plan: a fever rush first, or a gauntlet somewhere among the others; then others
    // in a drawn order until the track is long enough.
    std::vector<std::string> others{"pairs", "slalom", "portal", "climb", "causeway"};
    std::shuffle(others.begin(), others.end(), d.random);
    std::vector<std::string> plan;
    // The two branches exclude each other: a level has either a fever section at the front or a
    // gauntlet among its first three sections, never both.
    if (d.Coin(0.7))
        plan.push_back("fever");
    else
        others.insert(others.begin() + d.Int(0, 2), "gauntlet");
    plan.insert(plan.end(), others.begin(), others.end());

    std::vector<std::string> used, abouts;
    for (const std::string& tag : plan) {
        // Tested before a section is added, so the last one may run past 250. The opening has to
        // leave the draft short of that, since the name below needs at least one used section. A
        // tag in the plan must be one that Find knows, because its result is used directly.
        if (d.at >= 250.0f) break;
        const LevelSections::Section* s = LevelSections::Find(tag);
        s->add(d);
        used.push_back(tag);
        abouts.push_back(s->about);
    }
    const float sprintAt = Tenth(d.at + 6.0f);
    d.Place("tackle_start", sprintAt, 0, ojson::object());

    // Scenery beside the road, on alternate sides.
    static const char* looks[] = {"tree", "pine", "rock"};
    // Kept apart from the draft's objects so that its size tells the side: even counts go left,
    // odd ones right. On an 8-unit road the pieces stand 10.5 to 12 units from the middle, and
    // they continue up to 30 units beyond the sprint's start.
    std::vector<ojson> scenery;
    for (float at = 10.0f; at < sprintAt + 30.0f; at += d.Real(18.0f, 26.0f)) {
        const float side = (scenery.size() % 2 == 0 ? -1.0f : 1.0f) * (d.roadWidth * 0.5f + d.Real(6.5f, 8.0f));
        scenery.push_back(ojson{{"kind", "decoration"},
                                {"distance", Tenth(at)},
                                {"offset", Tenth(side)},
                                {"settings",
                                 {{"look", looks[d.Int(0, 2)]},
                                  {"scale", std::round(d.Real(0.9f, 1.4f) * 100.0f) / 100.0f},
                                  {"turn", d.Int(-180, 180)}}}});
    }
    std::vector<ojson> objects = d.objects;
    objects.insert(objects.end(), scenery.begin(), scenery.end());
    // Stable, so at equal distances the draft's own objects keep their order and come before the
    // scenery.
    std::stable_sort(objects.begin(), objects.end(), [](const ojson& a, const ojson& b) {
        return a["distance"].get<float>() < b["distance"].get<float>();
    });

    Proposal p;
    p.index = index;
    // The signature lists the sections in order and is what placement compares to avoid two alike
    // levels in a row. Only a 6-unit road counts as narrow here, while the description mentions a
    // 7-unit road as well.
    std::string sig;
    for (const std::string& t : used) sig += (sig.empty() ? "" : " · ") + t;
    if (d.roadWidth < 7.0f) sig += " · narrow";
    p.signature = sig;
    std::string about;
    for (const std::string& a : abouts) about += (about.empty() ? "" : "; ") + a;
    p.about = Title(about) +
              (d.roadWidth < 8.0f ? "; a " + std::to_string(static_cast<int>(d.roadWidth)) + "-unit road" : "") + ".";
    const std::string second = used.size() > 1 ? used[1] : std::string("run");
    p.doc = ojson{{"name", Title(used.front()) + " " + second},
                  {"_about", p.about},
                  {"_signature", p.signature},
                  {"roadWidth", d.roadWidth}};
    // The track: long enough that the sprint starts 42 units before its end.
    float length = sprintAt + 42.0f;
    const double swing = Tenth(d.Real(2.5f, 4.0f));
    // Swings and climbs make the track longer than its extent along z, so the length is corrected
    // by measuring. With the sprint at 258 the track should be 300; if a draft of 300 measures
    // 304, the next pass uses 296. The objects stay out until the shape is settled. A draft that
    // does not parse ends the loop and is left for Generate to refuse.
    for (int pass = 0; pass < 3; ++pass) {
        p.doc["points"] = Points(d, length, swing);
        p.doc["objects"] = ojson::array();
        LevelFile level;
        std::string error;
        if (!LevelFile::Parse(p.doc.dump(), "draft.json", level, error)) break;
        length += sprintAt + 42.0f - level.trackLength;
    }
    p.doc["objects"] = objects;
    return p;
}

std::string LevelGenerator::Opening(const LevelFile& level) { return LevelCheck::Opening(level); }

// Writes the document with each field on a line of its own and each object of the level on one
// line, which keeps the files readable and easy to compare. Fields keep the order in which Propose
// set them, and keys go through the JSON writer so that they are quoted and escaped.
std::string LevelGenerator::Text(const ojson& doc) {
    std::string out = "{\n";
    bool firstField = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        out += firstField ? "" : ",\n";
        firstField = false;
        out += "  " + ojson(it.key()).dump() + ": ";
        if (it.key() == "objects") {
            out += "[\n";
            for (size_t k = 0; k < it->size(); ++k)
                out += "    " + (*it)[k].dump() + (k + 1 < it->size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += it->dump();
        }
    }
    return out + "\n}\n";
}

// Names the players who choose by position alone and still reach the sprint from the game's start
// health. Generate wants an empty list: a level that can be won without reading the numbers is
// turned down before any run is spent on it.
std::vector<std::string> LevelGenerator::PaperSurvivors(const LevelFile& level) {
    const float sprintAt = PaperWalk::SprintAt(level);
    // Where each way of a choice lies across the road.
    auto laterals = [&](const PaperWalk::Choice& c) {
        // The ways of a pair lie 2 units to each side of its offset. A single gate is either taken
        // at its offset or passed 3 units further towards the middle. Other choices split the road
        // into equal lanes: three ways on a 6-unit road lie at -2, 0 and 2.
        std::vector<float> at;
        const size_t n = c.ways.size();
        if (c.kind == "gate_pair")
            at = {c.offset - 2.0f, c.offset + 2.0f};
        else if (c.kind == "gate")
            at = {c.offset, c.offset + (c.offset > 0 ? -3.0f : 3.0f)};
        else
            for (size_t k = 0; k < n; ++k)
                at.push_back((static_cast<float>(k) + 0.5f) / static_cast<float>(n) * level.roadWidth -
                             level.roadWidth * 0.5f);
        return at;
    };
    std::vector<std::string> alive;
    for (const char* who : {"left", "right", "nearer", "missed"}) {
        const std::string name = who;
        float last = 0.0f;
        // Carries the last place across from one choice to the next, starting in the middle for
        // each player. After a pass at 2, with ways at -2 and 2, "nearer" takes 2 and "missed"
        // takes -2. Ties keep the earlier way, as the comparisons are strict.
        auto pick = [&](const PaperWalk::Choice& c, const PaperRun&) {
            const std::vector<float> at = laterals(c);
            int way = 0;
            for (int k = 1; k < static_cast<int>(at.size()); ++k) {
                const float a = at[static_cast<size_t>(k)], b = at[static_cast<size_t>(way)];
                if ((name == "right" && a > b) || (name == "nearer" && std::fabs(a - last) < std::fabs(b - last)) ||
                    (name == "missed" && std::fabs(a - last) > std::fabs(b - last)))
                    way = k;
            }
            last = at[static_cast<size_t>(way)];
            return way;
        };
        if (PaperWalk::Follow(level, sprintAt, RunRules::StartHealth(), pick).survives) alive.push_back(name);
    }
    return alive;
}

// Returns true only when all wanted levels were found, and only then fills `files`. When the
// budget runs out first, the report is still complete and the error names the commonest reason;
// when a folder, file or run fails, the report stays untouched, and Run tells the two cases apart
// by that.
bool LevelGenerator::Generate(const Settings& s, ojson& report, std::vector<std::pair<std::string, std::string>>& files,
                              std::string& error) {
    const Before before = ReadBefore(s.outDir, s.first);
    std::set<std::string> openings = before.openings;
    std::string lastSignature = before.signature;
    double lastShare = before.share;
    int oneStepWins = 0;

    // The candidates and their runs go to a scratch folder, or are kept under --data-dir.
    std::string pattern = (fs::temp_directory_path() / "valtoris-generate-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable copy that ends in a null
    // byte. It is not called when a folder to keep was given.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (s.keepDir.empty() && !mkdtemp(buf.data())) {
        error = "cannot make a folder for the candidates' runs in " + fs::temp_directory_path().string();
        return false;
    }
    const fs::path work = s.keepDir.empty() ? fs::path(buf.data()) : fs::path(s.keepDir);
    std::error_code ec;
    fs::create_directories(work, ec);

    ojson tried = ojson::array();
    std::map<std::string, int> reasons;
    std::vector<Candidate> pool;
    std::vector<Candidate> accepted;
    int next = 0;
    const bool terminal = isatty(STDERR_FILENO);
    // Notes a candidate that is out for good, with all its reasons, and counts each reason by
    // stage and kind. The share is left out for a level that is not valid.
    auto reject = [&](const Candidate& c, const std::string& stage, const std::vector<std::string>& why) {
        ojson entry{{"candidate", c.proposal.index},
                    {"signature", c.proposal.signature},
                    {"stage", stage},
                    {"accepted", false},
                    {"reasons", why}};
        if (c.report.valid) entry["survival_share"] = c.report.survivalShare;
        tried.push_back(entry);
        for (const std::string& w : why) ++reasons[stage + ": " + Kind(w)];
    };

    // The budget counts proposals, including those refused on paper, so the search always ends.
    // The number is that of the next free level; a candidate may later be placed under a higher
    // one.
    while (static_cast<int>(accepted.size()) < s.count && next < s.budget) {
        const int number = s.first + static_cast<int>(accepted.size());
        // Propose a batch and keep what passes on paper.
        std::vector<Candidate> batch;
        std::vector<LevelCheck::Report> reports;
        for (int k = 0; k < kBatch && next < s.budget; ++k) {
            Candidate c;
            c.proposal = Propose(s.seed, next++);
            const std::string name = "Level" + std::to_string(number) + ".json";
            std::string why;
            if (!LevelFile::Parse(c.proposal.doc.dump(), name, c.level, why)) {
                reject(c, "paper", {"refused: " + why});
                continue;
            }
            c.report = LevelCheck::Examine(c.level, number);
            c.opening = Opening(c.level);
            // Collects all reasons instead of stopping at the first, so that the report shows what
            // the proposals tend to fail on. A warning, which does not refuse a hand-made level,
            // is enough to turn down a generated one.
            std::vector<std::string> paper;
            if (!c.report.valid) paper.push_back(c.report.error);
            for (const std::string& w : c.report.warnings) paper.push_back("note: " + w);
            if (c.report.survivalShare < kLowestShare || c.report.survivalShare > kHighestShare)
                paper.push_back("survival share " + Percent(c.report.survivalShare) + " outside " +
                                Percent(kLowestShare) + " to " + Percent(kHighestShare));
            if (!c.report.best.survives) paper.push_back("no way through survives");
            for (const std::string& who : PaperSurvivors(c.level))
                paper.push_back("on paper the " + who + " player survives");
            if (openings.count(c.opening)) paper.push_back("opens like a level already in the set");
            if (!paper.empty()) {
                reject(c, "paper", paper);
                continue;
            }
            const fs::path dir = work / ("candidate" + std::to_string(c.proposal.index));
            fs::create_directories(dir, ec);
            const fs::path file = dir / name;
            std::ofstream out(file);
            out << Text(c.proposal.doc);
            if (!out) {
                error = "cannot write " + file.string();
                if (s.keepDir.empty()) fs::remove_all(work, ec);
                return false;
            }
            c.report.path = file.string();
            batch.push_back(std::move(c));
        }
        // Play what passed on paper, all at once, through the check.
        // Each candidate of a batch plays under a number of its own past the shipped ones, so
        // that their runs keep apart; no rule of the game reads the number.
        for (const Candidate& c : batch) {
            // Pushed in the order of the batch, since the judging below pairs reports[k] with
            // batch[k].
            reports.push_back(c.report);
            reports.back().number = kPlayNumber + static_cast<int>(reports.size());
        }
        if (!reports.empty()) {
            auto progress = [&](size_t done, size_t all) {
                if (!terminal) return;
                std::fprintf(stderr, "\rvaltoris: %zu of %d levels, candidate %d: playing %zu of %zu runs   ",
                             accepted.size(), s.count, next, done, all);
                std::fflush(stderr);
            };
            if (!LevelCheck::Play(s.game, reports, {1, 2, 3, 4, 5}, 3, work.string(), s.parallel, progress, error)) {
                if (s.keepDir.empty()) fs::remove_all(work, ec);
                return false;
            }
            if (terminal) std::fprintf(stderr, "\r%78s\r", "");
        }
        for (size_t k = 0; k < batch.size(); ++k) {
            Candidate& c = batch[k];
            // Judged on its own by the rules of the levels past the thirteenth; the rules over
            // the set (the curve, the one-step player's share) wait for its place.
            std::vector<LevelCheck::Report> one{reports[k]};
            one.front().number = std::max(number, 14);
            LevelCheck::Judge(one);
            // And as `--check-levels --seed 1` sees it, with the first seed's runs only.
            std::vector<LevelCheck::Report> first{one.front()};
            // Keeps the runs of seed 1 and those of the random players, whatever their seed.
            // Averages and counts over fewer runs can fail a rule that all five seeds together
            // pass.
            auto others = [](std::vector<LevelCheck::BotRun>& runs) {
                std::erase_if(runs, [](const LevelCheck::BotRun& r) { return r.seed != 1 && r.player != "random"; });
            };
            others(first.front().autoplay);
            others(first.front().players);
            LevelCheck::Judge(first);
            for (const std::string& f : first.front().failures)
                if (std::find(one.front().failures.begin(), one.front().failures.end(), f) ==
                    one.front().failures.end())
                    one.front().failures.push_back("with seed 1 alone: " + f);
            one.front().number = number;
            c.report = one.front();
            if (!c.report.failures.empty() || !LevelCheck::AllGood(one)) {
                reject(c, "play", c.report.failures);
                continue;
            }
            for (const LevelCheck::BotRun& r : c.report.players)
                if (r.player == "one_step" && r.outcome == "win") c.oneStepWins = true;
            // The pool outlives the batch: a candidate that is too easy for the next place, or too
            // like the last level, can still fit after others have been placed.
            pool.push_back(std::move(c));
        }
        // Fill the levels in order from what passed.
        for (bool placed = true; placed && static_cast<int>(accepted.size()) < s.count;) {
            // Each placement changes what may follow, so the scan starts again from the oldest
            // candidate and ends once a full pass places nothing.
            placed = false;
            for (size_t k = 0; k < pool.size(); ++k) {
                Candidate& c = pool[k];
                const int placedCount = static_cast<int>(accepted.size()) + 1;
                // With a last share of 0.20 the next level may reach 0.30; the tiny extra absorbs
                // rounding. Levels the one-step player wins must stay under half of those placed:
                // such a level is held back as the first (2 against 1) and as the second (2
                // against 2), and can be the third (2 against 3).
                if (c.proposal.signature == lastSignature || openings.count(c.opening) ||
                    (lastShare >= 0.0 && c.report.survivalShare > lastShare + 0.10 + 1e-9) ||
                    (oneStepWins + (c.oneStepWins ? 1 : 0)) * 2 >= placedCount)
                    continue;
                // The check's own rules over the set, with the levels placed so far.
                std::vector<LevelCheck::Report> set;
                for (const Candidate& a : accepted) set.push_back(a.report);
                set.push_back(c.report);
                set.back().number = s.first + static_cast<int>(accepted.size());
                LevelCheck::Judge(set);
                bool fits = true;
                // A failure on any level blocks the newcomer, including one that its arrival
                // causes on a level already placed.
                for (const LevelCheck::Report& r : set) fits = fits && r.failures.empty();
                if (!fits) continue;
                lastSignature = c.proposal.signature;
                lastShare = c.report.survivalShare;
                openings.insert(c.opening);
                oneStepWins += c.oneStepWins ? 1 : 0;
                const int n = s.first + static_cast<int>(accepted.size());
                c.report.number = n;
                tried.push_back(ojson{{"candidate", c.proposal.index},
                                      {"signature", c.proposal.signature},
                                      {"stage", "play"},
                                      {"accepted", true},
                                      {"level", n},
                                      {"survival_share", c.report.survivalShare},
                                      {"one_step_wins", c.oneStepWins}});
                std::fprintf(stderr, "valtoris: Level%d.json: %s (candidate %d, %s survive%s)\n", n,
                             c.proposal.signature.c_str(), c.proposal.index, Percent(c.report.survivalShare).c_str(),
                             c.oneStepWins ? "" : ", the one-step player loses");
                // Everything that reads the candidate comes before this move, because `c` refers
                // to the pool's own element. Erasing it shifts the elements behind it, so the scan
                // is left at once.
                accepted.push_back(std::move(c));
                pool.erase(pool.begin() + static_cast<long>(k));
                placed = true;
                break;
            }
        }
    }
    if (s.keepDir.empty()) fs::remove_all(work, ec);

    // What remains was good but never found a place. It is listed under its own stage and does not
    // enter the counts of rejections.
    for (const Candidate& c : pool)
        tried.push_back(ojson{{"candidate", c.proposal.index},
                              {"signature", c.proposal.signature},
                              {"stage", "placement"},
                              {"accepted", false},
                              {"reasons", {"passed the check but did not fit the curve when there was room"}}});
    // Entries were added as decisions fell, so accepted and leftover candidates sit out of order
    // until they are sorted by number.
    std::stable_sort(tried.begin(), tried.end(), [](const ojson& a, const ojson& b) {
        return a["candidate"].get<int>() < b["candidate"].get<int>();
    });
    ojson counted = ojson::object();
    // Negated counts make the plain ascending sort put the commonest reason first, with ties in
    // alphabetical order. The ordered JSON object then keeps that sequence in the report.
    std::vector<std::pair<int, std::string>> byCount;
    for (const auto& [why, n] : reasons) byCount.push_back({-n, why});
    std::sort(byCount.begin(), byCount.end());
    for (const auto& [n, why] : byCount) counted[why] = -n;
    ojson levels = ojson::array();
    for (size_t k = 0; k < accepted.size(); ++k) {
        const Candidate& c = accepted[k];
        levels.push_back(ojson{{"file", "Level" + std::to_string(s.first + static_cast<int>(k)) + ".json"},
                               {"candidate", c.proposal.index},
                               {"signature", c.proposal.signature},
                               {"about", c.proposal.about},
                               {"survival_share", c.report.survivalShare},
                               {"best_health", c.report.best.health},
                               {"one_step_wins", c.oneStepWins}});
    }
    report = ojson{{"seed", s.seed},     {"first", s.first},      {"wanted", s.count},
                   {"budget", s.budget}, {"candidates", next},    {"accepted", accepted.size()},
                   {"levels", levels},   {"rejections", counted}, {"tried", tried}};
    if (static_cast<int>(accepted.size()) < s.count) {
        error = "only " + std::to_string(accepted.size()) + " of " + std::to_string(s.count) +
                " levels found in a budget of " + std::to_string(s.budget) + " candidates";
        if (!byCount.empty()) error += "; most often turned down for: " + byCount.front().second;
        return false;
    }
    for (size_t k = 0; k < accepted.size(); ++k) {
        ojson doc = accepted[k].proposal.doc;
        files.push_back({"Level" + std::to_string(s.first + static_cast<int>(k)) + ".json", Text(doc)});
    }
    return true;
}

// Returns 0 when all levels were written, 1 when the search ended short of the wanted number, and
// 2 when the work itself could not be done. No level file is written unless the whole set was
// found.
int LevelGenerator::Run(const Options& o) {
    RegisterContent(ContentOptions{});
    Settings s;
    s.count = o.generateLevels;
    s.first = o.firstLevel;
    s.seed = o.seed.value_or(1);
    s.budget = o.candidates > 0 ? o.candidates : 20 * o.generateLevels;
    s.outDir = o.outDir;
    if (!o.dataDir.empty()) s.keepDir = (fs::path(o.dataDir) / "generate-levels").string();
    // hardware_concurrency may return 0 when it cannot tell, and at least one run must be allowed
    // at a time.
    s.parallel = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::error_code ec;
    // The link leads to the running program, so the candidates are played by the same build that
    // generates them. It exists on Linux only.
    s.game = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        std::fprintf(stderr, "valtoris: cannot find the game's own program to play the levels\n");
        return 2;
    }
    fs::create_directories(s.outDir, ec);
    // The outcome of creating the folder is judged here instead of by its error code, which also
    // accepts a folder that was there before.
    if (!fs::is_directory(s.outDir)) {
        std::fprintf(stderr, "valtoris: --out %s is not a folder that can be made\n", s.outDir.c_str());
        return 2;
    }
    ojson report;
    std::vector<std::pair<std::string, std::string>> files;
    std::string error;
    // The report is written before the result is looked at, so that a search that fell short still
    // leaves its reasons on disk.
    const bool done = Generate(s, report, files, error);
    const fs::path reportFile = fs::path(s.outDir) / "generate-report.json";
    std::ofstream out(reportFile);
    out << report.dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "valtoris: cannot write %s\n", reportFile.string().c_str());
        return 2;
    }
    if (!done) {
        std::fprintf(stderr, "valtoris: --generate-levels: %s (see %s)\n", error.c_str(), reportFile.string().c_str());
        // Only a search that ran to its end fills in "tried"; without it Generate stopped early,
        // and the status is 2.
        return report.is_object() && report.contains("tried") ? 1 : 2;
    }
    for (const auto& [name, text] : files) {
        std::ofstream level(fs::path(s.outDir) / name);
        level << text;
        if (!level) {
            std::fprintf(stderr, "valtoris: cannot write %s\n", (fs::path(s.outDir) / name).string().c_str());
            return 2;
        }
    }
    std::fprintf(stderr, "valtoris: wrote %zu levels to %s from %s candidates\n", files.size(), s.outDir.c_str(),
                 report["candidates"].dump().c_str());
    return 0;
}
