#include "shell/matrix_reports.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

#include "core/problem/open_problem_file.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/text/file_functions.h"
#include "platform/locale_text.h"

namespace shellreports {

namespace {

constexpr int kLineWidth = 100;
constexpr int kCellWidth = 11;
constexpr int kNameWidth = 15;
constexpr int kPageLastLine = 58;  // a row on a line count above this starts a new page
constexpr QChar kFormFeed = QChar(12);

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Left-aligned in n, cut to its first n characters.
QString fitLeft(const QString& text, int n) { return text.size() >= n ? text.left(n) : text + blanks(n - text.size()); }

// Right-aligned in n; a longer text keeps its first n characters, so a column never widens.
QString right(const QString& text, int n) { return text.size() >= n ? text.left(n) : blanks(n - text.size()) + text; }

// Centred in n, the odd blank on the right; a longer text keeps its first n characters.
QString centre(const QString& text, int n) {
    if (text.size() >= n) return text.left(n);
    const int free = n - static_cast<int>(text.size());
    return blanks(free / 2) + text + blanks(free - free / 2);
}

QString line(const QString& fields) { return fitLeft(fields, kLineWidth) + QStringLiteral("\r\n"); }

// The heading of a feedstuff column: its name trimmed and right-aligned, or blanks past the last one.
QString feedHeading(const QStringList& names, int feed) {
    return feed < names.size() ? right(names.at(feed).trimmed(), kCellWidth) : blanks(kCellWidth);
}

QString matrixCell(const QList<QStringList>& matrix, int row, int feed, int feedCount) {
    if (feed >= feedCount) return blanks(kCellWidth);
    const QStringList& cells = matrix.value(row);
    return right(cells.value(feed).trimmed(), kCellWidth);
}

// Makes the work folder when it is missing; a folder that cannot be made shows in the writer's error.
void makeWorkFolder() {
    const QString folder = workFolder();
    if (!programState().CUSERROOT.isEmpty() && !QFileInfo(folder).isDir()) QDir().mkpath(folder);
}

// The code of a reference feedstuff as text: a number in its shortest form, a text trimmed.
QString codeText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (value.typeId() != QMetaType::QString && isNumber) return platform::formatFixed(number, 0, 0).trimmed();
    return value.toString().trimmed();
}

}  // namespace

QString workFolder() { return programState().CUSERROOT + QStringLiteral("/Temp_Data"); }

QString activeMatrixReportPath() { return workFolder() + QStringLiteral("/Aktif_Matris_Muhteva_Raporu.TXT"); }

QString priceListPath() { return workFolder() + QStringLiteral("/Yem_Maddesi_Fiyat_Listesi.TXT"); }

QString activeMatrixReportText(const QStringList& feedstuffNames, const QStringList& nutrientNames,
                               const QList<QStringList>& matrix, const QString& fileName) {
    const int feedCount = static_cast<int>(feedstuffNames.size());
    const int rowCount = static_cast<int>(nutrientNames.size());
    QString text;
    int used = 0;
    int block = 0;
    while (used < feedCount) {
        ++block;
        // Column headings and the feedstuff each one shows (also past the last feedstuff).
        QStringList headings;
        QList<int> feeds;
        if (block == 1) {
            headings.append(fitLeft(QStringLiteral("Besin Maddesi"), kNameWidth));
            feeds.append(-1);
        }
        while (headings.size() < 7) {
            feeds.append(used);
            headings.append(feedHeading(feedstuffNames, used));
            ++used;
        }

        int lineCount = 99;
        int page = 0;
        for (int r = 0; r < rowCount; ++r) {
            if (lineCount > kPageLastLine) {
                ++page;
                if (page > 1) text += kFormFeed;
                text += line(QString());
                const QString label = QStringLiteral("Sayfa ") + right(QString::number(block), 2) + QLatin1Char('.') +
                                      QString::number(page);
                if (block == 1 && page == 1) {
                    text += line(centre(QStringLiteral("Ruduva_Rir S 2.8 AKTİF MATRİS RAPORU"), kLineWidth));
                    text += line(QString());
                    text += line(blanks(2) + fitLeft(fileName + QStringLiteral(".PKD MATRİSİ"), 73) + label);
                } else {
                    text += line(blanks(75) + label);
                }
                text += line(QString());
                if (page == 1)
                    text += line(blanks(block == 1 ? 2 : 3) + headings.join(QLatin1Char(' ')));
                else
                    text += line(QString());
                lineCount = 6;
            }
            QString row = blanks(2);
            int first = 0;
            if (block == 1) {
                row += fitLeft(nutrientNames.at(r).trimmed(), kNameWidth);
                first = 1;
            }
            for (int h = first; h < 7; ++h) row += QLatin1Char(' ') + matrixCell(matrix, r, feeds.at(h), feedCount);
            text += line(row);
            if (r == rowCount - 1) text += kFormFeed;
            ++lineCount;
        }
    }
    return text;
}

QString priceListText(const QList<PriceListRow>& rows) {
    QString text;
    text += line(blanks(10) + QStringLiteral("Ruduva_Rir S 2.8 YEM MADDESİ FİYATLARI"));
    text += line(QString());
    text += line(blanks(5) + centre(QStringLiteral("NO"), 5) + fitLeft(QStringLiteral("YEM MADDESİ ADI"), 25) +
                 QLatin1Char(' ') + right(QStringLiteral("FİYATI"), kCellWidth));
    const QString rule = blanks(5) + QString(42, QLatin1Char('-'));
    text += line(rule);
    for (const PriceListRow& row : rows)
        text += line(blanks(5) + centre(row.code.trimmed(), 5) + fitLeft(row.name.trimmed(), 25) + QLatin1Char(' ') +
                     right(row.price.trimmed(), kCellWidth));
    text += line(rule);
    text += line(blanks(5) + centre(QStringLiteral("<>"), 42));
    return text;
}

bool readPriceListRows(QList<PriceListRow>& rows) {
    rows.clear();
    if (!RMDATAFOPEN()) return false;
    std::unique_ptr<CRYPTDBSERVER>& table = openedTables().OREFMAT;
    table->goTop();
    while (!table->eof()) {
        rows.append({codeText(table->FIELDGET(QStringLiteral("KOD"))),
                     table->FIELDGET(QStringLiteral("YM_ADI")).toString(),
                     table->FIELDGET(QStringLiteral("FIATI")).toString()});
        if (!table->skip(1)) break;
    }
    table.reset();
    return true;
}

bool DOAMATREPORT(const ProblemModel& problem, QWidget* owner) {
    const QString text = activeMatrixReportText(problem.AYMNAMES, problem.ABMNAMES, problem.AMATRIS, PROBFILENAME(problem));
    makeWorkFolder();
    return RFILEANDTEXT(owner, activeMatrixReportPath(), text);
}

bool DOHMFIATLIST(QWidget* owner) {
    QList<PriceListRow> rows;
    if (!readPriceListRows(rows)) return false;
    makeWorkFolder();
    return RFILEANDTEXT(owner, priceListPath(), priceListText(rows));
}

}  // namespace shellreports
