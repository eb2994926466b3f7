/*
 * Builds the report texts as fixed-width lines joined from padded cells. Both one-formula reports
 * rest on formulaHead and feedstuffTable: the full report sets a status and unit cost block before
 * them and limitSection after them, while the summary uses the two alone. The set report lays out
 * its own table. No state is kept between calls; each function reads its data struct and returns
 * new strings. Column widths are repeated in headings, rules, rows and total lines, so a width has
 * to be changed in all of them together.
 */
#include "core/set/report_texts.h"

#include "core/set/aggregate_table.h"
#include "core/set/set_solution.h"
#include "core/text/field_text.h"
#include "core/text/number_text.h"
#include "core/text/report_layout.h"

using namespace reporttext;

namespace multimix {

namespace {

// Heads both one-formula reports and the saved set report. The current set report prints a literal
// of its own in setReport, so a change here does not reach it.
const QString kProductLine = QStringLiteral("Pelvan_Cok S 1.1");

// The units of a one-formula report: a missing price unit is "Krş", a missing weight unit "Kg".
struct FormulaUnits {
    QString weight;
    QString unitText;  // "Krş/Kg"
    QString currency;
};

// Missing units are filled in before they are joined, so with both empty the result is "Krş/Kg"
// and the currency word is looked up for "Krş". Only an empty string counts as missing; a unit
// made of blanks is used as it stands.
FormulaUnits formulaUnits(const FormulaReportData& d) {
    const QString price = d.CPBIR.isEmpty() ? QStringLiteral("Krş") : d.CPBIR;
    const QString weight = d.CABIR.isEmpty() ? QStringLiteral("Kg") : d.CABIR;
    return {weight, price + QLatin1Char('/') + weight, currencyWord(price)};
}

// The cell is a percentage as text. The feedstuff table and the unit cost of the full report both
// read it through here, so they always show the same solution.
QString solutionCell(const FormulaReportData& d, const YMGIRROW& row) {
    return d.solution == ReportSolution::Current ? row.YMACOZUM : row.YMKCOZUM;
}

// The feedstuff table of both one-formula reports. `full` tells the full report from the summary.
QString feedstuffTable(const FormulaReportData& d, bool full) {
    const bool saved = d.solution == ReportSolution::Saved;
    // The saved report has a mixer column one character wider, and the rule grows with it. For the
    // current one the cells take 3+25+11+11+10+12+11 = 83 characters and the six gaps bring the
    // rule to 89.
    const int mixer = saved ? 11 : 10;
    const QString rule = line(B(10) + D(saved ? 90 : 89));
    const FormulaUnits units = formulaUnits(d);
    const double capacity = numberTextValue(d.CMCAPA);

    QString t = rule;
    t += line(B(14) + B(25) + B(1) + C(QStringLiteral("Fiyatı,"), 11) + B(1) +
              C(full && saved ? QStringLiteral("K.Çözüm") : QStringLiteral("Çözüm"), 11) + B(1) +
              C(QStringLiteral("Mikser"), mixer) + B(1) + C(QStringLiteral("HM İhtiyacı,"), 12) + B(1) +
              C(QStringLiteral("Maliyet,"), 11));
    t += line(B(10) + R(QStringLiteral("Kod"), 3) + B(1) + L(QStringLiteral("Yem Maddesi Adı"), 25) + B(1) +
              C(units.unitText, 11) + B(1) + C(QStringLiteral("%"), 11) + B(1) +
              C(QStringLiteral("Girişi,") + units.weight, mixer) + B(1) + C(QStringLiteral("Ton"), 12) + B(1) +
              C(units.currency, 11));
    t += line(B(10) + D(3) + B(1) + D(25) + B(1) + D(11) + B(1) + D(11) + B(1) + D(mixer) + B(1) + D(12) + B(1) + D(11));

    double percentSum = 0.0, mixerSum = 0.0, tonsSum = 0.0, costSum = 0.0;
    for (const YMGIRROW& row : d.AYMGIR) {
        const QString cell = solutionCell(d, row);
        // A feedstuff with a blank solution cell gets no line and adds nothing to the totals; the
        // unit cost in formulaFullReport leaves out the same rows.
        if (isBlankText(cell)) continue;
        const double p = numberTextValue(cell);
        // With p = 12.5, a capacity of 2000 and a production of 10 tons, the row shows 250 for the
        // mixer and 1.25 tons. The cost follows from the tons of the whole production, not from
        // the mixer load.
        const double amount = p / 100.0 * capacity;
        const double tons = d.NURETMIK * (p / 100.0);
        const double cost = purchaseMoney(d.NCARPAN, purchaseAt(tons, row.YMPRICE));
        // Only the full saved report strips the cell's own outer blanks before aligning it. In the
        // other reports those blanks stay part of the text and take up column width.
        const QString shown = full && saved ? R(cell.trimmed(), 11) : R(cell, 11);
        t += line(B(10) + F(row.YMKOD, 3, 0) + B(1) + L(row.YMNAME, 25) + B(1) + R(row.YMPRICE, 11) + B(1) + shown +
                  B(1) + F(amount, mixer, 2) + B(1) + F(tons, 12, 3) + B(1) + F(cost, 11, 2));
        percentSum += p;
        mixerSum += amount;
        // Tons and cost are rounded to their printed decimals before they are added, so the total
        // equals the sum of the lines a reader sees: two rows of 1.0004 tons print as 1.000 each
        // and total 2.000, where the raw sum would print 2.001. Percent and mixer amounts are
        // added unrounded.
        tonsSum += MROUND(tons, 3);
        costSum += MROUND(cost, 2);
    }
    t += rule;
    // The 8 blanks, the 4-wide dash and 1 blank fill the price column with its two gaps (1+11+1 =
    // 13), which puts the percent total under the percent column.
    t += line(B(14) + L(QStringLiteral("TOPLAM:"), 25) + B(8) + L(QStringLiteral("-"), 4) + B(1) + F(percentSum, 11, 3) +
              B(1) + F(mixerSum, mixer, 2) + B(1) + F(tonsSum, 12, 3) + B(1) + F(costSum, 11, 2));
    t += rule;
    return t;
}

// The lines of the formula's name and preparer, and the head of the solution section.
QString formulaHead(const FormulaReportData& d, bool withCompany) {
    QString t;
    // The summary leaves the company out here because formulaSummary hands it over as the title.
    if (withCompany) t += line(B(8) + QStringLiteral("§ ŞİRKET ADI: ") + trimRight(d.CSKAD));
    t += line(B(8) + QStringLiteral("§ KARMA YEM ADI/KODU: ") + trimRight(d.CKYAD) + QStringLiteral(" (") + d.CFORMKOD +
              QLatin1Char(')'));
    t += line(B(8) + QStringLiteral("§ HAZIRLAYAN: ") + trimRight(d.CHAZIR));
    // A mill mixes from the summary: it must not look like a plan when the set solve found none (the
    // full report says so in its solution state).
    if (!withCompany && d.solution == ReportSolution::Current && d.CMBOPTIMUM == QLatin1String("H"))
        t += line(B(8) + QStringLiteral("§ ÇÖZÜM DURUMU: Optimum Çözüm Bulunamadı."));
    t += emptyLine();
    t += line(B(8) + QStringLiteral("§ MEVCUT ÇÖZÜM:"));
    t += line(B(10) + QStringLiteral("a) Seçilen Yem Maddeleri:"));
    return t;
}

// One limit line of a nutrient row: type, wanted value and shadow price.
struct LimitLine {
    QString type;
    QString wanted;
    QString shadow;
};

// The limit lines of a nutrient row: one line, or two for a row with a lower and an upper limit. Each
// line carries the shadow price of its own limit: the row's own (BMSPRICE) is that of its first limit;
// the upper limit of a two-sided row was a row of its own in the solve (`upperShadow`, blank when the
// solve had none).
QList<LimitLine> limitsOf(const BMGIRROW& row, const QString& upperShadow) {
    const bool fix = !isBlankText(row.BMFIX);
    const bool low = !isBlankText(row.BMLLIMIT);
    const bool high = !isBlankText(row.BMULIMIT);
    // A fixed value wins over limits: a row that has both prints one "Sabit" line, and its lower
    // and upper limits do not appear.
    if (fix) return {{QStringLiteral("Sabit"), row.BMFIX, row.BMSPRICE}};
    if (low && !high) return {{QStringLiteral("Alt"), row.BMLLIMIT, row.BMSPRICE}};
    if (!low && high) return {{QStringLiteral("Üst"), row.BMULIMIT, row.BMSPRICE}};
    if (low && high)
        return {{QStringLiteral("Alt"), row.BMLLIMIT.trimmed(), row.BMSPRICE},
                {QStringLiteral("Üst"), row.BMULIMIT.trimmed(), upperShadow.isEmpty() ? B(11) : upperShadow}};
    return {{QStringLiteral("Yok"), B(11), row.BMSPRICE}};
}

// Cells of 3+25+8+11+11 and four gaps make the 62 characters of the saved table. The current table
// adds a gap and the 11-wide shadow price, giving 74. The shorter rules of 58 and 70 start after
// the code column and its gap.
QString limitSection(const FormulaReportData& d) {
    const bool saved = d.solution == ReportSolution::Saved;
    QString t;
    t += line(B(8) + QStringLiteral("§ SINIRLIKLAR:"));
    t += line(B(10) + D(saved ? 62 : 74));
    QString head1 = B(14) + C(QStringLiteral("Sınırlık"), 25) + B(1) + QStringLiteral("Sınırlık") + B(1) +
                    C(QStringLiteral("İstenen"), 11) + B(1) + QStringLiteral("Hesaplanan");
    QString head2 = B(10) + QStringLiteral("Kod") + B(1) + C(QStringLiteral("Adı"), 25) + B(1) + C(QStringLiteral("Tipi"), 8) +
                    B(1) + C(QStringLiteral("Değer"), 11) + B(1) + C(QStringLiteral("Değer"), 11);
    if (!saved) {
        // Two blanks, not one: "Hesaplanan" is 10 characters in an 11-wide column, so the second
        // blank completes that column and keeps "Gölge" above "Fiyat".
        head1 += B(2) + C(QStringLiteral("Gölge"), 11);
        head2 += B(1) + C(QStringLiteral("Fiyat"), 11);
    }
    t += line(head1);
    t += line(head2);
    t += line(B(10) + QStringLiteral("---") + B(1) + D(saved ? 58 : 70));
    t += line(B(14) + QStringLiteral("Besin Maddesi:"));
    t += line(B(14) + D(25) + B(1) + D(8) + B(1) + D(11) + B(1) + D(11) + (saved ? QString() : B(1) + D(11)));
    for (qsizetype i = 0; i < d.ABMGIR.size(); ++i) {
        const BMGIRROW& row = d.ABMGIR[i];
        // value(i) gives an empty string past the end of the list, so upperShadowPrices may be
        // shorter than ABMGIR or empty; limitsOf then prints blanks for the upper limit's shadow
        // price.
        for (const LimitLine& limit : limitsOf(row, d.upperShadowPrices.value(i))) {
            QString l = B(10) + F(row.BMKOD, 3, 0) + B(1) + L(row.BMNAME, 25) + B(1) + C(limit.type, 8) + B(1) +
                        R(limit.wanted, 11) + B(1);
            // The conditional covers the rest of the line: a saved row ends after its computed
            // value, a current row goes on with the shadow price. A row with two limits repeats
            // its code, name and computed value on both lines.
            l += saved ? R(row.BMKCOZUM, 11) : R(row.BMACOZUM, 11) + B(1) + R(limit.shadow, 11);
            t += line(l);
        }
    }
    t += line(B(14) + D(saved ? 58 : 70));
    return t;
}

QString formulaDateLine(const ReportMoment& moment) {
    return QStringLiteral("Tarih: ") + moment.date + B(2) + QStringLiteral("Saat: ") + moment.time;
}

}  // namespace

QString formulaFullReport(const FormulaReportData& d) {
    const FormulaUnits units = formulaUnits(d);
    // The unit cost is the price average weighted by the percentages: 60 % at 10 and 40 % at 5
    // give 6 + 2 = 8. It uses the row prices directly, without NCARPAN, so it is printed in the
    // price unit per weight unit and not in the currency word.
    double unitCost = 0.0;
    for (const YMGIRROW& row : d.AYMGIR) {
        const QString cell = solutionCell(d, row);
        if (!isBlankText(cell)) unitCost += numberTextValue(cell) / 100.0 * numberTextValue(row.YMPRICE);
    }

    QString t;
    t += centred(kProductLine);
    // The headlines differ only in "ENDÜŞÜK" against "EN DÜŞÜK"; folding the two branches into one
    // would change the printed text of one kind.
    t += centred(d.solution == ReportSolution::Current
                     ? QStringLiteral("ENDÜŞÜK MALİYETLİ ÇOKLU KARMA YEM FORMÜLÜ HAZIRLAMA PROGRAMI")
                     : QStringLiteral("EN DÜŞÜK MALİYETLİ ÇOKLU KARMA YEM FORMÜLÜ HAZIRLAMA PROGRAMI"));
    t += centred(formulaDateLine(d.moment));
    t += emptyLine();
    t += line(B(8) + QStringLiteral("§ DOSYA: ") + QStringLiteral("Coklu Karma Set Dosyasi..: ") + d.setFileName +
              QStringLiteral(".PCK"));
    t += line(B(17) + QStringLiteral("Formül Veri Dosyası.: ") + d.dataFileName);
    t += line(B(17) + QStringLiteral("Veri/Rapor Dosyası Dizini: ") + d.reportFolder);
    t += emptyLine();
    if (d.CMBOPTIMUM == QLatin1String("H")) {
        t += line(B(8) + QStringLiteral("§ ÇÖZÜM DURUMU: ") + QStringLiteral("Optimum Çözüm Bulunamadı."));
        t += line(B(10) + QStringLiteral("Sınırlık ve imkanlari kontrol ediniz..."));
    } else {
        t += line(B(8) + QStringLiteral("§ ÇÖZÜM DURUMU: ") + QStringLiteral("Çözüm Optimum."));
    }
    t += emptyLine();
    t += line(B(8) + QStringLiteral("§ MALİYET DURUMU: ") + QStringLiteral("Birim Maliyet") + QStringLiteral(" = ") +
              F(unitCost, 11, 3).trimmed() + B(1) + units.unitText);
    t += emptyLine();
    t += formulaHead(d, true);
    t += feedstuffTable(d, true);
    t += emptyLine();
    t += limitSection(d);
    t += emptyLine();
    t += centred(QStringLiteral("<>"));
    return t;
}

ReportTexts formulaSummary(const FormulaReportData& d) {
    ReportTexts out;
    out.title = trimRight(d.CSKAD);
    out.dateLine = formulaDateLine(d.moment);
    // The text report and the work text share this body, so their tables cannot differ. The work
    // text goes without the head lines, since title and date line travel in fields of their own.
    const QString body = formulaHead(d, false) + feedstuffTable(d, false);
    out.text = centred(kProductLine) + centred(out.title) + centred(out.dateLine) + emptyLine() + body + emptyLine() +
               centred(QStringLiteral("<>"));
    out.workText = body + centred(QStringLiteral("<>")) + QStringLiteral("\r\n");
    return out;
}

// The rows' cells and the totals arrive ready made; nothing is added up here, so the caller has to
// keep the totals in step with the rows.
ReportTexts setReport(const SetReportData& d) {
    const bool saved = d.solution == ReportSolution::Saved;
    const QString unitText = priceUnitText(d.priceUnit, d.weightUnit);
    const QString currency = currencyWord(d.priceUnit);
    // The widths are those of the second heading line. In the current report that is
    // 3+1+25+1+11+1+11+1+11+1+12+1+12 = 91, and the inner rule reaches the same end with 3+1+87.
    const QString rule = line(B(7) + D(saved ? 66 : 91));
    const QString inner = line(B(7) + QStringLiteral("---") + B(1) + D(saved ? 62 : 87));

    ReportTexts out;
    out.title = trimRight(d.CSKAD);
    out.dateLine = QStringLiteral("Tarih: ") + d.moment.date + QStringLiteral(" - ") + QStringLiteral("Saat: ") + d.moment.time;

    QString head1 = B(11) + B(25) + B(1) + C(QStringLiteral("Fiyat,"), 11);
    QString head2 = B(7) + QStringLiteral("Kod") + B(1) + L(QStringLiteral("Yem Maddesi Adı"), 25) + B(1) + C(unitText, 11);
    QString total = B(11) + L(QStringLiteral("TOPLAM:"), 25) + B(1) + R(QStringLiteral("-   "), 11);
    if (saved) {
        head1 += B(1) + C(QStringLiteral("K.Çözüm,"), 11) + B(1) + QStringLiteral("K.Maliyet,");
        head2 += B(1) + C(QStringLiteral("Ton"), 11) + B(1) + C(currency, 12);
        total += B(1) + F(d.totals.saved, 11, 3) + B(1) + F(d.totals.savedCost, 11, 2);
    } else {
        head1 += B(1) + C(QStringLiteral("A.Çözüm,"), 11) + B(1) + C(QStringLiteral("K.Çözüm,"), 11) + B(1) +
                 QStringLiteral("AÇ-KÇ Farkı,") + B(1) + QStringLiteral("HM Maliyeti,");
        head2 += B(1) + C(QStringLiteral("Ton"), 11) + B(1) + C(QStringLiteral("Ton"), 11) + B(1) + C(QStringLiteral("Ton"), 12) +
                 B(1) + C(currency, 12);
        // Without an optimum the current solution has no totals.
        const auto current = [&d](double value, int decimals) { return d.optimum ? F(value, 11, decimals) : B(11); };
        // A missing current total is replaced by 11 blanks, the width of a printed one, so the
        // saved total stays in its place.
        total += B(1) + current(d.totals.solution, 3) + B(1) + F(d.totals.saved, 11, 3) + B(1) +
                 current(d.totals.difference, 3) + B(1) + current(d.totals.cost, 2);
    }

    QString body;
    body += line(B(7) + QStringLiteral("ÇOKLU KARMA KODU: ") + d.CSETDESC.trimmed());
    body += line(B(7) + QStringLiteral("HAZIRLAYAN: ") + d.CHAZIR.trimmed());
    if (!saved && !d.optimum) body += line(B(7) + QStringLiteral("Optimum Çözüm Bulunamadı."));
    // Marks where the text report puts an empty line between the head lines and the table. The
    // work text has no such line, so the body is built once and split at this length below.
    const qsizetype afterPreparer = body.size();
    body += rule + line(head1) + line(head2) + inner;
    for (const TUMYMROW& row : d.rows) {
        QString l = B(7) + F(row.YMKOD, 3, 0) + B(1) + L(row.YMNAME, 25) + B(1) + R(row.YMPRICE, 11);
        // The order of the cells has to match the headings above: saved tons and cost, or current
        // tons, saved tons, difference and cost. The pointers refer to fields of a row in d.rows
        // and are used only within this pass of the loop.
        const QList<const QString*> cells = saved ? QList<const QString*>{&row.YMKCOZUM, &row.YMKTONMAL}
                                                  : QList<const QString*>{&row.YMACOZUM, &row.YMKCOZUM, &row.YMKCFARKI,
                                                                          &row.YMTONMAL};
        for (const QString* cell : cells) l += B(1) + R(*cell, 11);
        body += line(l);
    }
    body += inner + line(total) + rule + centred(QStringLiteral("<>"));

    out.workText = body;
    out.text = centred(saved ? kProductLine : QStringLiteral("Pelvan_Cok S 1.0")) + emptyLine() + centred(out.title) +
               centred(out.dateLine) + emptyLine() + body.left(afterPreparer) + emptyLine() + body.mid(afterPreparer);
    return out;
}

}  // namespace multimix
