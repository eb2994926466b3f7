// Reads proper_held.h of the build folder, a FIFO that build_row.sh makes and never writes: the compiler
// proper waits on it until it is killed there (SIGKILL), as the system kills it when memory runs out.
#include "proper_held.h"
int properValue() { return 5; }
