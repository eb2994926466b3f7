#pragma once
// The text reports of the multi-mix program, as plain functions over the data they print:
// - one formula: the full report (THE_SF_RAPOR) and the summary (THE_SF_OZET) with its PDF work text;
// - the whole set: the raw-material table over all formulas (THE_MB_RAPOR) with its PDF work text.
// Each comes in two kinds: the current set solution (PCK_REPORT) and the saved solutions the formula
// files held when the set was opened (PCK_KREPORT); the kinds differ in column widths, rules and a few
// texts. Every line is 100 characters followed by CR LF (the summary's work text ends with one more
// empty line); numbers are right-aligned with "." as decimal point.
#include <QList>
#include <QString>

#include "core/problem/problem_model.h"
#include "core/results/full_report.h"
#include "core/set/multimix_state.h"

namespace multimix {

// Which solution a report shows.
enum class ReportSolution {
    Current,  // the last set solve, split into the formulas
    Saved,    // the solutions saved in the formula files
};

// What the one-formula reports print.
struct FormulaReportData {
    ReportSolution solution = ReportSolution::Current;
    QString CMCAPA;    // mixer capacity as typed
    QString CABIR;     // weight unit ("" prints "Kg")
    QString CPBIR;     // price unit ("" prints "Krş")
    QString CSKAD;     // company
    QString CKYAD;     // compound feed name
    QString CHAZIR;    // preparer
    QString CFORMKOD;  // formula code
    double NURETMIK = 0.0;  // production amount, tons
    double NCARPAN = 1.0;   // tons x price -> money in the currency word
    QList<YMGIRROW> AYMGIR;
    QList<BMGIRROW> ABMGIR;
    // Per ABMGIR row, the shadow price of the upper limit of a row with both a lower and an upper limit
    // (the current solution's; the row's own BMSPRICE is that of its lower limit); empty for the others.
    QStringList upperShadowPrices;
    QString setFileName;     // the set file's name without folder and extension, "Adsız" for none
    QString reportFolder;    // the set file's folder (the data folder for a set without a file)
    QString dataFileName;    // the formula's problem data file, relative to the data folder
    QString CMBOPTIMUM;      // "H" when the last set solve found no optimum
    reporttext::ReportMoment moment;
};

// A report's texts: the text report, the PDF work text, and the PDF's title and date line.
struct ReportTexts {
    QString title;
    QString dateLine;
    QString text;
    QString workText;
};

// The full report of one formula.
QString formulaFullReport(const FormulaReportData& data);
// The summary of one formula, as text report and PDF work text. After a set solve without an optimum
// the current solution's summary says "§ ÇÖZÜM DURUMU: Optimum Çözüm Bulunamadı." under the preparer.
ReportTexts formulaSummary(const FormulaReportData& data);

// The totals of the set table as the all-formulas window keeps them.
struct SetReportTotals {
    double solution = 0.0;   // current solution, tons
    double saved = 0.0;      // saved solution, tons
    double difference = 0.0; // current minus saved, tons
    double cost = 0.0;       // cost of the current solution
    double savedCost = 0.0;  // cost of the saved solution
};

// What the all-formulas report prints.
struct SetReportData {
    ReportSolution solution = ReportSolution::Current;
    QString CSKAD;       // company
    QString CHAZIR;      // preparer
    QString CSETDESC;    // set description
    QString priceUnit;   // AMBPARMS 3
    QString weightUnit;  // AMBPARMS 4
    QList<TUMYMROW> rows;
    SetReportTotals totals;
    // The last set solve found an optimum. Without one the current-solution report says "Optimum Çözüm
    // Bulunamadı." under the preparer and prints no current totals.
    bool optimum = true;
    reporttext::ReportMoment moment;
};

// The all-formulas report, as text report and PDF work text (the work text has no head lines).
ReportTexts setReport(const SetReportData& data);

}  // namespace multimix
