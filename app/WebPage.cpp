#include "WebPage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineSample.h"
#include "engine/ui/AlertDialog.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/OnClick.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

using engine::AlertDialog;
using engine::Screen;
using engine::SplineSample;
using engine::Vec2;
using engine::Vec3;

namespace {
std::function<nlohmann::json()>& reportSource() {
    static std::function<nlohmann::json()> f;
    return f;
}
long framesSoFar = 0;
}  // namespace

namespace WebPage {

void SetReportSource(std::function<nlohmann::json()> source) { reportSource() = std::move(source); }

nlohmann::json State(long frames) {
    nlohmann::json s;
    s["frames"] = frames;
    GameManager* gm = GameManager::scr.get();
    PlayerScript* player = PlayerScript::scr.get();
    bool inLevel = gm && gm->lvl && player;
    s["playing"] = inLevel && SA::Hide::isGame;
    // The start screen of a level with nothing in the way (no question, no cover still fading
    // in): a tap on the road below the character, where a thumb starts the run, starts it now.
    const Vec2 road{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.3f};
    s["tappable"] = inLevel && !AlertDialog::Current() && OnClick::TapStarts(road);
    s["dialog"] = AlertDialog::Current() != nullptr;
    // Screen pixels, origin at the bottom left, as the engine's input has them.
    s["screen"] = {{"width", Screen::width}, {"height", Screen::height}};
    if (AlertDialog* dialog = AlertDialog::Current()) {
        Vec2 accept = dialog->positiveButtonRect().center();
        s["dialogAccept"] = {{"x", accept.x}, {"y", accept.y}};
    }
    s["level"] = Values::currentLevel + 1;
    if (player) {
        Vec3 p = player->transform()->position();
        s["player"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
        // Across the road: what a drag changes (along it, the run does).
        if (player->splineFollower) {
            const SplineSample& on = player->splineFollower->result();
            s["player"]["across"] = on.SidewaysOf(p);
        }
    }
    return s;
}

#if defined(__EMSCRIPTEN__)
namespace {
bool tappableSeen = false;
}  // namespace

void PublishReport(const nlohmann::json& report) {
    std::string text = report.dump(2);
    EM_ASM({ Module.valtorisPublish(UTF8ToString($0)); }, text.c_str());
}

void FrameDone(long frames) {
    framesSoFar = frames;
    if (frames == 1) EM_ASM({ Module.valtorisFirstFrame(); });
    if (!tappableSeen && State(frames)["tappable"].get<bool>()) {
        tappableSeen = true;
        EM_ASM({ Module.valtorisTappable(); });
    }
}
#else
void PublishReport(const nlohmann::json&) {}
void FrameDone(long frames) { framesSoFar = frames; }
#endif

}  // namespace WebPage

#if defined(__EMSCRIPTEN__)
namespace {
std::string stateText;
}  // namespace

// Called by the page: the report of the run so far (as at the end of a run), and the live state.
extern "C" EMSCRIPTEN_KEEPALIVE void valtoris_publish_report() {
    if (reportSource()) WebPage::PublishReport(reportSource()());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* valtoris_state_json() {
    stateText = WebPage::State(framesSoFar).dump();
    return stateText.c_str();
}
#endif
