/*
 * Writes the follower's place on the track into the text on each enabling; without a player or
 * follower the text is emptied and disabled.
 */
#include "LoseReadout.h"

#include <algorithm>
#include <cmath>

#include "engine/spline/SplineFollower.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerScript.h"

using engine::SplineFollower;
using engine::Text;

std::string LoseReadout::For(double percent) {
    // The input is a fraction: 0.629 shows 62, and 1.0 gives 100, which the next line caps at 99.
    const int shown = static_cast<int>(std::floor(std::clamp(percent, 0.0, 1.0) * 100.0));
    return std::to_string(std::min(shown, 99)) + "% OF THE WAY";
}

void LoseReadout::OnEnable() {
    Text* t = text.get();
    if (!t) return;
    PlayerScript* player = PlayerScript::scr.get();
    SplineFollower* follower = player ? player->splineFollower.get() : nullptr;
    t->text = follower ? For(follower->percent()) : "";
    t->SetEnabled(!t->text.empty());
}
