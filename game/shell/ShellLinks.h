#pragma once
// The calls that SA makes into components of the game screen, the character, the camera, the
// prompt overlay, the stage display and the fade. Those components publish themselves in their
// own `scr` fields; each also installs its links here in its Awake, with itself as the owner:
//
//     void PlayerScript::Awake() {
//         scr = this;
//         ShellLinks::playerMove.Set(this, [this](bool move) { Move(move); });
//         ShellLinks::playerHealth.Set(this, [this] { return health; });
//     }
//
// SA checks each link before the call. While a link is unset (its component is not in the scene,
// or not written yet) SA writes "<Component> missing" to the log and skips that step, so a level
// can start and end in any scene. A link clears itself when its owner is destroyed.
#include "ShellLink.h"
#include "engine/core/Event.h"

using engine::Event;

struct ShellLinks {
    ShellLinks() = delete;

    /// TutorialScript.scr.StartTutorial(Tutorial::None): the prompt fades out.
    static inline ShellLink<void()> tutorialNone;
    /// PlayerScript.scr.Move(move): the character starts or stops running.
    static inline ShellLink<void(bool)> playerMove;
    /// PlayerScript.scr.health, for the run report.
    static inline ShellLink<int()> playerHealth;
    /// CameraScript.SetCamera(CameraType::Follow).
    static inline ShellLink<void()> cameraFollow;
    /// GameScript.scr.StartGame(): the game screen of the configured variant.
    static inline ShellLink<void()> gameStartGame;
    /// GameScript.scr.End(delay): after `delay` real seconds, the result and the end panel.
    static inline ShellLink<void(float)> gameEnd;
    /// StageScript.scr.Initialize(stages).
    static inline ShellLink<void(int)> stagesInitialize;
    /// StageScript.scr.ActivateNextStage().
    static inline ShellLink<void()> stagesActivateNext;
    /// Activates the object of LevelFillBar.fillBar.
    static inline ShellLink<void()> fillBarShow;
    /// Fade.scr.unityEvent: called once when a fade-out reaches full opacity.
    static inline ShellLink<Event<>*()> fadeEvent;
    /// Fade.scr.StartFade(fade): true fades in, false fades out to opaque.
    static inline ShellLink<void(bool)> fadeStart;

    /// Every link unset (between tests).
    static void ClearAll() {
        tutorialNone.Clear();
        playerMove.Clear();
        playerHealth.Clear();
        cameraFollow.Clear();
        gameStartGame.Clear();
        gameEnd.Clear();
        stagesInitialize.Clear();
        stagesActivateNext.Clear();
        fillBarShow.Clear();
        fadeEvent.Clear();
        fadeStart.Clear();
    }
};
