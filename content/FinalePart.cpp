#include "SceneParts.h"

void BuildFinalePart(Scene&) {}

void RegisterFinaleTemplates() {}
