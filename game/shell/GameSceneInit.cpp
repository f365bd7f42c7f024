/*
 * Opens the menu through the StaticObjects beside it, or logs a warning naming the object when
 * there is none.
 */
#include "GameSceneInit.h"

#include "StaticObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using engine::Log;

void GameSceneInit::Start() {
    if (StaticObjects* screens = gameObject()->GetComponent<StaticObjects>())
        screens->OpenMenu();
    else
        Log::Warning("GameSceneInit on " + gameObject()->name + ": no StaticObjects on the same object");
}
