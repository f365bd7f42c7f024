#pragma once
#include <string>

/// The folder with the game's data files (levels, settings, privacy page, fonts list):
/// $VALTORIS_ASSETS when set, else the assets folder of the source tree the game was built from.
std::string AssetsFolder();
