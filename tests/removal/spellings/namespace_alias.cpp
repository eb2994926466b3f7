// The standard library's removal through a namespace alias.
#include <filesystem>

namespace fs = std::filesystem;

bool dropThroughAlias(const fs::path& path) {
    std::error_code error;
    return fs::remove(path, error);  // road
}
