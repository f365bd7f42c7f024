/*
 * Builds a table from screen type to screen object. Awake walks the canvases once, reads the type
 * from the CanvasSetup beside each and stores the object in the slot with that number; Screen then
 * only indexes the table. Before Awake, or for a type that no canvas carries, the slot is an empty
 * reference.
 */
#include "CanvasChecker.h"

#include "CanvasSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

using engine::Canvas;
using engine::GameObject;
using engine::Ref;

namespace {
using CanvasType = StandardAssets::CanvasType;

// In CanvasType order, which is also the order the switches set the screens in.
constexpr CanvasChecker::ScreenKind kKinds[CanvasChecker::kScreenCount] = {
    {"None", "none", false},  {"Game", "game", true},   {"Menu", "menu", true},  {"Settings", "settings", true},
    {"Level", "level", true}, {"Coins", "coins", true}, {"Shop", "shop", false}, {"Chest", "chest", false},
};

// Accepts None too, so Screen and Awake test for it separately.
bool InRange(CanvasType type) {
    auto i = static_cast<int>(type);
    return i >= 0 && static_cast<size_t>(i) < CanvasChecker::kScreenCount;
}
}  // namespace

const CanvasChecker::ScreenKind& CanvasChecker::Kind(CanvasType type) {
    // A type out of range gets the entry of None, slot 0.
    return kKinds[InRange(type) ? static_cast<size_t>(type) : 0];
}

const Ref<GameObject>& CanvasChecker::Screen(CanvasType type) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const Ref<GameObject> kNone;
    if (!InRange(type) || type == CanvasType::None) return kNone;
    return screens_[static_cast<size_t>(type)];
}

void CanvasChecker::Awake() {
    scr = this;
    for (const Ref<Canvas>& ref : c) {
        Canvas* canvas = ref.get();
        if (!canvas) continue;
        CanvasSetup* setup = canvas->gameObject()->GetComponent<CanvasSetup>();
        if (!setup || setup->canvasType == CanvasType::None || !InRange(setup->canvasType)) continue;
        // A later canvas of a type takes the slot of an earlier one.
        screens_[static_cast<size_t>(setup->canvasType)] = canvas->gameObject();
    }
}
