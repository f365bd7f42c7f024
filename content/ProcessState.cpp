/*
 * Puts the game's static state back to its starting values in one pass, so a second run in the
 * same process inherits nothing from these owners. An owner that gains process-wide state needs
 * its reset called here.
 */
#include "ProcessState.h"

#include "game/environment/SA_Screenshots.h"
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
#include "game/track/EndPlatte.h"
#include "game/ui_kit/IconArt.h"
#include "game/ui_kit/Resources.h"
#include "services/RunRecord.h"

// Each owner keeps its process-wide values in one struct and puts it back whole; this walks the
// owners, never their fields.
void ResetGameProcessState() {
    Values::ResetToDefaults();
    SA::Hide::Reset();
    HapticCooldown::Reset();
    ShellLinks::ClearAll();
    Initialize::Reset();
    LoadScript::Reset();
    // Assigning {} replaces the whole struct, so a field added later is covered without a change
    // here.
    Config::design = {};
    Config::switches = {};
    SettingsFile::loaded = {};
    Settings::ResetDefaults();
    DebugScript::ResetDefaults();
    // RegisterContent sets developmentBuild from its options, so this reset has to come before it.
    DeveloperOnly::Reset();
    RunRecord::Reset();
    Records::Reset();
    ui_kit::Resources::ResetState();
    ui_kit::IconArt::ResetState();
    SA_Screenshots::Reset();
    EndPlatte::ResetState();
}
