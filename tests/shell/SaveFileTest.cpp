#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <tuple>

#include "ShellFixture.h"
#include "engine/core/Log.h"
#include "game/shell/Data.h"
#include "game/shell/SaveFile.h"

using engine::Log;

namespace {
namespace fs = std::filesystem;

using Seven = std::tuple<bool, int32_t, int32_t, int32_t, bool, bool, bool>;
Seven SavedValues() {
    return {Values::privacyPolicyAccepted,
            Values::currentLevel,
            Values::allLevels,
            Values::money,
            Values::soundOn,
            Values::hapticOn,
            Values::firstStart};
}
void SetValues(const Seven& v) {
    std::tie(Values::privacyPolicyAccepted, Values::currentLevel, Values::allLevels, Values::money, Values::soundOn,
             Values::hapticOn, Values::firstStart) = v;
}

class SaveFileTest : public ShellFixture {};
}  // namespace

TEST_F(SaveFileTest, NoFile_LoadKeepsDefaultsAndSaveWritesTheGoldenBytes) {
    SA::Hide::Load();
    EXPECT_EQ(SavedValues(), (Seven{false, 0, 0, 0, true, true, true}));
    EXPECT_FALSE(Log::Contains("unreadable"));

    SA::Hide::Save();
    std::vector<uint8_t> bytes = ReadBytes(savePath());
    ASSERT_EQ(bytes.size(), 945u);
    // Privacy 0, level 0, all levels 0, money 0, three object-null records, sound 1, haptic 1,
    // first start 1, message end.
    std::vector<uint8_t> tail(bytes.end() - 20, bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 10, 1, 1, 1, 11}));
    // The whole stream, byte for byte, as the platform's own serializer writes these values.
    EXPECT_EQ(bytes, ReadBytes(FixturePath("defaults.dat")));
    for (const auto& e : fs::directory_iterator(fs::path(savePath()).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << e.path() << ": the temporary file is renamed, not left behind";
}

// Files written by another program: each loads exactly these values, and saving them again
// gives the same bytes (so allLevels and money, which nothing here changes, survive a save).
TEST_F(SaveFileTest, ForeignFilesLoadAllSevenValuesAndSaveBackIdentically) {
    struct Case {
        const char* file;
        Seven values;
    } cases[] = {
        {"defaults.dat", {false, 0, 0, 0, true, true, true}},
        {"level3-haptics-off.dat", {true, 3, 0, 0, true, false, false}},
        {"extremes.dat", {true, 1000, -1, INT32_MAX, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Values::ResetToDefaults();
        fs::copy_file(FixturePath(c.file), savePath(), fs::copy_options::overwrite_existing);
        SA::Hide::Load();
        EXPECT_EQ(SavedValues(), c.values);
        SA::Hide::Save();
        EXPECT_EQ(ReadBytes(savePath()), ReadBytes(FixturePath(c.file)));
    }
    EXPECT_EQ(Log::Count("unreadable"), 0u);
}

TEST_F(SaveFileTest, ExtremeIntegersRoundTripAndRepeatedSavesAreByteIdentical) {
    const Seven cases[] = {
        {true, 256, 255, -256, false, false, false},
        {false, -1, INT32_MIN, INT32_MAX, true, false, true},
        {true, INT32_MAX, 70000, -70000, false, true, true},
    };
    for (const Seven& v : cases) {
        SetValues(v);
        SA::Hide::Save();
        std::vector<uint8_t> first = ReadBytes(savePath());
        SA::Hide::Save();
        EXPECT_EQ(ReadBytes(savePath()), first);
        ASSERT_EQ(first.size(), SaveFile::Size);

        // The file and the loaded values hold the index as it was; the game plays a negative
        // one as the first level.
        Data file;
        std::string error;
        ASSERT_EQ(SaveFile::Read(savePath(), file, error), SaveFile::ReadResult::Loaded) << error;
        EXPECT_EQ(file.currentLevel, std::get<1>(v));
        Values::ResetToDefaults();
        SA::Hide::Load();
        EXPECT_EQ(SavedValues(), v);
        if (std::get<1>(v) < 0) EXPECT_EQ(SA::LevelNumber(), 1);
    }
}

// Every way a file can differ from the layout: the values stay as they were, the file is kept
// aside untouched with a warning naming it and the part at fault, and the next save starts a
// fresh file beside it.
TEST_F(SaveFileTest, AnyFileOutsideTheLayoutChangesNothingAndIsKeptAside) {
    const std::vector<uint8_t> good = ReadBytes(FixturePath("level3-haptics-off.dat"));
    ASSERT_EQ(good.size(), 945u);
    auto altered = [&](size_t at, uint8_t value) {
        auto b = good;
        b.at(at) = value;
        return b;
    };
    auto find = [&](const std::string& text) {
        auto it = std::search(good.begin(), good.end(), text.begin(), text.end());
        return static_cast<size_t>(it - good.begin());
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> extended = good;
    extended.push_back(0);
    std::vector<uint8_t> large = good;
    large.resize(1 << 20, 0xAB);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;  // part of the warning that says what is wrong
    } cases[] = {
        {"empty", {}, "size is 0 bytes"},
        {"truncated", truncated, "size is 944 bytes"},
        {"extended by one byte", extended, "size is 946 bytes"},
        {"a megabyte long", large, "size is 1048576 bytes"},
        {"header record type", altered(0, 1), "header record type"},
        {"header major version", altered(9, 2), "header major version"},
        {"library id", altered(18, 3), "library id"},
        {"library name", altered(find("Assembly-CSharp") + 2, 'x'), "library name"},
        {"class name", altered(find("StandardAssets.Data") + 15, 'X'), "class name"},
        {"member count", altered(find("StandardAssets.Data") + 19, 9), "member count"},
        {"member name", altered(find("skins") + 1, 'K'), "member name skins"},
        {"binary type", altered(find("firstStart") + 10 + 4, 0), "binary type of skins"},
        {"primitive type", altered(find("firstStart") + 10 + 10 + 1, 1), "primitive type of currentLevel"},
        {"dictionary type name", altered(find("System.Int32") + 7, 'X'), "type name of watch"},
        {"bool value", altered(945 - 20, 2), "privacyPolicyAccepted"},
        {"dictionary not null", altered(945 - 6, 9), "select"},
        {"message end", altered(944, 12), "message end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        fs::remove(savePath() + ".unreadable");
        const Seven before{false, 42, 7, 99, false, true, true};
        SetValues(before);
        WriteBytes(savePath(), c.bytes);

        SA::Hide::Load();
        EXPECT_EQ(SavedValues(), before);
        EXPECT_TRUE(Log::Contains(savePath() + " is unreadable")) << "the warning names the file";
        EXPECT_TRUE(Log::Contains(c.reason)) << "the warning names the part at fault";
        EXPECT_EQ(ReadBytes(savePath() + ".unreadable"), c.bytes) << "kept aside unchanged";
        EXPECT_FALSE(fs::exists(savePath()));

        SA::Hide::Save();
        EXPECT_EQ(ReadBytes(savePath() + ".unreadable"), c.bytes) << "a save does not touch it";
        EXPECT_EQ(ReadBytes(savePath()).size(), 945u);
    }
}

TEST_F(SaveFileTest, ADirectoryAtTheSavePathIsAFailedLoad) {
    fs::create_directory(savePath());
    Values::currentLevel = 5;
    SA::Hide::Load();
    EXPECT_EQ(Values::currentLevel, 5);
    EXPECT_TRUE(Log::Contains("not a regular file"));
    SA::Hide::Save();
    EXPECT_EQ(ReadBytes(savePath()).size(), 945u);
}

// A second unreadable file must not overwrite the first one kept aside.
TEST_F(SaveFileTest, UnreadableFilesAreKeptAsideUnderFreshNames) {
    WriteBytes(savePath(), {1, 2, 3});
    SA::Hide::Load();
    WriteBytes(savePath(), {4, 5});
    SA::Hide::Load();
    EXPECT_EQ(ReadBytes(savePath() + ".unreadable"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(savePath() + ".unreadable-2"), (std::vector<uint8_t>{4, 5}));
}

// When the unreadable file cannot be moved aside, the game keeps playing but never saves over it.
TEST_F(SaveFileTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    WriteBytes(savePath() + ".unreadable", {0});
    for (int n = 2; n <= 100; ++n) WriteBytes(savePath() + ".unreadable-" + std::to_string(n), {0});
    WriteBytes(savePath(), {7, 7, 7});
    SA::Hide::Load();
    EXPECT_TRUE(Log::Contains("could not be moved aside"));
    Values::currentLevel = 3;
    SA::Hide::Save();
    SA::AddLevel();
    EXPECT_EQ(ReadBytes(savePath()), (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_TRUE(Log::Contains("Progress not saved"));
}

// A save that cannot be written leaves the previous file whole instead of a truncated one.
TEST_F(SaveFileTest, AFailedSaveKeepsThePreviousFileWhole) {
    Values::currentLevel = 4;
    SA::Hide::Save();
    const std::vector<uint8_t> previous = ReadBytes(savePath());
    Values::currentLevel = 5;
    {
        // A disk with no room left: the kernel's file-size limit at zero (its signal ignored, so
        // the write fails instead).
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        SA::Hide::Save();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(ReadBytes(savePath()), previous);
    EXPECT_TRUE(Log::Contains("Progress not saved"));
    Values::ResetToDefaults();
    SA::Hide::Load();
    EXPECT_EQ(Values::currentLevel, 4);
}

// The decoder on its own: it never reads past the buffer it is given and touches the record
// only on success.
TEST(SaveFileDecode, RefusesShortAndLongBuffersWithoutTouchingTheRecord) {
    Data in;
    in.currentLevel = -123456;
    in.money = 77;
    SaveFile::Bytes bytes = SaveFile::Encode(in);
    Data out;
    out.currentLevel = 9;
    std::string error;
    for (size_t n : {size_t(0), size_t(1), size_t(17), size_t(500), size_t(944)}) {
        EXPECT_FALSE(SaveFile::Decode(bytes.data(), n, out, error)) << n;
        EXPECT_NE(error.find("ends early"), std::string::npos) << error;
    }
    std::vector<uint8_t> longer(bytes.begin(), bytes.end());
    longer.push_back(11);
    EXPECT_FALSE(SaveFile::Decode(longer.data(), longer.size(), out, error));
    EXPECT_NE(error.find("followed by 1 more bytes"), std::string::npos) << error;
    EXPECT_EQ(out.currentLevel, 9);

    ASSERT_TRUE(SaveFile::Decode(bytes.data(), bytes.size(), out, error)) << error;
    EXPECT_EQ(out.currentLevel, -123456);
    EXPECT_EQ(out.money, 77);
}
