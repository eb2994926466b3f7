// The reference tables: structure builders, the nutrient-column link, the invariant check and the
// writer of a complete table from rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "core/tables/crypt_server.h"
#include "core/tables/reference_tables.h"
#include "platform/dbf/dbf_table.h"
#include "reference_fixture.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/file_size_limit.h"

namespace {
namespace reference_tables_test {

using platform::DbfField;
using reftables::Builder;

namespace {

// Keeps the fields in table order, so comparing two lists checks the order of the columns as well
// as their names.
QStringList namesOf(const QList<DbfField>& fields) {
    QStringList names;
    for (const DbfField& f : fields) names.append(f.name);
    return names;
}

// A row as the texts of its values, trimmed (fields come back full width, numbers as doubles).
QStringList rowText(const QVariantList& row) {
    // Going through text makes values of different types comparable: the int 5 handed to the
    // writer and the double 5.0 read back both give "5".
    QStringList text;
    for (const QVariant& v : row) text.append(v.toString().trimmed());
    return text;
}

// Adds nothing to the base fixture. Every test gets its own temporary root with freshly installed
// default tables, so it may overwrite them freely.
class ReferenceTablesTest : public maintenancetest::ReferenceRootTest {};

// Runs each builder into its own folder and checks the file twice: through the program's own
// reader and through dbfread. The second reading is independent of the code that wrote the table,
// so an error shared by the program's writer and reader would still show.
TEST_F(ReferenceTablesTest, BuildersCreateTheirTablesReadableByThePeer) {
    // Only KM and HP may become matrix columns here. The blank entry, the second KM and KOD, which
    // is already a fixed column, must add none; that gives 5 fixed fields + 2 = 7.
    const QStringList definitions{"KM", "", "HP", "KM", "KOD"};
    const QStringList matrixColumns{"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU", "KM", "HP"};
    struct Case {
        Builder builder;
        const char* table;
        int abbreviationWidth;  // 0: the table has no ABRRE
        int records;
        int fieldCount;
    };
    // Builders of the same table can differ in the width of ABRRE or in whether they start with a
    // record. The two window builders with 1 record create it with KOD 1.
    const Case cases[] = {
        {Builder::MatrixWindow, "PVNREFMAT.DBF", 0, 1, 7},
        {Builder::MatrixConversion, "PVNREFMAT.DBF", 0, 0, 7},
        {Builder::MatrixRestructure, "PVNREFMAT.DBF", 0, 0, 7},
        {Builder::NutrientsWindow, "PVNBMDESC.DBF", 15, 0, 5},
        {Builder::NutrientsConversion, "PVNBMDESC.DBF", 12, 0, 5},
        {Builder::ApplicabilityWindow, "PVNHTBMSPEC.DBF", 12, 0, 53},
        {Builder::ApplicabilityNutrients, "PVNHTBMSPEC.DBF", 15, 0, 53},
        {Builder::AnimalTypesWindow, "PVNHATUKOD.DBF", 0, 1, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + std::string(" case ") + std::to_string(n));
        // The increment has to come after the trace above has used n, so that "case 3" in a
        // failure message belongs to the folder built3. Separate folders are needed because
        // several builders create a file of the same name.
        const QString folder = dir_.filePath(QStringLiteral("built%1").arg(n++));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QString::fromLatin1(c.table));
        QString error;
        ASSERT_TRUE(reftables::createTable(c.builder, path, definitions, &error)) << error.toStdString();
        EXPECT_EQ(reftables::builderInfo(c.builder).table, QString::fromLatin1(c.table));

        QList<DbfField> fields;
        ASSERT_TRUE(reftables::readFields(path, &fields, &error));
        ASSERT_EQ(fields.size(), c.fieldCount);
        EXPECT_EQ(fields.first(), (DbfField{"KOD", 'N', 3, 0}));
        if (QString::fromLatin1(c.table) == reftables::kMatrix) { EXPECT_EQ(namesOf(fields), matrixColumns); }
        if (c.abbreviationWidth > 0) { EXPECT_EQ(fields.at(2), (DbfField{"ABRRE", 'C', c.abbreviationWidth, 0})); }
        // The flag of animal type t is expected at index t + 2, after KOD and two further fields:
        // type 7 is at index 9.
        if (QString::fromLatin1(c.table) == reftables::kApplicability) {
            EXPECT_EQ(fields.at(9), (DbfField{"7", 'L', 1, 0})) << "animal type 7 owns the tenth field";
        }

        const testsupport::PeerTable peer = testsupport::readWithDbfread(path);
        ASSERT_TRUE(peer.ok) << peer.error.toStdString();
        ASSERT_EQ(peer.fields.size(), c.fieldCount);
        ASSERT_EQ(peer.records.size(), c.records);
        if (c.records == 1) {
            const QJsonObject record = peer.records.at(0).toObject();
            EXPECT_EQ(record["KOD"].toInt(), 1);
            // Starts at 1 to pass over KOD. The peer describes each field as an array with the
            // name first, and that name is the key into the record.
            for (int f = 1; f < c.fieldCount; ++f) {
                const QJsonValue v = record[peer.fields.at(f).toArray().at(0).toString()];
                EXPECT_TRUE(v.isNull() || v.toString().isEmpty() || v == QJsonValue(false)) << "only KOD is filled";
            }
        }
    }
}

// Each text breaks the rule for a field name in its own way: a hyphen, lower case, eleven
// characters with a non-ASCII letter (a DBF name has at most ten), and a leading digit.
TEST_F(ReferenceTablesTest, MatrixBuildersRefuseAnAbbreviationThatIsNoFieldName) {
    for (const QString& bad : {QStringLiteral("BY-P"), QStringLiteral("ham"), QStringLiteral("ÇOKUZUNADI1"), QStringLiteral("1KM")}) {
        SCOPED_TRACE(bad.toStdString());
        QList<DbfField> fields;
        QString error;
        // The valid KM beside it does not help: one bad abbreviation refuses the whole structure,
        // and the error has to quote it so that the user can find it.
        EXPECT_FALSE(reftables::buildStructure(Builder::MatrixRestructure, {"KM", bad}, &fields, &error));
        EXPECT_TRUE(error.contains(bad)) << error.toStdString();
        EXPECT_FALSE(reftables::createTable(Builder::MatrixWindow, dir_.filePath("X.DBF"), {bad}, &error));
        // The refusal must come without leaving a file behind, not even an empty table.
        EXPECT_FALSE(QFileInfo::exists(dir_.filePath("X.DBF")));
    }
    // The other builders take no abbreviations from the definitions.
    QList<DbfField> fields;
    QString error;
    EXPECT_TRUE(reftables::buildStructure(Builder::NutrientsWindow, {"BY-P"}, &fields, &error));
}

// ABRRE of width 12 and 15 reads alike; a value is used trimmed, both ways between nutrient and column.
TEST_F(ReferenceTablesTest, NutrientAndMatrixColumnByTrimmedName) {
    QList<DbfField> matrix;
    QString error;
    ASSERT_TRUE(reftables::readFields(table(reftables::kMatrix), &matrix, &error));
    for (int width : {12, 15}) {
        SCOPED_TRACE(width);
        const QString path = dir_.filePath(QStringLiteral("BM%1.DBF").arg(width));
        // The spaces before HP are deliberate. Padding to the field width adds blanks only at the
        // end, so this row shows that leading blanks are trimmed too.
        reftables::TableRows rows{{1, "Ağırlık", "AGIRLIK", "Kg/Kg", 4}, {2, "Boş", "", "", 0}, {3, "Protein", "  HP", "%", 2},
                                  {4, "Yok", "YOK", "%", 2}};
        ASSERT_TRUE(reftables::writeRowsOverTable(reftables::nutrientFields(width), rows, path, &error)) << error.toStdString();
        QStringList abbreviations;
        ASSERT_TRUE(reftables::readAbbreviations(path, &abbreviations, &error));
        EXPECT_EQ(abbreviations, (QStringList{"AGIRLIK", "", "HP", "YOK"}));
        // The two lookups count differently. matrixFieldOf gives a field position from 1, with 0
        // for no column, hence the - 1 before indexing the list.
        EXPECT_EQ(matrix.at(reftables::matrixFieldOf(matrix, abbreviations.at(2)) - 1).name, QStringLiteral("HP"));
        EXPECT_EQ(reftables::matrixFieldOf(matrix, abbreviations.at(1)), 0) << "a blank abbreviation has no column";
        EXPECT_EQ(reftables::matrixFieldOf(matrix, abbreviations.at(3)), 0);
        // nutrientOfMatrixField gives a row index from 0, with -1 for none: HP stands in the third
        // row, so 2. Testing this result for 0 as "not found" would lose the first nutrient,
        // AGIRLIK.
        EXPECT_EQ(reftables::nutrientOfMatrixField(abbreviations, QStringLiteral("HP")), 2);
        EXPECT_EQ(reftables::nutrientOfMatrixField(abbreviations, QStringLiteral("AGIRLIK")), 0);
        // FIATI is a matrix column but not a nutrient; KM is missing from the abbreviations
        // written above. Both give -1.
        EXPECT_EQ(reftables::nutrientOfMatrixField(abbreviations, QStringLiteral("FIATI")), -1);
        EXPECT_EQ(reftables::nutrientOfMatrixField(abbreviations, QStringLiteral("KM")), -1);
    }
    // Not "entry k is field k + 5": the column of KM is found wherever it stands.
    EXPECT_EQ(reftables::matrixFieldOf(reftables::matrixFields({"HP", "KM"}), QStringLiteral("KM")), 7);
    // GRUBU does exist as the fifth field, but the fixed columns are not nutrients, so the lookup
    // must not return 5.
    EXPECT_EQ(reftables::matrixFieldOf(reftables::matrixFields({"HP", "KM"}), QStringLiteral("GRUBU")), 0);
}

TEST_F(ReferenceTablesTest, DefaultTablesKeepTheRulesAndEachBreakIsNamed) {
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());

    struct Case {
        const char* label;
        // Changes the set in place. The functions index it in the order built below: 0 matrix, 1
        // nutrients, 2 animal types, 3 applicability.
        std::function<void(QList<maintenance::TableWrite>&)> breakIt;
        const char* expected;  // a part of a violation text
    };
    // Indexes count from 0 and the messages from 1: rows[4] is the fifth record, whose KOD must be
    // 5, so a 9 there is reported as "5. kaydın KOD".
    const Case cases[] = {
        {"KOD not the record number", [](auto& set) { set[0].rows[4][0] = 9; }, "5. kaydın KOD"},
        {"animal type KOD", [](auto& set) { set[2].rows[0][0] = 2; }, "PVNHATUKOD.DBF: 1. kaydın KOD"},
        {"matrix columns out of order",
         [](auto& set) {
             // Fields and values are swapped together, so each column keeps its own data and only
             // its place differs from the order of the nutrients.
             std::swap(set[0].fields[6], set[0].fields[7]);
             for (auto& row : set[0].rows) std::swap(row[6], row[7]);
         },
         "aynı sırada değil"},
        {"applicability record out of step", [](auto& set) { set[3].rows[3][2] = QStringLiteral("XX"); }, "4. kaydın ABRRE"},
        {"repeated abbreviation",
         [](auto& set) {
             // The repeated abbreviation goes into the applicability table as well. Otherwise the
             // two tables would disagree at record 4 and break the rule of the case before.
             set[1].rows[3][2] = set[1].rows[2][2];
             set[3].rows[3][2] = set[3].rows[2][2];
         },
         "tekrarlanıyor"},
        {"applicability without the flag of animal type 7",
         [](auto& set) {
             set[3].fields[9].name = QStringLiteral("X7");
         },
         "10. alan \"7\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString folder = dir_.filePath(QString::fromLatin1(c.label).replace(' ', '_'));
        QDir().mkpath(folder);
        // Read afresh from the untouched root for each case, so that one break does not carry over
        // into the next.
        QList<maintenance::TableWrite> set{maintenancetest::tableAsRows(root(), reftables::kMatrix),
                                           maintenancetest::tableAsRows(root(), reftables::kNutrients),
                                           maintenancetest::tableAsRows(root(), reftables::kAnimalTypes),
                                           maintenancetest::tableAsRows(root(), reftables::kApplicability)};
        c.breakIt(set);
        for (const auto& write : set) {
            QString error;
            // The writer accepts these sets: it does not check the rules between tables, which is
            // the work of checkInvariants.
            ASSERT_TRUE(reftables::writeRowsOverTable(write.fields, write.rows, QDir(folder).filePath(write.table), &error))
                << error.toStdString();
        }
        const QStringList violations = reftables::checkInvariants(folder);
        // One break may violate several rules, so the expected text is looked for among all the
        // violations.
        EXPECT_TRUE(violations.join('\n').contains(QString::fromUtf8(c.expected))) << violations.join('\n').toStdString();
    }
}

// Replaces only the matrix, first with more rows and then with fewer, and checks it deciphered,
// raw on disk and through the peer.
TEST_F(ReferenceTablesTest, RowsOverTableWriteMoreAndFewerRowsWithTheMatrixEnciphered) {
    const maintenancetest::Snapshot before = maintenancetest::snapshot(root());
    maintenance::TableWrite matrix = maintenancetest::tableAsRows(root(), reftables::kMatrix);
    const int live = matrix.rows.size();
    // More than 3 rows are needed so that live - 3 still leaves a last record to look at.
    ASSERT_GT(live, 3);
    const int hp = reftables::matrixFieldOf(matrix.fields, "HP");
    const int weight = reftables::matrixFieldOf(matrix.fields, "AGIRLIK");
    ASSERT_GT(hp, 0);
    ASSERT_GT(weight, 0);

    for (int count : {live + 2, live - 3}) {
        SCOPED_TRACE(count);
        // Both passes start from the rows read at the beginning. The second therefore shrinks a
        // table that the first left at live + 2 records.
        maintenance::TableWrite changed = matrix;
        while (changed.rows.size() > count) changed.rows.removeLast();
        while (changed.rows.size() < count) {
            QVariantList row(changed.fields.size());
            // KOD must equal the record number: with 10 rows present, the new one gets 11.
            row[0] = changed.rows.size() + 1;
            row[1] = QStringLiteral("Yeni Yem Ğüşİ");
            row[2] = QStringLiteral("     7.2500");
            row[3] = true;
            row[hp - 1] = QStringLiteral("    44.0000");
            row[weight - 1] = QStringLiteral("     1.0000");
            changed.rows.append(row);  // the other nutrients stay empty
        }
        const reftables::TransactionStatus status = maintenance::writeReferenceTables({changed});
        ASSERT_TRUE(status.ok) << status.text.toStdString();
        // A commit of one table must leave the others alone, byte for byte.
        EXPECT_EQ(testsupport::readBytes(table(reftables::kNutrients)), before.value(reftables::kNutrients));

        maintenance::TableWrite back = maintenancetest::tableAsRows(root(), reftables::kMatrix);
        EXPECT_EQ(back.fields, matrix.fields);
        ASSERT_EQ(back.rows.size(), count);
        for (int r = 0; r < count; ++r) EXPECT_EQ(rowText(back.rows.at(r)), rowText(changed.rows.at(r))) << "row " << r + 1;
        EXPECT_EQ(reftables::checkInvariants(root()), QStringList());

        // On disk: the plain fields readable, the others enciphered, an empty value blank.
        platform::DbfTable raw;
        // Opened directly, since readTableRows would give the deciphered values and hide what is
        // stored.
        ASSERT_TRUE(raw.open(table(reftables::kMatrix), platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
        ASSERT_TRUE(raw.goTo(count));
        for (int pos = 1; pos <= raw.fieldCount(); ++pos) {
            const QString name = raw.fieldName(pos);
            const QString stored = raw.textGet(pos).trimmed();
            // Fields count from 1 in the open table, but from 0 in the row.
            const QString plain = changed.rows.last().at(pos - 1).toString().trimmed();
            SCOPED_TRACE(name.toStdString());
            // These two hold a number and a true/false value rather than text, so they are left
            // out of the comparison.
            if (name == "KOD" || name == "STOKDA") continue;
            if (plain.isEmpty()) EXPECT_TRUE(stored.isEmpty());
            else if (QStringList{"YM_ADI", "GRUBU", "AGIRLIK"}.contains(name)) EXPECT_EQ(stored, plain);
            else EXPECT_NE(stored, plain);
        }
        // Compared untrimmed, to show that the leading blanks of the right-aligned number are
        // stored as well.
        EXPECT_EQ(raw.textGet(weight), QStringLiteral("     1.0000"));
        const testsupport::PeerTable peer = testsupport::readWithDbfread(table(reftables::kMatrix));
        ASSERT_TRUE(peer.ok) << peer.error.toStdString();
        EXPECT_EQ(peer.records.size(), count);
    }
}

TEST_F(ReferenceTablesTest, RowsThatDoNotFitAreRefusedAndNothingIsLeft) {
    const QString staged = dir_.filePath(QStringLiteral("PVNHATUKOD.DBF"));
    struct Case {
        const char* label;
        reftables::TableRows rows;
        const char* expected;
    };
    reftables::TableRows many;
    // One row more than the three digits of KOD can number.
    for (int r = 1; r <= 1000; ++r) many.append(QVariantList{r, QStringLiteral("Tür")});
    const Case cases[] = {
        {"more rows than KOD numbers", many, "en çok 999 kayıt"},
        {"a number wider than its field", {{1, "A"}, {1234, "B"}}, "sığmıyor"},
        {"a number text that is no number", {{QStringLiteral("1a"), "A"}}, "sayı değil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QString error;
        EXPECT_FALSE(reftables::writeRowsOverTable(reftables::animalTypeFields(), c.rows, staged, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
        // Also holds where an earlier row was good: in the second case row 1 fits and only 1234,
        // four digits for three places, fails.
        EXPECT_FALSE(QFileInfo::exists(staged));
    }
    // A write failure of the engine (the file may not grow) is reported with its reason.
    QString error;
    {
        // 100 rows stay well below the limit of 999, so the refusal comes from the file size. The
        // block ends the limit before the results are checked.
        testsupport::FileSizeLimit limit(600);
        EXPECT_FALSE(reftables::writeRowsOverTable(reftables::animalTypeFields(), many.mid(0, 100), staged, &error));
    }
    // Only the beginning is fixed; the reason after the colon comes from the failure itself.
    EXPECT_TRUE(error.startsWith(QStringLiteral("PVNHATUKOD.DBF dosyası yazılamadı: "))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(staged));
}

}  // namespace

}  // namespace reference_tables_test
}  // namespace
