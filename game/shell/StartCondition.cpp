/*
 * Fills in the start hint's text, then lets the configured variant's record decide whether its
 * image is drawn.
 */
#include "StartCondition.h"

#include "Config.h"
#include "Variants.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::Image;
using engine::Text;

void StartCondition::Start() {
    if (Text* t = text.get()) t->text = Config::GameSettings::startCondition;
    const Variant* variant = Variant::Find(Config::DesignSettings::version);
    // Outside the table, only the text has been written.
    if (!variant) return;
    gameObject()->SetActive(true);
    if (Image* i = image.get()) i->SetEnabled(variant->startHintImage);
    if (Text* t = text.get()) t->SetEnabled(true);
}
