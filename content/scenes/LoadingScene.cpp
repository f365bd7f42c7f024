/*
 * Leaves all building to LoadingScreen; the scene argument is unused.
 */
#include "LoadingScene.h"

#include "content/shell/LoadingScreen.h"

void BuildLoadingScene(Scene&) { LoadingScreen::Build(); }
