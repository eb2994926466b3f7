// C's remove, called bare.
#include <stdio.h>

bool dropAsC(const char* path) {
    return remove(path) == 0;  // road
}
