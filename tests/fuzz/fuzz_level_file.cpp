// Any text as a level file, the way a designer's typo, a truncated download or a hand-edited
// number would reach the loader. What must hold for every input:
//  - the loader never crashes, hangs or reads past the text (ASan and UBSan watch; a float
//    conversion out of range counts as a fault too);
//  - a refused file gets one message that starts with the file's name, names a field and is
//    valid UTF-8; a file over a size, point, object or human limit is refused;
//  - an accepted file holds only what the game can play: a finite track from the origin with a
//    positive length, a road width in range, every object on the track at a finite offset;
//  - an accepted file builds into a level and runs a few frames without a fault.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "content/gameplay/LevelFile.h"
#include "content/gameplay/LevelLibrary.h"
#include "content/gameplay/LevelLimits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Utf8.h"
#include "engine/math/Vec3.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"

using engine::Engine;
using engine::GameObject;
using engine::HeadlessPlatform;
using engine::Instantiate;
using engine::Log;
using engine::LogLevel;
using engine::Object;
using engine::Prefab;
using engine::Utf8;
using engine::Vec3;

namespace {
[[noreturn]] void Fault(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_level_file: %s %s\n", what, detail.c_str());
    std::abort();
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void CheckAccepted(const LevelFile& level, size_t bytes) {
    if (bytes > LevelLimits::kMaxFileBytes) Fault("accepted a file over the size limit");
    if (level.points.size() > LevelLimits::kMaxPoints) Fault("accepted more points than the limit");
    if (level.objects.size() > LevelLimits::kMaxObjects) Fault("accepted more objects than the limit");
    if (level.points.size() < 2) Fault("accepted a track of fewer than two points");
    if (level.points[0] != Vec3::zero()) Fault("accepted a track that does not start at the origin");
    for (Vec3 p : level.points)
        if (!Finite(p)) Fault("accepted a non-finite control point");
    if (!std::isfinite(level.trackLength) || level.trackLength <= 0.0f) Fault("accepted a track without a length");
    if (!(level.roadWidth >= 2.0f && level.roadWidth <= 40.0f)) Fault("accepted a road width out of range");
    for (const LevelFile::Object& o : level.objects) {
        if (!(o.distance >= 0.0f && o.distance <= level.trackLength)) Fault("accepted an object off the track");
        if (!(std::fabs(o.offset) <= 50.0f)) Fault("accepted an object far off the road");
        if (!o.settings.has_value()) Fault("accepted an object its kind has read no settings for");
    }
}

std::unique_ptr<Engine> gameEngine;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(LogLevel::Error, false);
    Engine::ResetGlobals();
    gameEngine = std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(), nullptr);
    // Every kind the shipped game knows, so settings checks and factories run as in the game.
    RegisterRunTemplates();
    RegisterTrackTemplates();
    RegisterFinaleTemplates();
    RegisterEnvironmentTemplates();
    std::atexit([] {
        Engine::ResetGlobals();
        gameEngine.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    auto level = std::make_shared<LevelFile>();
    std::string error;
    if (!LevelFile::Parse(text, "Fuzz.json", *level, error)) {
        if (error.rfind("Fuzz.json: ", 0) != 0) Fault("a refusal does not start with the file name:", error);
        if (error.size() <= std::string("Fuzz.json: ").size()) Fault("a refusal names no field");
        if (!Utf8::IsValid(error)) Fault("a refusal is not valid UTF-8");
        return 0;
    }
    CheckAccepted(*level, size);

    // Build it the way the game does and let it live for a moment: Awake, Start, a few physics
    // steps and updates, then its destruction.
    Prefab prefab = LevelLibrary::MakePrefab(level, "Fuzz");
    GameObject* root = Instantiate(&prefab, nullptr);
    if (!root) Fault("an accepted level did not build");
    for (int i = 0; i < 3; ++i) gameEngine->Frame(1.0 / 60.0);
    Object::Destroy(root);
    gameEngine->Frame(1.0 / 60.0);
    Log::Clear();
    return 0;
}
