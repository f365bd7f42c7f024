#pragma once
#include "PointerEventData.h"

namespace engine {

/// Implemented by components that want pointer click events. The EventSystem calls the first
/// active and enabled handler on the hit object or, failing that, on its nearest parent, in
/// the frame the pointer event happens (right after input is read, before Start and Update).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
