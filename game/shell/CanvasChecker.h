#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "StandardAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

using engine::Canvas;
using engine::Component;
using engine::GameObject;
using engine::Ref;

/// Sorts the game scene's screens by the type on their CanvasSetup, at creation, so that the
/// screen switches can find them. One per game scene; owned by its object.
class CanvasChecker : public Component {
public:
    using CanvasType = StandardAssets::CanvasType;
    /// One slot per CanvasType, None included (it always stays empty).
    static constexpr size_t kScreenCount = static_cast<size_t>(CanvasType::Chest) + 1;

    /// What the switches need to know about each kind of screen, indexed by CanvasType.
    struct ScreenKind {
        /// The type's own name ("Menu"), as the switch operations are named after it.
        const char* type;
        /// The screen's name in messages ("menu").
        const char* name;
        /// A game scene without this screen is faulty; shop and chest are optional.
        bool required;
    };
    static const ScreenKind& Kind(CanvasType type);

    /// The live instance; set at creation.
    static inline Ref<CanvasChecker> scr;

    /// The canvases to sort, set by the scene builder.
    std::vector<Ref<Canvas>> c;

    /// Each screen's object by its type, found at creation; optional ones may stay empty, and so
    /// does a type whose value is out of range.
    const Ref<GameObject>& Screen(CanvasType type) const;

    const Ref<GameObject>& menu() const { return Screen(CanvasType::Menu); }
    const Ref<GameObject>& settings() const { return Screen(CanvasType::Settings); }
    const Ref<GameObject>& game() const { return Screen(CanvasType::Game); }
    const Ref<GameObject>& level() const { return Screen(CanvasType::Level); }
    const Ref<GameObject>& coins() const { return Screen(CanvasType::Coins); }
    const Ref<GameObject>& shop() const { return Screen(CanvasType::Shop); }
    const Ref<GameObject>& chest() const { return Screen(CanvasType::Chest); }

    void Awake() override;

private:
    std::array<Ref<GameObject>, kScreenCount> screens_;
};
