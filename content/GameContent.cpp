#include "GameContent.h"

#include "ContentReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void RegisterContent(const ContentOptions&) {
    SceneManager::RegisterScene(0, "Loading", [](Scene&) { GameObject::Create("Boot"); });
    SceneManager::RegisterScene(1, "Game", [](Scene&) { GameObject::Create("Game"); });
}

nlohmann::json ContentReportValues() { return nlohmann::json::object(); }
