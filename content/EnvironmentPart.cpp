#include "SceneParts.h"

void BuildEnvironmentPart(Scene&) {}

void RegisterEnvironmentTemplates() {}
