#include "GameContent.h"

#include "SceneParts.h"
#include "engine/core/SceneManager.h"
#include "game/shell/DeveloperOnly.h"
#include "run/LevelLibrary.h"

void RegisterContent(const ContentOptions& options) {
    // The developer shortcuts act only in a development run.
    DeveloperOnly::developmentBuild = options.dev;
    RegisterRunTemplates();
    RegisterTrackTemplates();
    RegisterFinaleTemplates();
    RegisterEnvironmentTemplates();
    // Last: the level validator needs every object kind registered.
    LevelLibrary::RegisterFolder(options.levelsFolder.empty() ? LevelLibrary::DefaultFolder() : options.levelsFolder);
    SceneManager::RegisterScene(0, "Loading", [](Scene& s) { BuildLoadingScene(s); });
    SceneManager::RegisterScene(1, "Game", [](Scene& s) {
        BuildShellPart(s);
        BuildTrackPart(s);
        BuildRunPart(s);
        BuildFinalePart(s);
        BuildEnvironmentPart(s);
    });
}
