#pragma once
// The fixture for the track objects: the run fixture plus the track's templates and level
// kinds, the track's part of the game scene (zones, popups, fever bar, prompt), and helpers to
// lay out a straight level, put the character at a place on it and read what it shows.
#include <string>
#include <vector>

#include "content/track/TrackLook.h"
#include "content/track/TrackScene.h"
#include "engine/core/FindObjects.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/environment/ZoneChanger.h"
#include "game/track/MinusScript.h"
#include "tests/gameplay/RunFixture.h"

using engine::FindObjectsOfType;
using engine::Text;
using engine::Vec3;

class TrackFixture : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        RegisterTrackTemplates();
    }

    /// A straight level along +z with these objects (the text of an "objects" array).
    static std::string Level(const std::string& objects, float length = 200.0f) {
        return R"({"points": [[0,0,0],[0,0,)" + std::to_string(length) + R"(]], "objects": [)" + objects + "]}";
    }

    /// What the track objects talk to in the game scene, the spawner with the level, settings and the character;
    /// one frame run so every Start has happened. The character stands at the start, not
    /// following its track until a test moves it.
    PlayerScript* StartTrack(const std::string& objects, float length = 200.0f) {
        TrackScene::BuildZones();
        TrackScene::BuildCanvas();
        MakeLevel(Level(objects, length), 1);
        GameManager* gm = AddSpawner(1);
        gm->buildingMat = TrackLook::BuildingMaterials();
        AddSettings();
        PlayerScript* p = AddCharacter();
        Step();
        return p;
    }

    /// Puts the character at (x, 0, z) and runs one frame, so the next physics step sees it
    /// there. The body's sideways velocity is cleared so it stays put.
    void PlaceCharacter(PlayerScript* p, float z, float x = 0.0f) {
        p->tr->SetPosition({x, 0.0f, z});
        if (p->rb) p->rb->SetVelocity(Vec3::zero());
        Step();
    }

    /// The text of the latest popup, or "" when none was shown.
    static std::string LastPopup(const PlayerScript* p) {
        MinusScript* m = p->minusScript.get();
        if (!m || m->index() == 0 || m->txtTexts.empty()) return "";
        const size_t n = m->txtTexts.size();
        Text* t = m->txtTexts[static_cast<size_t>(m->index() - 1) % n].get();
        return t ? t->text : "";
    }

    template <class T>
    static std::vector<T*> All() {
        return FindObjectsOfType<T>(true);
    }
};
