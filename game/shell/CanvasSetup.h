#pragma once
#include "StandardAssets.h"
#include "engine/core/Component.h"

using engine::Component;

/// Marks a canvas as one of the game's screens and scales it to the phone's screen each time it
/// is enabled: 720 x 1280 reference pixels, matching the width on screens as narrow as 1:2 or
/// narrower and the height on wider ones. Needs a CanvasScaler on the same object. Owned by its
/// object.
class CanvasSetup : public Component {
public:
    StandardAssets::CanvasType canvasType = StandardAssets::CanvasType::None;
    /// True keeps the canvas's own camera setting.
    bool ownCamera = false;

    void OnEnable() override;
};
