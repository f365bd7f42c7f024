// The bare frame loop: what one frame costs with an empty scene and with 10,000 objects that
// each have an Update, before any game code runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::HeadlessPlatform;
using engine::Log;
using engine::LogLevel;
using engine::Time;

namespace {
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime; }
};

void FrameLoop(benchmark::State& state) {
    Engine::ResetGlobals();
    Log::SetEcho(LogLevel::Error, false);
    Engine engine(std::make_unique<HeadlessPlatform>(), nullptr);
    for (long i = 0; i < state.range(0); ++i) GameObject::Create("obj")->AddComponent<Spinner>();
    engine.Frame();
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::ResetGlobals();
}
BENCHMARK(FrameLoop)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
