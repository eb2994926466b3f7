// The report lines are long chains of fields: each chain is measured first and built in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "core/results/summary_report.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/results/full_report.h"
#include "core/solver/optimizer_revized.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "platform/atomic_write.h"

using namespace reporttext;

namespace {

const QString kChapterTitle = QStringLiteral("ÇÖZÜM SONUÇLARI :");

// Writes the PDF input text, making its folder when missing. A failure shows the report-file error box.
bool writePdfInput(QWidget* owner, const QString& path, const QString& text) {
    bool ok = !path.isEmpty();
    if (ok) {
        const QString folder = QFileInfo(path).absolutePath();
        ok = QFileInfo(folder).isDir() || QDir().mkpath(folder);
    }
    // A report: whole or absent, one flush of the file (see RFILEANDTEXT).
    if (ok) ok = platform::writeFileAtomically(path, text.toUtf8(), platform::FolderSync::Skip).ok();
    if (!ok) ERRMESS(owner, QString(), QStringLiteral("Rapor dosyası oluşturmada hata!\n\nSonra tekrar deneyin.."));
    return ok;
}

}  // namespace

QString summaryPdfInputPath() {
    const QString root = programState().CUSERROOT;
    return root.isEmpty() ? QString() : root + QStringLiteral("/PDF_Data/pdfteks1.txt");
}

SummaryTexts summaryTexts(const OPTIMIZER_REVIZED& solver) {
    const SolverSolution& s = solver.solution();
    const std::vector<double> share = columnShares(solver);
    const double batch = numberTextValue(solver.CBATCH);
    const ReportMoment moment = reportMoment();

    SummaryTexts out;
    out.title = trimRight(solver.CCOMPANY);
    out.dateLine = QStringLiteral("Tarih: ") + moment.date + QStringLiteral(" - ") + QStringLiteral("Saat: ") + moment.time;

    auto textOnly = [&](const QString& l) { out.text += l; };
    auto both = [&](const QString& l) {
        out.text += l;
        out.pdfText += l;
    };

    textOnly(centred(QStringLiteral("Ruduva_Rir S 2.8")));
    textOnly(emptyLine());
    textOnly(centred(out.title));
    textOnly(centred(out.dateLine));
    textOnly(emptyLine());
    both(line(B(7) + QStringLiteral("KARMA YEM ADI: ") + trimRight(solver.CFEEDNAME)));
    both(line(B(7) + QStringLiteral("HAZIRLAYAN: ") + trimRight(solver.CPREPARER)));
    // A mill mixes from the summary: it must not look like an optimum when it is not one.
    if (!solver._LOPTI) both(line(B(7) + QStringLiteral("Optimum Çözüm Bulunamadı.")));
    textOnly(emptyLine());
    both(line(B(7) + D(52)));
    both(line(B(11) + C(QStringLiteral("Yem Maddesi"), 25) + B(1) + C(QStringLiteral("Çözüm"), 11) + B(1) +
              C(QStringLiteral("Mikser"), 10)));
    both(line(B(7) + R(QStringLiteral("Kod"), 3) + B(1) + C(QStringLiteral("Adı"), 25) + B(1) + C(QStringLiteral("%"), 11) + B(1) +
              C(QStringLiteral("Girişi"), 10)));
    both(line(B(7) + D(3) + B(1) + D(25) + B(1) + D(11) + B(1) + D(10)));

    std::vector<std::pair<QString, double>> chosen;
    double shareSum = 0.0, amountSum = 0.0;
    for (int j = 0; j < s.NYMCOLS; ++j) {
        if (!(share[j] > 0.0) || realIsZero(share[j])) continue;
        chosen.emplace_back(line(B(7) + F(s.AYMKODU[j], 3, 0) + B(1) + L(s.AYMADI[j], 25) + B(1) +
                                 F(MROUND(share[j] * 100.0, 3), 11, 3) + B(1) + F(MROUND(share[j] * batch, 2), 10, 2)),
                            share[j]);
        shareSum += share[j];
        amountSum += share[j] * batch;
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& c : chosen) both(c.first);
    both(line(B(7) + D(52)));
    both(line(B(11) + L(QStringLiteral("TOPLAM:"), 25) + B(1) + F(MROUND(shareSum * 100.0, 3), 11, 3) + B(1) +
              F(MROUND(amountSum, 2), 10, 2)));
    both(line(B(7) + D(52)));
    textOnly(emptyLine());
    both(centred(QStringLiteral("<>")));
    return out;
}

bool SONUCOZET(const OPTIMIZER_REVIZED& solver) {
    ProblemModel& model = problemModel();
    const SummaryTexts texts = summaryTexts(solver);
    model.AOZET = {QStringList{texts.title, texts.dateLine}};
    if (solver._NFORMAT == 1) {
        const QString path = summaryPdfInputPath();
        if (!writePdfInput(solver.owner(), path, texts.pdfText)) return false;
        model.AOZET.append(QStringList{kChapterTitle, path});
        return true;
    }
    const QString base = PROBFILEBASE();
    return RFILEANDTEXT(solver.owner(), base.isEmpty() ? QString() : base + QStringLiteral(".TXT"), texts.text);
}
