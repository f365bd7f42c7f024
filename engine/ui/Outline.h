#pragma once
#include "Shadow.h"

namespace engine {

/// A border around the graphic on the same object: four shadow copies, one toward each
/// diagonal by effectDistance. Owned by its object.
class Outline : public Shadow {
public:
    int CopyCount() const override { return 4; }
    Vec2 CopyOffset(int i) const override;
};

}  // namespace engine
