#pragma once
// The stage point templates, one per publisher variant: a holder whose first child is the
// point (a rounded plate carrying StagePointScript) with its unlit and lit looks. They live for
// the whole process, like an editor's assets.
#include "game/shell/StandardAssets.h"

namespace engine {
struct Prefab;
}  // namespace engine

using engine::Prefab;

class StagePointTemplate {
public:
    static const Prefab* For(StandardAssets::Version version);
};
