#include "StartCondition.h"

#include "Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::Image;
using engine::Text;

void StartCondition::Start() {
    if (Text* t = text.get()) t->text = Config::GameSettings::startCondition;
    bool withImage;
    switch (Config::DesignSettings::version) {
        case StandardAssets::Version::drovik:
            withImage = true;
            break;
        case StandardAssets::Version::selmar:
        case StandardAssets::Version::quinto:
        case StandardAssets::Version::pavrel:
            withImage = false;
            break;
        default:
            return;
    }
    gameObject()->SetActive(true);
    if (Image* i = image.get()) i->SetEnabled(withImage);
    if (Text* t = text.get()) t->SetEnabled(true);
}
