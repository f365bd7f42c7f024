// The tuning panel: the component that shows and edits the static tuning values of
// DebugScript (declared with them in DebugScript.h).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "DebugScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Rgba;
using engine::Text;

namespace {
const Rgba kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kRed{1, 0, 0, 1};

// The lowest health a stage threshold or the start may be set to: below it a single gate
// would skip the whole first stage.
constexpr int32_t kMinHealthValue = 5;

// An empty label is skipped, so a setter still changes its value when no display is assigned to
// show it.
void Show(const Ref<Text>& label, std::string value) {
    if (Text* t = label.get()) t->text = std::move(value);
}
void Paint(const Ref<Image>& image, Rgba c) {
    if (Image* i = image.get()) i->color = c;
}
}  // namespace

std::string DebugScript::LevelText() { return "Level: " + std::to_string(SA::LevelNumber()); }
std::string DebugScript::FOVText() { return "FOV: " + std::to_string(fov); }
std::string DebugScript::StartText() { return "Start: " + std::to_string(start); }
std::string DebugScript::MidText() { return "Mid: " + std::to_string(mid); }
std::string DebugScript::FinalText() { return "Final: " + std::to_string(final); }
std::string DebugScript::StartMonsterText() { return PortalFusionName(static_cast<PortalFusion>(startMonster)); }
// One decimal is for display only: a speed of 1.04 reads "Speed: 1.0" while the stored value keeps
// its fraction. snprintf cuts a text longer than the buffer instead of writing past it.
std::string DebugScript::SpeedText() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Speed: %.1f", static_cast<double>(speed));
    return buf;
}
// White stands for the sky box, and a value other than 0 or 1 falls through to blue.
Rgba DebugScript::BGColor() { return bg == 0 ? kWhite : bg == 1 ? kGreen : kBlue; }
Rgba DebugScript::SwitchColor(bool on) { return on ? kGreen : kRed; }

void DebugScript::Awake() { scr = this; }

// The tuning values are static and outlive the panel, so a newly loaded one must draw the values
// in force, not the texts it was laid out with.
void DebugScript::Start() { Refresh(); }

void DebugScript::OnDestroy() {
    // Clears the reference only while it still names this panel; if another has published itself
    // since, that one stays reachable.
    if (scr == this) scr = nullptr;
}

void DebugScript::SetLevel(int plus) {
    // The sum is taken in 64 bits so it cannot overflow, then clamped before narrowing: level 3
    // with plus -5 gives -2, stored as 0.
    int64_t next = static_cast<int64_t>(Values::currentLevel) + plus;
    Values::currentLevel = static_cast<int32_t>(std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max()));
    Show(txtLevel, LevelText());
}

void DebugScript::SetFOV(int plus) {
    fov = std::clamp(fov + plus, 20, 140);
    Show(txtFOV, FOVText());
}

void DebugScript::SetBG() {
    bg = (bg + 1) % 3;
    Paint(imgBG, BGColor());
}

void DebugScript::SetStart(int plus) {
    start = std::max(kMinHealthValue, start + plus);
    Show(txtStart, StartText());
}

void DebugScript::SetMid(int plus) {
    mid = std::max(kMinHealthValue, mid + plus);
    Show(txtMid, MidText());
}

void DebugScript::SetFinal(int plus) {
    final = std::max(kMinHealthValue, final + plus);
    Show(txtFinal, FinalText());
}

void DebugScript::SetStartMonster(int plus) {
    // The remainder keeps the dividend's sign, so the count is added before the second one: from 0
    // with plus -1, -1 becomes 4, the last of the five kinds.
    startMonster = ((startMonster + plus) % kPortalFusionCount + kPortalFusionCount) % kPortalFusionCount;
    Show(txtStartMonster, StartMonsterText());
}

void DebugScript::SetEnv() {
    env = !env;
    Paint(imgEnv, SwitchColor(env));
}

void DebugScript::SetUI() {
    // Only the swatch: the hidden interface follows at the next Refresh (the restarted level).
    ui = !ui;
    Paint(imgUI, SwitchColor(ui));
}

void DebugScript::SetSpeed(float plus) {
    speed = std::max(0.0f, speed + plus);
    Show(txtSpeed, SpeedText());
}

// The tuning values are static and nothing here resets them, so the reloaded scene is built with
// the edited ones.
void DebugScript::Done() {
    SA::IsGame(false);
    SA::LoadScene(-1);
}

void DebugScript::Refresh() {
    Show(txtLevel, LevelText());
    Show(txtFOV, FOVText());
    Paint(imgBG, BGColor());
    Show(txtStart, StartText());
    Show(txtMid, MidText());
    Show(txtFinal, FinalText());
    Show(txtStartMonster, StartMonsterText());
    Paint(imgEnv, SwitchColor(env));
    Paint(imgUI, SwitchColor(ui));
    // This only hides: with ui on, nothing is reactivated, so objects hidden by an earlier call
    // stay hidden here.
    if (!ui)
        for (const Ref<GameObject>& go : uiOff)
            if (GameObject* g = go.get()) g->SetActive(false);
    Show(txtSpeed, SpeedText());
}
