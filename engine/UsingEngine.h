#pragma once
// The one place the game's code (services, game, content, app, tests, bench) brings the engine's
// names in. The build includes this header first in every source above engine/ (see
// CMakeLists.txt), so game code writes `GameObject`, not `engine::GameObject`. Engine code never
// includes it: inside engine/ everything lives in `namespace engine`.
//
// A game class may still share a name with an engine class when it lives in a namespace of its
// own (ui_kit::Button, ui_kit::Resources); there, the engine's is written engine::Button.
// Forward-declare engine classes inside the namespace: `namespace engine { class Transform; }`.

namespace engine {}

using namespace engine;
