// The shell's part of the game scene: the kit's resources (before any themed widget), the event
// system, the five screens of every publisher variant, the screen sorting and switching, the
// fade cover, the tap that starts a level and the developer shortcuts.
#include "SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/DeveloperOnly.h"
#include "game/shell/GameSceneInit.h"
#include "game/shell/OnClick.h"
#include "game/shell/StaticObjects.h"
#include "game/ui_kit/Resources.h"
#include "shell/CoinScreen.h"
#include "shell/FadeCover.h"
#include "shell/GameScreen.h"
#include "shell/LevelOverlay.h"
#include "shell/MenuScreen.h"
#include "shell/SettingsScreen.h"

void BuildShellPart(Scene&) {
    ui_kit::Resources::Create();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    std::vector<Ref<Canvas>> screens{LevelOverlay::Build(), CoinScreen::Build(), GameScreen::Build(),
                                     MenuScreen::Build(), SettingsScreen::Build()};
    GameObject::Create("CanvasChecker")->AddComponent<CanvasChecker>()->c = std::move(screens);
    GameObject* flow = GameObject::Create("StaticObjects");
    flow->AddComponent<StaticObjects>();
    flow->AddComponent<GameSceneInit>();

    FadeCover::Build();
    // A tap outside every interface element starts the level.
    GameObject::Create("OnClick")->AddComponent<OnClick>();
    GameObject::Create("DeveloperOnly")->AddComponent<DeveloperOnly>();
}
