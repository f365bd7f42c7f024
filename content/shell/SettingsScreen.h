#pragma once
// The settings screen under SettingsScript: per publisher variant a page over the whole screen
// with the title, the sound, haptics and privacy buttons (ChangeOption 0, 1, 2) and a round
// back button to the menu.
namespace engine {
class Canvas;
}  // namespace engine

using engine::Canvas;

class SettingsScreen {
public:
    static Canvas* Build();
};
