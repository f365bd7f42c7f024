#pragma once
// The power-up kinds, outside PowerUpScript so the character can hold one without the pickup's
// header; PowerUpScript re-exports it as PowerUpScript::Type.
#include <cstdint>

enum class PowerUpType : int32_t { None = 0, Magnet = 1 };
