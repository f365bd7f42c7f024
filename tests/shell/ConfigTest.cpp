/*
 * Pins the static shell configuration: settings copied from a design preset, single values with an
 * exact form or precision, and the numbers behind the enumerations. The preset and the settings
 * are process-wide statics without a fixture around them, so a test that changes one has to put it
 * back itself. The first test compares the two sides with each other, and the second changes the
 * preset to show that the copies are independent.
 */
#include <gtest/gtest.h>

#include "game/shell/Config.h"

using namespace StandardAssets;

TEST(Config, DesignInForceIsThePresetOfTheSelmarVariant) {
    EXPECT_EQ(Config::DesignVersion::version, Version::selmar);
    EXPECT_EQ(Config::DesignSettings::version, Config::DesignVersion::version);
    EXPECT_EQ(Config::DesignSettings::uiShapeDesign, Config::DesignVersion::uiShapeDesign);
    EXPECT_EQ(Config::DesignSettings::uiColorDesign, Config::DesignVersion::uiColorDesign);
    EXPECT_EQ(Config::DesignSettings::uiOutline, Config::DesignVersion::uiOutline);
    EXPECT_EQ(Config::DesignSettings::uiFont, Config::DesignVersion::uiFont);
    EXPECT_EQ(Config::DesignSettings::transparentColor, Config::DesignVersion::transparentColor);
    EXPECT_EQ(Config::DesignSettings::uiEndPanelDesign, Config::DesignVersion::uiEndPanelDesign);
    EXPECT_EQ(Config::DesignSettings::stagePointDesign, Config::DesignVersion::stagePointDesign);
    EXPECT_EQ(Config::DesignSettings::backgroundColor, Config::DesignVersion::backgroundColor);
    EXPECT_EQ(Config::DesignSettings::textShadow, Config::DesignVersion::textShadow);
    EXPECT_EQ(Config::DesignSettings::buttonScaling, Config::DesignVersion::buttonScaling);
    EXPECT_EQ(Config::DesignSettings::sideScaling, Config::DesignVersion::sideScaling);
    EXPECT_EQ(Config::DesignSettings::buttonBackground, Config::DesignVersion::buttonBackground);
    EXPECT_EQ(Config::AnimationSettings::animationPopupListActive, Config::DesignVersion::animationPopupListActive);
    EXPECT_EQ(Config::AnimationSettings::animationStyle, Config::DesignVersion::animationStyle);
    EXPECT_EQ(static_cast<int>(Config::DesignSettings::version), 1);
}

// The copies are made once; a later change of the preset does not reach them.
TEST(Config, DesignCopiesDoNotFollowThePresetAfterwards) {
    // Only the preset side is written, so the old values read below can come only from separate
    // copies.
    Config::DesignVersion::version = Version::drovik;
    Config::DesignVersion::animationStyle = AnimationStyle::Fade;
    EXPECT_EQ(Config::DesignSettings::version, Version::selmar);
    EXPECT_EQ(Config::AnimationSettings::animationStyle, AnimationStyle::PopupUpOnly);
    // Restored by hand because the preset outlives the test; left changed, the comparison of
    // copies with preset would fail if it ran afterwards.
    Config::DesignVersion::version = Version::selmar;
    Config::DesignVersion::animationStyle = AnimationStyle::PopupUpOnly;
}

TEST(Config, ValuesThatAreEasyToGetSubtlyWrong) {
    // Compared exactly: a double-precision 1/60 would not equal this float quotient.
    EXPECT_EQ(Config::QualitySettings::fixedDeltaTime, 1.0f / 60.0f) << "the single-precision value of 1/60";
    Rgba shadow = Config::DesignSettings::Colors::shadowColor;
    EXPECT_NEAR(shadow.r, 0.0f, 1e-6f);
    // Hue 220, full saturation and value 0.5 give this green: 220/60 is 3.6667, so the fraction in
    // the sector is 0.6667 and green is 0.5 * (1 - 0.6667) = 0.1667, while blue keeps the full
    // 0.5.
    EXPECT_NEAR(shadow.g, 0.1666667f, 1e-5f);
    EXPECT_NEAR(shadow.b, 0.5f, 1e-6f);
    EXPECT_NEAR(shadow.a, 0.375f, 1e-6f) << "not the opaque colour of its hue";
    EXPECT_EQ(Config::DesignSettings::customUIOutlineColor, Rgba::HSVToRGB(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Config::Settings::saveDataFileName, "/data.dat");
    EXPECT_FALSE(Config::Settings::AFAppID.has_value());
    EXPECT_EQ(Config::Settings::AMSessionTime, 300u);
    EXPECT_EQ(Config::MarketingSettings::localNotification, (std::vector<std::string>{"17:35", "19:35"}));
    EXPECT_EQ(Config::GameSettings::EndPanel::levelEndBarColorLose, UIColors::grey);
    EXPECT_FLOAT_EQ(Config::GameSettings::hapticTime, 0.1f);
}

// One late enumerator stands for each list: inserting or removing an entry ahead of it shifts its
// number and fails the check.
TEST(StandardAssets, EnumerationsCountFromZeroInTheirWrittenOrder) {
    EXPECT_EQ(static_cast<int>(UIColors::dark), 8);
    EXPECT_EQ(static_cast<int>(UIDesignOutline::bluegrey), 8);
    EXPECT_EQ(static_cast<int>(UIIcon::x), 9);
    EXPECT_EQ(static_cast<int>(CanvasType::Chest), 7);
    EXPECT_EQ(static_cast<int>(Version::pavrel), 3);
    EXPECT_EQ(static_cast<int>(UIButtonSize::SmallIcon), 5);
    EXPECT_EQ(static_cast<int>(UIShadow::None), 1);
}
