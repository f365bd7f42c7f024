#pragma once
// A burst of confetti pieces out of an element's centre each time it is shown: small rounded
// chips in the kit's bright colours fly outward, spin and fade within a second of real time.
// The pieces are made once, at creation, as children of the burst's own object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace engine {
class RoundedImage;
class RectTransform;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::RectTransform;
using engine::RoundedImage;
using engine::Vec2;
}  // namespace ui_kit

namespace ui_kit {

class ConfettiBurst : public Component {
public:
    static constexpr int kPieces = 18;
    /// (editor) How far the pieces fly, canvas units, and for how long, seconds of real time.
    float reach = 330.0f;
    float seconds = 0.9f;

    /// Where piece `i` is at `t` (0..1 of the burst), from the centre.
    static Vec2 PieceAt(int i, float t, float reach);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Piece {
        RectTransform* rect = nullptr;
        RoundedImage* image = nullptr;
    };
    std::vector<Piece> pieces_;
    float elapsed_ = 0.0f;
};

}  // namespace ui_kit
