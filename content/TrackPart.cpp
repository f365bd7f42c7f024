/*
 * Both track functions have empty bodies: no objects built, no templates registered.
 */
#include "SceneParts.h"

void BuildTrackPart(Scene&) {}

void RegisterTrackTemplates() {}
