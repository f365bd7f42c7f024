/*
 * Maps the configured version to one of four scene objects through PickVariant, which relies on
 * the arguments standing in the variant table's row order.
 */
#include "VariantChoice.h"

#include "Config.h"
#include "Variants.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

using engine::GameObject;
using engine::Ref;

namespace {
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

Ref<GameObject> ChooseVariant(const Ref<GameObject>& drovik, const Ref<GameObject>& selmar,
                              const Ref<GameObject>& quinto, const Ref<GameObject>& pavrel) {
    const Ref<GameObject>* chosen = PickVariant(Config::DesignSettings::version, drovik, selmar, quinto, pavrel);
    // Null comes from a version outside the table; a known version returns its slot's reference
    // even if that is empty.
    return chosen ? *chosen : nullptr;
}

void ShowConfiguredVariant(const Ref<GameObject>& drovik, const Ref<GameObject>& selmar, const Ref<GameObject>& quinto,
                           const Ref<GameObject>& pavrel) {
    if (!Variant::Find(Config::DesignSettings::version)) return;
    Ref<GameObject> chosen = ChooseVariant(drovik, selmar, quinto, pavrel);
    // Hiding comes first, so an object that fills two slots still ends up shown.
    for (const Ref<GameObject>* go : {&selmar, &quinto, &drovik, &pavrel}) SetShown(*go, false);
    SetShown(chosen, true);
}
