#pragma once
#include "CommandLine.h"

/// Runs the game as the options ask and returns the process exit status.
int RunGame(const Options& options);
