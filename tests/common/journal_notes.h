#pragma once
// What a save wrote into the files of a folder, read back by a test: a journal's notes that a start appends
// after its last line ("uzakta <n>": what its box said of a copy taken away) left out (the save's own note of its
// time, "zaman <seconds>.<nanoseconds>", stays); and what a box says of such a journal that a later save ends.
#include <QByteArray>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include "core/tables/save_journal.h"

namespace testsupport {

// The files by name, each journal's bytes without the notes after its last line.
inline QMap<QString, QByteArray> withoutJournalNotes(QMap<QString, QByteArray> files) {
    static const QRegularExpression notes(
        QStringLiteral("(\\ntamam [0-9]+\\n(?:zaman [0-9]+\\.[0-9]{9}\\n)?)(uzakta [0-9]+\\n)+$"));
    for (auto it = files.begin(); it != files.end(); ++it)
        if (isSaveJournalName(it.key())) it.value() = QString::fromUtf8(it.value()).replace(notes, QStringLiteral("\\1")).toUtf8();
    return files;
}

// The paragraph a box gives a journal told while its set may be half new, on the user's own save of the whole set
// that ends it (as the user reads it, word for word).
inline const QString kWholeSaveEnds = QStringLiteral(
    "Seti bu programda açıp Kaydet ile bütün olarak kaydettiğinizde (set dosyası ve formüllerinin hepsi kaydınızın "
    "içeriğini tuttuğunda) bu kayıt sona erer: ondan sonraki ilk açılış bunu bir kez söyler ve günlüğü masaüstünün çöp "
    "kutusuna taşır; adlandırdığı çalışma dosyalarını ve kopyaları da programın açılışı çöp kutusuna taşır.");

}  // namespace testsupport
