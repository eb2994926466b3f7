// The system's unlink kept in a std::function, whose own code (a header of the system's) takes its address.
#include <functional>

#include <unistd.h>

std::function<int(const char*)> dropperObject() {
    return ::unlink;  // road
}  // road (the line the compiler gives the code the header's functions inline there)
