#pragma once
#include "engine/core/Component.h"

using engine::Component;

/// Lays its direct children out in one centred row, `spacing` reference units apart, after
/// each frame's updates whenever the number of children changed (the stage row grows at run
/// time). Children keep their own size and vertical place. Owned by its object.
class RowLayout : public Component {
public:
    float spacing = 60.0f;

    void LateUpdate() override;

private:
    size_t laidOut_ = 0;
};
