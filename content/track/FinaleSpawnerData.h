#pragma once
// What the level spawner carries for the finale: the end palette the platforms tint from, the
// end road with the platforms and walls, and the ragdoll end enemies. The scene builder hands
// the spawner in directly: the spawner publishes itself only when it wakes, after the scene is
// built, so nothing here may go through GameManager::scr.
class GameManager;

namespace FinaleSpawnerData {
/// Fills whatever the spawner does not carry yet; what the editor set is kept.
void Furnish(GameManager& spawner);
}  // namespace FinaleSpawnerData
