// Included by included_inl.cpp.
#include <cstdio>

inline bool renameOver(const char* from, const char* to) {
    return std::rename(from, to) == 0;  // road
}
