/*
 * Turns templates into live object trees and keeps the path-keyed table they are looked up in.
 * Registration and replacement both store through Put, Load hands out a pointer to the stored
 * template, and Instantiate runs its builder on a new root object. The scene's BeginBuild and
 * EndBuild bracket that work, so activation waits until the builder has finished.
 */
#include "Prefab.h"

#include <cstdio>
#include <cstdlib>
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
    Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
    // Builds nest by depth: an Instantiate called inside another builder wakes nothing at its own
    // EndBuild, only the outermost one does.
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
    // Set before the builder runs, so a builder that reads the root's transform sees the requested
    // placement.
    root->transform()->SetPositionAndRotation(position, rotation);
    if (prefab->build) prefab->build(*root);
    scene.EndBuild();
    return root;
}

namespace {
struct Entry {
    std::unique_ptr<Prefab> prefab;
    /// Who registered it, for the message when a second registration comes.
    std::string caller;
};

// Built on first use, so static initialisers in other source files can register templates in any
// order.
std::map<std::string, Entry>& table() {
    static std::map<std::string, Entry> t;
    return t;
}

std::string Describe(const CallSite& where) {
    return std::string(where.function) + " (" + where.file + ":" + std::to_string(where.line) + ")";
}

// Overwrites without complaint; the duplicate check belongs to Register.
void Put(const std::string& path, Prefab prefab, std::string caller) {
    Entry& slot = table()[path];
    if (slot.prefab)
        *slot.prefab = std::move(prefab);  // keep the address stable for holders of the old pointer
    else
        slot.prefab = std::make_unique<Prefab>(std::move(prefab));
    slot.caller = std::move(caller);
}
}  // namespace

void Resources::Register(const std::string& path, Prefab prefab, CallSite caller) {
    auto it = table().find(path);
    if (it != table().end()) {
        std::string message = "Resources: \"" + path + "\" is registered twice: first by " + it->second.caller +
                              ", again by " + Describe(caller);
        Log::Error(message);
        // Also straight to the terminal: the log's echo may be off, and the process ends here.
        std::fprintf(stderr, "%s\n", message.c_str());
        std::abort();
    }
    Put(path, std::move(prefab), Describe(caller));
}

void Resources::Replace(const std::string& path, Prefab prefab, CallSite caller) {
    Put(path, std::move(prefab), Describe(caller));
}

const Prefab* Resources::Load(const std::string& path) {
    auto it = table().find(path);
    if (it == table().end()) {
        Log::Warning("Resources.Load: nothing at \"" + path + "\"");
        return nullptr;
    }
    return it->second.prefab.get();
}

bool Resources::Exists(const std::string& path) { return table().count(path) > 0; }

// Searching backwards from position 0 can match only at the start: "Levels/" finds "Levels/Level3"
// but not "Old/Levels/1". The map's key order gives the sorting.
std::vector<std::string> Resources::List(const std::string& prefix) {
    std::vector<std::string> r;
    for (auto& [k, v] : table())
        if (k.rfind(prefix, 0) == 0) r.push_back(k);
    return r;
}

// Frees the templates, so pointers obtained from Load must not be used afterwards.
void Resources::Clear() { table().clear(); }

}  // namespace engine
