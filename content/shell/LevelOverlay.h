#pragma once
// The level overlay, shown with the menu and during play: per publisher variant the level
// caption in its own bar and place (under LevelScript), and, shared by all, the stage row and
// the fill bar.
namespace engine {
class Canvas;
}  // namespace engine

using engine::Canvas;

class LevelOverlay {
public:
    static Canvas* Build();
};
