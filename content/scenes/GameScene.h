#pragma once
namespace engine {
class Scene;
}  // namespace engine

using engine::Scene;

/// Builds the game scene (build index 1): the shell, what the track objects talk to, the level
/// spawner and the character, the finale's pieces and the environment, in that order.
void BuildGameScene(Scene& scene);
