#include "CanvasChecker.h"

#include "CanvasSetup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

void CanvasChecker::Awake() {
    scr = this;
    using StandardAssets::CanvasType;
    for (const Ref<Canvas>& ref : c) {
        Canvas* canvas = ref.get();
        if (!canvas) continue;
        CanvasSetup* setup = canvas->gameObject()->GetComponent<CanvasSetup>();
        if (!setup) continue;
        GameObject* go = canvas->gameObject();
        switch (setup->canvasType) {
            case CanvasType::Game:
                game = go;
                break;
            case CanvasType::Menu:
                menu = go;
                break;
            case CanvasType::Settings:
                settings = go;
                break;
            case CanvasType::Level:
                level = go;
                break;
            case CanvasType::Coins:
                coins = go;
                break;
            case CanvasType::Shop:
                shop = go;
                break;
            case CanvasType::Chest:
                chest = go;
                break;
            default:
                break;
        }
    }
}
