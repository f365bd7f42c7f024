#include "LevelSections.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "Autopilot.h"
#include "content/gameplay/CharacterTemplate.h"
#include "content/gameplay/LevelObjectKinds.h"
#include "game/gameplay/RoadRules.h"
#include "game/gameplay/RunRules.h"

namespace {
using ojson = nlohmann::ordered_json;

// Rounded to a tenth, so a file reads "24.3", not "24.299999".
double Tenth(double v) { return static_cast<double>(std::lround(v * 10.0)) / 10.0; }

// What meeting an object of the kind with these settings does, read by the kind's own reader
// as the loader will read the written file.
LevelObjectEncounter Encounter(const std::string& kind, const nlohmann::json& settings) {
    const LevelObjectKinds::Kind* k = LevelObjectKinds::Find(kind);
    if (!k || !k->read || !k->prepare) return {};
    std::any record;
    k->read(settings, nullptr, record);
    return k->prepare(record);
}

// Health after a gate, from the health before, with the game's arithmetic.
int After(const std::string& label, int health) {
    PaperRun run(health);
    LevelObjectEncounter e = Encounter("gate", nlohmann::json{{"op", label}});
    if (e.meet) e.meet(0, run);
    return run.alive() ? run.health() : -1;
}

// A crowd a runner takes whole: one row of three, close together.
void Crowd(LevelDraft& d, float at, float offset) {
    d.Place("human", at, offset, ojson{{"count", 3}, {"spacing", 0.8}});
}

// A pair whose better side depends on the health there: a gain against a multiplier whose
// turning point lies near the health the line has, or two costs of which one is smaller.
void ThinkingPair(LevelDraft& d, float at) {
    const int h = d.Health();
    std::string a, b;
    if (h > 140 || (h > 60 && d.Coin(0.4))) {
        // Both cost: a big minus against a division, or a division against a small minus.
        const int div = d.Coin() ? 2 : 3;
        const int even = h - h / div;
        a = LevelSections::Label('/', div);
        b = LevelSections::Label('-', std::max(5, even + d.Int(-even / 3, even / 3)));
    } else {
        const int mul = h < 25 ? 3 + d.Int(0, 1) : (d.Coin(0.6) ? 2 : 3);
        const int even = h * (mul - 1);
        a = LevelSections::Label('x', mul);
        b = LevelSections::Label('+', std::max(3, even + d.Int(-even / 3, even / 3)));
    }
    const int ha = After(a, h), hb = After(b, h);
    const bool aBetter = ha >= hb;
    d.Pair(at, aBetter ? a : b, aBetter ? b : a, d.Coin());
}

// A mine on one lane of the road, or swaying round it.
void Mine(LevelDraft& d, float at, float offset, bool sway) {
    ojson s = ojson::object();
    if (sway) {
        const float half = d.roadWidth * 0.5f;
        const double amplitude = Tenth(std::min(d.Real(0.8f, 1.3f), half - std::fabs(offset) - 0.1f));
        if (amplitude > 0.3f)
            s["sway"] = ojson{{"amplitude", amplitude}, {"period", d.Int(3, 4)}, {"phase", Tenth(d.Real(0, 1))}};
    }
    d.Place("mine", at, offset, s);
}

// ---- the sections ----

// Two killing gates, their sides changing with a harmless pair between: a player who always
// takes one side meets one of them, one who stays where it is meets the second, one who
// always crosses to the other side meets the first or the second.
void Gauntlet(LevelDraft& d) {
    const float s = d.at;
    const bool first = d.Coin();
    for (int k = 0; k < 3; ++k) {
        const float at = s + 8.0f + static_cast<float>(k) * 17.0f;
        const int h = d.Health();
        if (k == 1) {
            // Harmless: a little more or a little less.
            d.Pair(at, LevelSections::Label('+', d.Int(3, 12)), LevelSections::Label('-', d.Int(2, 8)), d.Coin());
            continue;
        }
        const bool killLeft = k == 0 ? first : !first;
        const std::string kill = LevelSections::Label('-', h + d.Int(8, 60));
        std::string good;
        switch (d.Int(0, 3)) {
            case 0:
                good = LevelSections::Label('+', d.Int(5, 30));
                break;
            case 1:
                good = h < 150 ? "x2" : "/2";
                break;
            case 2:
                good = LevelSections::Label('-', d.Int(2, std::max(3, h / 4)));
                break;
            default:
                good = h < 60 ? "x3" : "/3";
                break;
        }
        d.Pair(at, good, kill, !killLeft);
    }
    d.at = s + 48.0f;
}

// A slalom of mines on alternate lanes, swaying ones among them, with spikes and a crowd.
void Slalom(LevelDraft& d) {
    const float s = d.at;
    const float lane = std::min(2.3f, d.Edge() - 0.5f);
    bool left = d.Coin();
    const int mines = d.Int(4, 5);
    float at = s + 8.0f;
    for (int k = 0; k < mines; ++k) {
        Mine(d, at, left ? -lane : lane, d.Coin(0.4));
        left = !left;
        at += d.Real(9.0f, 11.0f);
    }
    if (d.Coin(0.6)) {
        d.Place("spikes", at + 2.0f, 0, ojson{{"length", d.Int(2, 4)}});
        at += 10.0f;
    }
    Crowd(d, at + 4.0f, 0);
    ThinkingPair(d, at + 18.0f);
    d.at = at + 24.0f;
}

// A portal with its forms, a magnet and crowds on both lanes, and a pair to spend them on.
void Portal(LevelDraft& d) {
    static const char* forms[] = {"Fire", "Heart", "Thunder", "Water"};
    const float s = d.at;
    std::vector<std::string> gates;
    const int n = d.Int(2, 3);
    while (static_cast<int>(gates.size()) < n) {
        std::string f = forms[d.Int(0, 3)];
        if (std::find(gates.begin(), gates.end(), f) == gates.end()) gates.push_back(f);
    }
    d.Place("portal", s + 8.0f, 0, ojson{{"gates", gates}}, n / 2);
    d.Place("magnet", s + 18.0f, 0, ojson::object());
    const bool left = d.Coin();
    Crowd(d, s + 24.0f, left ? -1.2f : 1.2f);
    Crowd(d, s + 33.0f, left ? 1.2f : -1.2f);
    ThinkingPair(d, s + 46.0f);
    d.at = s + 52.0f;
}

// A climb past single buildings on alternate sides, one of them swaying, to a building pair.
void Climb(LevelDraft& d) {
    const float s = d.at;
    d.rises.push_back({s, 80.0f, d.Real(3.0f, 5.0f)});
    const bool left = d.Coin();
    for (int k = 0; k < 2; ++k) {
        ojson b{{"health", d.Int(15, 45)}, {"count", 1}};
        if (k == 1 && d.Coin(0.6))
            b["sway"] = ojson{{"amplitude", Tenth(d.Real(0.4f, 0.7f))}, {"period", d.Int(4, 6)}, {"phase", 0}};
        d.Place("building", s + 10.0f + 16.0f * static_cast<float>(k), (k == 0) == left ? -2.2f : 2.2f, b);
    }
    ThinkingPair(d, s + 48.0f);
    int cost = std::clamp(d.Health() / 3, 9, 120);
    if (cost % 4 == 0) ++cost;
    d.Place("building", s + 66.0f, 0, ojson{{"health", cost}, {"count", 2}});
    d.at = s + 76.0f;
}

// A causeway: water on both sides of the road, a pair and a crowd on it, a mine on one lane.
void Causeway(LevelDraft& d) {
    const float s = d.at;
    const float side = d.roadWidth * 0.5f + 3.2f;
    for (int k = 0; k < 3; ++k)
        for (float sign : {-1.0f, 1.0f})
            d.Place("water", s + 12.0f + 22.0f * static_cast<float>(k), sign * side,
                    ojson{{"width", 6}, {"length", 18}});
    ThinkingPair(d, s + 20.0f);
    Crowd(d, s + 36.0f, 0);
    Mine(d, s + 50.0f, d.Coin() ? -2.2f : 2.2f, d.Coin(0.5));
    d.at = s + 62.0f;
}

// A run of thinking pairs.
void Pairs(LevelDraft& d) {
    const float s = d.at;
    ThinkingPair(d, s + 8.0f);
    Crowd(d, s + 22.0f, 0);
    ThinkingPair(d, s + 36.0f);
    d.at = s + 42.0f;
}

// A fever rush: x3 now reaches 100 and spends the five seconds long before two tall building
// pairs; the smaller gain keeps the fever for the x2 just in front of them. The x3 and the +1
// at the second pair stand on opposite sides, with a harmless pair between, so this is also
// where the players who go by position meet their end.
void Fever(LevelDraft& d) {
    const float s = d.at;
    // Bring the line to between 36 and 44 first.
    const int h = d.Health(), target = d.Int(36, 44);
    const std::string adjust = LevelSections::Label(h < target ? '+' : '-', std::abs(target - h));
    std::string worse = h / 2 < After(adjust, h) && h / 2 > 0 ? "/2" : LevelSections::Label('-', 1 + h / 3);
    if (After(worse, h) >= After(adjust, h)) worse = "/3";
    if (adjust != "+0" && adjust != "-0")
        d.Pair(s + 8.0f, adjust, worse, d.Coin());
    else
        d.Pair(s + 8.0f, "+1", "/2", d.Coin());
    const int t = d.Health();
    const bool x3Left = d.Coin();
    const int gain = std::max(3, d.Int(80, 92) - t);
    d.Pair(s + 30.0f, LevelSections::Label('+', gain), "x3", !x3Left);
    d.Pair(s + 75.0f, LevelSections::Label('+', d.Int(2, 4)), LevelSections::Label('-', d.Int(2, 5)), d.Coin());
    d.Pair(s + 125.0f, "x2", "+1", x3Left);
    d.Place("building", s + 140.0f, 0, ojson{{"health", 197}, {"count", 2}});
    d.Place("building", s + 164.0f, 0, ojson{{"health", 193}, {"count", 2}});
    d.at = s + 174.0f;
}
}  // namespace

LevelDraft::LevelDraft(unsigned long long seed, float width)
    : roadWidth(width), line(RunRules::StartHealth()), random(seed) {}

int LevelDraft::Int(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(random() % static_cast<unsigned long long>(hi - lo + 1));
}

float LevelDraft::Edge() const {
    return RoadRules::Limit(roadWidth, CharacterTemplate::kHalfWidth + Autopilot::kAimInside);
}

float LevelDraft::Real(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(random() >> 11) / 9007199254740992.0);
}

bool LevelDraft::Coin(double p) { return static_cast<double>(random() >> 11) / 9007199254740992.0 < p; }

void LevelDraft::Place(const std::string& kind, float distance, float offset, ojson settings, int way,
                       const std::string& about) {
    ojson o{{"kind", kind}, {"distance", Tenth(distance)}};
    if (offset != 0.0f) o["offset"] = Tenth(offset);
    if (!settings.empty()) o["settings"] = settings;
    if (!about.empty()) o["_about"] = about;
    objects.push_back(o);
    if (const LevelObjectKinds::Kind* k = LevelObjectKinds::Find(kind); k && k->prepare) {
        LevelObjectEncounter e = Encounter(kind, nlohmann::json::parse(settings.dump()));
        line.RunTo(static_cast<float>(Tenth(distance)));
        if (e.meet && line.alive()) e.meet(way, line);
    }
}

void LevelDraft::Pair(float distance, const std::string& good, const std::string& other, bool goodLeft) {
    const int h = Health();
    const int hg = After(good, h), ho = After(other, h);
    auto say = [&](const std::string& g, int v) {
        return g + " makes " + (v < 0 ? std::string("nothing") : std::to_string(v));
    };
    std::string about = "at " + std::to_string(h) + ": " + say(good, hg) + ", " + say(other, ho);
    if (ho < 0) about += "; " + other + " ends the run";
    Place("gate_pair", distance, 0, ojson{{"left", goodLeft ? good : other}, {"right", goodLeft ? other : good}},
          goodLeft ? 0 : 1, about);
}

std::string LevelSections::Label(char op, int value) { return std::string(1, op) + std::to_string(value); }

namespace {
// The openings: a portal and hazards that end the runs of the players who do not steer. Each
// puts two hazards on the middle (the second for the replay without the first) and one flush
// with each edge, at least eight apart, so the bot at the start's low health keeps a lane;
// they differ in the kinds and lanes a player meets, and where the portal stands among them.
// 'm' is a mine just off the middle on the side of its sign (so the bot coming out of a
// portal's middle gate knows which way to go), 'e' a mine at the edge of its sign, 's' a mine
// swaying across the middle.
struct Step {
    char what;
    int side;
};
const std::vector<std::vector<Step>>& Hazards() {
    static const std::vector<std::vector<Step>> hazards{
        {{'m', 1}, {'e', -1}, {'e', 1}, {'m', -1}},  // mines on the middle, the edges between
        {{'m', 1}, {'e', 1}, {'e', -1}, {'m', -1}},  // the edges, the first on the side of the first mine
        {{'s', 0}, {'e', -1}, {'e', 1}, {'m', 1}},   // a swaying mine, then the edges
        {{'s', 0}, {'e', -1}, {'e', 1}, {'s', 0}},   // two swaying mines round the edges
        {{'m', 1}, {'e', -1}, {'s', 0}, {'e', 1}},   // the middle between the edges
    };
    return hazards;
}
// The portal stands before the hazards, after the first to fourth of them.
constexpr int kPortalPlaces = 5;

void PlacePortal(LevelDraft& d, float at) {
    static const char* forms[] = {"Fire", "Heart", "Thunder", "Water", "Human"};
    std::vector<std::string> gates;
    const int n = d.Int(2, 3);
    while (static_cast<int>(gates.size()) < n) {
        std::string f = forms[d.Int(0, d.Coin(0.25) ? 4 : 3)];
        if (std::find(gates.begin(), gates.end(), f) == gates.end()) gates.push_back(f);
    }
    int way = 0;
    for (size_t k = 0; k < gates.size(); ++k)
        if (gates[k] != "Human") way = static_cast<int>(k);
    d.Place("portal", at, 0, ojson{{"gates", gates}}, way);
}
}  // namespace

int LevelSections::Openings() { return 2 * kPortalPlaces * static_cast<int>(Hazards().size()); }

void LevelSections::Opening(LevelDraft& d, int variant) {
    // The variant picks the hazards, their mirror image or not, and the portal's place.
    const std::vector<Step>& hazards = Hazards()[static_cast<size_t>(variant / (2 * kPortalPlaces)) % Hazards().size()];
    const float mirror = variant % 2 == 0 ? 1.0f : -1.0f;
    const size_t portalAfter = static_cast<size_t>(variant / 2 % kPortalPlaces);
    std::vector<Step> shape = hazards;
    shape.insert(shape.begin() + static_cast<std::ptrdiff_t>(portalAfter), Step{'P', 0});
    const float e = d.Edge();
    float at = portalAfter == 0 ? static_cast<float>(d.Int(10, 15)) : static_cast<float>(d.Int(14, 16));
    for (const Step& step : shape) {
        const float side = mirror * static_cast<float>(step.side);
        if (step.what == 'P') {
            // Ten units past a hazard, and the first hazard twelve or more past the portal.
            PlacePortal(d, at);
            at += static_cast<float>(d.Int(12, 14));
            continue;
        }
        ojson settings = ojson::object();
        if (step.what == 's')
            settings["sway"] = ojson{
                {"amplitude", Tenth(d.Real(0.5f, 0.7f))}, {"period", d.Int(3, 4)}, {"phase", Tenth(d.Real(0, 1))}};
        d.Place("mine", at, step.what == 'e' ? side * e : step.what == 'm' ? side * 0.8f : 0.0f, settings);
        at += step.what == 'e' ? static_cast<float>(d.Int(9, 10)) : 10.0f;
    }
    // The first pair, at the start health: a gain against a multiplier.
    const int h = d.Health();
    const bool three = d.Coin();
    const std::string mul = three ? "x3" : "x2";
    const int gain = d.Int(8, 25);
    const std::string plus = Label('+', gain);
    const bool plusBetter = After(plus, h) > After(mul, h);
    at = std::max(at + 4.0f, 60.0f);
    d.Pair(at, plusBetter ? plus : mul, plusBetter ? mul : plus, d.Coin());
    d.at = at + 6.0f;
}

const std::vector<LevelSections::Section>& LevelSections::All() {
    static const std::vector<Section> all{
        {"gauntlet", "killing gates whose side changes", Gauntlet},
        {"pairs", "pairs whose better side turns on the health", Pairs},
        {"slalom", "a slalom of mines, some swaying", Slalom},
        {"portal", "a portal, a magnet and crowds", Portal},
        {"climb", "a climb past buildings", Climb},
        {"causeway", "a causeway across water", Causeway},
        {"fever", "a fever rush where x3 spends the fever too soon", Fever},
    };
    return all;
}

const LevelSections::Section* LevelSections::Find(const std::string& tag) {
    for (const Section& s : All())
        if (s.tag == tag) return &s;
    return nullptr;
}
