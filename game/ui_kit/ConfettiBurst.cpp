/*
 * Throws a ring of coloured chips outward from the centre of the object and fades them out. Awake
 * builds the chips once and keeps their rects and images in pieces_. OnEnable only rewinds
 * elapsed_, and Update then derives position, spin and alpha from that one clock, so a replay
 * needs no other reset.
 */
#include "ConfettiBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/UI.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Rgba;
using engine::RoundedImage;
using engine::Time;
using engine::UI;
using engine::Vec2;
namespace Mathf = engine::Mathf;

namespace ui_kit {

namespace {
const Rgba kColours[] = {
    {1.00f, 0.84f, 0.20f, 1}, {0.98f, 0.35f, 0.45f, 1}, {0.30f, 0.80f, 0.98f, 1},
    {0.50f, 0.90f, 0.40f, 1}, {0.75f, 0.50f, 1.00f, 1}, {1.00f, 0.60f, 0.20f, 1},
};
}  // namespace

Vec2 ConfettiBurst::PieceAt(int i, float t, float reach) {
    // Spread evenly round the circle, every other piece a little shorter, eased out and
    // falling a little as it slows.
    const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * Mathf::PI / kPieces;
    const float far = reach * (i % 2 == 0 ? 1.0f : 0.72f);
    // Quadratic ease-out: at t = 0.5 a piece has already covered 0.75 of its distance, while the
    // drop has used 30 of its 120 units.
    const float k = 1.0f - (1.0f - t) * (1.0f - t);
    return {std::cos(angle) * far * k, std::sin(angle) * far * k - 120.0f * t * t};
}

void ConfettiBurst::Awake() {
    for (int i = 0; i < kPieces; ++i) {
        RectTransform* rect = UI::CreateRect("Confetti", transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                             i % 3 == 0 ? Vec2{26, 26} : Vec2{30, 16});
        GameObject* go = rect->gameObject();
        auto* image = go->AddComponent<RoundedImage>();
        image->color = kColours[i % (sizeof kColours / sizeof kColours[0])];
        image->SetRadius(6.0f);
        image->raycastTarget = false;
        pieces_.push_back({rect, image});
    }
}

void ConfettiBurst::OnEnable() { elapsed_ = 0.0f; }

void ConfettiBurst::Update() {
    elapsed_ += Time::unscaledDeltaTime;
    // A duration of zero or less counts as finished, which hides the pieces and avoids the
    // division.
    const float t = seconds > 0 ? Mathf::Clamp01(elapsed_ / seconds) : 1.0f;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        const bool shown = t < 1.0f;
        // Set every frame, so pieces hidden at the end of one burst come back on the next.
        p.image->SetEnabled(shown);
        if (!shown) continue;
        p.rect->SetAnchoredPosition(PieceAt(static_cast<int>(i), t, reach));
        p.rect->transform()->SetLocalEulerAngles({0, 0, 540.0f * t * (i % 2 ? 1.0f : -1.0f)});
        Rgba c = p.image->color;
        // Opaque until t = 0.6, then linear to zero: t = 0.8 gives alpha 0.5.
        c.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        p.image->color = c;
    }
}

}  // namespace ui_kit
