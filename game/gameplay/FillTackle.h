#pragma once
// The sprint bar on the game screen: hidden until the sprint begins, its fill shows how far the
// taps have pushed the speed above the base run, coloured from green (slow) to red (flat out).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Rgba;

class FillTackle : public Component {
public:
    /// The live bar. Published before its first frame (not at creation), so the bar's object
    /// must be active from the scene's start for the character to find it.
    static inline Ref<FillTackle> scr;
    /// (editor) The filled part of the bar.
    Ref<Image> imgFill;
    /// (editor) The bar itself, shown by the sprint and hidden again by the end enemy's hit.
    Ref<GameObject> obj;

    /// Shows sprint level f: fill amount f (the image keeps it in [0, 1]) and a colour from
    /// green at 0 through yellow at 0.5 to red at 1.
    void SetFill(float f);
    /// The colour the bar takes at level f (hue 1/3 down to 0, saturation 0.75, value 1).
    static Rgba ColorFor(float f);

    void Start() override;
    void OnDestroy() override;
};
