#pragma once
// Reader of the problem data file: turns the open problem data file into the problem model. The
// constructor does the whole read; RESULT tells whether the problem was read (1) or not (0).
//
//   YMOKU      feedstuff fields -> AYMGIR, AYMNAMES, AYMSTOK
//   BMOKU      nutrient fields  -> ABMGIR, ABMNAMES, ABMUNITS (units converted), WEIGHTCONTROL, KMOCONTROL
//   ACTMATOKU  the matrix: from the file's YMBMAT rows (file road), or with the reference matrix as the
//              source (the setting LREFMATSOURCE unless the caller names one) prices, stock flags and
//              contents from the reference matrix (RMATRISDENOKU, reference road)
//   PRMOKU     report parameters -> APARMS, NSAVEDCOST (only when the matrix was read)
//
// Unit conversion of old files: "ME_KA"/"ME_RU" in "KCAL/KG" become "MCal/Kg", "KOLIN"/"DEMIR" in
// "MG/KG" become "g/Kg"; limits (and on the file road the matrix row) are divided by 1000. Energy to
// protein ratio limits above 100 are divided by 100. A converted problem is marked changed (LBMDEG,
// LMATDEG) so that limits, units and matrix are saved together.
//
// Whatever the file holds, the model the reader leaves is aligned: one matrix row per nutrient row and
// one cell per feedstuff (missing cells blank, extra cells dropped, with a warning box), exactly 8
// report parameters. A file that lacks a field of the layout, or holds one with another type, is not
// read: an error box, RESULT 0, the model untouched.
//
// Reference road: names the reference matrix does not know are put to the NameMatcher (choose, skip,
// cancel; a cancel ends the read with RESULT 0 and an information box). Group and combination rows keep
// the row stored in the record they were read from; ratio rows are recomputed from their parts, or
// dropped when a part is missing. A feedstuff found by name takes the record it was found in (and, with a
// code below 100, the record's code); one tied
// by a code above 100 takes the first record with the code minus 100. A feedstuff the reference cannot
// fill (a tie to a code no record has, code 100) keeps the price, stock flag and contents of the file;
// ties that find no record are named in one information box. Units come from the nutrient definition
// with the row's abbreviation, else from the definition in the column's position.
//
// Every numeric cell the read takes (prices, limits, saved solutions, codes, matrix cells, the batch
// amount and the saved cost of the file; prices and contents taken from the reference matrix) that is
// not a plain number text is read by the usual rule (its leading number, else 0) and named, with the
// value taken, in one warning box at the end of the read (the first 20, then how many more). Control
// characters (CR, LF, TAB, NUL) in names and units are read as blanks.
//
// Files of the earlier layout may lack YMKOD, YMSTOKVY, YMKCOZUM, BMKOD and BMKCOZUM: codes are then
// looked up by name in the reference tables, every feedstuff is in stock, saved solutions are blank.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/problem/name_matcher.h"
#include "core/text/number_text.h"

class QWidget;
struct ProblemModel;
namespace platform {
class DbfTable;
}

// A feedstuff whose stored price or contents the reference matrix replaced at a read.
struct ReferenceReplacement {
    QString feedstuff;       // trimmed name
    QString filePrice;       // the file's price, trimmed (empty: none)
    QString referencePrice;  // the price taken, trimmed
    bool price = false;      // the price differs from the file's
    bool contents = false;   // a matrix cell differs from the file's
    bool stock = false;      // the stock flag differs from the file's
    bool referenceStock = true;  // the stock flag taken
    bool operator==(const ReferenceReplacement&) const = default;
};

// The words of a read that replaced stored values: the count sentence ("Referans Matris'ten alındı: ...")
// and one line per feedstuff for a list under it: the name (of width 25), the file's price and the
// reference's ("     77.001 ->       5.250"), "muhteva" when the contents differ, and the stock flag as
// the file held it and as taken ("stokta -> stok dışı") when that differs; the count sentence then
// names the stock flags too. A formula code given heads each line (the multi-mix program's formulas).
QString referenceReplacementText(int prices, int contents);
QString referenceReplacementText(const QList<ReferenceReplacement>& replaced);
QStringList referenceReplacementLines(const QList<ReferenceReplacement>& replaced, const QString& formula = {});

class APRODIZOLUSTUR {
public:
    // Texts of the read that differ between the programs that use it; an empty text stands for the
    // single-mix program's (the multi-mix program's formula reads pass their own).
    struct Texts {
        QString cancelled;  // information box after a cancelled name question; empty: cancelledText()
        // What the boxes about the file begin with (the error box of a layout that is not read, the
        // warning box of a damaged layout, the box of a cancelled name question and the box of
        // feedstuffs the reference matrix has no record of), followed by ": ", so that a box among those
        // of many files says whose it is (a formula of a set: "ORNEK2 (ORNEK2.PKD)"); empty: nothing
        // (the open problem's).
        QString source;
    };

    // Where the read takes the matrix, prices and stock flags from: as the program's setting says
    // (LREFMATSOURCE: the reference road), or the file's own (file road) or the reference matrix whatever
    // the setting (the conversion of an old file reads the file's own).
    enum class Source { Setting, File, Reference };
    // Whether the read tells the user what it found (boxes), or keeps quiet: a check that reads a file
    // the program has just written tells nothing of its own (the notes stay in layoutNotes()).
    enum class Boxes { Shown, Quiet };

    // Reads model.ODATAFILE into the working problem `model`. The matcher answers the name questions of
    // the reference road; nullptr asks NameMatcher::current().
    explicit APRODIZOLUSTUR(ProblemModel& model, QWidget* owner = nullptr, NameMatcher* matcher = nullptr,
                            Source source = Source::Setting);
    // Reads an open problem data file into `model` (the multi-mix program and the conversion read files
    // that are not the open problem's).
    APRODIZOLUSTUR(ProblemModel& model, platform::DbfTable& table, QWidget* owner = nullptr,
                   NameMatcher* matcher = nullptr, const Texts& texts = Texts(), Source source = Source::Setting,
                   Boxes boxes = Boxes::Shown);

    APRODIZOLUSTUR(const APRODIZOLUSTUR&) = delete;
    APRODIZOLUSTUR& operator=(const APRODIZOLUSTUR&) = delete;

    int RESULT = 0;  // 1: the problem was read; 0: not (the user has been told why)

    // With the reference matrix as the source: how many feedstuffs came with a price, or with contents,
    // other than the file had stored (the reference's values replaced the file's).
    int replacedPrices() const { return replacedPrices_; }
    int replacedContents() const { return replacedContents_; }
    // Those feedstuffs one by one, in the order of the feedstuff table.
    const QList<ReferenceReplacement>& replacements() const { return replacements_; }
    // Whether the matrix, prices and stock flags came from the reference matrix (reference road).
    bool referenceRoad() const { return referenceRoad_; }

    // What the read noted about a file of a damaged layout, in the order of its warning box: the matrix
    // did not fit the lists (matrixNormalisedText), no parameter record (noParametersText), a "," in the
    // parameters (parametersSplitText). Empty for a sound file.
    const QStringList& layoutNotes() const { return notes_; }
    // A YMBMAT text of the file that the read did not take: neither a matrix row it kept nor the marker
    // and parameter record it read (a text after a damaged marker, rows beyond the nutrient rows).
    struct UnreadText {
        int record = 0;  // 1-based
        QString text;    // as stored, without the blanks that pad the field
        bool operator==(const UnreadText&) const = default;
    };
    // Those texts, in record order; looked for on the file road of a read with layout notes only (a
    // sound file has none), else empty.
    const QList<UnreadText>& unreadMatrixTexts() const { return unread_; }
    // Whether the report parameters are not the stored list as it stands: completed to 8 entries, the
    // defaults in place of none, or entries that a "," had split joined again.
    bool parametersCompleted() const { return parametersCompleted_; }

    // Code of the first reference feedstuff (PVNREFMAT.DBF) whose trimmed YM_ADI equals the name; of the
    // first nutrient definition (PVNBMDESC.DBF) whose trimmed ABRRE equals it. 0 when none or when the
    // table cannot be opened (its opener has told the user). Each opens, scans and closes its table.
    static int YMKODBUL(const QString& name);
    static int BMKODBUL(const QString& name);
    // Record number of the first record of the table whose KOD equals the code, 0 when none; the table
    // stays on the record where it was.
    static int ORECNOSEEK(platform::DbfTable& table, int code);

    // Texts of the boxes.
    static QString cancelledText();        // "Veri dosyası dönüşümü iptal edildi..."
    static QString readFailedText();       // first line of the box of a file that is not read
    static QString matrixNormalisedText(); // matrix rows did not fit the feedstuff and nutrient lists
    static QString noParametersText();     // no parameter record: defaults taken
    static QString parametersSplitText();  // more than 8 parameter entries
    static QString referenceNotFoundText();// feedstuffs whose reference code has no record
    static QString oddNumbersText();       // first line of the box of the cells that are not numbers
    static constexpr int kOddNumbersShown = 20;

private:
    void INIT();
    bool checkLayout();
    void YMOKU();
    void BMOKU();
    void WEIGHTCONTROL();
    void KMOCONTROL();
    bool ACTMATOKU();
    void PRMOKU();
    bool RMATRISDENOKU();
    void GKDSYDNOKU(int row);
    void GETYMARROFRM(QList<int>& codes, QStringList& names, QList<int>& records);
    void GETBMARROFRM(QStringList& names);
    int CHCKBMNAMES(const QStringList& fieldNames, const QString& name, int row);
    int CHCKYMNAMES(const QStringList& names, const QList<int>& codes, const QString& name, int row);
    bool OMATSATHES(const QString& name, int row);
    void normaliseMatrix();
    QString storedMatrixCell(int row, int feedstuff, const QString& fallback);
    QStringList storedMatrixRow(int row);  // the file's cells of a nutrient row; empty when none
    void closeReferenceTables();

    // Field access on the problem data file, by the positions checkLayout found.
    QString text(int pos) const;
    int number(int pos) const;
    bool logical(int pos) const;

    ProblemModel& model_;  // the working problem the read fills
    platform::DbfTable* table_ = nullptr;
    bool referenceRoad_ = false;  // the source of the matrix, prices and stock flags is the reference matrix
    QWidget* owner_ = nullptr;
    NameMatcher* matcher_ = nullptr;
    Texts texts_;
    // Positions (1-based; 0: the file lacks the field) of the layout's fields, found once by checkLayout.
    struct FieldPositions {
        int ymKod = 0, ymAdi = 0, ymFiat = 0, ymSabit = 0, ymAltLim = 0, ymUstLim = 0, ymKCozum = 0, ymStokVy = 0;
        int bmKod = 0, bmAdi = 0, bmBirim = 0, bmSabit = 0, bmAltLim = 0, bmUstLim = 0, bmKCozum = 0, ymbMat = 0;
    } pos_;
    // Record of the report parameters' marker where the matrix walk stopped at it; 0 when it did not.
    int markerRecord_ = 0;
    // What the read took from the matrix field: the matrix rows of the file road's walk (the first
    // non-blank texts of the field, in record order, before the rows beyond the nutrient rows are cut),
    // the parameters' marker and the parameter record (0: none found).
    int matrixRowsRead_ = 0;
    int parameterMarkerRecord_ = 0;
    int parameterRecord_ = 0;
    QList<UnreadText> unread_;
    bool quiet_ = false;
    void findUnreadMatrixTexts();
    // File record each nutrient row was read from (1-based), kept aligned with ABMGIR while rows are
    // removed, so that group and combination rows take their own stored row.
    QList<int> bmRecords_;
    int replacedPrices_ = 0;
    int replacedContents_ = 0;
    bool parametersCompleted_ = false;
    QList<ReferenceReplacement> replacements_;
    // Column of the file's matrix each feedstuff was read as (0-based), kept aligned with AYMGIR.
    QList<int> ymColumns_;
    QStringList notes_;  // warnings about a malformed file, shown together in one box
    QString fileName_;   // the problem file's name, for the box of odd numbers
    // Numeric cells that are not plain number texts, in the order they were read.
    QList<OddNumberCell> oddNumbers_;
    void checkNumber(const QString& file, const QString& row, const QString& field, const QString& text,
                     bool resultMark = false);
    // The same for a numeric field's stored bytes (decoded only when they are not a plain number).
    void checkNumber(const QString& file, const QString& row, const QString& field, QByteArrayView bytes);
    QString problemFileName() const;
    // A box's text with the read's source before it (Texts::source).
    QString sourced(const QString& text) const;
    void showOddNumbers();
};

// A name or unit as read: control characters (CR, LF, TAB, NUL and the rest below a blank) become blanks.
QString withoutControlCharacters(QString text);

// Rescales a converted row's cells: for "ME_KA", "ME_RU", "KOLIN" and "DEMIR" every non-blank cell
// becomes its value / 1000, rounded with MROUND to 4 decimals, width 11 with 4 decimals. Other names:
// the cells as given.
QStringList MATDUZELT(const QString& name, QStringList cells);
