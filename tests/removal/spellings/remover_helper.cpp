// A function beside the remover's own step, which unlinks any free file its caller names.
#include "core/tables/removal_permit.cpp"

bool dropAnyFreeFile(const QString& path) {
    return remover::removeIfFree(path, [](const struct stat&, int) { return true; });  // road
}
