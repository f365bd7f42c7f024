#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "CastMemo.h"
#include "Component.h"
#include "Object.h"
#include "Transform.h"

namespace engine {

class Scene;

/// An object's layer number. Reads and assigns like an int; every change is counted, so the
/// physics world only looks at its colliders' layers after one.
class Layer {
public:
    Layer(int v = 0) : v_(v) {}
    Layer(const Layer&) = default;
    Layer& operator=(int v) {
        if (v != v_) ++changes_;
        v_ = v;
        return *this;
    }
    Layer& operator=(const Layer& o) { return *this = o.v_; }
    operator int() const { return v_; }
    /// How many layer changes the process has seen.
    static uint64_t changes() { return changes_; }

private:
    int v_;
    static inline uint64_t changes_ = 0;
};

/// A named thing in a scene: a Transform plus components. Owned by its Scene; create with
/// GameObject::Create, free with Object::Destroy.
class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    Layer layer = 0;

    /// A new object in the parent's scene (or the active scene), active, at the local origin.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object and, through the hierarchy, its children.
    void SetActive(bool active);
    /// Bumped whenever any object anywhere gains or loses a component or a child, changes its
    /// children's order, or turns active or inactive in the hierarchy: unchanged means every
    /// hierarchy looks as it did, component for component.
    static uint64_t structureChanges() { return structureChanges_; }
    static void NoteStructureChange() { ++structureChanges_; }
    bool CompareTag(const std::string& t) const { return tag == t; }

    /// Adds a component. Awake and OnEnable run at once on an active object, or when the
    /// template being built is finished.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// c as a T, or nullptr. A final type (nothing derives from it) is matched by its exact
    /// type, which costs far less than a cast through the hierarchy; the type searches run
    /// every frame.
    template <class T>
    static T* As(Component* c) {
        // The cast's answer depends only on c's most-derived type, so each type is cast once
        // and remembered (a type_info compare and a dynamic_cast cost string compares).
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        if constexpr (std::is_base_of_v<Component, T>)
            if (type == &typeid(T)) return static_cast<T*>(c);
        std::ptrdiff_t offset;
        if (const std::ptrdiff_t* known = castMemo<T>.Find(type)) {
            offset = *known;
        } else {
            T* t;
            if constexpr (std::is_final_v<T>)
                t = *type == typeid(T) ? static_cast<T*>(c) : nullptr;
            else
                t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : CastMemo::kNone;
            castMemo<T>.Insert(type, offset);
        }
        return offset == CastMemo::kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> r;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) r.push_back(t);
        return r;
    }
    /// Self first, then children depth first; inactive ones only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> r;
        CollectInChildren<T>(r, includeInactive);
        return r;
    }
    /// Self first, then each parent.
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The first active object with this name in any loaded scene.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    ~GameObject() override;

    // Engine bookkeeping.
    void OnParentChanged();
    void RefreshHierarchyActive(bool notify);
    void RemoveComponent(Component* c);
    void ActivateComponents();

private:
    friend class Scene;
    static inline uint64_t structureChanges_ = 0;
    template <class T>
    static inline constinit CastMemo castMemo;
    GameObject(Scene* scene, std::string name);
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        for (Transform* c : transform_->children()) c->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // While its scene frees the subtree it is in: its place in that subtree's walk (else -1).
    int freeOrder_ = -1;
};

/// Shorthand for Object::Destroy.
inline void Destroy(Object* o, float delay = 0.0f) { Object::Destroy(o, delay); }

}  // namespace engine
