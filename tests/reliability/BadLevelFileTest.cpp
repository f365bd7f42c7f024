// Level files as they go wrong in practice - a field left out, a value of the wrong type, a
// kind misspelt, a number out of every range, a track with no points or one - each refused
// through the game's own folder loader with one line naming the file and the field, while the
// game starts and plays the levels that are good.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/GameContent.h"
#include "content/gameplay/LevelLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "services/RunRecord.h"
#include "tests/support/GameSession.h"
#include "tests/support/SceneFixture.h"

using engine::Log;
using engine::LogLine;
using engine::Resources;

namespace {
namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reads a level that ships with the game as raw text. A file that cannot be opened gives an empty
// string, which the first row of kCases shows to be refused, so a wrong source folder fails the
// tests instead of passing unnoticed.
std::string Shipped(int n) {
    std::ifstream in(std::string(VALTORIS_SOURCE_DIR) + "/assets/levels/Level" + std::to_string(n) + ".json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A valid three-point track, so a row built with With() can be refused only for its object. With()
// puts the text between the array's brackets as it stands: it may hold several objects separated
// by commas, as the bounds test does.
const std::string kTrack = R"("points": [[0,0,0],[0,0,60],[3,0,120]])";
std::string With(const std::string& object) { return "{" + kTrack + R"(, "objects": [)" + object + "]}"; }

struct Case {
    const char* what;
    std::string text;
    // Compared as a prefix, so a row may stop early: "expected 0 to" leaves the upper limit of the
    // distance unchecked.
    std::string refusal;  // how the log line starts after "Level refused: Level2.json: "
};

// The order matters: TheGamePlaysOnAroundARefusedLevel picks rows by index, so a row inserted in
// the middle changes which faults it plays. The table must also stay below kTrack, which With()
// reads while the table is being initialised.
const Case kCases[] = {
    {"empty file", "", "(file): is not valid JSON"},
    {"cut off", "{" + kTrack + R"(, "objects": [{"kind": "gate", "dist)", "(file): is not valid JSON"},
    {"NaN", R"({"points": [[0,0,0],[0,0,NaN]], "objects": []})", "(file): is not valid JSON"},
    {"number too large to hold", R"({"points": [[0,0,0],[0,0,1e400]], "objects": []})", "(file): is not valid JSON"},
    {"no points", R"({"objects": []})", "points: missing"},
    {"empty track", R"({"points": [], "objects": []})", "points: expected at least two points, got 0"},
    {"single control point", R"({"points": [[0,0,0]], "objects": []})", "points: expected at least two points, got 1"},
    {"points of the wrong type", R"({"points": {"x": 0}, "objects": []})", "points: expected an array"},
    {"huge coordinate", R"({"points": [[0,0,0],[0,0,1e30]], "objects": []})", "points[1]: expected three numbers"},
    {"coordinate as text", R"({"points": [[0,0,0],[0,"0",9]], "objects": []})", "points[1]: expected three numbers"},
    {"no objects", "{" + kTrack + "}", "objects: missing"},
    {"unknown object kind", With(R"({"kind": "gate_triple", "distance": 10})"),
     "objects[0].kind: unknown kind \"gate_triple\""},
    {"kind of the wrong type", With(R"({"kind": 3, "distance": 10})"), "objects[0].kind: expected the kind's name"},
    {"no distance", With(R"({"kind": "mine"})"), "objects[0].distance: expected a number"},
    {"distance as text", With(R"({"kind": "mine", "distance": "ten"})"), "objects[0].distance: expected a number"},
    {"huge distance", With(R"({"kind": "mine", "distance": 1e39})"), "objects[0].distance: expected 0 to"},
    {"huge offset", With(R"({"kind": "mine", "distance": 5, "offset": -1e39})"),
     "objects[0].offset: expected -50 to 50"},
    {"setting of the wrong type", With(R"({"kind": "human", "distance": 5, "settings": {"count": "six"}})"),
     "objects[0].settings.count: expected an integer"},
    {"huge integer setting", With(R"({"kind": "human", "distance": 5, "settings": {"count": 18446744073709551615}})"),
     "objects[0].settings.count: expected an integer from 1 to 30, got 18446744073709551615"},
    {"huge number setting", With(R"({"kind": "spikes", "distance": 5, "settings": {"length": 1e39}})"),
     "objects[0].settings.length: expected a number from"},
    {"bad gate label", With(R"({"kind": "gate", "distance": 5, "settings": {"op": "x1e9"}})"),
     "objects[0].settings.op"},
};
}  // namespace

class BadLevelFile : public SceneFixture {
protected:
    // Puts the row's text between two shipped levels, so that a loader which gives up at the bad
    // file can be told from one which steps over it. The folder is wiped first, so no file of an
    // earlier row remains.
    fs::path Folder(const Case& c) {
        fs::path folder = fs::path(dataDir) / "levels";
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(folder / "Level1.json", Shipped(1));
        Write(folder / "Level2.json", c.text);
        Write(folder / "Level3.json", Shipped(3));
        return folder;
    }
};

TEST_F(BadLevelFile, EveryKindOfMistakeIsRefusedNamingTheFileAndTheField) {
    RegisterRunTemplates();
    RegisterTrackTemplates();
    RegisterFinaleTemplates();
    RegisterEnvironmentTemplates();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both are shared by the whole process. Without clearing them, refusals would add up past
        // the one expected below, and Level1 or Level3 from an earlier row could satisfy the
        // Exists checks.
        Log::Clear();
        Resources::Clear();
        // The result is the unbroken run of levels from Level1, not the number registered: Level3
        // is registered as well, yet the count stays 1 because Level2 is missing.
        int count = LevelLibrary::RegisterFolder(Folder(c).string());
        EXPECT_EQ(count, 1) << "the cycle stops before the refused level";
        EXPECT_TRUE(Resources::Exists("Levels/Level1"));
        EXPECT_FALSE(Resources::Exists("Levels/Level2"));
        EXPECT_TRUE(Resources::Exists("Levels/Level3"));
        std::string expected = "Level refused: Level2.json: " + c.refusal;
        ASSERT_EQ(Log::Count("Level refused"), 1u);
        std::string line;
        // rfind with position 0 matches at the start of the text alone, so this finds the line
        // that begins with the refusal; the check below uses the same test for the row's prefix.
        for (const LogLine& l : Log::Lines())
            if (l.text.rfind("Level refused", 0) == 0) line = l.text;
        EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
    }
}

// The bounds in the files are the ones in the documentation: a value written exactly at a
// bound is accepted.
TEST_F(BadLevelFile, ValuesAtTheDocumentedBoundsAreAccepted) {
    RegisterTrackTemplates();
    LevelFile level;
    std::string error;
    // Parses the text directly, with the name serving for messages. Offsets -50 and 50, distance 0
    // and count 30 are the limits quoted by the refusals in kCases, so a comparison that shut out
    // the limit itself would fail here.
    EXPECT_TRUE(LevelFile::Parse(
        With(R"({"kind": "human", "distance": 0, "offset": -50, "settings": {"count": 30, "spacing": 0.8}},
                {"kind": "spikes", "distance": 5, "offset": 50, "settings": {"length": 20}})"),
        "Bounds.json", level, error))
        << error;
}

// The game itself, with a bad level among good ones: it starts, says which file and field,
// and plays the good level in its place.
TEST_F(BadLevelFile, TheGamePlaysOnAroundARefusedLevel) {
    // These are the cut-off file, the single control point, the unknown kind and the huge
    // distance. Their refusals all differ, so a log line left by one row cannot satisfy another.
    for (const Case& c : {kCases[1], kCases[6], kCases[11], kCases[15]}) {
        SCOPED_TRACE(c.what);
        GameSession::Options o;
        // A sibling of the "levels" folder, which Folder() wipes. It is emptied for each row so
        // that progress saved by one session does not decide where the next one starts.
        o.dataDir = (fs::path(dataDir) / "data").string();
        fs::remove_all(o.dataDir);
        fs::create_directories(o.dataDir);
        o.levelsFolder = Folder(c).string();
        o.levels = 2;
        o.checkEveryFrames = 30;
        GameSession session(o);
        // Checked before Play(): the refusal has to be in the log as soon as the session is
        // constructed.
        EXPECT_TRUE(Log::Contains("Level refused: Level2.json: " + c.refusal));
        EXPECT_TRUE(session.Play());
        ASSERT_EQ(RunRecord::levels.size(), 2u);
        for (const std::string& p : session.problems()) ADD_FAILURE() << p;
    }
}
