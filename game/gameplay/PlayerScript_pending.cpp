// PLACEHOLDERS, NOT THE GAME'S BEHAVIOUR.
//
// Minimal bodies of the character's operations that live in other files, so that the run
// controller links and plays before they land:
//   - PlayerScript_fusion.cpp   (track engineer): CheckFusion, CheckStage, CreateVariations,
//                               PortalPass
//   - PlayerScript_contacts.cpp (track engineer): OnTriggerEnter, OnTriggerExit, Attack,
//                               SetAttackSpeed, CollectTime, OnSpike, SpikeDamage, ActivPower,
//                               MagnetTime, CheckMagnet, CheckFever, FeverTime, AnimAttack
//   - PlayerScript_tackle.cpp   (finale engineer): TackleMode, TapTackle, LoseTackleSpeed,
//                               CheckPlayerDist, TackleFrame, TackleStep, HitEndEnemy
//
// When you implement a function in your own file, DELETE it here in the same edit, so the
// tree always links. When the last one is gone, delete this file.
#include "PlayerScript.h"

#include "DebugScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/shell/SA.h"

