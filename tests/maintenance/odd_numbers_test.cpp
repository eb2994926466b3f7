// Reference tables whose KOD and DECIM cells hold texts that are no numbers: every maintenance window
// that opens over them says so in one warning box, worded as the problem reader words it, naming each
// such cell of the tables it read with the value taken; tables of plain numbers give no box.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <memory>

#include "core/tables/reference_numbers.h"
#include "maintenance/animal_types_window.h"
#include "maintenance/applicability_window.h"
#include "maintenance/matrix_window.h"
#include "maintenance/nutrient_definitions_window.h"
#include "platform/dbf/dbf_table.h"
#include "reference_fixture.h"

namespace {
namespace odd_numbers_test {

namespace {

const QStringList kOddTexts = {"..", ",,,", "nan", "1x", "-", "+.", "a", "1..", ",5", "inf", "1e2", "\t7"};

struct Window {
    const char* name;
    QStringList tables;  // the tables the window reads
    std::function<bool()> open;  // true when the window opened
};

QList<Window> windows() {
    return {
        {"matrix", {reftables::kNutrients, reftables::kMatrix},
         [] { return maintenance::RM_EDIT_WINDOW(nullptr).isReady(); }},
        {"applicability", {reftables::kAnimalTypes, reftables::kApplicability},
         [] { return maintenance::BM_HAYTUR_WIND(nullptr).isReady(); }},
        {"nutrients", {reftables::kNutrients, reftables::kApplicability}, [] { return BM_EDIT_WIN(nullptr).ready(); }},
        {"animal types", {reftables::kAnimalTypes, reftables::kApplicability},
         [] { return HAY_TUR_KOD_WIND(nullptr).ready(); }},
    };
}

// Puts odd texts into random N cells of the table; the cells written, as the warning names them.
QList<OddNumberCell> spoil(const QString& path, QRandomGenerator& random, int count) {
    platform::DbfTable table;
    EXPECT_TRUE(table.open(path, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite));
    QList<int> numeric;
    for (int pos = 1; pos <= table.fields().size(); ++pos)
        if (table.fields().at(pos - 1).type == 'N') numeric.append(pos);
    QMap<QPair<int, int>, OddNumberCell> cells;
    for (int i = 0; i < count && table.recCount() > 0; ++i) {
        const int rec = 1 + int(random.bounded(table.recCount()));
        const int pos = numeric.at(int(random.bounded(numeric.size())));
        const platform::DbfField field = table.fields().at(pos - 1);
        const QString text = kOddTexts.at(int(random.bounded(kOddTexts.size()))).left(field.width);
        table.goTo(rec);
        EXPECT_TRUE(table.rawPut(pos, text.rightJustified(field.width, QLatin1Char(' ')).toLatin1()));
        cells.insert({rec, pos}, {table.alias(), QString::number(rec), field.name, text, 0.0});
    }
    EXPECT_TRUE(table.commit());
    return cells.values();
}

class OddNumbers : public maintenancetest::ReferenceRootTest {};

TEST_F(OddNumbers, EachWindowGivesOneWarningNamingTheCellsOfItsTables) {
    int opened = 0;
    for (const Window& window : windows()) {
        for (quint32 seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(window.name) + " seed " + std::to_string(seed));
            maintenancetest::installDefaultTables(root());
            QRandomGenerator random(seed);
            // Every table gets odd cells; the window must name those of its own tables only.
            QMap<QString, QList<OddNumberCell>> spoiled;
            for (const QString& table : reftables::kTables) spoiled.insert(table, spoil(this->table(table), random, 1 + seed % 4));
            messages_.clear();
            if (!window.open()) continue;
            ++opened;
            QList<platform::MessageBoxRequest> warnings;
            for (const platform::MessageBoxRequest& box : messages_.shown)
                if (box.text.startsWith(oddNumbersFirstLine())) warnings.append(box);
            ASSERT_EQ(warnings.size(), 1) << "one warning for the window";
            for (const QString& table : reftables::kTables) {
                for (const OddNumberCell& cell : spoiled.value(table)) {
                    const QString line = QStringLiteral("%1, %2, %3: \"").arg(cell.file, cell.row, cell.field);
                    const bool named = warnings[0].text.contains(line);
                    // Beyond the 20 shown the warning counts the rest.
                    if (!named && warnings[0].text.contains(QLatin1String("değer daha."))) continue;
                    EXPECT_EQ(named, window.tables.contains(table)) << line.toStdString() << cell.text.toStdString() << "\n"
                                                                    << warnings[0].text.toStdString();
                }
            }
        }
    }
    EXPECT_GT(opened, 12) << "most windows open over such tables";
}

TEST_F(OddNumbers, PlainTablesGiveNoWarning) {
    for (const Window& window : windows()) {
        SCOPED_TRACE(window.name);
        messages_.clear();
        ASSERT_TRUE(window.open());
        for (const platform::MessageBoxRequest& box : messages_.shown)
            EXPECT_FALSE(box.text.startsWith(oddNumbersFirstLine())) << box.text.toStdString();
    }
}

// The warning's lines: the text the cell holds and the value the read takes (the engine's reading).
TEST_F(OddNumbers, TheWarningNamesTheTextAndTheValueTaken) {
    const QString path = table(reftables::kNutrients);
    {
        platform::DbfTable t;
        ASSERT_TRUE(t.open(path, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite));
        const int decim = t.fieldPos(QStringLiteral("DECIM"));
        const int kod = t.fieldPos(QStringLiteral("KOD"));
        struct Put {
            int rec, pos;
            const char* bytes;
        };
        for (const Put& p : {Put{1, decim, " .."}, Put{2, decim, "nan"}, Put{3, kod, ",,,"}, Put{4, decim, "  2"},
                             Put{5, kod, " 5 "}})
            ASSERT_TRUE(t.goTo(p.rec) && t.rawPut(p.pos, p.bytes));
        ASSERT_TRUE(t.commit());
    }
    QList<OddNumberCell> cells;
    reftables::collectOddNumbers(path, &cells);
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(oddNumbersWarning(cells), oddNumbersFirstLine() + QStringLiteral("\r\n") + cells[0].file +
                                            QStringLiteral(", 1, DECIM: \"..\" -> 0\r\n") + cells[0].file +
                                            QStringLiteral(", 2, DECIM: \"nan\" -> 0\r\n") + cells[0].file +
                                            QStringLiteral(", 3, KOD: \",,,\" -> 0"));
}

}  // namespace

}  // namespace odd_numbers_test
}  // namespace
