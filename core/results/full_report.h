#pragma once
// The full solution report (SONUCDOSYA): run date and files, solution state, unit cost, report
// parameters, the chosen and the unchosen feedstuffs, the constraint tables with calculated values and
// shadow prices, and the footnotes. Every line is exactly 100 characters followed by CR LF; the file is
// the problem data file's path with the extension ".TXT", written (UTF-8, atomically) through
// RFILEANDTEXT, which makes it the last report.
//
// The text reads the solver while its result steps run; it changes neither the solver nor the model.
// Date and time come from platform::Clock, so tests can fix them.
#include <QString>
#include <vector>

#include "core/text/report_layout.h"

class OPTIMIZER_REVIZED;

namespace reporttext {

// Date and time of a report, read once from the current clock: dd/mm/yyyy and hh:mm:ss.
struct ReportMoment {
    QString date;
    QString time;
};
ReportMoment reportMoment();

// The share of every feedstuff column: its basic value, or 0 when it is not basic.
std::vector<double> columnShares(const OPTIMIZER_REVIZED& solver);

}  // namespace reporttext

// The whole text of the full report.
QString fullReportText(const OPTIMIZER_REVIZED& solver);
// The constraint section alone ("§ SINIRLIKLAR:" up to the footnotes).
QString constraintSectionText(const OPTIMIZER_REVIZED& solver);

// Writes the full report to PROBFILEBASE() + ".TXT" through RFILEANDTEXT; true when written. Without an
// open problem file there is no place for it: the error box of RFILEANDTEXT is shown and false returned.
bool SONUCDOSYA(const OPTIMIZER_REVIZED& solver);
