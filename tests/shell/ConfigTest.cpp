/*
 * Pins the shell's configuration values and the numbering of its enumerations, and checks that the
 * process reset undoes run-time changes. The settings are static and writable, so a change made in
 * one place is seen by all later code until ResetGameProcessState runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ProcessState.h"
#include "engine/math/Rgba.h"
#include "game/shell/Config.h"
#include "game/shell/SettingsFile.h"

using engine::Rgba;

using namespace StandardAssets;

TEST(Config, DesignInForceIsThePresetOfTheSelmarVariant) {
    EXPECT_EQ(Config::DesignSettings::version, Version::selmar);
    EXPECT_EQ(static_cast<int>(Config::DesignSettings::version), 1);
}

// What start-up may change goes back to the design's value with the process state's one reset.
TEST(Config, TheProcessResetPutsBackWhatTheSettingsFileTheGalleryAndTestsChanged) {
    // The key is written through SettingsFile::loaded but checked below through Config::Settings,
    // so the reset has to clear what that second name reads.
    SettingsFile::loaded.AFKey = "abcdefghijklmnopqrstuv";
    Config::MarketingSettings::privacyPolicyURL = "https://elsewhere.example/";
    // Each value assigned here differs from the one expected after the reset; with equal values
    // the check would pass even if the reset did nothing.
    Config::DesignSettings::version = Version::pavrel;
    Config::AnimationSettings::animationPopupListActive = true;
    Config::GameSettings::coinOn = true;
    Config::AnimationSettings::fadeSceneSpeed = 1.0f;
    Config::DesignSettings::stagePointDesign = StagePointDesign::diagonal;
    ResetGameProcessState();
    EXPECT_EQ(Config::Settings::AFKey, "");
    EXPECT_EQ(Config::MarketingSettings::privacyPolicyURL, "");
    EXPECT_EQ(Config::DesignSettings::version, Version::selmar);
    EXPECT_FALSE(Config::AnimationSettings::animationPopupListActive);
    EXPECT_FALSE(Config::GameSettings::coinOn);
    EXPECT_FLOAT_EQ(Config::AnimationSettings::fadeSceneSpeed, 3.75f);
    EXPECT_EQ(Config::DesignSettings::stagePointDesign, StagePointDesign::round);
}

TEST(Config, ValuesThatAreEasyToGetSubtlyWrong) {
    // Exact equality is intended: 1/60 held in double precision would not equal this float
    // quotient.
    EXPECT_EQ(Config::QualitySettings::fixedDeltaTime, 1.0f / 60.0f) << "the single-precision value of 1/60";
    Rgba shadow = Config::DesignSettings::Colors::shadowColor;
    // This is hue 220, full saturation and half brightness. Hue 220 lies two thirds of the way
    // from 180 to 240, so green is 0.5 * (1 - 2/3) = 0.1667, while red is 0 and blue 0.5.
    EXPECT_NEAR(shadow.r, 0.0f, 1e-6f);
    EXPECT_NEAR(shadow.g, 0.1666667f, 1e-5f);
    EXPECT_NEAR(shadow.b, 0.5f, 1e-6f);
    EXPECT_NEAR(shadow.a, 0.375f, 1e-6f) << "not the opaque colour of its hue";
    EXPECT_EQ(Config::DesignSettings::customUIOutlineColor, Rgba::HSVToRGB(1.0f, 1.0f, 1.0f));
    EXPECT_STREQ(Config::Settings::saveDataFileName, "/data.dat");
    EXPECT_FALSE(Config::Settings::AFAppID.has_value());
    EXPECT_EQ(Config::Settings::AMSessionTime, 300u);
    EXPECT_EQ(std::vector<std::string>(Config::MarketingSettings::localNotification.begin(),
                                       Config::MarketingSettings::localNotification.end()),
              (std::vector<std::string>{"17:35", "19:35"}));
    EXPECT_EQ(Config::GameSettings::EndPanel::levelEndBarColorLose, UIColors::grey);
    EXPECT_FLOAT_EQ(Config::GameSettings::hapticTime, 0.1f);
}

// A value of 8 means the ninth entry. Inserting, removing or moving an entry before a checked one
// shifts its number and fails here, while one added after it goes unnoticed.
TEST(StandardAssets, EnumerationsCountFromZeroInTheirWrittenOrder) {
    EXPECT_EQ(static_cast<int>(UIColors::dark), 8);
    EXPECT_EQ(static_cast<int>(UIDesignOutline::bluegrey), 8);
    EXPECT_EQ(static_cast<int>(UIIcon::x), 9);
    EXPECT_EQ(static_cast<int>(CanvasType::Chest), 7);
    EXPECT_EQ(static_cast<int>(Version::pavrel), 3);
    EXPECT_EQ(static_cast<int>(UIButtonSize::SmallIcon), 5);
    EXPECT_EQ(static_cast<int>(UIShadow::None), 1);
}
