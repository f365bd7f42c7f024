#include "RunProgress.h"

#include <algorithm>

#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "game/gameplay/PlayerScript.h"

void RunProgress::Update() {
    PlayerScript* player = PlayerScript::scr.get();
    SplineFollower* follower = player ? player->splineFollower.get() : nullptr;
    const float shown = follower ? static_cast<float>(std::clamp(follower->percent(), 0.0, 1.0)) : 0.0f;
    for (const Ref<Image>& f : fills)
        if (Image* image = f.get()) image->SetFillAmount(shown);
}
