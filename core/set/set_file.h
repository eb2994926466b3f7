#pragma once
// The set file (".PCK"): a DBF table of one record per formula of the set (code, production amount in
// tons, the formula's problem data file inside CDATADIR) with the set's description on record 1; and the
// reading of a set into AFORMULSET and of its formulas into formula objects.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/dbf/dbf_table.h"

class NameMatcher;
class QWidget;
struct ProblemModel;

namespace multimix {

class SFORMULAREAD;
struct MultiMixState;
struct SetFileContent;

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

// Reads the open set file into AFORMULSET and CSETDESC (record 1's DESCRI, when the table has the field;
// only a record 1 with code, amount and data file). A record whose data file is not a bare name in the
// data folder or does not exist, or whose code holds "_", is told in a box of its own (with
// rowLeftOutTillNextSaveText) and left out of the set. A record with an empty code or data file, a
// record whose data file is not a formula file (isFormulaFileName; a link to a file whose name is not one
// neither: the save of a set writes only those), whose amount is not a usable production amount
// (usableProductionAmount; an empty amount too), or whose code or data file repeats a record taken
// before it, is left out as well; all of these are named in one box (caption "Dikkat...",
// setRowsLeftOutText). The file keeps every record: nothing is written to it until the set is saved (a
// file that holds rows the set left out does not hold the set: closing the set asks to save it). Each
// record's file is looked at a fixed number of times, however many records there are.
void READSETDATA(MultiMixState& state, platform::DbfTable& table, QWidget* owner = nullptr);

// Every record of an open set file (the table left at its top); nothing when it cannot be read. The set
// keeps it of its open file (MultiMixState::setFileRead).
std::optional<SetFileContent> readSetFileContent(platform::DbfTable& table);
// Whether a set file that holds `content` holds what a save would write of the set: its records, and no
// other, hold the set's formulas, files and production amounts (an amount by its value) in order, and
// record 1 its description.
bool setFileHolds(const MultiMixState& state, const SetFileContent& content);

// The largest production amount, in tons. The windows and reports show amounts in tons with three
// decimals in 11 characters (12 in a formula's report), the solve's texts hold them in hundredths of a
// ton in 11 characters with three decimals, and the costs show in 11 characters with two decimals.
// 99999.999 t is the largest amount whose hundredths keep their three decimals (9999999.900); its cost
// stays within the 11 characters of the cost columns and boxes up to 1 000 000 (TL or $) a ton, so
// that no figure of a formula becomes "***********".
inline constexpr double kLargestProductionAmount = 99999.999;
QString largestProductionAmountText();  // "99999.999"

// What is wrong with a production amount text, if anything.
enum class ProductionAmountFault {
    None,
    NotNumber,    // empty, letters, "nan", "inf", "1.2.3"
    NotPositive,  // 0 or below
    TooLarge,     // above kLargestProductionAmount (also "1e30", or more digits than the field holds)
    NotPlain,     // a number in range written with an exponent ("1e3") or in more than 11 characters
};
ProductionAmountFault productionAmountFault(const QString& text);
// A production amount as the amounts dialog FPROD_IMP_WIND hands it over: a plain number text ("2.5",
// "10.000"; no exponent, no "nan" or "inf") of at most 11 characters (the width of PAMOUNT), above 0 and
// at most kLargestProductionAmount.
bool usableProductionAmount(const QString& text);
// The reason an amount is refused, the same in the amounts dialog and in the set file's box: for a
// number too large 'Üretim miktarı "<amount>" çok büyük; en fazla 99999.999 ton olabilir.', for the
// others 'Üretim miktarı "<amount>" geçersiz; ...' with what it must be. Empty for a usable amount.
QString productionAmountRefusal(const QString& amount);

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
// `working`: the program's working problem, of which the reads take only the nutrient descriptions
// (SFORMULAREAD); it keeps the active formula throughout. `matcher` answers
// the name questions of the reads on the reference road (the program's matching dialog; nullptr:
// NameMatcher::current()).
std::optional<QList<std::shared_ptr<SFORMULAREAD>>> READFASOBJARR(MultiMixState& state, const ProblemModel& working,
                                                                  QWidget* owner = nullptr,
                                                                  const QList<FormulaReuse>& reuse = {},
                                                                  NameMatcher* matcher = nullptr);
// Whether the formula holds a saved solution: a feedstuff row with a non-empty saved value.
bool KCOZUMVARMI(const SFORMULAREAD& formula);
// The same question asked of a formula's data file in the data folder without reading the formula (no
// box, no question, the file opened shared and read-only): whether a feedstuff record holds a saved
// solution. Nothing when the file cannot be read as a table (its reading tells why later).
std::optional<bool> savedSolutionInFile(const QString& dataFile);

// Whether a data file name is one of a formula file, the only files a set's save writes: it ends in
// ".PKD" (any case).
bool isFormulaFileName(const QString& name);

// Texts of the boxes.
QString notSetFileText();         // " dosyası bir Pelvan_Cok 1.1 veri dosyası değil..."
QString setFileMissingText();     // " dosyası bulunamıyor..."
QString formulaFileMissingText(const QString& dataFile);
QString formulaCodeRefusedText(const QString& code);
QString noSavedSolutionText(const QString& code);
// "<code> (<file>) kod'lu formül okunmadı!", that going on leaves the row out until the next save takes it
// from the set file (rowGoesAtNextSaveText), and "Buna rağmen, devam edilsin mi?".
QString formulaNotReadText(const QString& code, const QString& dataFile);
QString rowGoesAtNextSaveText();
// Beside the reason in the box of a row the open leaves out on its own (its formula file missing, "_" in
// its code, no saved solution): it goes from the set file at the next save.
QString rowLeftOutTillNextSaveText();
// The one box of the set-file records left out for their amount or as repeats: a head line, then one
// line per record ("3. satır - KOD (DOSYA.PKD): ...").
QString setRowsLeftOutText(const QStringList& lines);  // ... and rowsGoAtNextSaveText()
// "Set dosyası bu satırları şimdilik saklıyor; set bir sonraki kaydedilişinde bu satırlar set dosyasından
// silinecek."
QString rowsGoAtNextSaveText();
QString badAmountRowText(int recNo, const QString& code, const QString& dataFile, const QString& amount);
// A record whose data file is not a formula file; `linkTarget`: the file a link of a formula file's name
// leads to, when that one's name is not one (empty: the record's own name is not).
QString notFormulaFileRowText(int recNo, const QString& code, const QString& dataFile,
                              const QString& linkTarget = {});
// A record without a code or a data file (or wholly blank: "3. satır: Satır boş.").
QString emptyFieldRowText(int recNo, const QString& code, const QString& dataFile, const QString& amount);
QString repeatedCodeRowText(int recNo, const QString& code, const QString& dataFile, int earlierRecNo);
QString repeatedFileRowText(int recNo, const QString& code, const QString& dataFile, int earlierRecNo);

}  // namespace multimix
