#pragma once
// Keeps the world's labels (gate numbers, portal names, building counters, the health number)
// from being drawn over one another: each frame, after everything has moved, the labels are
// projected to the screen and taken in order of importance (the character's own number first,
// then the screen's own pieces - title, top band, prompts - then the nearer before the farther);
// one that would overlap a label already taken is held back for that frame. A far gate's number thus shows as soon as
// it is clear of the nearer ones.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class TextMesh;
}

namespace ui_kit {
using engine::Component;
using engine::Rect;
}  // namespace ui_kit

namespace ui_kit {

class WorldLabelSpacing : public Component {
public:
    /// Pixels of room kept round each label: labels that merely touch read as one word
    /// ("HumanWater"), and the room absorbs what moves after the spacing has been laid out.
    static constexpr float kRoom = 3.0f;

    struct Label {
        Rect rect;
        /// Lower first: the character's number, the screen's own pieces, then the world's
        /// labels by distance from the camera.
        float rank = 0;
        /// Labels of one group (two faces of one counter) never hold each other back.
        const void* group = nullptr;
    };
    /// Which of `labels` to hold back (true), taking them by rank.
    static std::vector<bool> HeldBack(const std::vector<Label>& labels);
    /// Whether two boxes, each with kRoom round it, meet.
    static bool Overlap(const Rect& a, const Rect& b);

    /// Lives on the main camera for the whole scene; the marks it leaves on the labels last
    /// until its next frame (nothing unmarks them when it is switched off: the scene ends then).
    void LateUpdate() override;
};

}  // namespace ui_kit
