#include "SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

// Until the start-up sequence exists, the loading scene goes straight to the game scene.
void BuildLoadingScene(Scene&) {
    GameObject::Create("Loading");
    SceneManager::LoadScene(1);
}
