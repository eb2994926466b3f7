#pragma once
// Adding reference feedstuffs to the open problem (the work behind "Ekle" of the add-feedstuff dialog).
//
// Every chosen reference feedstuff that the problem does not have by name becomes a feedstuff row at
// the end of AYMGIR and AYMNAMES and a cell at the end of every matrix row. The cell of a nutrient row
// whose name is a nutrient column of the reference matrix is that column's value; group and combination
// rows get "0.0000"; ratio rows "A/B" are computed from their member rows (ratioCellText). A nutrient row
// that no column names is put to the NameMatcher: mapped to a column (the row takes the column's name and
// definition code, its ratio rows follow), skipped (the row and its ratio rows leave the problem), or
// cancelled. A problem without nutrient rows first gets the reserved rows AGIRLIK and KM.
//
// All or nothing: a cancel puts the whole problem model back as it was before the addition. A new
// feedstuff's name is its trimmed YM_ADI cut to the model's 25 characters; a name the problem already
// has is skipped (heldNames lists them; the dialogs tell the user). A reference code that an older, different feedstuff of the problem already has
// is replaced by the lowest free code below 100 (the user is told; without one the feedstuff is left out
// and the user is told), so that no two feedstuffs of the problem share a code. AYMSTOK is not
// extended: the calling window appends one true per new feedstuff (new feedstuffs are in stock) and
// sets LYMSTOKDEG.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/tables/reference_reader.h"

class QWidget;
struct ProblemModel;

class FeedstuffAddition {
public:
    // The owner is the owner of the matching dialog and of the capacity warning.
    FeedstuffAddition(ProblemModel& model, ReferenceTableReader& reader, QWidget* owner = nullptr);

    // A similar feedstuff in place of the reference one: each chosen code is the source's reference code,
    // and the new feedstuff gets the code source + 100, this name (cut to 25) and price (right-aligned
    // in 11) and the upper limit given (blank: none). Its cell of a nutrient row that a reference column
    // names is that column's value of the source raised by 0.001 (INCREMENT), the weight row's cell is
    // the source column's own (the amounts of a mix must still sum to its weight), a group row gets
    // "1.0000" where the source column is a member (a value other than 0), else "0.0000"; a row matched
    // by the user takes the reference value as stored. A source that no reference record carries reads
    // empty values (each raised cell 0.001).
    struct Similar {
        QString name;
        QString price;
        QString upperLimit;
        int sourceColumn = -1;  // the source's matrix column, 0-based
    };
    void setSimilar(std::optional<Similar> similar) { similar_ = std::move(similar); }
    // Str(Val(value) + 0.001, 11, 4).
    static QString INCREMENT(const QString& value);

    // Extends the model by the reference feedstuffs of the chosen codes, in that order. True when it ran
    // to the end (also when every feedstuff was there already): LYMDEG and LMATDEG are set, LBMDEG when
    // nutrient rows were made, renamed or removed. False when the problem cannot take that many more
    // feedstuffs (the user has been told) or the user cancelled a matching: the model is unchanged.
    bool AMAT_YMEKLE_KY(const QList<int>& chosen);

    // How many feedstuffs AMAT_YMEKLE_KY would add to the model for the codes (names it does not hold).
    int newFeedstuffCount(const QList<int>& chosen);
    // Whether the problem has a feedstuff of the name a reference feedstuff (YM_ADI) would take in it.
    bool holdsName(const QString& referenceName) const;
    // The chosen feedstuffs the last AMAT_YMEKLE_KY passed over because the problem has their name, in
    // the order chosen, each once (for the caller to tell the user).
    QStringList heldNames;

    // Reads the codes and abbreviations of the nutrient definitions with an abbreviation.
    void GETBMKOD();
    // Code of the definition with exactly that abbreviation; 0 when none.
    int SEEKBMKOD(const QString& abbreviation) const;
    // Record number of the first reference record whose KOD is the code; 0 when none.
    int ORECNOSEEK(int code);
    // The cell of ratio row `name` in matrix column `column` (0-based) from its member rows; "0.0000"
    // when a part names no row.
    QString AKTORANHES(const QString& name, int column) const;
    // Resolves nutrient row `row` (0-based), named `name`, which no reference column names, for the
    // feedstuff in matrix column `column` read from the current reference record. Answers the
    // matcher's result (NameMatchAnswer::Cancel, Chosen or Skip).
    int BMKONTROL(const QString& name, int column, int row);
    // Ratio rows follow a nutrient row's new name.
    void ABMOGIRCHK(const QString& oldName, const QString& newName);
    // Removes the ratio rows that use a removed nutrient row.
    void DELBMOGIRCHK(const QString& name);

    // The matching candidates: the nutrient columns of the reference matrix (AREFFIELDS without KOD,
    // YM_ADI, FIATI, STOKDA and GRUBU).
    QStringList nutrientFields() const;

    // Whether "Altla" in a matching keeps the nutrient row: the new feedstuff's cell stays blank and the
    // row is not put to the matcher again during the same addition. Off: the row leaves the problem.
    bool skipLeavesBlank = false;

    QStringList AREFFIELDS;  // field names of the reference matrix, read at the start of every addition
    QStringList ADEFABRRE;   // abbreviations of the nutrient definitions, in table order
    QList<int> ADEFKOD;      // their codes

private:
    struct Pick {
        int code;
        int recNo;
        QString name;
    };
    // The feedstuffs the codes stand for, in order; the names the model does not hold go to newNames.
    QList<Pick> picksOf(const QList<int>& chosen, QStringList* newNames);
    void addReservedRows();

    ProblemModel& model_;
    ReferenceTableReader& reader_;
    QWidget* owner_;
    bool definitionsRead_ = false;
    int currentRecord_ = 0;  // reference record of the feedstuff being added
    std::optional<Similar> similar_;
    QStringList skipped_;    // rows skipped during this addition (skipLeavesBlank)
};
