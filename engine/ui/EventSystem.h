#pragma once
#include <vector>

#include "PointerEventData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

/// Turns the pointer (the first touch, which is also the mouse) into pointer down, up and click
/// events on interface elements. Once per frame, right after input is read (the frame step
/// calls it), when a finger goes down or lifts, it lays the interface out, finds the top-most
/// raycast-target graphic under the pointer and:
/// - on a press, sends pointer down to the first handler on that object or above it; the
///   object that took it (or else the nearest click handler) becomes the pressed object;
/// - on release, sends pointer up to the pressed object and, when the pointer is released over
///   the same click handler, a click. A cancelled touch sends up without a click.
/// Handlers under a non-interactable CanvasGroup get nothing. Events flow while at least one
/// EventSystem component is enabled (one per scene is usual); the answers of the static
/// queries work without one. Owned by its object.
class EventSystem : public Component {
public:
    /// The first enabled EventSystem, or nullptr.
    static EventSystem* current();
    /// True when the pointer (the first touch or else the mouse position) is over a
    /// raycast-target graphic this frame; correct from the start of the frame a tap begins. On
    /// a frame without a press or release it looks when first asked.
    static bool IsPointerOverUI();
    /// The top-most raycast-target object under a screen point right now, or nullptr.
    static GameObject* RaycastObject(Vec2 screenPoint);
    /// The object currently pressed by the pointer, or nullptr.
    static GameObject* pressedObject();

    /// The frame's work; the frame step calls it once per frame (further calls in the same
    /// frame do nothing). Public for the autopilot and tests that drive frames by hand.
    static void ProcessFrame();
    /// Forgets the pointer's press and click history (the engine's reset calls it).
    static void ResetState();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
