// The remover called on any file.
#include <fcntl.h>

#include "core/tables/removal_permit.h"

bool dropAnyMatrixCopy(const QString& path) {
    return removeNeverUserData(AT_FDCWD, path, NeverUserData::MatrixCopy);  // road
}
