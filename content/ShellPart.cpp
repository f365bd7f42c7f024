#include "SceneParts.h"
#include "engine/core/GameObject.h"
#include "game/shell/OnClick.h"

void BuildShellPart(Scene&) {
    // A tap outside every interface element starts the level.
    GameObject::Create("OnClick")->AddComponent<OnClick>();
}
