#pragma once
// The tuning panel's screen for a development configuration: a small "DEV" button in the
// corner of the game screen opens a panel with one row per tuning value (its display and the
// buttons that step it) and the Done button that restarts the level with the new values. The
// DebugScript component on the canvas root is wired to the displays and the buttons.
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

using engine::GameObject;
using engine::Scene;

class DebugScript;

class TuningPanel {
public:
    /// Step sizes the buttons pass, by row.
    static constexpr int kLevelSteps[] = {-1, 1};
    static constexpr int kFovSteps[] = {-10, -1, 1, 10};
    static constexpr int kHealthSteps[] = {-10, -1, 1, 10};
    static constexpr int kMonsterSteps[] = {-1, 1};
    static constexpr float kSpeedSteps[] = {-0.5f, -0.1f, 0.1f, 0.5f};

    /// Builds the canvas with the button and the (closed) panel in the active scene. Interface
    /// elements of the scene's other canvases that only draw (no behaviour of their own) become
    /// the panel's uiOff list. Returns the panel component.
    static DebugScript* Build(Scene& scene);

    /// Names of the objects, for finding them (tests, the autopilot).
    static constexpr const char* kCanvasName = "TuningCanvas";
    static constexpr const char* kButtonName = "DevButton";
    static constexpr const char* kPanelName = "TuningPanel";

    /// The interface objects of the scene's canvases that draw and do nothing else: the largest
    /// such subtrees below each root canvas, active ones only, skipping the canvas `except`.
    static std::vector<GameObject*> DrawOnlyElements(Scene& scene, const GameObject* except);
};
