#pragma once
// The level-design tuning values, process-wide, and the in-game panel that edits them. The
// values are read where objects are created (character, camera, decoration) and, for the stage
// thresholds and the speed, whenever they are used.
#include <cstdint>
#include <string>
#include <vector>

#include "PortalTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Rgba;
using engine::Text;

/// The tuning values the panel edits; DebugScript names each field, ResetDefaults puts the
/// whole struct back with `= {}`.
struct DebugTuning {
    int32_t fov = 60;
    int32_t bg = 0;
    int32_t start = 5;
    int32_t mid = 25;
    int32_t final = 75;
    int32_t startMonster = static_cast<int32_t>(PortalFusion::Human);
    bool env = true;
    bool ui = true;
    float speed = 1.0f;
};

class DebugScript : public Component {
public:
    static DebugTuning tuning;
    /// The camera's vertical field of view in degrees, applied at the camera's start.
    static constexpr int32_t& fov = tuning.fov;
    /// The camera's background at its start: 0 sky box, 1 solid green, 2 solid blue.
    static constexpr int32_t& bg = tuning.bg;
    /// Health added to the character at creation.
    static constexpr int32_t& start = tuning.start;
    /// Health at which monster stage 1 begins; also picks the starting form.
    static constexpr int32_t& mid = tuning.mid;
    /// Health at which monster stage 2 begins.
    static constexpr int32_t& final = tuning.final;
    /// The starting second fusion (a PortalFusion value).
    static constexpr int32_t& startMonster = tuning.startMonster;
    /// Environment decoration shown.
    static constexpr bool& env = tuning.env;
    /// Win and lose panels shown at the level end.
    static constexpr bool& ui = tuning.ui;
    /// Multiplies Settings::moveSpeed for the running speed and the sprint's lower bound.
    static constexpr float& speed = tuning.speed;
    /// The live tuning panel, when the scene has one.
    static inline Ref<DebugScript> scr;

    /// Every tuning value back to its default (between tests only).
    static void ResetDefaults() {
        tuning = {};
        scr = nullptr;
    }

    // The panel. Its buttons call the setters below with their step sizes; each setter changes
    // one value within its bounds and redraws only its own display element.

    /// (editor) The panel's displays; any of them may be left empty.
    Ref<Text> txtLevel;
    Ref<Text> txtFOV;
    Ref<Image> imgBG;
    Ref<Text> txtStart;
    Ref<Text> txtMid;
    Ref<Text> txtFinal;
    Ref<Text> txtStartMonster;
    Ref<Image> imgEnv;
    Ref<Image> imgUI;
    /// (editor) Interface objects hidden while `ui` is off (at the panel's start).
    std::vector<Ref<GameObject>> uiOff;
    Ref<Text> txtSpeed;

    /// Values::currentLevel += plus, at least 0; in memory only, not saved.
    void SetLevel(int plus);
    /// fov += plus, kept in [20, 140].
    void SetFOV(int plus);
    /// bg cycles 0, 1, 2.
    void SetBG();
    /// start, mid, final += plus, each at least 5.
    void SetStart(int plus);
    void SetMid(int plus);
    void SetFinal(int plus);
    /// startMonster += plus, wrapped over the five fusion kinds both ways.
    void SetStartMonster(int plus);
    /// Flips env / ui.
    void SetEnv();
    void SetUI();
    /// speed += plus, at least 0.
    void SetSpeed(float plus);
    /// Restarts the level with the values as they are now: running flag off, the game scene
    /// loaded again behind the fade.
    void Done();
    /// Shows every value, and hides the uiOff objects while ui is off.
    void Refresh();

    /// The texts and colours the displays show, for the panel and its checks.
    static std::string LevelText();
    static std::string FOVText();
    static std::string StartText();
    static std::string MidText();
    static std::string FinalText();
    static std::string StartMonsterText();
    static std::string SpeedText();
    static Rgba BGColor();
    static Rgba SwitchColor(bool on);

    /// Publishes the panel in scr.
    void Awake() override;
    /// Refresh before the first frame.
    void Start() override;
    void OnDestroy() override;
};

inline DebugTuning DebugScript::tuning;
