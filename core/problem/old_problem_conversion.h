#pragma once
// Problem data files of the earlier layouts (a field count other than 16) and their conversion into
// the current layout, and the creation of an empty problem data file (new file, save as, conversion).
//
// The conversion reads the old file with the ordinary reader, always on the file road: the matrix and
// prices are the file's own even when the reference matrix is the data source of the program, so the
// conversion never replaces a file's contents with reference values. The new file is written in full
// into a temporary file in the old file's folder; only when it is complete is a copy of the original
// kept beside it ("<name>.bak") and the temporary file renamed over the original. On any failure the
// original stays as it was, the temporary file is removed and the user has seen an error box.
#include <QString>
#include <functional>

class QWidget;
struct ProblemModel;

// Creates an empty problem data file of the current layout at the path. On failure an error box
// ("Hata...") with the file name followed by " dosyası oluşturulamadı..." and false.
bool DATAFILECREATE(const QString& path, QWidget* owner = nullptr);

// True when the table at the path can be read and does not have the 16 fields of the current layout.
bool isOldProblemFileLayout(const QString& path);

// Where the conversion keeps the original and builds the new file (both beside the file; the new one in
// a work file of its own).
QString conversionBackupPath(const QString& path);     // "<path>.bak"
QString conversionTemporaryPrefix(const QString& path);  // "<path>.donusum", six random letters or digits after it

// The file steps of the conversion that depend on the file system; tests replace them to drive the
// failure paths. An empty entry means the ordinary step.
struct ConversionFileSteps {
    // Copies the original to its backup path (ordinary: SFCOPY, replacing an older backup).
    std::function<bool(const QString& original, const QString& backup)> keepBackup;
    // Renames the finished temporary file over the original in one step (ordinary: rename(2)).
    std::function<bool(const QString& temporary, const QString& original)> replace;
};

// Converts the problem data file at the path into the current layout under the same name, through the
// working problem `model`. Its open problem file (ODATAFILE) is closed first and no problem file is open
// afterwards; the model is left empty (the caller reopens the file after a true answer). True when the path now holds the
// converted file.
//
// Failures, each with the user told: the reader refuses the file (for example a field it needs is
// missing; its box names the field), the temporary file cannot be created or written, the backup
// cannot be kept, or the converted file cannot be put in place ("Dönüştürülen dosya yerine
// kopyalanamadı...").
bool ESKIDDONUSTUR(ProblemModel& model, const QString& path, QWidget* owner = nullptr,
                   const ConversionFileSteps& steps = {});

// Text of the box shown when the converted file cannot be put in place.
QString conversionReplaceFailedText();
