// NewBehaviourScript has no behaviour; this file keeps the one-class-per-pair layout.
#include "NewBehaviourScript.h"
