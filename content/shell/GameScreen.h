#pragma once
// The game screen under GameScript: per publisher variant the in-game elements (a round
// restart button in the variant's corner) and the win and lose panels, each a dim over the
// whole screen with the level-end bar and one button ("NextButton", "RetryButton") bound to
// GameScript.Option(0). The panels start hidden.
namespace engine {
class Canvas;
}  // namespace engine

using engine::Canvas;

class GameScreen {
public:
    static Canvas* Build();
};
