// A call split before its parenthesis.
#include <unistd.h>

bool dropSplit(const char* path) {
    return ::unlink  // road
        (path) == 0;  // road
}
