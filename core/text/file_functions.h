#pragma once
// Naming, finding, copying and deleting files: path splitting, a cleaned file name for "save as",
// the folder, base and name of the open problem data file, deletion and copying with the read-only
// state cleared first, folder tests, the return to the program folder, and the writing of a report
// file that becomes the last report. Paths are this system's paths, with "/" between folders.
//
// The shell-folder look-ups (MYDOCUMENTQZ, VEXGETFOLDERPATH, GETWINDOWSDIR) are in platform/folders.h
// and FILEATTRIBUTES in platform/file_attributes.h; both are included here.
#include <QString>

#include "platform/file_attributes.h"
#include "platform/folders.h"

class QWidget;

// The text after the last "/"; a path without "/" unchanged.
QString GETFILENAME(const QString& path);
// The file's name with its extension (for example PVNREFMAT.DBF).
QString GETFILENAME2(const QString& path);
// The last 4 characters of the trimmed path when the first of them is ".", else "" (only extensions of
// three characters count: ".PKD", ".TXT", ".DBF", ".CDX").
QString SFILEEXT(const QString& path);
// The path without its extension: cut before the last occurrence of SFILEEXT(path); unchanged when
// there is none.
QString SFILEBASE(const QString& path);
// Folder part + cleaned, Turkish upper-cased name + extension: /Veri/yeni.formül.PKD gives
// /Veri/YENİ_FORMÜL.PKD. The cleaning replaces each of | : . \ * / < > by "_".
// With upperCase false the name keeps its letters (the multi-mix program's cleaning).
QString SCHARFROMBASE(const QString& path, bool upperCase = true);
// True when the last 4 characters of a and b are equal ignoring case and SFILEBASE(a) equals
// SFILEBASE(b) exactly: the names compared as texts (platform::sameFileOnDisk tells one file on disk).
bool ISSAMEFILE(const QString& a, const QString& b);

// Deletes a table or index file, clearing its read-only state first. True when deleted or when the
// file does not exist; false when the deletion fails.
bool SFDELETE(const QString& path);
// The same for other files, but false when the file does not exist.
bool SFDELETEX(const QString& path);
// Copies source to target. False when the source does not exist or the copy fails. An existing target
// is replaced whole (a failed copy leaves it as it was).
bool SFCOPY(const QString& source, const QString& target);
// Makes the file writable (FILEATTRIBUTES::CLEARRO); true on success.
bool FACLEARRO(const QString& path);
// True when the path is an existing folder that can be entered. The current folder is not touched.
bool ISDIR(const QString& path);
// There are no drive letters here: true when the argument names a folder that can be entered (the
// mount point or any folder of the medium), as ISDIR.
bool ISDRIVEREADY(const QString& drive);
// Makes the program folder (ProgramState::CPROGDIR) the current folder again when it is not.
void PVNDEFAULTS();

// The last report the program wrote, for the commands that show it again (the report editor, the PDF
// opener). Its writers are the report writers: RFILEANDTEXT (a text report), the PDF summary (its path;
// reports/pdf) and the report editor's save of that file (its text; reports/editor).
struct LastReport {
    QString CLASTREPORT;      // path of the last report file (text or PDF)
    QString CLASTREPORTTEXT;  // text of the last text report
};
LastReport& lastReport();

// Writes the text as the whole content of the file (UTF-8, replaced atomically). On success the file
// and the text become the last report (CLASTREPORT, CLASTREPORTTEXT) and the answer is true; on failure
// an error box "Rapor dosyası oluşturmada hata!" / "Sonra tekrar deneyin.." is shown with the owner,
// the last report stays as it was, and the answer is false.
bool RFILEANDTEXT(QWidget* owner, const QString& file, const QString& text);
