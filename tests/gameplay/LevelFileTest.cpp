// The level file format: what the validator refuses (naming file and field), where placed
// objects stand, and that the shipped levels load.
#include <filesystem>
#include <fstream>

#include "RunFixture.h"
#include "content/gameplay/LevelObjectKinds.h"
#include "content/gameplay/LevelSettings.h"
#include "content/track/TackleStartKind.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineSample.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Log;
using engine::Prefab;
using engine::Resources;
using engine::SplineCurve;
using engine::SplineSample;
using engine::Transform;
using engine::Vec3;

namespace {
// A kind for the tests: a bare marker with a checked integer "count" from 1 to 3.
void RegisterMarkerKind() {
    // Returns an empty string when the settings pass, otherwise the reason. A missing count
    // passes, as the markers placed without settings show, while 0 and 7 are refused.
    auto check = [](const nlohmann::json& settings) {
        LevelSettings s(settings);
        s.Integer("count", 1, 1, 3);
        return s.error();
    };
    // Two callables are registered: the factory that builds the object and the check that lets the
    // parser refuse a file without building anything. The factory holds its own copy of check,
    // because the local one is gone once this function returns.
    LevelObjectKinds::Register(
        "marker",
        [check](const nlohmann::json& settings, const LevelObjectPlacement& at) -> std::string {
            if (std::string why = check(settings); !why.empty()) return why;
            // The name carries the object's index in the file's list, which is how the tests find
            // "Marker 0" and "Marker 1" again.
            GameObject* go = GameObject::Create("Marker " + std::to_string(at.index), at.levelRoot);
            at.PlaceOnTrack(*go);
            return {};
        },
        check);
}

// Takes the list's elements without the square brackets, separated by commas if there are several.
// The straight lines between the points add up to about 101 units, so an object at 60 fits and one
// at 400 does not.
std::string WithObjects(const std::string& objects) {
    return R"({"points": [[0,0,0],[0,0,50],[10,0,100]], "objects": [)" + objects + "]}";
}
}  // namespace

class LevelFileTest : public RunFixture {
protected:
    // The kinds must be registered before a test parses anything, since a kind the registry does
    // not know gets the file refused.
    void SetUp() override {
        RunFixture::SetUp();
        RegisterMarkerKind();
        TackleStartKind::Register();
    }
    // Gives the refusal message, or "(accepted)" for a file that parsed. That text cannot begin
    // with "Bad.json", so a file let through by mistake fails its case with a readable result. The
    // file name is only a label here; nothing is read from disk.
    static std::string Refusal(const std::string& text) {
        LevelFile level;
        std::string error;
        if (LevelFile::Parse(text, "Bad.json", level, error)) return "(accepted)";
        return error;
    }
};

TEST_F(LevelFileTest, MalformedFilesAreRefusedNamingFileAndField) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // The expected texts are beginnings of messages. In the shifted trigger case a width of 14
    // centred at 4 covers -3 to 11, while a road 8 wide reaches from -4 to 4, so a strip one unit
    // wide stays open on the left. In the repeated point case the last two points are 0.1 apart,
    // under the limit of 0.5.
    const Case cases[] = {
        {"a sprint trigger narrower than the road",
         R"({"roadWidth": 10, "points": [[0,0,0],[0,0,100]], "objects": [{"kind": "tackle_start", "distance": 60, "settings": {"width": 8}}]})",
         "Bad.json: objects[0].settings.width: the trigger must span the road (10 units wide), got 8"},
        {"a sprint trigger shifted off the road",
         R"({"points": [[0,0,0],[0,0,100]], "objects": [{"kind": "tackle_start", "distance": 60, "offset": 4}]})",
         "Bad.json: objects[0].settings.width: the trigger must span the road (8 units wide), got 14 at offset 4"},
        {"not JSON", "{\"points\": [", "Bad.json: (file): is not valid JSON"},
        {"not an object", "[1, 2]", "Bad.json: (file): expected an object"},
        {"no points", R"({"objects": []})", "Bad.json: points: missing"},
        {"one point", R"({"points": [[0,0,0]], "objects": []})", "Bad.json: points: expected at least two points"},
        {"short point", R"({"points": [[0,0,0],[0,5]], "objects": []})", "Bad.json: points[1]: expected three numbers"},
        {"text in a point", R"({"points": [[0,0,0],[0,"up",5]], "objects": []})",
         "Bad.json: points[1]: expected three numbers"},
        {"start off origin", R"({"points": [[1,0,0],[0,0,5]], "objects": []})",
         "Bad.json: points[0]: the track must start at [0, 0, 0]"},
        {"repeated point", R"({"points": [[0,0,0],[0,0,5],[0,0,5.1]], "objects": []})",
         "Bad.json: points[2]: less than 0.5 units"},
        {"no objects", R"({"points": [[0,0,0],[0,0,5]]})", "Bad.json: objects: missing"},
        {"typo at top", R"({"points": [[0,0,0],[0,0,5]], "objects": [], "roadwidth": 3})",
         "Bad.json: roadwidth: unknown field"},
        {"road too narrow", R"({"points": [[0,0,0],[0,0,5]], "objects": [], "roadWidth": 1})",
         "Bad.json: roadWidth: expected a number from 2 to 40"},
        {"object not an object", WithObjects("3"), "Bad.json: objects[0]: expected an object"},
        {"no kind", WithObjects(R"({"distance": 3})"), "Bad.json: objects[0].kind: expected the kind's name"},
        {"unknown kind", WithObjects(R"({"kind": "gatepair", "distance": 3})"),
         "Bad.json: objects[0].kind: unknown kind \"gatepair\""},
        {"no distance", WithObjects(R"({"kind": "marker"})"), "Bad.json: objects[0].distance: expected a number"},
        {"beyond the end", WithObjects(R"({"kind": "marker", "distance": 400})"),
         "Bad.json: objects[0].distance: expected 0 to "},
        {"before the start", WithObjects(R"({"kind": "marker", "distance": -1})"),
         "Bad.json: objects[0].distance: expected 0 to"},
        {"offset text", WithObjects(R"({"kind": "marker", "distance": 3, "offset": "left"})"),
         "Bad.json: objects[0].offset: expected a number"},
        {"offset far out", WithObjects(R"({"kind": "marker", "distance": 3, "offset": 80})"),
         "Bad.json: objects[0].offset: expected -50 to 50"},
        {"typo in object", WithObjects(R"({"kind": "marker", "distnce": 3})"),
         "Bad.json: objects[0].distnce: unknown field"},
        {"settings not object", WithObjects(R"({"kind": "marker", "distance": 3, "settings": 2})"),
         "Bad.json: objects[0].settings: expected an object"},
        {"bad setting",
         WithObjects(
             R"({"kind": "marker", "distance": 3}, {"kind": "marker", "distance": 9, "settings": {"count": 7}})"),
         "Bad.json: objects[1].settings.count: expected an integer from 1 to 3, got 7"},
    };
    for (const Case& c : cases) {
        std::string got = Refusal(c.text);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. It lets a case leave out the tail, such as the track's length after
        // "expected 0 to ".
        EXPECT_EQ(got.rfind(c.expected, 0), 0u) << c.what << ": got \"" << got << "\"";
    }
}

TEST_F(LevelFileTest, GoodFileKeepsEveryValueAndComments) {
    LevelFile level;
    std::string error;
    // Fields that begin with an underscore pass as notes, both at the top level and inside an
    // object, whereas a misspelt name like "distnce" is refused as unknown.
    ASSERT_TRUE(LevelFile::Parse(
        R"({"name": "T", "_note": "x", "roadWidth": 6, "points": [[0,0,0],[0,0,50]],
            "objects": [{"kind": "marker", "distance": 10, "offset": -2.5, "settings": {"count": 2}, "_why": "y"}]})",
        "Good.json", level, error))
        << error;
    EXPECT_EQ(level.name, "T");
    EXPECT_EQ(level.roadWidth, 6.0f);
    ASSERT_EQ(level.points.size(), 2u);
    // The length is measured along the curve, so it gets a tolerance; 6, 10 and -2.5 are exact in
    // a float and are compared directly.
    EXPECT_NEAR(level.trackLength, 50.0f, 1e-3f);
    ASSERT_EQ(level.objects.size(), 1u);
    EXPECT_EQ(level.objects[0].kind, "marker");
    EXPECT_EQ(level.objects[0].distance, 10.0f);
    EXPECT_EQ(level.objects[0].offset, -2.5f);
    // The fallback of 0 differs from the 2 in the file, so settings lost on the way would fail
    // here.
    EXPECT_EQ(level.objects[0].SettingsAs<nlohmann::json>().value("count", 0), 2);
}

TEST_F(LevelFileTest, ObjectsStandOnTheTrackFacingAlongIt) {
    const Prefab* prefab = MakeLevel(R"({"points": [[0,0,0],[0,0,40],[40,0,80],[80,0,80]],
        "objects": [{"kind": "marker", "distance": 20, "offset": 3}, {"kind": "marker", "distance": 90, "offset": -2}]})");
    GameObject* root = Instantiate(prefab);
    auto* controller = root->GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    SplineCurve* curve = controller->spline.get();
    ASSERT_NE(curve, nullptr);
    struct Case {
        const char* name;
        float distance, offset;
    };
    // The straight lines between the points measure 40, then about 56.6, so distance 20 lies on
    // the first stretch and 90 on the slanted second one. The offsets have opposite signs, so both
    // sides of the centre line are covered.
    for (const Case& c : {Case{"Marker 0", 20, 3}, Case{"Marker 1", 90, -2}}) {
        Transform* marker = root->transform()->Find(c.name);
        ASSERT_NE(marker, nullptr) << c.name;
        SplineSample s = curve->EvaluateAtDistance(c.distance);
        EXPECT_EQ(marker->position(), s.position + s.right * c.offset) << c.name;
        EXPECT_GT(Vec3::Dot(marker->forward(), s.forward), 0.9999f) << c.name;
        EXPECT_EQ(marker->parent(), root->transform()) << c.name;
    }
}

TEST_F(LevelFileTest, FactoryErrorIsLoggedWithFileAndObjectAndSkipped) {
    // This kind is registered without a check, so the parser has nothing to object to and the
    // error comes only from the factory when the level is instantiated. The factory returns just
    // the field and the reason; the file name and "objects[1]" are put in front by its caller.
    LevelObjectKinds::Register("fussy", [](const nlohmann::json&, const LevelObjectPlacement&) -> std::string {
        return "settings.colour: expected one of \"red\", \"blue\"";
    });
    const Prefab* prefab =
        MakeLevel(WithObjects(R"({"kind": "marker", "distance": 3}, {"kind": "fussy", "distance": 5})"));
    GameObject* root = Instantiate(prefab);
    // The marker listed before the failing object still stands, so one factory error does not undo
    // the rest of the level.
    EXPECT_NE(root->transform()->Find("Marker 0"), nullptr);
    EXPECT_TRUE(Log::Contains("Test.json: objects[1].settings.colour: expected one of"));
}

TEST_F(LevelFileTest, FolderRegistersValidLevelsAndRefusesBadOnesByName) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(dataDir) / "levels";
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the folder is read.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name) << text; };
    const std::string sprint = R"({"kind": "tackle_start", "distance": 60})";
    write("Level1.json", WithObjects(R"({"kind": "marker", "distance": 3}, )" + sprint));
    write("Level2.json", WithObjects(R"({"kind": "marker", "distance": 3, "settings": {"count": 0}})"));
    write("Level3.json", WithObjects(sprint));
    write("Notes.json", "not a level");
    // Empties the registry after the fixture's setup, so the Exists checks below can be met only
    // by what RegisterFolder adds.
    Resources::Clear();
    // The result is the length of the unbroken run from Level1, not the number of files
    // registered: Level3 is registered as well, yet the count is 1.
    int count = LevelLibrary::RegisterFolder(dir.string());
    EXPECT_EQ(count, 1);  // Level2 is refused, so the cycle stops after Level1
    EXPECT_TRUE(Resources::Exists("Levels/Level1"));
    EXPECT_FALSE(Resources::Exists("Levels/Level2"));
    EXPECT_TRUE(Resources::Exists("Levels/Level3"));
    EXPECT_TRUE(Log::Contains("Level refused: Level2.json: objects[0].settings.count"));
    EXPECT_FALSE(Log::Contains("Notes.json"));
}

TEST(LevelFileNames, OnlyLevelAndANumberWithoutLeadingZeroNameALevel) {
    // Zero means the name is not a level's, which is free to use because levels count from 1.
    // Case, the exact ending and a limit of four digits all matter: 9999 is taken and 10000 is
    // not.
    const std::pair<const char*, int> cases[] = {
        {"Level1.json", 1},  {"Level36.json", 36}, {"Level9999.json", 9999}, {"Level0.json", 0},
        {"Level01.json", 0}, {"Level.json", 0},    {"Level10000.json", 0},   {"level1.json", 0},
        {"Level1.JSON", 0},  {"Level1a.json", 0},  {"Level-1.json", 0},      {"Level1.json.bak", 0},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(LevelLibrary::NumberOfFileName(name), number) << name;
}

TEST_F(LevelFileTest, ShippedLevelsAllLoadWithEveryKindRegistered) {
    RegisterTrackTemplates();
    RegisterEnvironmentTemplates();
    int count = LevelLibrary::RegisterFolder(std::string(VALTORIS_SOURCE_DIR) + "/assets/levels");
    EXPECT_GE(count, 3);
    // The count alone would miss a bad file further on: with five levels and the fourth refused it
    // would still be 3 and pass, but the refusal is in the log.
    EXPECT_FALSE(Log::Contains("Level refused")) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    for (int n = 1; n <= count; ++n) {
        LevelFile level;
        std::string error;
        ASSERT_TRUE(LevelFile::Load(
            std::string(VALTORIS_SOURCE_DIR) + "/assets/levels/Level" + std::to_string(n) + ".json", level, error))
            << error;
        // Curved: the track swings sideways somewhere, and its end runs along +z into the end road.
        float maxX = 0;
        // The absolute value lets a swing to either side count.
        for (Vec3 p : level.points) maxX = std::max(maxX, std::fabs(p.x));
        EXPECT_GT(maxX, 2.0f) << "Level" << n;
        // The parser refuses fewer than two points and points closer than 0.5, so both exist and
        // the difference has a length to normalize. A dot product of 0.99 allows about 8 degrees
        // off +z.
        Vec3 a = level.points[level.points.size() - 2], b = level.points.back();
        EXPECT_GT(Vec3::Dot((b - a).normalized(), Vec3::forward()), 0.99f) << "Level" << n;
    }
}
