#pragma once
// The set file (".PCK"): a DBF table of one record per formula of the set (code, production amount in
// tons, the formula's problem data file inside CDATADIR) with the set's description on record 1; and the
// reading of a set into AFORMULSET and of its formulas into formula objects.
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "platform/dbf/dbf_table.h"

class QWidget;

namespace multimix {

class SFORMULAREAD;

namespace setfile {
inline const QString KNAME = QStringLiteral("KNAME");
inline const QString PAMOUNT = QStringLiteral("PAMOUNT");
inline const QString DFPAN = QStringLiteral("DFPAN");
inline const QString DESCRI = QStringLiteral("DESCRI");
inline const QString EXTENSION = QStringLiteral(".PCK");
}  // namespace setfile

// The fields of a set file: KNAME C 15, PAMOUNT C 11, DFPAN C 50, DESCRI C 20.
QList<platform::DbfField> MB_DFILESTRUCT();
// Creates a set file holding one blank record; an error box and false when the table cannot be made.
bool CREATE_MB_DATAFILE(const QString& path);

// Why a path cannot be opened as a set file (the error box text), or nothing when it can: not a ".PCK"
// file, or a file that does not exist. An empty path gives an empty text (nothing to tell).
std::optional<QString> setPathRefusal(const QString& path);

// Reads the open set file into AFORMULSET and CSETDESC (record 1's DESCRI, when the table has the field).
// A record with an empty code, amount or data file is passed over. A record whose data file is not a
// bare name in the data folder or does not exist, or whose code holds "_", is told in a box and left out
// of the set; the file keeps every record.
void READSETDATA(platform::DbfTable& table, QWidget* owner = nullptr);

// A formula object that a rebuild of the set takes over instead of reading the file again: the code and
// data file of the set row it belongs to.
struct FormulaReuse {
    QString code;
    QString file;
    std::shared_ptr<SFORMULAREAD> formula;
};

// Reads one formula object per set row (a row matching a `reuse` entry by code and data file takes that
// object as it is). A formula without a saved solution is told and its row leaves
// the set; a formula that cannot be read is asked about: go on without it (its row leaves the set) or
// stop (nothing: AFORMULSET as it was). The rows that leave the set leave memory only, not the file.
std::optional<QList<std::shared_ptr<SFORMULAREAD>>> READFASOBJARR(QWidget* owner = nullptr,
                                                                  const QList<FormulaReuse>& reuse = {});
// Whether the formula holds a saved solution: a feedstuff row with a non-empty saved value.
bool KCOZUMVARMI(const SFORMULAREAD& formula);

// Texts of the boxes.
QString notSetFileText();         // " dosyası bir Pelvan_Cok 1.1 veri dosyası değil..."
QString setFileMissingText();     // " dosyası bulunamıyor..."
QString formulaFileMissingText(const QString& dataFile);
QString formulaCodeRefusedText(const QString& code);
QString noSavedSolutionText(const QString& code);
QString formulaNotReadText(const QString& code, const QString& dataFile);

}  // namespace multimix
