#pragma once
// A marker some objects carry from earlier versions of their template; it does nothing.
#include "engine/core/Component.h"

using engine::Component;

class CanonScript : public Component {};
