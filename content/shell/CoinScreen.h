#pragma once
// The coin counter's screen: a bar in the top corner with the player's coins. It hides itself
// while coins are switched off in the configuration, as they are in this game.
namespace engine {
class Canvas;
}  // namespace engine

using engine::Canvas;

class CoinScreen {
public:
    static Canvas* Build();
};
