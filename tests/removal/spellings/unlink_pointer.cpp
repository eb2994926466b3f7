// A function pointer to the system's unlink, called elsewhere.
#include <unistd.h>

using Dropper = int (*)(const char*);

Dropper dropperOfTheSystem() {
    return &::unlink;  // road
}  // road (the line the compiler gives the address returned)
