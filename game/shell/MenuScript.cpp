/*
 * Runs the variant choice over its four candidates each time the component is enabled.
 */
#include "MenuScript.h"

#include "VariantChoice.h"
#include "engine/core/GameObject.h"

void MenuScript::OnEnable() { ShowConfiguredVariant(drovik, selmar, quinto, pavrel); }
