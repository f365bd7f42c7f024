#include "ProcessState.h"

#include "game/gameplay/DebugScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/Config.h"
#include "game/shell/DeveloperOnly.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/Initialize.h"
#include "game/shell/LoadScript.h"
#include "game/shell/Records.h"
#include "game/shell/SA.h"
#include "game/shell/SettingsFile.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "services/RunRecord.h"

void ResetGameProcessState() {
    Values::ResetToDefaults();
    SA::Hide::Reset();
    HapticCooldown::Reset();
    ShellLinks::ClearAll();
    Initialize::Reset();
    LoadScript::Reset();
    Config::design = {};
    Config::switches = {};
    SettingsFile::loaded = {};
    Settings::ResetDefaults();
    DebugScript::ResetDefaults();
    DeveloperOnly::developmentBuild = false;
    RunRecord::levels.clear();
    RunRecord::health.clear();
    Records::Reset();
    RunRecord::launchForce = -1;
    RunRecord::landedMultiplier = 0;
    RunRecord::flightDistance = 0;
}
