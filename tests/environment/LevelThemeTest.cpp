// Environment themes: what a theme file may say, what is refused and how, and the shipped
// levels' themes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/environment/LevelTheme.h"
#include "content/gameplay/LevelFile.h"
#include "content/gameplay/LevelLibrary.h"

// Checks environment themes at three levels: parsing theme text, finding a theme by name, and
// reading the theme named by each shipped level. Failures are reported through a false result and
// an error string that starts with the file or field at fault. The tests compare only the start of
// that string, which leaves the detail after it free to change.
TEST(LevelThemeTest, ThemeFilesAreReadOrRefusedNamingTheFileAndTheField) {
    const struct {
        const char* text;
        const char* error;  // empty: read
    } cases[] = {
        {R"({"road": [0.2, 0.2, 0.25], "_about": "a note"})", ""},
        {R"({"haze": [0.5, 0.6, 0.7, 0.4]})", ""},
        {R"({})", ""},
        {R"({"road": [0.2, 0.2]})", "x.json: road: expected a colour"},
        {R"({"road": [0.2, 0.2, 1.5]})", "x.json: road: expected a colour"},
        {R"({"road": "grey"})", "x.json: road: expected a colour"},
        {R"({"roads": [0, 0, 0]})", "x.json: roads: unknown field"},
        {R"([1, 2])", "x.json: (file): expected a JSON object"},
        {R"({"road": )", "x.json: (file): expected a JSON object"},
    };
    for (const auto& c : cases) {
        LevelTheme t;
        std::string error;
        bool ok = LevelTheme::Parse(c.text, "x.json", t, error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
        // rfind with position 0 can match only at the very start, so this is a prefix test. An
        // empty expected text matches whatever was written, which leaves the result of Parse as
        // the real check for accepted files.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
    LevelTheme t;
    std::string error;
    ASSERT_TRUE(LevelTheme::Parse(R"({"road": [0.1, 0.2, 0.3]})", "x.json", t, error));
    EXPECT_FLOAT_EQ(t.road.b, 0.3f);
    EXPECT_FLOAT_EQ(t.kerb.r, LevelTheme{}.kerb.r) << "an unnamed colour keeps the default look";
}

TEST(LevelThemeTest, ALevelNamesOnlyAThemeThatExistsByAPlainName) {
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"desert", ""},
        {"../levels/Level1", "theme: \"../levels/Level1\" is not a theme name"},
        {"Desert", "theme: \"Desert\" is not a theme name"},
        {"lava", "theme: no theme file themes/lava.json"},
    };
    // The name becomes part of a file path, so a path or a capital letter is refused as a name,
    // while a well-formed name without a file gets a different error.
    for (const auto& c : cases) {
        LevelTheme t;
        std::string error;
        EXPECT_EQ(LevelTheme::Find(c.name, t, error), std::string(c.error).empty()) << c.name;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << " gave " << error;
    }
    LevelFile level;
    std::string error;
    EXPECT_FALSE(
        LevelFile::Parse(R"({"theme": 4, "points": [[0,0,0],[0,0,50]], "objects": []})", "L.json", level, error));
    EXPECT_EQ(error, "L.json: theme: expected the name of a theme file");
}

TEST(LevelThemeTest, TheShippedLevelsShowAtLeastFourEnvironments) {
    std::set<std::string> themes;
    for (const auto& [number, path] : [] {
             std::string e;
             return LevelLibrary::LevelFiles(LevelLibrary::DefaultFolder(), e);
         }()) {
        std::ifstream in(path);
        // With exceptions turned off, malformed text gives a discarded value that is not an
        // object, so the assertion below reports the path instead of the test throwing.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << path;
        // A level that names no theme counts as meadow, which must therefore exist as a theme too.
        const std::string name = doc.value("theme", std::string("meadow"));
        LevelTheme theme;
        std::string error;
        EXPECT_TRUE(LevelTheme::Find(name, theme, error)) << path << ": " << error;
        // A set counts a theme once however many levels use it.
        themes.insert(name);
    }
    EXPECT_GE(themes.size(), 4u);
}
