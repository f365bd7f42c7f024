#pragma once

/// Puts every process-wide game value (progress values, the facade's running state, the
/// haptic cool-down, the links between subsystems, the configuration, tuning and movement
/// settings, the start-up once-only flags, the run record and the records, the kit's assets
/// folder and icons, the screenshot tool, the end platforms' finale) back to what a freshly started
/// process has, by calling each owner's reset of its one state struct. The engine's own globals are reset by
/// Engine::ResetGlobals. The game calls it as it starts, and every test
/// fixture (SceneFixture, GameSession) before and after each test: this is the only copy.
void ResetGameProcessState();
