#pragma once
// The lists of what the files of a save hold, as the boxes of saves give them (the failure box of a save of
// several files, core/tables/group_save.h, and the box of a start, core/tables/journal_box.h): paragraphs and
// files, at most a screenful of lines, the journals and files left out counted apart, every name shown escaped
// (shownName).
#include <QString>
#include <QStringList>

namespace savejournal {

// A box's text, at most kListedLines lines of paragraphs and files; the journals and files left out counted apart.
class SavesText {
public:
    // A paragraph of `journals` journals.
    void paragraph(const QString& text, int journals = 1);
    // One more paragraph of the journal told last, there only where that one is (empty: none).
    void continueParagraph(const QString& text);
    // Journals counted without a paragraph of their own.
    void leaveOut(int journals = 1) { journalsLeft_ += journals; }
    // A heading and the names under it (none: nothing).
    void list(const QString& heading, const QStringList& labels);
    QString text() const;

private:
    static constexpr int kListedLines = 24;
    bool take();
    QString text_;
    int used_ = 0;
    bool lastTaken_ = false;
    int journalsLeft_ = 0;
    int filesLeft_ = 0;
};

// Paths with the system's separators.
QStringList nativePaths(const QStringList& paths);

// The lists of what each file of a save holds: its new contents, its old ones, neither; and where the other
// contents wait beside them (paths of work files, of kept copies).
void listHeld(SavesText& text, const QStringList& written, const QStringList& keptOld, const QStringList& neither,
              const QStringList& newBeside, const QStringList& oldBeside);

}  // namespace savejournal

// The same lists alone (labels: the save's new contents, its old ones; paths of the work files and kept copies
// beside them), for the text of a save that could not put its files back (core/tables/group_save.h).
QString savedFilesText(const QStringList& written, const QStringList& keptOld, const QStringList& newBeside,
                       const QStringList& oldBeside);
