#include "SceneParts.h"

void BuildRunPart(Scene&) {}

void RegisterRunTemplates() {}
