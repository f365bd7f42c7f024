// CanonScript has no behaviour; this file keeps the one-class-per-pair layout.
#include "CanonScript.h"
