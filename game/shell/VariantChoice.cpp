#include "VariantChoice.h"

#include "Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

using engine::GameObject;
using engine::Ref;

namespace {
bool Known(StandardAssets::Version v) {
    using V = StandardAssets::Version;
    return v == V::drovik || v == V::selmar || v == V::quinto || v == V::pavrel;
}
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

Ref<GameObject> ChooseVariant(const Ref<GameObject>& drovik, const Ref<GameObject>& selmar,
                              const Ref<GameObject>& quinto, const Ref<GameObject>& pavrel) {
    switch (Config::DesignSettings::version) {
        case StandardAssets::Version::drovik:
            return drovik;
        case StandardAssets::Version::selmar:
            return selmar;
        case StandardAssets::Version::quinto:
            return quinto;
        case StandardAssets::Version::pavrel:
            return pavrel;
        default:
            return nullptr;
    }
}

void ShowConfiguredVariant(const Ref<GameObject>& drovik, const Ref<GameObject>& selmar, const Ref<GameObject>& quinto,
                           const Ref<GameObject>& pavrel) {
    if (!Known(Config::DesignSettings::version)) return;
    Ref<GameObject> chosen = ChooseVariant(drovik, selmar, quinto, pavrel);
    for (const Ref<GameObject>* go : {&selmar, &quinto, &drovik, &pavrel}) SetShown(*go, false);
    SetShown(chosen, true);
}
