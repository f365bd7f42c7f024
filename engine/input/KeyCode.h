#pragma once
#include <string>

namespace engine {

/// Keyboard keys the game and its developer shortcuts use.
enum class KeyCode {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// "a", "space", "1", "f12" and so on, as input scripts name keys; None when unknown.
KeyCode KeyCodeFromName(const std::string& name);

}  // namespace engine
