#pragma once
// The game's two scenes are assembled from parts, each built by the file that owns that area.
// Creation order is wake-up order, and some parts must be awake before others: the zone
// changer and the level spawner publish themselves before the character is created, so the
// game scene builds its parts in the order GameScene.cpp lists.
namespace engine {
class Scene;
}  // namespace engine

/// Loading scene (build index 0): start-up, the privacy dialog, the loading screen.
void BuildLoadingScene(Scene& scene);

// Game scene (build index 1), in this order:
/// Shell objects: event system, canvases, screens of every publisher variant, game flow.
void BuildShellPart(Scene& scene);
/// Zones, popups pool, fever bar, prompt overlay - what the track objects talk to.
void BuildTrackPart(Scene& scene);
/// Level spawner, settings, character, camera rig.
void BuildRunPart(Scene& scene);
/// The sprint bar and what the finale needs in the scene.
void BuildFinalePart(Scene& scene);
/// Clouds, wind, ambient effects, the tuning panel.
void BuildEnvironmentPart(Scene& scene);

/// Registers every template ("Levels/LevelN", gates, buildings, enemies...) with Resources.
void RegisterRunTemplates();
void RegisterTrackTemplates();
void RegisterFinaleTemplates();
void RegisterEnvironmentTemplates();
