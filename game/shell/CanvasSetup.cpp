#include "CanvasSetup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

using engine::Camera;
using engine::CanvasScaler;
using engine::Log;

void CanvasSetup::OnEnable() {
    // Screen canvases always draw over the main camera's picture here; a canvas that keeps its
    // own camera (ownCamera) is one placed in the world, and its render mode is left alone.
    CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>();
    if (!scaler) {
        Log::Warning("CanvasSetup on " + gameObject()->name + ": no CanvasScaler, the screen is not scaled");
        return;
    }
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720.0f, 1280.0f};
    Camera* camera = Camera::main();
    if (!camera) return;
    float rounded = std::floor(camera->aspect() * 10.0f) / 10.0f;
    scaler->matchWidthOrHeight = rounded <= 0.5f ? 0.0f : 1.0f;
}
