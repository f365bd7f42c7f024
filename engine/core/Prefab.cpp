/*
 * Builds objects from templates and keeps the table of templates by path. Both Instantiate forms
 * create the root inside a build bracket, attach it and then run the builder, so components wake
 * only when the bracket closes. If an outer build is still open, waking waits for that one.
 */
#include "Prefab.h"

#include <map>
#include <memory>

#include "GameObject.h"
#include "Log.h"
#include "Resources.h"
#include "Scene.h"
#include "SceneManager.h"

namespace engine {

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is missing");
        return nullptr;
    }
    // A parent decides the scene, so a child built under a surviving object joins that object's
    // scene and not the active one.
    Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
    scene.BeginBuild();
    GameObject* root = scene.NewObject(prefab->name);
    if (parent) root->transform()->SetParent(parent, false);
    if (prefab->build) prefab->build(*root);
    scene.EndBuild();
    return root;
}

GameObject* Instantiate(const Prefab* prefab, Vec3 position, Quat rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is missing");
        return nullptr;
    }
    Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
    scene.BeginBuild();
    GameObject* root = scene.NewObject(prefab->name);
    if (parent) root->transform()->SetParent(parent, false);
    // The pose is set before the builder runs, so builder code already sees it.
    root->transform()->SetPositionAndRotation(position, rotation);
    if (prefab->build) prefab->build(*root);
    scene.EndBuild();
    return root;
}

namespace {
std::map<std::string, std::unique_ptr<Prefab>>& table() {
    static std::map<std::string, std::unique_ptr<Prefab>> t;
    return t;
}
}  // namespace

void Resources::Register(const std::string& path, Prefab prefab) {
    // A new path yields an empty pointer here, which tells a first registration from a
    // replacement.
    auto& slot = table()[path];
    if (slot)
        *slot = std::move(prefab);  // keep the address stable for holders of the old pointer
    else
        slot = std::make_unique<Prefab>(std::move(prefab));
}

const Prefab* Resources::Load(const std::string& path) {
    auto it = table().find(path);
    if (it == table().end()) {
        Log::Warning("Resources.Load: nothing at \"" + path + "\"");
        return nullptr;
    }
    return it->second.get();
}

bool Resources::Exists(const std::string& path) { return table().count(path) > 0; }

std::vector<std::string> Resources::List(const std::string& prefix) {
    std::vector<std::string> r;
    for (auto& [k, v] : table())
        if (k.rfind(prefix, 0) == 0) r.push_back(k);
    return r;
}

void Resources::Clear() { table().clear(); }

}  // namespace engine
