/*
 * Hands the building of the loading scene to LoadingScreen::Build.
 */
#include "LoadingScene.h"

#include "content/shell/LoadingScreen.h"
#include "engine/core/Scene.h"

using engine::Scene;

void BuildLoadingScene(Scene&) { LoadingScreen::Build(); }
