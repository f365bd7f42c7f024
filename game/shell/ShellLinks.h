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

    /// Every link, unset; ClearAll puts them back with `= {}`.
    struct Links {
        ShellLink<void()> tutorialNone;
        ShellLink<void(bool)> playerMove;
        ShellLink<int()> playerHealth;
        ShellLink<void()> cameraFollow;
        ShellLink<void()> gameStartGame;
        ShellLink<void(float)> gameEnd;
        ShellLink<void(int)> stagesInitialize;
        ShellLink<void()> stagesActivateNext;
        ShellLink<void()> fillBarShow;
        ShellLink<Event<>*()> fadeEvent;
        ShellLink<void(bool)> fadeStart;
    };
    static Links links;

    /// TutorialScript.scr.StartTutorial(Tutorial::None): the prompt fades out.
    static constexpr ShellLink<void()>& tutorialNone = links.tutorialNone;
    /// PlayerScript.scr.Move(move): the character starts or stops running.
    static constexpr ShellLink<void(bool)>& playerMove = links.playerMove;
    /// PlayerScript.scr.health, for the run report.
    static constexpr ShellLink<int()>& playerHealth = links.playerHealth;
    /// CameraScript.SetCamera(CameraType::Follow).
    static constexpr ShellLink<void()>& cameraFollow = links.cameraFollow;
    /// GameScript.scr.StartGame(): the game screen of the configured variant.
    static constexpr ShellLink<void()>& gameStartGame = links.gameStartGame;
    /// GameScript.scr.End(delay): after `delay` real seconds, the result and the end panel.
    static constexpr ShellLink<void(float)>& gameEnd = links.gameEnd;
    /// StageScript.scr.Initialize(stages).
    static constexpr ShellLink<void(int)>& stagesInitialize = links.stagesInitialize;
    /// StageScript.scr.ActivateNextStage().
    static constexpr ShellLink<void()>& stagesActivateNext = links.stagesActivateNext;
    /// Activates the object of LevelFillBar.fillBar.
    static constexpr ShellLink<void()>& fillBarShow = links.fillBarShow;
    /// Fade.scr.unityEvent: called once when a fade-out reaches full opacity.
    static constexpr ShellLink<Event<>*()>& fadeEvent = links.fadeEvent;
    /// Fade.scr.StartFade(fade): true fades in, false fades out to opaque.
    static constexpr ShellLink<void(bool)>& fadeStart = links.fadeStart;

    /// Every link unset (between tests).
    static void ClearAll() { links = {}; }
};

inline ShellLinks::Links ShellLinks::links;
