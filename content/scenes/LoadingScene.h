#pragma once
namespace engine {
class Scene;
}  // namespace engine

using engine::Scene;

/// Builds the loading scene (build index 0): start-up, the privacy dialog, the loading screen.
void BuildLoadingScene(Scene& scene);
