#pragma once
// The menu screen: per publisher variant the title, the start hint and a round settings
// button in the variant's corner, under MenuScript. Everything but the button lets taps through,
// so a tap anywhere else starts the level.
namespace engine {
class Canvas;
}  // namespace engine

using engine::Canvas;

class MenuScreen {
public:
    static Canvas* Build();
};
