// Included by batch_unit.cpp: the first file of its unit's line table, whose road the unit's own code comes before.
#include <unistd.h>

bool dropBatched(const char* path) {
    return ::unlink(path) == 0;  // road
}
