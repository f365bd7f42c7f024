#pragma once
// The level-design tuning values, process-wide, and the in-game panel that edits them. The
// values are read where objects are created (character, camera, decoration) and, for the stage
// thresholds and the speed, whenever they are used.
#include <cstdint>

#include "PortalTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DebugScript : public Component {
public:
    /// The camera's vertical field of view in degrees, applied at the camera's start.
    static inline int32_t fov = 60;
    /// The camera's background at its start: 0 sky box, 1 solid green, 2 solid blue.
    static inline int32_t bg = 0;
    /// Health added to the character at creation.
    static inline int32_t start = 5;
    /// Health at which monster stage 1 begins; also picks the starting form.
    static inline int32_t mid = 25;
    /// Health at which monster stage 2 begins.
    static inline int32_t final = 75;
    /// The starting second fusion (a PortalFusion value).
    static inline int32_t startMonster = static_cast<int32_t>(PortalFusion::Human);
    /// Environment decoration shown.
    static inline bool env = true;
    /// Win and lose panels shown at the level end.
    static inline bool ui = true;
    /// Multiplies Settings::moveSpeed for the running speed and the sprint's lower bound.
    static inline float speed = 1.0f;
    /// The live tuning panel, when the scene has one.
    static inline Ref<DebugScript> scr;

    /// Every tuning value back to its default (between tests only).
    static void ResetDefaults() {
        fov = 60;
        bg = 0;
        start = 5;
        mid = 25;
        final = 75;
        startMonster = static_cast<int32_t>(PortalFusion::Human);
        env = true;
        ui = true;
        speed = 1.0f;
        scr = nullptr;
    }
};
