#pragma once
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::Component;
using engine::Coroutine;
using engine::GameObject;
using engine::Ref;

/// The game screen's controller: opens the in-game screen of the configured publisher variant
/// when a level starts, times the level in real time, and after a level's end waits the
/// caller's delay (real time), reports the result, advances and saves the level on a win and
/// shows the win or lose panel. Option reloads the scene for the next try. Its routines belong
/// to it and stop when the scene is left. One per game scene; owned by its object.
class GameScript : public Component {
public:
    /// One publisher variant's in-game elements and end panels, set by the scene builder.
    struct Version {
        Ref<GameObject> version;
        Ref<GameObject> winPanel;
        Ref<GameObject> losePanel;
        /// The panels' next-try buttons, for whoever has to press them without eyes (the
        /// autopilot, tests).
        Ref<GameObject> winButton;
        Ref<GameObject> loseButton;
    };

    /// The live instance; set at creation.
    static inline Ref<GameScript> scr;

    Version currentVersion;
    Version drovik, pavrel, selmar, quinto;

    /// SA::StartGame: the game screen, then the variant's in-game elements.
    void StartGame();
    /// SA::End: after `delay` seconds of real time, the result, the advance and the panel.
    void End(float delay);
    /// The end panels' buttons: reload the game scene now (t == 0) or after t real seconds.
    void Option(float t);

    /// The button of the end panel that is showing now, or nullptr.
    static GameObject* ShownPanelButton();
    /// True from End until its routine has shown the result: the level has ended, but its
    /// outcome is not yet reported, saved or shown.
    static bool EndPending();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Coroutine EndRoutine(float delay);
    Coroutine OptionRoutine(float t);
    int pendingEnds_ = 0;
};
