/*
 * Fails in preprocessing when no include path holds no_such_header.h.
 */
#include "no_such_header.h"
int fromMissingHeader() { return 1; }
