#pragma once
// The loading screen, the level overlay and the menu each hold one object per publisher
// variant; these pick and show the configured one.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

using engine::GameObject;
using engine::Ref;

/// The configured variant's object among the four; null for a value outside the four.
Ref<GameObject> ChooseVariant(const Ref<GameObject>& drovik, const Ref<GameObject>& selmar,
                              const Ref<GameObject>& quinto, const Ref<GameObject>& pavrel);

/// Hides all four and shows the configured variant's object; a value outside the four changes
/// nothing.
void ShowConfiguredVariant(const Ref<GameObject>& drovik, const Ref<GameObject>& selmar, const Ref<GameObject>& quinto,
                           const Ref<GameObject>& pavrel);
