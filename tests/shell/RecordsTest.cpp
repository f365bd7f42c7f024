// The records file: the best landed multiplier of each level, kept beside the save and never in
// it. A new best is written without a byte of the save changing; a damaged records file is set
// aside, play goes on without records, and the save stays as it was.
#include <filesystem>
#include <fstream>

#include "ShellFixture.h"
#include "content/shell/WinBestText.h"
#include "engine/core/Log.h"
#include "game/shell/Records.h"

using engine::Log;

namespace {
namespace fs = std::filesystem;

class RecordsTest : public ShellFixture {
protected:
    // A save of a player well into the game, its bytes as written.
    std::vector<uint8_t> WriteSave() {
        Values::privacyPolicyAccepted = true;
        Values::currentLevel = Values::allLevels = 6;
        Values::money = 1234;
        SA::Hide::Save();
        return ReadBytes(savePath());
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
}  // namespace

TEST_F(RecordsTest, ANewBestIsWrittenBesideTheSaveAndTheSaveKeepsItsBytes) {
    const std::vector<uint8_t> save = WriteSave();
    EXPECT_EQ(Records::Best(3), 0.0);
    EXPECT_TRUE(Records::Offer(3, 4.4));
    EXPECT_TRUE(Records::JustBeaten(3));
    EXPECT_FALSE(Records::Offer(3, 4.4)) << "equal is no new best";
    EXPECT_FALSE(Records::JustBeaten(3));
    EXPECT_FALSE(Records::Offer(3, 2.7));
    EXPECT_TRUE(Records::Offer(3, 7.8));
    EXPECT_TRUE(Records::Offer(1, 2.0));
    EXPECT_EQ(ReadBytes(savePath()), save) << "the save is not touched by a record";
    ASSERT_EQ(fs::path(Records::Path()).parent_path(), fs::path(savePath()).parent_path());
    EXPECT_EQ(Text(Records::Path()), "{\n  \"best\": {\n    \"1\": 2.0,\n    \"3\": 7.8\n  }\n}\n");
    EXPECT_FALSE(fs::exists(Records::Path() + ".tmp"));
    // A new session reads them back.
    Records::Reset();
    EXPECT_EQ(Records::Best(3), 7.8);
    EXPECT_EQ(Records::Best(1), 2.0);
    EXPECT_EQ(Records::Best(2), 0.0);
    EXPECT_FALSE(Records::JustBeaten(3));
}

TEST_F(RecordsTest, ADamagedRecordsFileIsSetAsideAndTheSaveIsUntouched) {
    const char* damaged[] = {
        "",
        "not json",
        "[1, 2]",
        R"({"best": [4.4]})",
        R"({"best": {"one": 4.4}})",
        R"({"best": {"0": 4.4}})",
        R"({"best": {"2": 40}})",
        R"({"best": {"2": "4.4"}})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        const std::vector<uint8_t> save = WriteSave();
        {
            std::ofstream out(Records::Path(), std::ios::binary | std::ios::trunc);
            out << text;
        }
        Records::Reset();
        EXPECT_EQ(Records::Best(2), 0.0);
        EXPECT_TRUE(fs::exists(Records::Path() + ".unreadable"));
        EXPECT_EQ(Text(Records::Path() + ".unreadable"), text) << "set aside as it was";
        EXPECT_FALSE(fs::exists(Records::Path()));
        EXPECT_TRUE(Log::Contains("Records: "));
        EXPECT_EQ(ReadBytes(savePath()), save);
        // Play goes on: the next landing starts a fresh file, and the save still loads.
        EXPECT_TRUE(Records::Offer(2, 3.1));
        Records::Reset();
        EXPECT_EQ(Records::Best(2), 3.1);
        Values::ResetToDefaults();
        SA::Hide::Load();
        EXPECT_EQ(Values::money, 1234);
        fs::remove(Records::Path() + ".unreadable");
        fs::remove(Records::Path());
        Log::Clear();
    }
    // A folder where the file should be is damaged too, and kept.
    fs::create_directories(Records::Path());
    Records::Reset();
    EXPECT_EQ(Records::Best(2), 0.0);
    EXPECT_TRUE(fs::is_directory(Records::Path() + ".unreadable"));
}

TEST_F(RecordsTest, WinPanelLineReadsLikeThePlatforms) {
    struct Case {
        double best;
        bool beaten;
        const char* line;
    };
    for (Case c : {Case{7.8, false, "BEST 7.8X"}, Case{7.8, true, "NEW BEST 7.8X"}, Case{2.0, false, "BEST 2X"},
                   Case{11.0, true, "NEW BEST 11X"}, Case{0.0, false, ""}})
        EXPECT_EQ(WinBestText::Line(c.best, c.beaten), c.line) << c.best;
}
