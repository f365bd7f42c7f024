/*
 * Hands the whole loading scene to LoadingScreen::Build and ignores the scene argument.
 */
#include "SceneParts.h"
#include "shell/LoadingScreen.h"

void BuildLoadingScene(Scene&) { LoadingScreen::Build(); }
