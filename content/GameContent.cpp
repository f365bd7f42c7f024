#include "GameContent.h"

#include "SceneParts.h"
#include "engine/core/SceneManager.h"
#include "run/LevelLibrary.h"

void RegisterContent(const ContentOptions&) {
    RegisterRunTemplates();
    RegisterTrackTemplates();
    RegisterFinaleTemplates();
    RegisterEnvironmentTemplates();
    // Last: the level validator needs every object kind registered.
    LevelLibrary::RegisterFolder(LevelLibrary::DefaultFolder());
    SceneManager::RegisterScene(0, "Loading", [](Scene& s) { BuildLoadingScene(s); });
    SceneManager::RegisterScene(1, "Game", [](Scene& s) {
        BuildShellPart(s);
        BuildTrackPart(s);
        BuildRunPart(s);
        BuildFinalePart(s);
        BuildEnvironmentPart(s);
    });
}
