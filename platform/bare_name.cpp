/*
 * Decides whether a text can serve as one plain name inside a folder and joins it to that folder;
 * joining trims the blanks first, because the check itself refuses a name with blanks around it.
 */
#include "platform/bare_name.h"

#include <QDir>

namespace platform {

bool isBareName(const QString& name) {
    if (name.isEmpty() || name.trimmed() != name) return false;
    if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    }
    return true;
}

std::optional<QString> resolveBareName(const QString& folder, const QString& name) {
    const QString bare = name.trimmed();
    if (!isBareName(bare)) return std::nullopt;
    if (folder.isEmpty()) return bare;
    return QDir(folder).filePath(bare);
}

}  // namespace platform
