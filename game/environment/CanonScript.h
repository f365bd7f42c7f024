#pragma once
// A marker some objects carry from earlier versions of their template; it does nothing.
#include "engine/core/Component.h"

class CanonScript : public Component {};
