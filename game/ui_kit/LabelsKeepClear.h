#pragma once
// Marks something in the world that the floating labels must not hide: the mines and spike rows
// the player steers round. The character's number steps aside from every marked object it would
// cover, and the world's fixed labels in front of one stand back for that frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace ui_kit {

class LabelsKeepClear : public engine::Component {
public:
    struct Shown {
        engine::Rect rect;
        /// Distance from the camera along its view, world units.
        float depth = 0;
    };
    /// The screen boxes (pixels, origin bottom left) of every marked object drawn now, in
    /// front of the main camera: its shown renderers' world bounds, projected.
    static std::vector<Shown> AllShown();

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<LabelsKeepClear*>& Enabled();
};

}  // namespace ui_kit
