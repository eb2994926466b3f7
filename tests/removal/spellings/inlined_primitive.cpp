// A primitive of the tree inlined into a caller of its unit, as a batch may hold both: compiled with
// -fno-semantic-interposition (tests/removal/CMakeLists.txt), the compiler may inline it.
#include "core/text/file_functions.cpp"

bool dropByName(const QString& path) {
    return SFDELETE(path);  // road
}
