// A source of a MODULE library that ships beside the fixture program.
#include <unistd.h>

__attribute__((visibility("default"))) bool dropInModule(const char* path) {
    return ::unlink(path) == 0;  // road
}
