// A source compiled without line tables (-g0).
#include <unistd.h>

bool dropWithoutLines(const char* path) {
    return ::unlink(path) == 0;
}
