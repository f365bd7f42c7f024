#pragma once
#include <functional>
#include <string>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;
class Transform;

/// A template: a builder that fills a fresh root object with children and components, the
/// way an editor prefab would. Fields a builder sets are in place before Awake runs.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

/// Builds a fresh copy of the template in the active scene (or under parent). Awake and
/// OnEnable run for the whole new hierarchy before this returns. Null logs and returns null.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);

}  // namespace engine
