/*
 * Adds the depth flag once, at creation; an object without a camera only logs a warning and is
 * left as it is.
 */
#include "FixMobileDepth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

using engine::Camera;
using engine::Log;

void FixMobileDepth::Awake() {
    Camera* cam = gameObject()->GetComponent<Camera>();
    if (!cam) {
        Log::Warning("FixMobileDepth on " + gameObject()->name + ": no camera on this object");
        return;
    }
    cam->depthTextureMode |= Camera::Depth;
}
