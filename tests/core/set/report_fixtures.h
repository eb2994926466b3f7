#pragma once
// A small solved set for the report tests: two formulas, F1 (four feedstuffs, one of them out of the
// solution, nutrient rows of every limit kind) and F2, with current and saved solutions, and the
// all-formulas table over both with its totals. Plain data; the tests put it where they need it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "core/problem/problem_model.h"
#include "core/set/multimix_state.h"
#include "core/set/report_texts.h"
#include "tests/common/test_support.h"

namespace reportfixtures {

// Right-aligned in 11, the program's number cells.
inline QString n11(const QString& text) { return text.rightJustified(11, QLatin1Char(' ')); }

inline YMGIRROW feed(int code, const QString& name, const QString& price, const QString& current, const QString& saved) {
    YMGIRROW row = YMGIRROW::blank(code, name);
    row.YMPRICE = n11(price);
    row.YMACOZUM = n11(current);
    row.YMKCOZUM = n11(saved);
    return row;
}

inline BMGIRROW nutrient(int code, const QString& name, const QString& fix, const QString& low, const QString& high,
                         const QString& reached, const QString& shadow, const QString& saved) {
    BMGIRROW row = BMGIRROW::blank(code, name, QStringLiteral("%"));
    row.BMFIX = n11(fix);
    row.BMLLIMIT = n11(low);
    row.BMULIMIT = n11(high);
    row.BMACOZUM = n11(reached);
    row.BMSPRICE = n11(shadow);
    row.BMKCOZUM = n11(saved);
    return row;
}

// The feedstuff rows of formula F1: the current solution adds up to 100, the saved one too; BUĞDAY is in
// neither.
inline QList<YMGIRROW> formulaFeeds() {
    return {feed(1, QStringLiteral("MISIR"), QStringLiteral("50.00"), QStringLiteral("25.000"), QStringLiteral("30.000")),
            feed(12, QStringLiteral("SOYA KÜSPESİ 44"), QStringLiteral("120.50"), QStringLiteral("60.500"), QStringLiteral("55.125")),
            feed(7, QStringLiteral("BUĞDAY"), QStringLiteral("45.00"), QString(), QString()),
            feed(31, QStringLiteral("KİREÇTAŞI"), QStringLiteral("4.75"), QStringLiteral("14.500"), QStringLiteral("14.875"))};
}

// Nutrient rows of F1: fixed, lower, upper, both, none, fixed with limits.
inline QList<BMGIRROW> formulaNutrients() {
    return {nutrient(1, QStringLiteral("AGIRLIK"), QStringLiteral("1.0000"), {}, {}, QStringLiteral("1.0000"),
                     QStringLiteral("-48.2500"), QStringLiteral("1.0000")),
            nutrient(2, QStringLiteral("HP"), {}, QStringLiteral("18.0000"), {}, QStringLiteral("18.0000"),
                     QStringLiteral("1.2345"), QStringLiteral("17.5000")),
            nutrient(3, QStringLiteral("HAM SELÜLOZ"), {}, {}, QStringLiteral("5.0000"), QStringLiteral("3.2100"), {},
                     QStringLiteral("3.4000")),
            nutrient(4, QStringLiteral("CA"), {}, QStringLiteral("3.5000"), QStringLiteral("4.2000"), QStringLiteral("3.5000"),
                     QStringLiteral("0.0800"), QStringLiteral("3.6000")),
            nutrient(5, QStringLiteral("P"), {}, {}, {}, QStringLiteral("0.4100"), {}, QStringLiteral("0.3900")),
            nutrient(102, QStringLiteral("MISIR_Kmb"), QStringLiteral("0.5000"), QStringLiteral("0.1000"),
                     QStringLiteral("0.9000"), QStringLiteral("0.5000"), QStringLiteral("2.0000"), QStringLiteral("0.5000"))};
}

inline reporttext::ReportMoment moment() { return {QStringLiteral("05/03/2024"), QStringLiteral("17:04:09")}; }

// The report data of F1 as the one-formula road hands it over (Kg, Krş, 10 tons, factor 10).
inline multimix::FormulaReportData formulaData(multimix::ReportSolution solution) {
    multimix::FormulaReportData d;
    d.solution = solution;
    d.CMCAPA = QStringLiteral("1000.00");
    d.CABIR = QStringLiteral("Kg");
    d.CPBIR = QStringLiteral("Krş");
    d.CSKAD = QStringLiteral("Öztürk Yem Sanayi A.Ş.");
    d.CKYAD = QStringLiteral("Yumurta Tavuğu Yemi");
    d.CHAZIR = QStringLiteral("Ayşe Çelik");
    d.CFORMKOD = QStringLiteral("F1");
    d.NURETMIK = 10.0;
    d.NCARPAN = 10.0;
    d.AYMGIR = formulaFeeds();
    d.ABMGIR = formulaNutrients();
    // CA binds at its minimum: its upper limit's own shadow price is 0.
    if (solution == multimix::ReportSolution::Current)
        d.upperShadowPrices = {{}, {}, {}, n11(QStringLiteral("0.0000")), {}, {}};
    d.setFileName = QStringLiteral("KANATLI");
    d.reportFolder = QStringLiteral("/home/ayse/Belgeler/Pelvan_Riz10 Veriler/Data");
    d.dataFileName = QStringLiteral("F1.PKD");
    d.CMBOPTIMUM = QStringLiteral("E");
    d.moment = moment();
    return d;
}

inline multimix::TUMYMROW tumym(int code, const QString& name, const QString& price, const QString& current,
                                const QString& saved, const QString& diff, const QString& cost, const QString& savedCost) {
    multimix::TUMYMROW row;
    row.YMKOD = code;
    row.YMNAME = name.leftJustified(25);
    for (QString* cell : {&row.YMPRICE, &row.YMFIX, &row.YMLLIMIT, &row.YMULIMIT, &row.YMACOZUM, &row.YMAZFIAT, &row.YMOCOZUM,
                          &row.YMCFARKI, &row.YMKCOZUM, &row.YMKCFARKI, &row.YMTONMAL, &row.YMKTONMAL, &row.YMCKCMFARKI})
        *cell = QString(11, QLatin1Char(' '));
    row.YMPRICE = n11(price);
    row.YMACOZUM = n11(current);
    row.YMKCOZUM = n11(saved);
    row.YMKCFARKI = n11(diff);
    row.YMTONMAL = n11(cost);
    row.YMKTONMAL = n11(savedCost);
    return row;
}

// The all-formulas table of F1 (10 t) and F2 (20 t): one raw material only F2 holds a saved amount of
// is left blank there.
inline QList<multimix::TUMYMROW> setRows() {
    return {tumym(1, QStringLiteral("MISIR"), QStringLiteral("50.00"), QStringLiteral("12.500"), QStringLiteral("13.000"),
                  QStringLiteral("-0.500"), QStringLiteral("6250.00"), QStringLiteral("6500.00")),
            tumym(12, QStringLiteral("SOYA KÜSPESİ 44"), QStringLiteral("120.50"), QStringLiteral("12.050"),
                  QStringLiteral("11.513"), QStringLiteral("0.537"), QStringLiteral("14520.25"), QStringLiteral("13873.17")),
            tumym(31, QStringLiteral("KİREÇTAŞI"), QStringLiteral("4.75"), QStringLiteral("2.450"), QStringLiteral("2.488"),
                  QStringLiteral("-0.038"), QStringLiteral("116.38"), QStringLiteral("118.18")),
            tumym(40, QStringLiteral("DCP"), QStringLiteral("95.00"), QStringLiteral("3.000"), QString(), QStringLiteral("3.000"),
                  QStringLiteral("2850.00"), QString())};
}

inline multimix::SetReportData setData(multimix::ReportSolution solution) {
    multimix::SetReportData d;
    d.solution = solution;
    d.CSKAD = QStringLiteral("Öztürk Yem Sanayi A.Ş.");
    d.CHAZIR = QStringLiteral("Ayşe Çelik");
    d.CSETDESC = QStringLiteral("  KANATLI SETİ  ");
    d.priceUnit = QStringLiteral("Krş");
    d.weightUnit = QStringLiteral("Kg");
    d.rows = setRows();
    d.totals = {30.0, 27.001, 2.999, 23736.63, 20491.35};
    d.moment = moment();
    return d;
}

// The lines of a report text without their CR LF; every line must end with CR LF.
inline QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "the text does not end with CR LF";
    lines.removeLast();
    for (const QString& l : lines) EXPECT_FALSE(l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r'))) << l.toStdString();
    return lines;
}

// Compares the text with the golden file tests/golden/multimix_reports/<name> (FEEDSUITE_UPDATE_GOLDEN
// writes it instead).
inline void expectGoldenText(const QString& text, const QString& name) {
    const QString path = testsupport::goldenPath(QStringLiteral("multimix_reports/") + name);
    const QByteArray bytes = text.toUtf8();
    if (qEnvironmentVariableIsSet("FEEDSUITE_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        testsupport::writeBytes(path, bytes);
    }
    const QByteArray golden = testsupport::readBytes(path);
    ASSERT_FALSE(golden.isEmpty()) << "no golden file " << path.toStdString();
    EXPECT_EQ(bytes, golden) << name.toStdString();
}

}  // namespace reportfixtures
