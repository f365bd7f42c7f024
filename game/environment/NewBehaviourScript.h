#pragma once
// A marker left on a few objects; it does nothing.
#include "engine/core/Component.h"

using engine::Component;

class NewBehaviourScript : public Component {};
