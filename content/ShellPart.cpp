#include "SceneParts.h"

void BuildShellPart(Scene&) {}
