/*
 * Hands tests references to the character's private fields and forwards calls to a few of its
 * private methods.
 */
#pragma once
// Test-only window onto the character's private run-time state (PlayerScript befriends this
// struct). Tests read and preset timers and flags through it instead of widening the class.
#include "game/gameplay/PlayerScript.h"

// The field accessors return the member itself, so a test can assign through them, as in
// alive(*player) = true. Such a write changes that one field and runs none of the class's own
// code. A reference must not be kept beyond the life of its PlayerScript.
struct PlayerScriptAccess {
    static bool& fever(PlayerScript& p) { return p.fever; }
    static bool& onceFever(PlayerScript& p) { return p.onceFever; }
    static float& feverTime(PlayerScript& p) { return p.feverTime; }
    static bool& inSpike(PlayerScript& p) { return p.inSpike; }
    static float& spikeTime(PlayerScript& p) { return p.spikeTime; }
    static float& powerTime(PlayerScript& p) { return p.powerTime; }
    static float& attackTime(PlayerScript& p) { return p.attackTime; }
    static float& timeOnBuilding(PlayerScript& p) { return p.timeOnBuilding; }
    static float& colTime(PlayerScript& p) { return p.colTime; }
    static bool& moveNormal(PlayerScript& p) { return p.moveNormal; }
    static bool& tackleMode(PlayerScript& p) { return p.tackleMode; }
    static float& tackleSpeed(PlayerScript& p) { return p.tackleSpeed; }
    static bool& endSlowDown(PlayerScript& p) { return p.endSlowDown; }
    static int32_t& fusionCollect(PlayerScript& p) { return p.fusionCollect; }
    // The optional itself is returned, so a test can also empty it; check that it holds a value
    // before reading the number.
    static std::optional<int32_t>& monsterStage(PlayerScript& p) { return p.monsterStage; }
    static float& distX(PlayerScript& p) { return p.distX; }
    static bool& alive(PlayerScript& p) { return p.alive; }
    // From here on the calls run one private step directly, without a frame around it.
    static void CheckStage(PlayerScript& p) { p.CheckStage(); }
    static bool SetAttackSpeed(PlayerScript& p) { return p.SetAttackSpeed(); }
    static void SpikeDamage(PlayerScript& p) { p.SpikeDamage(); }
    static void CheckMagnet(PlayerScript& p) { p.CheckMagnet(); }
    static void CheckFever(PlayerScript& p) { p.CheckFever(); }
};
