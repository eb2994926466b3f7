#pragma once
// Adding nutrients of the nutrient definitions to the open problem (the work behind "Ekle" of the
// add-nutrient dialog).
//
// Every chosen definition whose abbreviation the problem does not have as a row name becomes a nutrient
// row at the end of ABMGIR, ABMNAMES and ABMUNITS with a matrix row whose cells come, feedstuff by
// feedstuff, from the reference column named by the abbreviation: a feedstuff the reference matrix knows
// by name takes that record's value; one tied to a reference code (code above 100) the value of the
// record whose KOD is the code minus 100 (none: an empty cell); any other is put to the NameMatcher
// ("Yem Maddesi Eşleştir"): mapped to a reference feedstuff (it takes that name and code), skipped (it
// leaves the problem with its stock flag and matrix column) or cancelled. The cells always come from the
// reference matrix, whatever the matrix-source setting says.
//
// A problem without nutrient rows first gets AGIRLIK (and, with feedstuffs, KM with its reference cells;
// without feedstuffs KM comes from the definitions, first among the chosen). A problem whose matrix has
// no rows but which has nutrient rows keeps them (one blank matrix row each).
//
// A chosen definition whose row the problem has is passed over (heldNames lists those it had before;
// the dialogs tell the user). All or nothing: a cancel puts the whole problem model back as it was. Feedstuffs are read by matrix
// column (AYMNAMES, AYMGIR in table order); callers write their grids back first.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/tables/reference_reader.h"

class QWidget;
struct ProblemModel;

class NutrientAddition {
public:
    static const QString MATCHCAPTION;  // "Yem Maddesi Eşleştir"

    NutrientAddition(ProblemModel& model, ReferenceTableReader& reader, QWidget* owner = nullptr);

    // The definitions with an abbreviation, in table order, into ADEFKOD, ADEFABRRE and ADEFUNIT.
    void readDefinitions();
    // The named feedstuffs of the reference matrix, in record order, into AREFKOD and AREFYMADI.
    void GETKODNOOFYM();
    int ORECNOSEEK(int code);

    // Extends the model by the definitions at the chosen list positions (1-based, into ADEF...), in that
    // order. True when it ran to the end (also when every chosen nutrient was there already): LBMDEG and
    // LMATDEG are set, LYMDEG (and LYMSTOKDEG) when a feedstuff was mapped (or skipped). False when the
    // user cancelled a matching: the model is unchanged.
    bool BESINMADDESIEKLE(const QList<int>& chosen);
    // Resolves feedstuff `column` (0-based), which the reference matrix does not know by name, for the
    // cell of matrix row `row` (0-based) from reference field `field`. Answers the matcher's result
    // (NameMatchAnswer::Cancel, Chosen or Skip).
    int YMKONTROL(const QString& field, int row, int column);
    // Whether the problem has a nutrient row of that name (a definition's abbreviation).
    bool holdsRow(const QString& abbreviation) const;
    // The chosen definitions the last BESINMADDESIEKLE passed over because the problem had their row
    // before it began, in the order chosen (for the caller to tell the user).
    QStringList heldNames;

    // Whether "Altla" in a matching keeps the feedstuff: its cell stays blank and it is not put to the
    // matcher again during the same addition. Off: the feedstuff leaves the problem.
    bool skipLeavesBlank = false;
    // Caption of the feedstuff matching.
    QString matchCaption = MATCHCAPTION;

    QList<int> ADEFKOD;
    QStringList ADEFABRRE;
    QStringList ADEFUNIT;
    QList<int> AREFKOD;
    QStringList AREFYMADI;

private:
    bool fillRow(int row, const QString& field);

    ProblemModel& model_;
    ReferenceTableReader& reader_;
    QWidget* owner_;
    QStringList skipped_;  // feedstuffs skipped during this addition (skipLeavesBlank)
};
