#include "StaticObjects.h"

#include "CanvasChecker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void StaticObjects::Awake() { scr = this; }

void StaticObjects::Switch(const char* operation, bool game, bool menu, bool settings, bool level, bool coins,
                           bool shop, bool chest) {
    CanvasChecker* checker = CanvasChecker::scr.get();
    if (!checker) {
        Log::Warning(std::string("StaticObjects.") + operation + ": no CanvasChecker in the scene");
        return;
    }
    auto set = [operation](const Ref<GameObject>& screen, bool shown, const char* which, bool required) {
        if (GameObject* go = screen.get()) {
            go->SetActive(shown);
        } else if (required) {
            Log::Warning(std::string("StaticObjects.") + operation + ": the scene has no " + which + " screen");
        }
    };
    set(checker->game, game, "game", true);
    set(checker->menu, menu, "menu", true);
    set(checker->settings, settings, "settings", true);
    set(checker->level, level, "level", true);
    set(checker->coins, coins, "coins", true);
    set(checker->shop, shop, "shop", false);
    set(checker->chest, chest, "chest", false);
}

void StaticObjects::OpenSettings() { Switch("OpenSettings", false, false, true, false, false, false, false); }
void StaticObjects::OpenMenu() { Switch("OpenMenu", false, true, false, true, true, false, false); }
void StaticObjects::OpenGame() { Switch("OpenGame", true, false, false, true, true, false, false); }
void StaticObjects::OpenShop() { Switch("OpenShop", false, false, false, false, true, true, false); }
void StaticObjects::OpenChest() { Switch("OpenChest", false, false, false, false, true, false, true); }
