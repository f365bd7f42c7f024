/*
 * Each enable sets the object's own active state from coinOn.
 */
#include "CoinBar.h"

#include "engine/core/GameObject.h"
#include "game/shell/Config.h"

namespace ui_kit {

void CoinBar::OnEnable() { gameObject()->SetActive(Config::GameSettings::coinOn); }

}  // namespace ui_kit
