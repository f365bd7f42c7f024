// What the interface keeps from one frame or scene to the next, on the real scenes: the icon
// pictures, painted only when something reads them and then exactly as drawn, and forgotten by
// the process reset.
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "game/gameplay/GameManager.h"
#include "game/shell/StandardAssets.h"
#include "game/shell/Values.h"
#include "game/ui_kit/IconArt.h"
#include "game/ui_kit/Resources.h"
#include "tests/support/SceneFixture.h"

using engine::Sprite;
using StandardAssets::UIIcon;
using ui_kit::IconArt;

namespace {
class UiCachesScenario : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Values::privacyPolicyAccepted = true;
    }
    /// The loading scene and then the game scene, as the game starts them.
    void StartGame() {
        RegisterContent(ContentOptions{});
        SceneManager::LoadSceneImmediate(0);
        for (int i = 0; i < 600 && !(SceneManager::GetActiveScene().buildIndex() == 1 && GameManager::scr); ++i) Step();
        ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
        ASSERT_NE(ui_kit::Resources::scr.get(), nullptr);
        Step(30);
    }
};

struct IconSlot {
    UIIcon icon;
    std::shared_ptr<Sprite> ui_kit::Resources::Icons::*slot;
};
const IconSlot kSlots[] = {
    {UIIcon::Ad, &ui_kit::Resources::Icons::ad},         {UIIcon::Shop, &ui_kit::Resources::Icons::shop},
    {UIIcon::Lock, &ui_kit::Resources::Icons::lock},     {UIIcon::Settings, &ui_kit::Resources::Icons::settings},
    {UIIcon::Haptic, &ui_kit::Resources::Icons::haptic}, {UIIcon::Sound, &ui_kit::Resources::Icons::sound},
    {UIIcon::Back, &ui_kit::Resources::Icons::back},     {UIIcon::Restart, &ui_kit::Resources::Icons::restart},
    {UIIcon::Alert, &ui_kit::Resources::Icons::alert},   {UIIcon::x, &ui_kit::Resources::Icons::x},
};
}  // namespace

TEST_F(UiCachesScenario, IconsArePaintedWhenFirstReadExactlyAsDrawnAndTheResetForgetsThem) {
    StartGame();
    ui_kit::Resources* r = ui_kit::Resources::scr.get();
    struct Set {
        const ui_kit::Resources::Icons* icons;
        IconArt::Style style;
    };
    const Set sets[] = {
        {&r->drovik, IconArt::Style::Solid}, {&r->selmar, IconArt::Style::Bold}, {&r->quinto, IconArt::Style::Line}};
    const auto hand = IconArt::Hand();
    ASSERT_TRUE(hand && hand->texture);
    EXPECT_FALSE(hand->texture->painted()) << "a headless run shows no hand";
    const std::shared_ptr<Sprite> oldAd = r->selmar.ad;
    for (const Set& set : sets)
        for (const IconSlot& s : kSlots) {
            const std::shared_ptr<Sprite>& sprite = set.icons->*s.slot;
            ASSERT_TRUE(sprite && sprite->texture) << static_cast<int>(s.icon);
            SCOPED_TRACE(sprite->name);
            EXPECT_FALSE(sprite->texture->painted()) << "a headless run shows no icon";
            EXPECT_EQ(sprite->texture->width(), 64);
            EXPECT_TRUE(sprite->texture->rgba() == IconArt::Draw(s.icon, set.style)->rgba());
            EXPECT_TRUE(sprite->texture->painted());
        }

    ResetGameProcessState();
    const auto& fresh = IconArt::Set(IconArt::Style::Bold);
    ASSERT_TRUE(fresh.ad && fresh.ad->texture);
    EXPECT_NE(fresh.ad, oldAd) << "the reset forgot the sets";
    EXPECT_FALSE(fresh.ad->texture->painted());
    EXPECT_NE(IconArt::Hand(), hand);
}
