/*
 * Counts time only while the gate is shut; at 0.016 s a frame, a 0.1 s wait ends on the seventh
 * frame.
 */
#include "HapticCooldown.h"

#include "Config.h"

void HapticCooldown::CheckHaptic(float unscaledDeltaTime) {
    if (hapticReady) return;
    hapticTime += unscaledDeltaTime;
    if (hapticTime >= Config::GameSettings::hapticTime) {
        hapticReady = true;
        hapticTime = 0.0f;
    }
}
