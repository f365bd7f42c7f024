#pragma once
// Start-up refuses a game whose level files are not all good: a refused level would otherwise
// leave an empty scene (Level1) or silently shorten the cycle (a later one).

/// Call after the content is registered. When a level file was refused (or is missing from the
/// numbering), writes one line per problem to standard error and returns true; a window then
/// shows the refused-levels screen in place of the loading scene, and the run ends with status 2.
bool LevelsRefused(bool window);
