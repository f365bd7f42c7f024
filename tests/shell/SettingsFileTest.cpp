/*
 * Checks how SettingsFile::Load turns settings.json and two environment variables into the static
 * key and privacy address in Config. Load has two levels of failure. A file that cannot be used as
 * a whole makes it return false with an error, while a single bad field is logged and skipped and
 * Load still returns true. In both cases the key keeps its earlier value and the address ends up
 * at the shipped page. The tests also read the log, since a refused or accepted key must not
 * appear there.
 */
#include <cstdlib>
#include <functional>

#include "ShellFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "game/shell/SettingsFile.h"

using engine::Log;
using engine::LogLevel;
using engine::Utf8;

namespace {
namespace fs = std::filesystem;

// Each test writes its own assets folder with a settings file and a privacy page.
class SettingsFileTest : public ShellFixture {
protected:
    // The base SetUp runs first because the assets folder is placed under its dataDir. The
    // variables are cleared because they override the file, so values from the developer's own
    // shell would change the results. The privacy page has to exist, as an address naming a
    // missing page is refused.
    void SetUp() override {
        ShellFixture::SetUp();
        unsetenv("VALTORIS_AF_KEY");
        unsetenv("VALTORIS_PRIVACY_POLICY_URL");
        assets = dataDir + "/assets";
        fs::create_directories(assets + "/privacy");
        std::ofstream(assets + "/privacy/privacy-policy.html") << "<html></html>";
        // Config is static and shared by the whole test program, so TearDown puts these two values
        // back.
        savedKey = Config::Settings::AFKey;
        savedUrl = Config::MarketingSettings::privacyPolicyURL;
    }
    void TearDown() override {
        unsetenv("VALTORIS_AF_KEY");
        unsetenv("VALTORIS_PRIVACY_POLICY_URL");
        Config::Settings::AFKey = savedKey;
        Config::MarketingSettings::privacyPolicyURL = savedUrl;
        ShellFixture::TearDown();
    }
    // Writes the file and loads it. The temporary stream closes at the end of its statement, so
    // the text is completely on disk before Load opens it.
    bool LoadWith(const std::string& json) {
        std::ofstream(assets + "/settings.json") << json;
        std::string error;
        bool ok = SettingsFile::Load(assets, error);
        lastError = error;
        return ok;
    }
    // An empty argument would match any line, so callers must pass real text.
    bool LogShows(const std::string& secret) {
        for (const auto& l : Log::Lines())
            if (l.text.find(secret) != std::string::npos) return true;
        return false;
    }
    std::string assets, savedKey, savedUrl, lastError;
    const std::string shippedPage() { return SettingsFile::ShippedPrivacyPage(assets); }
};
}  // namespace

// Loads the assets folder of the source tree instead of the temporary one, so it tests the
// settings that really ship.
TEST_F(SettingsFileTest, TheShippedSettingsOpenTheShippedPrivacyPage) {
    std::string error;
    ASSERT_TRUE(SettingsFile::Load(std::string(VALTORIS_SOURCE_DIR) + "/assets", error)) << error;
    const std::string& url = Config::MarketingSettings::privacyPolicyURL;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The scheme is 7 characters long, and cutting it off below leaves a plain path for the stream
    // to open.
    ASSERT_EQ(url.rfind("file://", 0), 0u) << url;
    std::ifstream page(url.substr(7));
    std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("Privacy Policy"), std::string::npos);
    EXPECT_NE(html.find("Terms of Use"), std::string::npos) << "the dialog's second button opens the same page";
}

TEST_F(SettingsFileTest, AValidKeyIsTakenAndNeverLogged) {
    const std::string key = "Ab3dE5gH7jK9mN1pQ3sT5v";
    ASSERT_TRUE(LoadWith("{\"AFKey\": \"" + key + "\", \"privacyPolicyURL\": \"https://example.org/privacy\"}"));
    EXPECT_EQ(Config::Settings::AFKey, key);
    EXPECT_EQ(Config::MarketingSettings::privacyPolicyURL, "https://example.org/privacy");
    EXPECT_FALSE(LogShows(key));
}

// The address in the file names an existing page and would be accepted on its own, so the
// environment wins over a good value and does not merely replace a refused one. The key that loses
// must stay out of the log as well.
TEST_F(SettingsFileTest, TheEnvironmentOverridesTheFile) {
    const std::string fileKey = "AAAAAAAAAAAAAAAAAAAAAA", envKey = "BBBBBBBBBBBBBBBBBBBBB2";
    setenv("VALTORIS_AF_KEY", envKey.c_str(), 1);
    setenv("VALTORIS_PRIVACY_POLICY_URL", "https://example.org/p", 1);
    ASSERT_TRUE(LoadWith("{\"AFKey\": \"" + fileKey + "\", \"privacyPolicyURL\": \"privacy/privacy-policy.html\"}"));
    EXPECT_EQ(Config::Settings::AFKey, envKey);
    EXPECT_EQ(Config::MarketingSettings::privacyPolicyURL, "https://example.org/p");
    EXPECT_FALSE(LogShows(envKey));
    EXPECT_FALSE(LogShows(fileKey));
}

// A bad field is skipped with one line naming the file and the field; the value itself never
// appears, and what was there before stays.
TEST_F(SettingsFileTest, BadFieldsAreLoggedByNameAndSkipped) {
    // The raw strings carry the delimiter j because some of the JSON contains a closing
    // parenthesis followed by a quote, which would end a plain raw string early. Of the two
    // refused string keys, one is too short and the other has the full 22 characters but one that
    // is neither letter nor digit, so length and characters are tested apart.
    struct Case {
        const char* json;
        const char* logged;
        const char* hidden;  // must not appear in the log
    } cases[] = {
        {R"j({"AFKey": "short1234"})j", "AFKey is not 22 letters and digits", "short1234"},
        {R"j({"AFKey": "Ab3dE5gH7jK9mN1pQ3sT5!"})j", "AFKey is not 22 letters and digits", "Ab3dE5gH7jK9mN1pQ3sT5!"},
        {R"j({"AFKey": 12})j", "AFKey is not a string", ""},
        {R"j({"privacyPolicyURL": "javascript:alert(1)"})j", "privacyPolicyURL is not an http", ""},
        {R"j({"privacyPolicyURL": "https://x.org/a b"})j", "privacyPolicyURL holds spaces", ""},
        {R"j({"privacyPolicyURL": "https://x.org/$(rm -rf ~)"})j", "privacyPolicyURL holds spaces", ""},
        {R"j({"privacyPolicyURL": "../../etc/passwd"})j", "privacyPolicyURL leaves the assets folder", ""},
        {R"j({"privacyPolicyURL": "/etc/passwd"})j", "privacyPolicyURL is an absolute path", ""},
        {R"j({"privacyPolicyURL": "privacy/missing.html"})j", "privacyPolicyURL names a page that is not", ""},
        {R"j({"AFkey": "x"})j", "unknown field AFkey", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Log::Clear();
        // A marker that would itself fail the key check, so finding it afterwards means Load did
        // not write the key at all.
        Config::Settings::AFKey = "previous";
        ASSERT_TRUE(LoadWith(c.json)) << lastError;
        EXPECT_TRUE(Log::Contains(assets + "/settings.json: " + c.logged));
        // Exactly one line also rules out follow-up warnings about the fallback.
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Config::Settings::AFKey, "previous");
        EXPECT_EQ(Config::MarketingSettings::privacyPolicyURL, shippedPage());
        // Cases with nothing to hide are skipped here, because searching for empty text would
        // always succeed.
        if (*c.hidden) EXPECT_FALSE(LogShows(c.hidden));
    }
}

// A settings file the game cannot use - missing, not JSON, a directory, far too large, nested
// too deep - leaves the defaults in place with one warning that names it; the game runs on.
TEST_F(SettingsFileTest, AnUnusableFileFallsBackToTheDefaultsWithOneWarningNamingIt) {
    const std::string path = assets + "/settings.json";
    // The nested file is 40,006 bytes and the oversized one 70,013. The size limit has to lie
    // between them, otherwise the nested file would be refused for its size before its depth was
    // looked at.
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"missing", [&] { fs::remove_all(path); }, "cannot be read"},
        {"cut off", [&] { std::ofstream(path) << "{"; }, "is not valid JSON"},
        {"an array", [&] { std::ofstream(path) << "[1, 2]"; }, "is not a JSON object"},
        {"empty", [&] { std::ofstream(path) << ""; }, "is not valid JSON"},
        {"a directory",
         [&] {
             fs::remove_all(path);
             fs::create_directories(path);
         },
         "is a directory"},
        {"too large", [&] { std::ofstream(path) << "{\"AFKey\": \"" << std::string(70000, 'a') << "\"}"; },
         "is larger than"},
        {"nested too deep",
         [&] { std::ofstream(path) << "{\"x\":" << std::string(20000, '[') << std::string(20000, ']') << "}"; },
         "nests arrays and objects deeper than"},
        {"invalid UTF-8", [&] { std::ofstream(path) << "{\"AFKey\": \"\xff\"}"; }, "is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case may leave a directory at this path, and the next one could not open a file over
        // it. Removing something that does not exist is not an error, so this also works on the
        // first pass.
        fs::remove_all(path);
        c.make();
        Log::Clear();
        Config::Settings::AFKey = "previous";
        // Differs from the shipped page, so the check at the end shows that Load resets the
        // address even when it fails, while the key stays as it was.
        Config::MarketingSettings::privacyPolicyURL = "https://previous.example/";
        std::string error;
        EXPECT_FALSE(SettingsFile::Load(assets, error));
        // The error has to begin with the path and the reason; whatever follows, such as a
        // parser's detail, is left open.
        EXPECT_EQ(error.rfind(path + ": " + c.reason, 0), 0u) << error;
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(Log::Lines()[0].text.find(path), std::string::npos);
        // One case puts the byte 0xFF into the file, and it must not reach the log as it is.
        EXPECT_TRUE(Utf8::IsValid(Log::Lines()[0].text));
        EXPECT_EQ(Config::Settings::AFKey, "previous") << "no key from a file that was not read";
        EXPECT_EQ(Config::MarketingSettings::privacyPolicyURL, shippedPage());
    }
    fs::remove_all(path);
}

// Schemes compare without case; a file address opens only a page inside the assets folder.
TEST_F(SettingsFileTest, PrivacyAddressesAreWebAddressesInAnyCaseOrShippedPages) {
    // The link lies inside the assets folder but leads to a page outside it, so only resolving the
    // path reveals where it ends up.
    fs::create_directories(dataDir + "/outside");
    std::ofstream(dataDir + "/outside/page.html") << "<html></html>";
    fs::create_symlink(dataDir + "/outside/page.html", assets + "/privacy/link.html");
    // Only the scheme is put into lower case; the capital letter in the first host stays. The
    // refused file addresses leave the folder directly, through parent steps or through the link,
    // name a folder instead of a page, or name another host. The canonical path is used to build
    // them so that a link in the temporary folder's own path plays no part.
    struct Case {
        std::string value;
        std::string taken;  // "" = refused, the shipped page stays
    } cases[] = {
        {"HTTPS://Valtoris.example/privacy", "https://Valtoris.example/privacy"},
        {"Http://valtoris.example/p", "http://valtoris.example/p"},
        {"FILE://" + fs::canonical(assets).string() + "/privacy/privacy-policy.html", shippedPage()},
        {"file:///etc/passwd", ""},
        {"file://" + dataDir + "/outside/page.html", ""},
        {"file://" + fs::canonical(assets).string() + "/privacy/../../outside/page.html", ""},
        {"privacy/link.html", ""},
        {"file://" + fs::canonical(assets).string() + "/privacy", ""},
        {"file://otherhost/x.html", ""},
        {"ftp://valtoris.example/p", ""},
        {"https:valtoris.example", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Log::Clear();
        ASSERT_TRUE(LoadWith(R"({"privacyPolicyURL": ")" + c.value + R"("})")) << lastError;
        EXPECT_EQ(Config::MarketingSettings::privacyPolicyURL, c.taken.empty() ? shippedPage() : c.taken);
        // A refused address gives exactly one line naming the field and an accepted one gives
        // none, while Load returns true either way.
        EXPECT_EQ(Log::Count("privacyPolicyURL"), c.taken.empty() ? 1u : 0u);
    }
}
