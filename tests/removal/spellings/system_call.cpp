// The system's unlink called by its number.
#include <sys/syscall.h>
#include <unistd.h>

bool dropBySystemCall(const char* path) {
    return ::syscall(SYS_unlink, path) == 0;  // road
}
