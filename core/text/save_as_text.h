#pragma once
// The box of a save-as onto the open file itself, in both programs.
#include <QString>

// The chosen file's name, then that the open file is not saved over itself (under its own name, or under
// another name of it, a hard link).
inline QString saveAsOntoOpenFileText(const QString& fileName) {
    return fileName + QStringLiteral(" dosyası, açık olan dosyanın kendisi!\n\nAçık dosya kendi üzerine farklı kaydedilemez.");
}
