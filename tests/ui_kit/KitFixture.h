/*
 * Brackets every kit test with a save and a restore of global settings, so tests can assign to DS
 * and AS directly and build their objects afterwards. SetUp readies the base scene, stores the
 * settings and clears the shared Resources pointer; TearDown writes the settings back and clears
 * the pointer again before the base scene closes. A test therefore starts without a Resources
 * instance and calls MakeResources() when it needs icons, fonts or shapes. The free helpers build
 * and compare colours and hold no state.
 */
#pragma once
// The interface kit's tests: the scene fixture plus a snapshot of every design setting the kit
// reads, restored after each test so one test's design never leaks into the next, and helpers
// for a canvas, the kit's Resources and colour comparisons.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/shell/Config.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/Values.h"
#include "game/ui_kit/Resources.h"
#include "tests/support/SceneFixture.h"

using engine::Canvas;
using engine::EventSystem;
using engine::Rgba;
using engine::UI;
using engine::Vec2;

namespace kit_test {

/// Hue in degrees, saturation and value in percent, as the design tables write colours.
inline Rgba Hsv(float h, float s, float v) { return Rgba::HSVToRGB(h / 360.0f, s / 100.0f, v / 100.0f); }
inline constexpr Rgba kWhite{1, 1, 1, 1};
inline constexpr Rgba kBlack{0, 0, 0, 1};

// Compares each channel on its own, alpha included, and a difference equal to tol still passes.
// The default suits colours held as floats; pixels read from a texture need a wider one. The
// result carries both colours into the failure message and can be negated with ! for checks that
// two colours differ.
inline ::testing::AssertionResult Near(Rgba actual, Rgba expected, float tol = 1e-4f) {
    if (std::fabs(actual.r - expected.r) <= tol && std::fabs(actual.g - expected.g) <= tol &&
        std::fabs(actual.b - expected.b) <= tol && std::fabs(actual.a - expected.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

}  // namespace kit_test

// A test that changes a global setting not held in Snapshot must restore it itself, or add it to
// the fields, to Take() and to Restore().
class KitFixture : public SceneFixture {
protected:
    using DS = Config::DesignSettings;
    using AS = Config::AnimationSettings;

    void SetUp() override {
        SceneFixture::SetUp();
        // Taken before the test body runs, so it holds the values from before this test's changes.
        saved_ = Snapshot::Take();
        ui_kit::Resources::scr = nullptr;
        // An absolute path into the source tree lets the assets be found from any working
        // directory. It is set afresh for each test and is not part of the snapshot.
        ui_kit::Resources::assetsFolder = std::string(VALTORIS_SOURCE_DIR) + "/assets";
    }
    void TearDown() override {
        // The settings go back first, while the scene is still up, and the base fixture is closed
        // last, in the reverse order of SetUp.
        saved_.Restore();
        ui_kit::Resources::scr = nullptr;
        SceneFixture::TearDown();
    }

    /// A root canvas at the reference resolution (the headless screen is 720 x 1280).
    Canvas* MakeCanvas() {
        // The screen size is set before the canvas is created, so the canvas meets the reference
        // size from the start.
        SetScreen(720, 1280);
        Canvas* c = UI::CreateCanvas("Canvas");
        Create("EventSystem")->AddComponent<EventSystem>();
        return c;
    }
    // Create() also publishes the instance in Resources::scr, which static calls such as GetFont()
    // depend on. The caller does not delete the pointer; the component goes with its game object.
    ui_kit::Resources* MakeResources() { return ui_kit::Resources::Create(); }

private:
    // Field order matters: Take() fills the struct by position. Neighbours of one type, such as
    // the five floats from listSpeed to fadeInSpeed, can be swapped without a compile error, and
    // Restore() would then write each value into the wrong setting.
    struct Snapshot {
        StandardAssets::UIShapeDesign shape;
        StandardAssets::UIColorDesign colorDesign;
        StandardAssets::UIDesignOutline outline;
        Rgba custom;
        StandardAssets::UIFont font;
        Rgba transparent;
        float transparentAlpha;
        StandardAssets::UIEndPanelDesign endPanel;
        StandardAssets::Version version;
        StandardAssets::BackgroundColor background;
        bool textShadow;
        Vec2 shadowOffset;
        float buttonScaling, sideScaling;
        bool buttonBackground;
        Rgba shadowColor;
        bool listActive;
        StandardAssets::AnimationStyle style;
        float listSpeed, popupSpeed, scaleUp, scaleDown, fadeInSpeed;
        bool fadeInOn;
        bool coinOn;
        bool hapticAvailable, hapticOn, hapticReady;

        // Lists the settings in exactly the order of the fields above. The last four lie outside
        // DS and AS, in the game settings, Values and HapticCooldown.
        static Snapshot Take() {
            return {DS::uiShapeDesign,
                    DS::uiColorDesign,
                    DS::uiOutline,
                    DS::customUIOutlineColor,
                    DS::uiFont,
                    DS::transparentColor,
                    DS::transparentAlpha,
                    DS::uiEndPanelDesign,
                    DS::version,
                    DS::backgroundColor,
                    DS::textShadow,
                    DS::shadowOffset,
                    DS::buttonScaling,
                    DS::sideScaling,
                    DS::buttonBackground,
                    DS::Colors::shadowColor,
                    AS::animationPopupListActive,
                    AS::animationStyle,
                    AS::popupListSpeed,
                    AS::popupSpeed,
                    AS::animationPopupScaleUp,
                    AS::animationPopupScaleDown,
                    AS::fadeInSpeed,
                    AS::animationFadeInOn,
                    Config::GameSettings::coinOn,
                    Values::hapticAvailable,
                    Values::hapticOn,
                    HapticCooldown::hapticReady};
        }
        // Assigns by name, so the order here is free, but a field left out would let that setting
        // leak into the next test.
        void Restore() const {
            DS::uiShapeDesign = shape;
            DS::uiColorDesign = colorDesign;
            DS::uiOutline = outline;
            DS::customUIOutlineColor = custom;
            DS::uiFont = font;
            DS::transparentColor = transparent;
            DS::transparentAlpha = transparentAlpha;
            DS::uiEndPanelDesign = endPanel;
            DS::version = version;
            DS::backgroundColor = background;
            DS::textShadow = textShadow;
            DS::shadowOffset = shadowOffset;
            DS::buttonScaling = buttonScaling;
            DS::sideScaling = sideScaling;
            DS::buttonBackground = buttonBackground;
            DS::Colors::shadowColor = shadowColor;
            AS::animationPopupListActive = listActive;
            AS::animationStyle = style;
            AS::popupListSpeed = listSpeed;
            AS::popupSpeed = popupSpeed;
            AS::animationPopupScaleUp = scaleUp;
            AS::animationPopupScaleDown = scaleDown;
            AS::fadeInSpeed = fadeInSpeed;
            AS::animationFadeInOn = fadeInOn;
            Config::GameSettings::coinOn = coinOn;
            Values::hapticAvailable = hapticAvailable;
            Values::hapticOn = hapticOn;
            HapticCooldown::hapticReady = hapticReady;
        }
    };
    // Its plain numbers and flags have no defined value until SetUp fills them, so Restore() must
    // not run before that.
    Snapshot saved_;
};
