#include "TackleStartKind.h"

#include "content/gameplay/LevelObjectKinds.h"
#include "content/gameplay/LevelSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/TackleTrigger.h"

namespace {
struct Size {
    float width, depth;
};
Size Read(LevelSettings& s) { return {s.Number("width", 14.0f, 2.0f, 60.0f), s.Number("depth", 1.0f, 0.2f, 10.0f)}; }
}  // namespace

void TackleStartKind::Register() {
    LevelObjectKinds::Register(
        "tackle_start",
        [](const nlohmann::json& settings, const LevelObjectPlacement& at) -> std::string {
            LevelSettings s(settings);
            Size size = Read(s);
            if (!s.ok()) return s.error();
            GameObject* go = GameObject::Create("TackleStart", at.levelRoot);
            at.PlaceOnTrack(*go);
            auto* box = go->AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            box->center = {0, 2.0f, 0};
            box->size = {size.width, 4.0f, size.depth};
            auto* trigger = go->AddComponent<TackleTrigger>();
            trigger->onEnter.AddListener([] {
                if (PlayerScript* p = PlayerScript::scr.get()) p->TackleMode();
            });
            return {};
        },
        [](const nlohmann::json& settings) -> std::string {
            LevelSettings s(settings);
            Read(s);
            return s.error();
        });
}
