// Reads a header that a step of the build would write, with no dependency on that step.
#include "generated_late.h"
int lateValue() { return LATE_VALUE; }
