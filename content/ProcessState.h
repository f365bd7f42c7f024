#pragma once

/// Puts every process-wide game value (progress values, the facade's running state, the
/// haptic cool-down, the links between subsystems, tuning and movement settings, the start-up
/// once-only flags, the run record) back to what a freshly started process has. The engine's
/// own globals are reset by Engine::ResetGlobals. The game calls it as it starts, and every test
/// fixture (SceneFixture, GameSession) before and after each test: this is the only copy.
void ResetGameProcessState();
