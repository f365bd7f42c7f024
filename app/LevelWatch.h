#pragma once
// The designer's loop: `--level FILE` plays one level file in place of the shipped levels, and
// `--watch` keeps an eye on it. The watcher is a small component on an object that survives
// scene loads; it reads the file's modification time twice a second, and when the file has
// changed it loads it again: a good file becomes the level and the game scene restarts on it,
// a refused one shows the loader's message over the game until the file is fixed.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Text;

class LevelWatch : public Component {
public:
    /// The refusal's canvas order: above every other canvas of the game.
    static constexpr int kSortingOrder = 32000;
    /// Makes the file the game's one level (played as Level1 whatever the save's level). False
    /// with the loader's message, naming the file and the field, when the file is refused.
    static bool Use(const std::string& path, std::string& error);
    /// Creates the surviving watcher for the file; `refused` is the message of a refusal at
    /// start-up, shown until the file is fixed ("" = the file was good).
    static LevelWatch* Start(const std::string& path, const std::string& refused);

    /// The watched file.
    std::string path;
    /// Seconds of real time between two looks at the file.
    float interval = 0.5f;

    /// The message on screen, "" while the file is good.
    const std::string& shownError() const { return shownError_; }
    /// Good files taken since the start.
    int reloads() const { return reloads_; }

    void Update() override;

private:
    void Show(const std::string& error);
    /// The file's modification time and size now; false when it cannot be read.
    bool Stamp(std::filesystem::file_time_type& time, std::uintmax_t& size) const;

    Ref<GameObject> overlay_;
    Ref<Text> text_;
    std::string shownError_;
    std::filesystem::file_time_type seenTime_{};
    std::uintmax_t seenSize_ = 0;
    bool seen_ = false;
    double nextLook_ = 0.0;
    int reloads_ = 0;
};
