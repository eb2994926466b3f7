// The report lines are long chains of fields: each chain is measured first and built in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "core/results/full_report.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

#include "core/problem/problem_model.h"
#include "core/results/solution_values.h"
#include "core/solver/lp_builder.h"
#include "core/solver/optimizer_revized.h"
#include "core/text/file_functions.h"
#include "core/text/number_text.h"
#include "platform/locale_text.h"

namespace reporttext {

ReportMoment reportMoment() {
    const platform::Clock& clock = platform::Clock::current();
    if (dynamic_cast<const platform::SystemClock*>(&clock)) {
        // The system's wall-clock time straight from the C library: QDateTime looks at the zone's file
        // again on every call, which costs a report more than its numbers.
        const std::time_t seconds = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&seconds, &local))
            return {platform::formatDate(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)),
                    platform::formatTime(QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)))};
    }
    const QDateTime now = clock.now();
    return {platform::formatDate(now.date()), platform::formatTime(now.time())};
}

std::vector<double> columnShares(const OPTIMIZER_REVIZED& solver) {
    const SolverSolution& s = solver.solution();
    std::vector<double> share(s.NYMCOLS, 0.0);
    for (int j = 0; j < s.NYMCOLS; ++j)
        if (j < static_cast<int>(s.basicRow.size()) && s.basicRow[j] >= 0) share[j] = s.share[j];
    return share;
}

}  // namespace reporttext

using namespace reporttext;

namespace {

const QString kRule70 = B(14) + D(70);

double priceOf(const LinearProgram& lp, int j) {
    return j < static_cast<int>(lp.APRICE.size()) ? lp.APRICE[j].value_or(0.0) : 0.0;
}

// Layout K of a constraint row.
QString constraintLine(int code, bool marked, const QString& name, const QString& type, const QString& wanted,
                       const QString& reached, const QString& shadow) {
    return line(B(10) + F(code, 3, 0) + (marked ? QStringLiteral("*") : B(1)) + L(name, 25) + B(1) + C(type, 8) + B(1) +
                R(wanted, 11) + B(1) + R(reached, 11) + B(1) + R(shadow, 11));
}

struct CollectedRow {
    int row;
    QString line;
};

}  // namespace

QString constraintSectionText(const OPTIMIZER_REVIZED& solver) {
    const LinearProgram& lp = solver.program();
    const SolverSolution& s = solver.solution();
    const ProblemModel& model = problemModel();
    const std::vector<double> share = columnShares(solver);
    auto shadowOf = [&](int k) { return shadowPriceText(k < static_cast<int>(s.API.size()) ? s.API[k] : 0.0); };
    auto typeOf = [&](int r) { return r < lp.ASINTIPI.size() ? lp.ASINTIPI[r] : QString(); };

    QString text;
    text.reserve(102 * (2 * static_cast<qsizetype>(lp.ABMADI.size()) + 20));
    text += emptyLine();
    appendLine(text, B(8) + QStringLiteral("§ SINIRLIKLAR:"));
    appendLine(text, B(10) + D(74));
    appendLine(text, B(14) + C(QStringLiteral("Sınırlık"), 25) + B(1) + QStringLiteral("Sınırlık") + B(1) +
                 C(QStringLiteral("İstenen"), 11) + B(1) + C(QStringLiteral("Hesaplanan"), 11) + B(1) +
                 C(QStringLiteral("Gölge***"), 11));
    appendLine(text, B(10) + QStringLiteral("Kod") + B(1) + C(QStringLiteral("Adı"), 25) + B(1) + C(QStringLiteral("Tipi"), 8) +
                 B(1) + C(QStringLiteral("Değer"), 11) + B(1) + C(QStringLiteral("Değer"), 11) + B(1) +
                 C(QStringLiteral("Fiyat"), 11));
    appendLine(text, B(10) + QStringLiteral("---") + B(1) + D(70));
    appendLine(text, B(14) + QStringLiteral("Besin Maddesi:"));
    appendLine(text, B(14) + D(25) + B(1) + D(8) + B(1) + D(11) + B(1) + D(11) + B(1) + D(11));

    int k = 0;  // rows with a wanted value so far: the k-th owns API[k - 1]
    QStringList ratioLines;
    QList<CollectedRow> groups, combinations;

    for (int r = 0; r < s.NBMROWS && r < lp.ABMADI.size(); ++r) {
        const QString name = lp.ABMADI[r];
        const bool ratio = isRatioRowName(name);
        const bool group = !ratio && isGroupRowName(name);
        const bool combination = !ratio && !group && isCombinationRowName(name);
        const ReportRowLevel level = reportRowLevel(lp, r, share);
        std::optional<double> wanted = solver.ACTSINVALUE(r);
        QString wantedText, reachedText, shadowText;
        bool marked = false;
        if (group || combination) {
            if (wanted) *wanted *= 100.0;
            reachedText = F(level.level, 11, 3);
            wantedText = wanted ? F(*wanted, 11, 3) : B(11);
        } else {
            reachedText = F(level.level, 11, 4);
            wantedText = wanted ? F(*wanted, 11, 4) : B(11);
        }
        if (wanted) {
            shadowText = shadowOf(k);
            ++k;
            marked = solver.ISARETVARMI(r, combination ? level.activity : level.level, wanted, 4) == QStringLiteral(" *");
        } else {
            shadowText = QStringLiteral("-") + B(4);
            wantedText = QStringLiteral("-") + B(4);
        }
        QString nameText = name;
        const int p = static_cast<int>(model.ABMNAMES.indexOf(name));
        if (p >= 0 && p < model.ABMUNITS.size()) nameText += QStringLiteral(",") + model.ABMUNITS[p];
        if (combination) wantedText = QStringLiteral("-") + B(3);
        const int code = r < static_cast<int>(lp.ABMKODU.size()) ? lp.ABMKODU[r] : 0;
        const QString rowLine = constraintLine(code, marked, nameText, typeOf(r), wantedText, reachedText, shadowText);
        if (ratio) ratioLines.append(rowLine);
        else if (group) groups.append({r, rowLine});
        else if (combination) combinations.append({r, rowLine});
        else text += rowLine;
    }
    appendLine(text, kRule70);

    if (!ratioLines.isEmpty()) {
        text += emptyLine();
        appendLine(text, B(14) + QStringLiteral("Besin Maddesi Oranı:"));
        appendLine(text, kRule70);
        for (const QString& l : ratioLines) text += l;
        appendLine(text, kRule70);
    }

    const bool limitPart = lp.ABMADI.size() > s.NBMROWS;
    if (limitPart) {
        text += emptyLine();
        appendLine(text, B(14) + QStringLiteral("Yem Maddesi (%):"));
        appendLine(text, kRule70);
        for (int r = s.NBMROWS; r < lp.ABMADI.size(); ++r) {
            const std::optional<double> wanted = solver.ACTSINVALUE(r);
            const int j = static_cast<int>(s.AYMADI.indexOf(lp.ABMADI[r]));
            if (j < 0 || j >= s.NYMCOLS) {
                // A group row added for a combination: not listed, but it owns its shadow price.
                if (wanted) ++k;
                continue;
            }
            const QString reachedText = F(share[j] * 100.0, 11, 3);
            const QString wantedText = wanted ? F(*wanted * 100.0, 11, 3) : B(11);
            QString shadowText = QStringLiteral("-") + B(4);
            bool marked = false;
            if (wanted) {
                shadowText = shadowOf(k);
                ++k;
                marked = solver.ISARETVARMI(r, share[j], wanted, 5) == QStringLiteral(" *");
            }
            text += constraintLine(s.AYMKODU[j], marked, lp.ABMADI[r], typeOf(r), wantedText, reachedText, shadowText);
        }
        appendLine(text, kRule70);
    }

    auto memberVector = [&](const QString& name) {
        std::vector<double> v = lp.reportRowCoefficients(static_cast<int>(lp.ABMADI.indexOf(name)));
        v.resize(s.NYMCOLS, 0.0);
        return v;
    };

    if (!groups.isEmpty()) {
        text += emptyLine();
        appendLine(text, B(14) + QStringLiteral("Yem Maddesi Grubu (%):"));
        appendLine(text, kRule70);
        QStringList listed;
        for (int g = 0; g < groups.size(); ++g) {
            const QString name = lp.ABMADI[groups[g].row];
            if (!listed.contains(name)) {
                const std::vector<double> v = memberVector(name);
                for (int j = 0; j < s.NYMCOLS; ++j) {
                    if (!realsEqual(v[j], 1.0)) continue;
                    appendLine(text, B(10) + F(s.AYMKODU[j], 3, 0) + B(1) + L(s.AYMADI[j], 25) + B(22) + F(share[j] * 100.0, 11, 3));
                }
                listed.append(name);
                appendLine(text, kRule70);
            }
            text += groups[g].line;
            if (g + 1 < groups.size()) appendLine(text, kRule70);
        }
        if (limitPart) appendLine(text, kRule70);
    }

    if (!combinations.isEmpty()) {
        text += emptyLine();
        appendLine(text, B(14) + QStringLiteral("Yem Maddesi Kombinasyonu (%):"));
        appendLine(text, kRule70);
        QStringList listed;
        for (int c = 0; c < combinations.size(); ++c) {
            const QString name = lp.ABMADI[combinations[c].row];
            const QStringList parts = solver.KATBUL(name);
            double memberTotal = 0.0;
            if (!parts.isEmpty() && !listed.contains(name)) {
                const std::vector<double> v = memberVector(name);
                int n = 0;
                for (int j = 0; j < s.NYMCOLS; ++j) {
                    if (realIsZero(v[j])) continue;
                    ++n;
                    // Each member shows its own part of the proportion, which is the other member's
                    // coefficient.
                    const int part = n == 1 ? 1 : 0;
                    const QString multiplier =
                        QStringLiteral("(") + (part < parts.size() ? parts[part].trimmed() : QString()) + QStringLiteral(")");
                    appendLine(text, B(10) + F(s.AYMKODU[j], 3, 0) + B(1) + L(s.AYMADI[j], 25) + B(11) + R(multiplier + B(3), 11) +
                                 F(share[j] * 100.0, 11, 3));
                    memberTotal += share[j] * 100.0;
                }
                listed.append(name);
                appendLine(text, kRule70);
            }
            // A reached field that reads zero shows the members' total share.
            QString rowLine = combinations[c].line;
            const QString zeroField = QStringLiteral("      0.000");
            if (rowLine.mid(61, 11) == zeroField) rowLine.replace(61, 11, F(MROUND(memberTotal, 3), 11, 3));
            text += rowLine;
            if (c + 1 < combinations.size()) appendLine(text, kRule70);
        }
        appendLine(text, kRule70);
    }
    return text;
}

QString fullReportText(const OPTIMIZER_REVIZED& solver) {
    const LinearProgram& lp = solver.program();
    const SolverSolution& s = solver.solution();
    const std::vector<double> share = columnShares(solver);

    // One pass over the feedstuff columns.
    double unitCost = 0.0;
    int basicCount = 0;
    QStringList zeroLevelLines;
    const QString unitLabel = solver.CPRICEUNIT + QStringLiteral("/") + solver.CAMOUNTUNIT;
    const double batch = numberTextValue(solver.CBATCH);
    for (int j = 0; j < s.NYMCOLS; ++j) {
        if (s.basicRow[j] < 0) continue;
        ++basicCount;
        if (realIsZero(share[j])) {
            zeroLevelLines.append(line(B(10) + F(s.AYMKODU[j], 3, 0) + B(1) + L(s.AYMADI[j], 25) + B(1) + F(priceOf(lp, j), 11, 3) +
                                       B(1) + F(-priceOf(lp, j), 11, 3) + B(1) + R(QStringLiteral("< 0.000"), 10)));
        } else {
            unitCost += priceOf(lp, j) * share[j];
        }
    }

    const ReportMoment moment = reportMoment();
    const QString fileName = PROBFILENAME();
    QString text;
    // Room for the whole report at once: a line of 102 characters per feedstuff column and report row,
    // and the headings.
    text.reserve(102 * (s.NYMCOLS + 2 * static_cast<qsizetype>(lp.ABMADI.size()) + 60));
    text += centred(QStringLiteral("Ruduva_Rir S 2.8"));
    text += centred(QStringLiteral("ENDÜŞÜK MALİYETLİ KARMA YEM FORMÜLÜ HAZIRLAMA PROGRAMI"));
    text += centred(QStringLiteral("Tarih: ") + moment.date + B(2) + QStringLiteral("Saat: ") + moment.time);
    text += emptyLine();
    appendLine(text, B(8) + QStringLiteral("§ DOSYA: Veri Dosyasi..: ") + fileName + QStringLiteral(".PKD"));
    appendLine(text, B(17) + QStringLiteral("Rapor Dosyası.: ") + fileName + QStringLiteral(".TXT"));
    appendLine(text, B(17) + QStringLiteral("Veri/Rapor Dosyası Dizini: ") + PROBFILEDIR());
    text += emptyLine();

    if (solver._LOPTI) {
        appendLine(text, B(8) + QStringLiteral("§ ÇÖZÜM DURUMU: Çözüm Optimum."));
    } else {
        appendLine(text, B(8) + QStringLiteral("§ ÇÖZÜM DURUMU: Optimum Çözüm Bulunamadı."));
        appendLine(text, B(10) + QStringLiteral("Sınırlık ve imkanlari kontrol ediniz..."));
    }
    text += emptyLine();

    appendLine(text, B(8) + QStringLiteral("§ MALİYET DURUMU: Birim Maliyet = ") + F(MROUND(unitCost, 3), 11, 3).trimmed() +
                 QStringLiteral(" ") + unitLabel);
    text += emptyLine();

    appendLine(text, B(8) + QStringLiteral("§ ŞİRKET ADI: ") + trimRight(solver.CCOMPANY));
    appendLine(text, B(8) + QStringLiteral("§ KARMA YEM ADI: ") + trimRight(solver.CFEEDNAME));
    appendLine(text, B(8) + QStringLiteral("§ HAZIRLAYAN: ") + trimRight(solver.CPREPARER));
    text += emptyLine();

    // a) chosen feedstuffs, largest share first.
    appendLine(text, B(8) + QStringLiteral("§ MEVCUT ÇÖZÜM:"));
    appendLine(text, B(10) + QStringLiteral("a) Seçilen Yem Maddeleri:"));
    appendLine(text, B(10) + D(64));
    appendLine(text, B(14) + C(QStringLiteral("Yem Maddesi"), 25) + B(1) + C(QStringLiteral("Fiyat,"), 11) + B(1) +
                 C(QStringLiteral("Çözüm"), 11) + B(1) + C(QStringLiteral("Mikser"), 10));
    appendLine(text, B(10) + R(QStringLiteral("Kod"), 3) + B(1) + C(QStringLiteral("Adı"), 25) + B(1) + C(unitLabel, 11) + B(1) +
                 C(QStringLiteral("%"), 11) + B(1) + C(QStringLiteral("Girişi,") + solver.CAMOUNTUNIT, 10));
    appendLine(text, B(10) + D(3) + B(1) + D(25) + B(1) + D(11) + B(1) + D(11) + B(1) + D(10));
    std::vector<std::pair<QString, double>> chosen;
    double shareSum = 0.0, amountSum = 0.0;
    for (int j = 0; j < s.NYMCOLS; ++j) {
        if (!(share[j] > 0.0) || realIsZero(share[j])) continue;
        chosen.emplace_back(line(B(10) + F(s.AYMKODU[j], 3, 0) + B(1) + L(s.AYMADI[j], 25) + B(1) + F(priceOf(lp, j), 11, 3) + B(1) +
                                 F(MROUND(share[j] * 100.0, 3), 11, 3) + B(1) + F(share[j] * batch, 10, 2, false)),
                            share[j]);
        shareSum += share[j];
        amountSum += share[j] * batch;
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& c : chosen) text += c.first;
    appendLine(text, B(10) + D(64));
    appendLine(text, B(14) + L(QStringLiteral("TOPLAM:"), 25) + B(8) + L(QStringLiteral("-"), 4) + B(1) +
                 F(MROUND(shareSum * 100.0, 3), 11, 3) + B(1) + F(MROUND(amountSum, 2), 10, 2));
    appendLine(text, B(10) + D(64));

    // b) unchosen feedstuffs.
    const bool unchosenSection = basicCount < s.NYMCOLS;
    if (unchosenSection) {
        text += emptyLine();
        appendLine(text, B(10) + QStringLiteral("b) Seçilmeyen Yem Maddeleri:"));
        appendLine(text, B(10) + D(64));
        appendLine(text, B(14) + C(QStringLiteral("Yem Maddesi"), 25) + B(1) + C(QStringLiteral("Fiyat,"), 11) + B(13) +
                     C(QStringLiteral("Azami**"), 11));
        appendLine(text, B(10) + R(QStringLiteral("Kod"), 3) + B(1) + C(QStringLiteral("Adı"), 25) + B(1) + C(unitLabel, 11) + B(1) +
                     C(QStringLiteral("GİMFD*"), 11) + B(1) + C(QStringLiteral("Fiyat"), 11));
        appendLine(text, B(10) + D(3) + B(1) + D(25) + B(1) + D(11) + B(1) + D(11) + B(1) + D(10));
        for (const QString& l : zeroLevelLines) text += l;
        for (int j = 0; j < s.NYMCOLS; ++j) {
            if (s.basicRow[j] >= 0) continue;
            const double r = s.reducedCost[j].value_or(0.0);
            const double g = r > 0.0 ? -r : r;
            appendLine(text, B(10) + F(s.AYMKODU[j], 3, 0) + B(1) + L(s.AYMADI[j], 25) + B(1) + F(priceOf(lp, j), 11, 3) + B(1) +
                         F(g, 11, 3) + B(1) + highestPriceText(priceOf(lp, j), r, 10));
        }
        appendLine(text, B(10) + D(64));
    }

    text += constraintSectionText(solver);

    if (unchosenSection) {
        appendLine(text, B(14) + QStringLiteral("*Giriş İçin Marjinal Fiyat Değişikliği."));
        appendLine(text, B(14) + QStringLiteral("**Bir yem maddesinin, formüle girebilmesi için, satın alınabileceği maksimum fiyat."));
    }
    appendLine(text, B(14) + QStringLiteral("***Sınırlık değerinde bir birim değişikliğe karşılık formül maliyetindeki değişiklik."));
    text += emptyLine();
    text += centred(QStringLiteral("<>"));
    return text;
}

bool SONUCDOSYA(const OPTIMIZER_REVIZED& solver) {
    const QString base = PROBFILEBASE();
    const QString file = base.isEmpty() ? QString() : base + QStringLiteral(".TXT");
    return RFILEANDTEXT(solver.owner(), file, fullReportText(solver));
}
