#pragma once
#include <string>

/// The folder with the game's data files (levels, settings, privacy page, fonts list):
/// $VALTORIS_ASSETS when set; else the first that holds them of an assets folder beside the
/// program, the installed share/valtoris/assets under the program's own prefix, the one under
/// the prefix it was configured for; else the assets folder of the source tree it was built
/// from.
std::string AssetsFolder();
