#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

using engine::Component;
using engine::Ref;

/// Development aid: keyboard shortcuts that drive the level through SA (F start, G win, H lose,
/// J reload, X next stage point, Y three stage points) and a switch that hides the whole
/// interface for clean screen captures. Only one copy is active per process. Its frame step
/// acts only in a development configuration (developmentBuild, the --dev flag); in a normal
/// run none of the shortcuts does anything. Owned by its object.
class DeveloperOnly : public Component {
public:
    /// The live instance.
    static inline Ref<DeveloperOnly> scr;
    struct State {
        bool developmentBuild = false;
    };
    static State state;
    /// Set once at start-up from the command line; false in every normal run.
    static constexpr bool& developmentBuild = state.developmentBuild;
    /// Back to a normal run (between tests).
    static void Reset() { state = {}; }

    /// Tests the shortcut keys of this frame once, each independently, in the order F G H J X Y.
    void GamePhaseChanger();
    /// Disables every image, then every text, of the loaded scenes when Config::Developer::
    /// uiActive is false.
    void CheckUI();
    /// Screen captures are taken with --screenshot; nothing to do here.
    void CaptureScreenshot() {}

    void Awake() override;
    /// In a development configuration: GamePhaseChanger and CheckUI, every frame.
    void Update() override;
};

inline DeveloperOnly::State DeveloperOnly::state;
