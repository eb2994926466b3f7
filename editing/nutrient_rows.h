#pragma once
// The rows of a nutrient grid and the operations on them, free of any window, for the nutrient window
// and the working window's nutrient pane.
//
// The grid's server holds the window's copy of ABMGIR, one record per nutrient row in table order. Row i
// of the server, ABMGIR, ABMNAMES, ABMUNITS, AMATRIS and of the window's decimals list always belong to
// the same nutrient row: every operation here that adds or deletes a record changes all of them at once
// (ABMGIR receives or loses the row too, so it never holds fewer or more rows than the grid). Edits of the
// limit cells stay in the server until the window commits it (modelRows into ABMGIR).
//
// Derived rows take their codes from nextDerivedCode(): a ratio row "A/B" (unit "Oran"), a group row
// "..._Grp" and a combination row "..._Kmb" (unit "%"); all show 4 decimals.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/problem/problem_model.h"
#include "platform/grid/array_server.h"

class NutrientRows {
public:
    // Grid columns by display position; the icon column shows no field.
    enum Column {
        ColCode = 1, ColName, ColUnit, ColFixed, ColLower, ColUpper, ColIcon, ColSolution, ColShadowPrice,
        ColDryMatter, ColPrevious, ColDifference, ColSaved, ColSavedDifference
    };

    // The server's field list: the row layout of ABMGIR (BMKOD N 3, BMNAME C 25, BMUNIT C 11, the rest C 11).
    static QList<platform::FieldSpec> GETSTRUCTBMGIR();
    static platform::ArrayServer::Row serverRow(const BMGIRROW& row);
    static BMGIRROW modelRow(const platform::ArrayServer::Row& row);
    static QList<BMGIRROW> modelRows(const platform::ArrayServer& server);
    // A server over a copy of the model's ABMGIR.
    static std::unique_ptr<platform::ArrayServer> serverOfModel(const ProblemModel& model);

    // The display decimals of each row of ABMNAMES: the DECIM of the definition in ABMDESC whose
    // abbreviation equals the name (the first row of that name), else 4.
    static QList<int> GETAOFDECS(const ProblemModel& model);

    // The limit icon of a record after a solve with an optimum: 1 on its fixed or lower limit, 2 on its
    // upper limit, 0 none. A limit counts as reached when it equals the level at the level's decimals.
    // `model` tells whether its last solve found an optimum.
    static int GETPIX(const ProblemModel& model, const platform::ArrayServer& server, int recNo);

    // The names a ratio may be built of, in order: ABMNAMES without AGIRLIK and, unless `derivedRows`,
    // without the ratio, group and combination rows.
    static QStringList ratioCandidates(const QStringList& names, bool derivedRows = false);
    // The ratio row's name (each part cut to 12 characters when the whole is longer than 25).
    static QString GETNTRUNCATED(const QString& numerator, const QString& denominator);
    // The matrix row of a ratio row (ADDBMOTOMATRIX): per feedstuff the numerator's content over the
    // denominator's (both above 0, else 0) with 4 decimals; one cell per entry of AYMNAMES.
    static QStringList ratioMatrixRow(const ProblemModel& model, const QString& numerator, const QString& denominator);

    // The rows of `server` over the working problem `model` (whose row lists they change with it).
    NutrientRows(ProblemModel& model, platform::ArrayServer& server, QList<int>& decimals)
        : model_(model), server_(server), decimals_(decimals) {}

    // Deletes the current record from the server (packed); false when there is none or it is refused.
    bool DODELETE();
    // Removes row recNo (1-based) from ABMGIR, ABMNAMES, ABMUNITS, AMATRIS and the decimals list; sets
    // LBMDEG and LMATDEG.
    void DEL_ACBMGIR_SAT(int recNo);
    // DODELETE on record recNo, then DEL_ACBMGIR_SAT; false when the server refused.
    bool deleteRecord(int recNo);

    // Whether a ratio row (code above 100) names the nutrient in one of its parts. Leaves the server's
    // record pointer where it was.
    bool ORNDAYERALIMI(const QString& name) const;
    // Deletes every ratio row (code above 100) that names the nutrient; answers how many went.
    int DELLORANASWELL(const QString& name);
    // The trimmed names of the nutrients without limits, in record order: rows with a code up to 100, not
    // KM or AGIRLIK, whose fixed, lower and upper cells are empty.
    QStringList unlimitedNutrients() const;
    // Walks the ratio rows (code above 100) that name the nutrient in one of their parts: one without
    // limits goes with its matrix row and list entries, one with a limit stays. Answers how many stayed.
    int DELLORANASWELL2(const QString& name);
    // The nutrients without limits: rows with a code up to 100, not KM or AGIRLIK, with empty fixed, lower
    // and upper cells. Group and ratio rows among them go at once; the others afterwards, unless a ratio
    // row still uses them. Answers how many rows went.
    int deleteUnlimited();

    // Appends a derived row (code from nextDerivedCode(), name, unit, 4 decimals, blank limits) with its
    // matrix row to the grid and the model lists, and sets LBMDEG and LMATDEG. False, with nothing changed, when the
    // server refuses three appends or no derived code is free.
    bool appendDerivedRow(const QString& name, const QString& unit, const QStringList& matrixRow);
    // The ratio row numerator/denominator with its matrix row.
    bool appendRatioRow(const QString& numerator, const QString& denominator);

    // Appends the rows of ABMGIR beyond the server's last record (nutrients an add dialog put into the
    // model) to the server and the decimals list. A row the server does not take leaves the model again,
    // with every row after it. Answers how many rows were taken; `failed` tells whether any was left out.
    int appendAddedNutrients(bool* failed = nullptr);

    // Puts ABMSOL into the result cells of the records (putNutrientResults); when the results were pending,
    // ABMGIR becomes a copy of the records and LBMSOLPENDING is cleared. The record pointer stays. Answers
    // whether a KM level was there for the dry-matter values.
    bool ADDSOLUTION();

    // Whether the records, the model lists and the decimals list belong together row by row and the model
    // lists are aligned; `why` receives the first fault.
    bool aligned(QString* why = nullptr) const;

private:
    ProblemModel& model_;
    platform::ArrayServer& server_;
    QList<int>& decimals_;
};
