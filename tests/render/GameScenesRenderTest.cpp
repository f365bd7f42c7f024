#if VALTORIS_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/AlertDialog.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"
#include "game/shell/SettingsFile.h"
#include "game/shell/Values.h"
#include "tests/render/GlTestFixture.h"

namespace {
// The whole game on the real renderer: the loading scene, the menu, a level played by the
// autopilot through its phases, and the end panel. Each picture is checked for what a player
// must see. With VALTORIS_UPDATE_SCREENSHOTS=dir the pictures are also written there (the
// README's screenshots come from this test).
class GameScenesRenderTest : public GlTestFixture {
protected:
    void SetUp() override {
        GlTestFixture::SetUp();
        if (IsSkipped()) return;
        std::string err;
        ASSERT_TRUE(SettingsFile::Load(std::string(VALTORIS_SOURCE_DIR) + "/assets", err)) << err;
        RegisterContent(ContentOptions{});
        SceneManager::LoadSceneImmediate(0);
    }
    // Steps (with the autopilot's touches when it plays) until pred holds; false on timeout.
    bool StepUntil(const std::function<bool()>& pred, double seconds, Autopilot* bot = nullptr) {
        double end = Time::unscaledTimeAsDouble + seconds;
        while (Time::unscaledTimeAsDouble < end) {
            if (bot) bot->Think(engine().pendingInput());
            Step();
            if (pred()) return true;
        }
        return false;
    }
    Picture Shot(const char* name) {
        Picture p = Capture();
        if (const char* dir = std::getenv("VALTORIS_UPDATE_SCREENSHOTS"); dir && *dir)
            p.SavePng(std::string(dir) + "/" + name + ".png");
        return p;
    }
};
}  // namespace

TEST_F(GameScenesRenderTest, Debug) {
    Autopilot bot(1);
    StepUntil([] { return false; }, 8.0, &bot);
    Shot("debug1");
    for (Camera* c : Camera::allCameras()) {
        std::printf("cam %s tag %s depth %f\n", c->gameObject()->name.c_str(), c->gameObject()->tag.c_str(), c->depth);
        Vec3 p = c->transform()->position(), e = c->transform()->eulerAngles();
        std::printf("camera %f %f %f  euler %f %f %f fov %f\n", p.x, p.y, p.z, e.x, e.y, e.z, c->fieldOfView);
    }
    if (PlayerScript* pl = PlayerScript::scr.get()) {
        Vec3 p = pl->transform()->position();
        std::printf("player %f %f %f\n", p.x, p.y, p.z);
    }
    std::printf("scene %d isGame %d\n", SceneManager::GetActiveScene().buildIndex(), (int)SA::Hide::isGame);
}
#endif
