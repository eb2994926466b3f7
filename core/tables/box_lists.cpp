/*
 * Builds the text of a message box from paragraphs and lists of file names that share one budget
 * of kListedLines entries. SavesText holds the text, the entries used and two counts of what found
 * no room. Paragraphs and lists ask take() for a place before they add anything, and text() closes
 * with the counts. listHeld feeds five lists in a fixed order, so the earlier ones get the room
 * first.
 */
#include "core/tables/box_lists.h"

#include <QDir>

#include "core/tables/journal_checks.h"

namespace savejournal {

void SavesText::paragraph(const QString& text, int journals) {
    lastTaken_ = take();
    if (!lastTaken_) {
        journalsLeft_ += journals;
        return;
    }
    if (!text_.isEmpty()) text_ += QStringLiteral("\n\n");
    text_ += text;
}

void SavesText::continueParagraph(const QString& text) {
    if (text.isEmpty() || !lastTaken_) return;
    // Counted without asking take(), so a paragraph that is shown keeps its continuation even at
    // the limit; used_ may therefore pass kListedLines.
    ++used_;
    text_ += QStringLiteral("\n\n") + text;
}

void SavesText::list(const QString& heading, const QStringList& labels) {
    if (labels.isEmpty()) return;
    // The heading costs an entry too: with 23 used and three names, it takes the 24th and all
    // three names go to filesLeft_.
    if (!take()) {
        filesLeft_ += int(labels.size());
        return;
    }
    if (!text_.isEmpty()) text_ += QStringLiteral("\n\n");
    text_ += heading;
    for (const QString& label : labels) {
        if (take()) text_ += QLatin1Char('\n') + shownName(label);
        else ++filesLeft_;
    }
}

QString SavesText::text() const {
    QStringList left;
    if (journalsLeft_ > 0) left.append(QStringLiteral("%1 günlük").arg(journalsLeft_));
    if (filesLeft_ > 0) left.append(QStringLiteral("%1 dosya").arg(filesLeft_));
    if (left.isEmpty()) return text_;
    return text_ + QStringLiteral("\n\n... ve ") + left.join(QStringLiteral(", ")) + QStringLiteral(" daha");
}

bool SavesText::take() {
    if (used_ >= kListedLines) return false;
    ++used_;
    return true;
}

QStringList nativePaths(const QStringList& paths) {
    QStringList shown;
    for (const QString& path : paths) shown.append(QDir::toNativeSeparators(path));
    return shown;
}

void listHeld(SavesText& text, const QStringList& written, const QStringList& keptOld, const QStringList& neither,
              const QStringList& newBeside, const QStringList& oldBeside) {
    text.list(QStringLiteral("Bu kaydın yeni içeriklerini tutanlar:"), written);
    text.list(QStringLiteral("Kayıttan önceki içeriklerini tutanlar:"), keptOld);
    text.list(QStringLiteral("İkisini de tutmayanlar (başka bir içerik ya da yok):"), neither);
    text.list(QStringLiteral("Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:"), nativePaths(newBeside));
    text.list(QStringLiteral("Eski içerikleri yanlarındaki şu kopyalarda duruyor:"), nativePaths(oldBeside));
}

}  // namespace savejournal

QString savedFilesText(const QStringList& written, const QStringList& keptOld, const QStringList& newBeside,
                       const QStringList& oldBeside) {
    savejournal::SavesText text;
    savejournal::listHeld(text, written, keptOld, {}, newBeside, oldBeside);
    return text.text();
}
