#pragma once
// The design vocabulary the screens and the interface kit switch on. Each enumeration counts
// from 0 in the order written; none of them is ever stored in the save file, so reordering one
// only changes what the configuration means, never what a player's file holds.
#include <cstdint>

namespace StandardAssets {

enum class UIType : int32_t { Button, Panel };
enum class UIShapeDesign : int32_t { round, rounded, edge };
enum class UIColorDesign : int32_t { mono, inner, outer };
enum class UIColors : int32_t { blue, gold, green, red, purple, orange, pink, grey, dark };
enum class UIDesignOutline : int32_t { white, colored, black, green, red, blue, gold, custom, bluegrey };
enum class UIVFX : int32_t { none, gloss, glow };
enum class UIButtonSize : int32_t { XSmall, Small, Medium, Large, Round, SmallIcon };
enum class UIFont : int32_t { Heavitas, Valken, Tommy, Titan, Sans };
/// The four publisher variants of the interface.
enum class Version : int32_t { drovik, selmar, quinto, pavrel };
enum class BackgroundColor : int32_t { linear, drittel };
enum class AnimationStyle : int32_t { Fade, Popup, PopupUpOnly };
enum class UIIcon : int32_t { Lock, Ad, Shop, Settings, Sound, Haptic, Back, Restart, Alert, x };
enum class UIEndPanelDesign : int32_t { round, bar, without };
enum class EndOutcome : int32_t { Win, Lose, Bonus };
enum class StagePointDesign : int32_t { round, diagonal };
enum class UIShadow : int32_t { ShadowEnabled, None };
enum class CanvasType : int32_t { None, Game, Menu, Settings, Level, Coins, Shop, Chest };

}  // namespace StandardAssets
