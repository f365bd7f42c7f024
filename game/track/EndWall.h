#pragma once
// A wall across the finale area that the flying end enemy smashes through: time nearly freezes
// for a quarter second of real time, the wall stops colliding and its label disappears.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TextMesh;
}  // namespace engine

class EndWall : public Component {
public:
    /// (editor) The number on the wall.
    float multi = 2.0f;
    /// (editor) The wall's label.
    Ref<TextMesh> txt;

    /// The hit: a near freeze (0.05) restored after 0.25 s of real time, the collider off, the
    /// label hidden.
    void Bruch();
    /// "x" and the number in the device's number format (decimalPoint as its separator).
    static std::string LabelFor(float multi, char decimalPoint);
    /// The decimal separator of the device's language settings ('.' when they name none).
    static char DeviceDecimalPoint();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};
