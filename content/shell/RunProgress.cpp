#include "RunProgress.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "game/gameplay/PlayerScript.h"

using engine::Image;
using engine::Ref;
using engine::SplineFollower;

void RunProgress::Update() {
    PlayerScript* player = PlayerScript::scr.get();
    SplineFollower* follower = player ? player->splineFollower.get() : nullptr;
    // The farthest point reached: past the track's end (the sprint, the finale) the character
    // leaves the track, and the bar stays full.
    if (follower) reached_ = std::max(reached_, static_cast<float>(std::clamp(follower->percent(), 0.0, 1.0)));
    for (const Ref<Image>& f : fills)
        if (Image* image = f.get()) image->SetFillAmount(reached_);
}
