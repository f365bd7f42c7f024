#pragma once
// The floating health-change popups: a small fixed pool of text slots on the screen canvas,
// reused oldest first. Each popup appears above the character, rises and fades in scaled time.
// Not a single instance: the character holds the one it uses in `minusScript`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

using engine::Component;
using engine::Ref;
using engine::Rgba;
using engine::Text;
using engine::Transform;

class MinusScript : public Component {
public:
    /// The slots' texts and transforms, entry i of both on the same object (scene data).
    std::vector<Ref<Text>> txtTexts;
    std::vector<Ref<Transform>> trTexts;
    /// Colour of a minus and of a plus popup.
    Rgba colA{1, 0.25f, 0.2f, 1};
    Rgba colAP{0.3f, 1, 0.35f, 1};
    /// Start colour of every fade: the colour of the latest popup, one value for all slots.
    Rgba myC{1, 1, 1, 1};
    /// End colour of every fade.
    Rgba colB{1, 1, 1, 0};
    /// Life fraction at which fading begins, and the fade's length as a fraction of the life.
    float cc = 0.5f;

    /// Shows "-m" in colA. Callers pass the amount without its sign and change health after.
    void Minus(int m);
    /// Shows "+p" in colAP.
    void Plus(int p);

    int index() const { return index_; }
    /// Life fraction of slot i (0 when shown, 1 when done).
    float life(int i) const { return i >= 0 && i < int(t_.size()) ? t_[i] : 0.0f; }

    void Awake() override;
    void Update() override;

private:
    void Show(char sign, int amount, Rgba colour);

    int index_ = 0;
    std::vector<float> t_;
};
