#include "LevelWatch.h"

#include <memory>

#include "content/gameplay/LevelFile.h"
#include "content/gameplay/LevelLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/gameplay/LevelNames.h"
#include "game/shell/SA.h"

using engine::Canvas;
using engine::DontDestroyOnLoad;
using engine::GameObject;
using engine::Image;
using engine::Log;
using engine::RectTransform;
using engine::Resources;
using engine::SceneManager;
using engine::Text;
using engine::TextAnchor;
using engine::Time;
using engine::UI;

namespace fs = std::filesystem;

bool LevelWatch::Use(const std::string& path, std::string& error) {
    auto level = std::make_shared<LevelFile>();
    if (!LevelFile::Load(path, *level, error)) return false;
    // The one level there is: the spawner wraps any level number of the save onto it.
    Resources::Replace(LevelNames::Resource(1), LevelLibrary::MakePrefab(level, LevelNames::Template(1)));
    LevelLibrary::levelCount = 1;
    return true;
}

LevelWatch* LevelWatch::Start(const std::string& path, const std::string& refused) {
    // Above every screen of the game, the fade cover (1000) and the dialogs (30000) - the
    // privacy question of a fresh data folder included - so a refused file cannot be missed.
    Canvas* canvas = UI::CreateCanvas("LevelWatch", kSortingOrder);
    GameObject* root = canvas->gameObject();
    DontDestroyOnLoad(root);
    auto* watch = root->AddComponent<LevelWatch>();
    watch->path = path;

    RectTransform* dim = UI::CreateRect("Refused", root->transform());
    dim->Stretch();
    // It also keeps taps off the game underneath while the file is refused.
    dim->gameObject()->AddComponent<Image>()->color = {0.05f, 0.05f, 0.08f, 0.88f};
    RectTransform* box = UI::CreateRect("Message", dim->transform());
    box->Stretch();
    box->SetSizeDelta({-80.0f, -240.0f});
    auto* text = box->gameObject()->AddComponent<Text>();
    text->fontSize = 30;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1.0f, 0.85f, 0.8f, 1.0f};
    watch->overlay_ = dim->gameObject();
    watch->text_ = text;

    fs::file_time_type time;
    std::uintmax_t size = 0;
    watch->seen_ = watch->Stamp(time, size);
    watch->seenTime_ = time;
    watch->seenSize_ = size;
    watch->Show(refused);
    return watch;
}

// The error_code overloads make a missing file a false return instead of an exception. After
// false, neither value may be relied on.
bool LevelWatch::Stamp(fs::file_time_type& time, std::uintmax_t& size) const {
    std::error_code ec;
    time = fs::last_write_time(path, ec);
    if (ec) return false;
    size = fs::file_size(path, ec);
    return !ec;
}

void LevelWatch::Show(const std::string& error) {
    shownError_ = error;
    if (Text* t = text_.get())
        t->text = error.empty() ? "" : "Level refused\n\n" + error + "\n\nSave the file again to retry.";
    if (GameObject* o = overlay_.get()) o->SetActive(!error.empty());
}

void LevelWatch::Update() {
    double now = Time::unscaledTimeAsDouble;
    if (now < nextLook_) return;
    nextLook_ = now + interval;
    fs::file_time_type time;
    std::uintmax_t size = 0;
    bool readable = Stamp(time, size);
    // Unreadable twice running is no change. A file that vanishes goes on to Use once, then stays
    // quiet until it can be read again. With an equal time, a size going from 900 to 905 still
    // counts as a change.
    if (readable == seen_ && (!readable || (time == seenTime_ && size == seenSize_))) return;
    // Remembered before the load, so a refused file is tried once per change and not at every
    // look.
    seen_ = readable;
    seenTime_ = time;
    seenSize_ = size;

    std::string error;
    if (!Use(path, error)) {
        Log::Error("Level refused: " + error);
        Show(error);
        return;
    }
    Show("");
    ++reloads_;
    Log::Info("Level file changed: restarting on " + path);
    // The loading scene goes on to the game scene by itself, which then builds the new level.
    if (SceneManager::GetActiveScene().buildIndex() == 1) SA::LoadScene(-1);
}
