#include "SA_Screenshots.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/ScreenCapture.h"

using engine::Application;
using engine::DontDestroyOnLoad;
using engine::Input;
using engine::KeyCode;
using engine::Log;
using engine::ScreenCapture;
using engine::Time;

std::string SA_Screenshots::PathFor(int32_t n) {
    return Application::persistentDataPath + "/SA/Screenshots/" + Application::productName + "_" + std::to_string(n) +
           ".png";
}

void SA_Screenshots::Awake() {
    if (bl_exists) {
        duplicate_ = true;
        SetEnabled(false);
        Destroy(this);
        return;
    }
    bl_exists = true;
    DontDestroyOnLoad(gameObject());
}

void SA_Screenshots::OnDestroy() {
    // Only the surviving instance owns the flag; a removed copy must not clear it.
    if (!duplicate_) bl_exists = false;
}

void SA_Screenshots::Update() {
    if (duplicate_) return;
    if (Input::GetKeyDown(KeyCode::P)) Time::timeScale = Time::timeScale == 1.0f ? 0.0f : 1.0f;
    if (Input::GetKeyDown(KeyCode::S)) TakeScreenshot();
}

void SA_Screenshots::TakeScreenshot() {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(Application::persistentDataPath) / "SA" / "Screenshots";
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Warning("SA_Screenshots: cannot create " + folder.string() + ": " + ec.message());
        return;
    }
    std::string path = PathFor(s);
    while (std::filesystem::exists(path, ec)) path = PathFor(++s);
    // The renderer writes the file at the end of the frame it draws; without one (headless)
    // ScreenCapture says so in the log and nothing is written.
    ScreenCapture::CaptureScreenshot(path);
    ++s;
}
