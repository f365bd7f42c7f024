#pragma once
// The settings that are not compiled in: the attribution key (Config::Settings::AFKey) and the
// privacy-policy address (Config::MarketingSettings::privacyPolicyURL). They ship in
// <assets>/settings.json; the environment variables VALTORIS_AF_KEY and
// VALTORIS_PRIVACY_POLICY_URL override them for a build or a device farm. The key is a secret:
// nothing here ever writes its value anywhere.
//
// settings.json:
//     { "AFKey": "<22 letters and digits, or empty>",
//       "privacyPolicyURL": "privacy/privacy-policy.html" }
// A relative privacyPolicyURL names a page under the assets folder and becomes a file:// address;
// otherwise it must be an http:// or https:// address (any case), or a file:// address of a page
// inside the assets folder.
#include <string>

class SettingsFile {
public:
    SettingsFile() = delete;

    /// What the last Load found; ResetGameProcessState puts it back with `= {}`.
    struct Loaded {
        /// The assets folder given to the last Load.
        std::string assetsPath;
        /// Config::Settings::AFKey.
        std::string AFKey;
        /// Config::MarketingSettings::privacyPolicyURL.
        std::string privacyPolicyURL;
    };
    static Loaded loaded;
    static constexpr std::string& assetsPath = loaded.assetsPath;

    /// Once at start-up, before the start-up sequence reads Config. Sets the privacy address to
    /// the shipped page, then applies the file and the environment. A missing or malformed file
    /// (not a JSON object, a directory, too large, nested too deep) leaves the defaults: it logs
    /// one warning naming the file and returns false with that message. A field with a bad value
    /// is logged (field named, value never shown) and skipped, keeping what was there before.
    static bool Load(const std::string& assetsFolder, std::string& error);
    /// The shipped privacy page under the assets folder, as a file:// address.
    static std::string ShippedPrivacyPage(const std::string& assetsFolder);
};

inline SettingsFile::Loaded SettingsFile::loaded;
