#pragma once
// The fever bar on the game screen: hidden outside fever, its fill shows the fever time left.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Image;
using engine::Ref;

class FeverScript : public Component {
public:
    /// The live bar, published at creation.
    static inline Ref<FeverScript> scr;

    /// The bar, shown by the character while fever runs.
    Ref<GameObject> obj;
    /// The filled part; its fill amount 0..1 is the remaining fever time.
    Ref<Image> imgFill;

    void SetFill(float f);

    void Awake() override;
};
