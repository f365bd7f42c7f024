/*
 * Passes the four objects in an order unlike their declaration; they share one type, so a swap
 * would still compile.
 */
#include "LevelScript.h"

#include "VariantChoice.h"
#include "engine/core/GameObject.h"

void LevelScript::OnEnable() { ShowConfiguredVariant(drovik, selmar, quinto, pavrel); }
