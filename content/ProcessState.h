#pragma once

/// Puts every process-wide game value (progress values, the facade's running state, the
/// haptic cool-down, the links between subsystems, tuning and movement settings, the start-up
/// once-only flags, the run record) back to what a freshly started process has. The engine's
/// own globals are reset by Engine::ResetGlobals; tests and soak runs call both between games.
void ResetGameProcessState();
