#include "WinBestText.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Text.h"
#include "game/shell/Records.h"
#include "game/track/EndPlatte.h"
#include "services/RunRecord.h"

using engine::Rgba;
using engine::Text;

std::string WinBestText::Line(double best, bool beaten) {
    if (!(best > 0.0)) return "";
    // The platforms' own label form, so the record reads as the platform did ("7.8X", "2X").
    const int j = static_cast<int>(best * 10.0 + 0.5) - 11;
    return std::string(beaten ? kBeatenPrefix : "") + "BEST " + EndPlatte::LabelFor(j);
}

void WinBestText::OnEnable() {
    Text* t = text.get();
    if (!t) return;
    // The level that just ended: the shown number has already moved on to the next one.
    const int level = RunRecord::levels.empty() ? 0 : RunRecord::levels.back().number;
    const bool beaten = Records::JustBeaten(level);
    t->text = Line(Records::Best(level), beaten);
    // A record just set reads in gold; an old one in the panel's white.
    t->color = beaten ? Rgba(1.0f, 0.82f, 0.25f, 1.0f) : Rgba::white();
    t->SetEnabled(!t->text.empty());
}
