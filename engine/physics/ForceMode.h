#pragma once

namespace engine {

/// How AddForce reads its vector: a force (newtons, over one step), an acceleration (over one
/// step, mass ignored), an impulse (at once), or a velocity change (at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine
