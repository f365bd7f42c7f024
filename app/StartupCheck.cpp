/*
 * Writes the level problems found by LevelLibrary to standard error and, for a windowed run,
 * registers a screen listing them as scene 0.
 */
#include "StartupCheck.h"

#include <cstdio>

#include "content/gameplay/LevelLibrary.h"
#include "content/shell/RefusedLevelsScreen.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf8.h"

using engine::Scene;
using engine::SceneManager;
using engine::Utf8;

bool LevelsRefused(bool window) {
    const auto& problems = LevelLibrary::problems;
    if (problems.empty()) return false;
    for (const std::string& p : problems) std::fprintf(stderr, "valtoris: level refused: %s\n", Utf8::Valid(p).c_str());
    if (window) {
        // The scene's builder captures its own copy, so later changes to the library's list do not
        // reach it.
        std::vector<std::string> shown = problems;
        SceneManager::RegisterScene(0, "RefusedLevels", [shown](Scene&) { RefusedLevelsScreen::Build(shown); });
    }
    return true;
}
