/*
 * Turns a request for one screen and its overlays into a table of flags, then walks the screens
 * held by CanvasChecker and switches each one to its flag.
 */
#include "StaticObjects.h"

#include <array>
#include <string>

#include "CanvasChecker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using engine::GameObject;
using engine::Log;

void StaticObjects::Awake() { scr = this; }

void StaticObjects::Show(CanvasType screen, std::initializer_list<CanvasType> overlays) {
    const std::string operation = std::string("StaticObjects.Open") + CanvasChecker::Kind(screen).type;
    CanvasChecker* checker = CanvasChecker::scr.get();
    if (!checker) {
        Log::Warning(operation + ": no CanvasChecker in the scene");
        return;
    }
    std::array<bool, CanvasChecker::kScreenCount> shown{};
    auto mark = [&shown](CanvasType type) {
        auto i = static_cast<size_t>(type);
        if (i < shown.size()) shown[i] = true;
    };
    // Flags are indexed by CanvasType value: OpenShop marks 6 (Shop) and 5 (Coins), so the others
    // present are switched off.
    mark(screen);
    for (CanvasType overlay : overlays) mark(overlay);

    // Slot 0 is CanvasType::None, which has no screen to switch.
    for (size_t i = 1; i < CanvasChecker::kScreenCount; ++i) {
        auto type = static_cast<CanvasType>(i);
        if (GameObject* go = checker->Screen(type).get()) {
            go->SetActive(shown[i]);
        } else if (CanvasChecker::Kind(type).required) {
            Log::Warning(operation + ": the scene has no " + CanvasChecker::Kind(type).name + " screen");
        }
    }
}
