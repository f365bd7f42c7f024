#pragma once
// The sprint bar on the game screen: its own overlay canvas (720 x 1280 reference, above the
// game screen) holding FillTackle on an always-active object and, under it, the bar that stays
// hidden until the sprint: a dark rounded track with a horizontal fill and a "TAP!" caption.
namespace engine {
class GameObject;
}  // namespace engine

using engine::GameObject;

class SprintBar {
public:
    /// Builds the canvas and the bar in the active scene; returns the FillTackle's object.
    static GameObject* Build();
};
