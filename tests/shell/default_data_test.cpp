// The default reference tables: layouts as the openers and the maintenance windows expect them, values
// as the CSV sources give them, plausible compositions, and the generator's refusal of faulty sources.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>

#include "data/tools/default_data.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "tests/common/test_support.h"

namespace {
namespace default_data_test {

namespace {

using platform::DbfField;
using platform::DbfTable;

// Compares the DBF tables in the build folder with the CSV sources, then tries the generator that
// makes them. The table tests read the CSV through csvRows instead of the generator's parser, so a
// parsing fault there cannot hide itself. For feedstuffs and animal types they rest on one rule:
// CSV row r, with the header as row 0, is record r of the table, and KOD equals r. The later tests
// call readSources and writeTables directly, on the real sources or on a temporary copy with one
// file replaced.
const QString kSources = buildpaths::path(buildpaths::kReferenceSourcesDir);
const QString kBuilt = buildpaths::path(buildpaths::kDefaultDataDir);

// The CSV file as rows of cells, read independently of the generator.
QList<QStringList> csvRows(const QString& name) {
    // Splits at every comma and knows no quotes, so it suits only sources whose cells hold no
    // comma: a quoted "8,5" would become two cells and shift the rest of the row. Blank lines are
    // dropped but empty cells are kept, so columns stay in step with the header.
    const QString text = QString::fromUtf8(testsupport::readBytes(kSources + QLatin1Char('/') + name));
    QList<QStringList> rows;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) rows.append(line.trimmed().split(QLatin1Char(',')));
    return rows;
}

QList<DbfField> structureOf(const QString& path) {
    QList<DbfField> fields;
    EXPECT_TRUE(platform::dbfReadStructure(path, &fields)) << path.toStdString();
    return fields;
}

TEST(StartupDefaultData, TablesHaveTheReferenceLayouts) {
    const QList<DbfField> bmdesc{{"KOD", 'N', 3, 0}, {"NAME", 'C', 30, 0}, {"ABRRE", 'C', 15, 0}, {"UNIT", 'C', 11, 0},
                                 {"DECIM", 'N', 3, 0}};
    EXPECT_EQ(structureOf(kBuilt + "/PVNBMDESC.DBF"), bmdesc);
    EXPECT_EQ(structureOf(kBuilt + "/PVNHATUKOD.DBF"), (QList<DbfField>{{"KOD", 'N', 3, 0}, {"HTNAME", 'C', 40, 0}}));

    const QList<DbfField> applicability = structureOf(kBuilt + "/PVNHTBMSPEC.DBF");
    // Three fixed fields and fifty flags make 53. The flag of animal type a sits at index a + 2,
    // so type 7 is at 9 and type 50 at 52. The size is asserted because at() must not go beyond
    // the end.
    ASSERT_EQ(applicability.size(), 53);
    EXPECT_EQ(applicability.mid(0, 3), (QList<DbfField>{{"KOD", 'N', 3, 0}, {"BMNAME", 'C', 30, 0}, {"ABRRE", 'C', 15, 0}}));
    EXPECT_EQ(applicability.at(9), (DbfField{"7", 'L', 1, 0})) << "the flag of animal type 7 is the tenth field";
    EXPECT_EQ(applicability.at(52), (DbfField{"50", 'L', 1, 0}));

    // Matrix: five fixed fields, then one text column per nutrient in the order of the definitions.
    const QList<DbfField> matrix = structureOf(kBuilt + "/PVNREFMAT.DBF");
    EXPECT_EQ(matrix.mid(0, 5), (QList<DbfField>{{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
                                                {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0}}));
    DbfTable nutrients;
    ASSERT_TRUE(nutrients.open(kBuilt + "/PVNBMDESC.DBF", platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    QList<DbfField> columns;
    // Builds the matrix columns that the nutrient table calls for, in record order, each 11
    // characters of text. KOD has to equal the record number, so codes run from 1 without gaps.
    for (nutrients.goTop(); !nutrients.eof(); nutrients.skip()) {
        EXPECT_EQ(nutrients.fieldGet("KOD").toInt(), nutrients.recNo());
        columns.append({nutrients.fieldGet("ABRRE").toString().trimmed(), 'C', 11, 0});
    }
    EXPECT_EQ(matrix.mid(5), columns);
    ASSERT_GE(columns.size(), 2);
    EXPECT_EQ(columns.at(0).name, QStringLiteral("AGIRLIK"));
    EXPECT_EQ(columns.at(1).name, QStringLiteral("KM"));
}

TEST(StartupDefaultData, MatrixHoldsTheSourceValues) {
    const QList<QStringList> rows = csvRows(QStringLiteral("feedstuffs.csv"));
    ASSERT_GE(rows.size(), 31);
    const QStringList header = rows.first();
    DbfTable matrix;
    ASSERT_TRUE(matrix.open(kBuilt + "/PVNREFMAT.DBF", platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    ASSERT_EQ(matrix.recCount(), rows.size() - 1);
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        SCOPED_TRACE(row.first().toStdString());
        ASSERT_TRUE(matrix.goTo(r));
        EXPECT_EQ(matrix.fieldGet("KOD").toInt(), r);
        EXPECT_EQ(matrix.fieldGet("YM_ADI").toString().trimmed(), row.at(header.indexOf("YM_ADI")));
        EXPECT_EQ(matrix.fieldGet("GRUBU").toString().trimmed(), row.at(header.indexOf("GRUBU")));
        EXPECT_EQ(matrix.fieldGet("STOKDA").toBool(), row.at(header.indexOf("STOKDA")) == QLatin1String("1"));
        EXPECT_EQ(matrix.fieldGet("AGIRLIK").toString(), QStringLiteral("     1.0000"));
        for (int c = 0; c < header.size(); ++c) {
            const QString column = header.at(c);
            if (column == QLatin1String("YM_ADI") || column == QLatin1String("GRUBU") || column == QLatin1String("STOKDA")) continue;
            const QString stored = matrix.fieldGet(column).toString();
            SCOPED_TRACE(column.toStdString());
            // An empty cell must stay blank in the table; 0.0000 would turn a content that is not
            // given into a real zero.
            if (row.at(c).isEmpty()) {
                EXPECT_TRUE(stored.trimmed().isEmpty());
                continue;
            }
            // Stored text fills the full width: 8.5 is kept as five blanks and 8.5000, 11
            // characters in all. The part after the point must have four characters; text without
            // a point gives an empty section and fails.
            EXPECT_EQ(stored.size(), 11);
            EXPECT_TRUE(stored.startsWith(QLatin1Char(' ')) || stored.at(0).isDigit());
            EXPECT_EQ(stored.section(QLatin1Char('.'), 1).size(), 4) << stored.toStdString();
            // Text that does not parse becomes -1, which matches no valid source value, since
            // contents below 0 fail in CompositionsArePlausible.
            EXPECT_NEAR(platform::parseFixed(stored).value_or(-1), row.at(c).toDouble(), 1e-9);
        }
    }
}

TEST(StartupDefaultData, AnimalTypesAndApplicabilityFollowTheSources) {
    const QList<QStringList> animals = csvRows(QStringLiteral("animal_types.csv"));
    DbfTable types;
    ASSERT_TRUE(types.open(kBuilt + "/PVNHATUKOD.DBF", platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    ASSERT_EQ(types.recCount(), animals.size() - 1);
    for (int r = 1; r < animals.size(); ++r) {
        types.goTo(r);
        EXPECT_EQ(types.fieldGet("KOD").toInt(), r);
        EXPECT_EQ(types.fieldGet("HTNAME").toString().trimmed(), animals.at(r).at(0));
    }

    const QList<QStringList> flags = csvRows(QStringLiteral("applicability.csv"));
    QHash<QString, QStringList> byNutrient;
    // The name is cut off, so the flag of animal type a is at index a - 1. Rows are keyed by
    // abbreviation, so their order in the CSV does not matter.
    for (int r = 1; r < flags.size(); ++r) byNutrient.insert(flags.at(r).at(0), flags.at(r).mid(1));
    DbfTable applicability;
    DbfTable desc;
    ASSERT_TRUE(applicability.open(kBuilt + "/PVNHTBMSPEC.DBF", platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    ASSERT_TRUE(desc.open(kBuilt + "/PVNBMDESC.DBF", platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    ASSERT_EQ(applicability.recCount(), desc.recCount());
    for (int r = 1; r <= applicability.recCount(); ++r) {
        applicability.goTo(r);
        desc.goTo(r);
        const QString abbreviation = applicability.fieldGet("ABRRE").toString().trimmed();
        SCOPED_TRACE(abbreviation.toStdString());
        EXPECT_EQ(abbreviation, desc.fieldGet("ABRRE").toString().trimmed());
        EXPECT_EQ(applicability.fieldGet("BMNAME").toString(), desc.fieldGet("NAME").toString());
        EXPECT_EQ(applicability.fieldGet("KOD").toInt(), r);
        ASSERT_TRUE(byNutrient.contains(abbreviation));
        for (int a = 1; a <= 50; ++a) {
            // The table has 50 flag fields whatever the CSV supplies. With five flag columns,
            // types 6 to 50 must read false. The size test has to come first, as at(a - 1) would
            // otherwise run past the end of the row.
            const bool expected = a <= byNutrient.value(abbreviation).size() && byNutrient.value(abbreviation).at(a - 1) == "1";
            EXPECT_EQ(applicability.fieldGet(QString::number(a)).toBool(), expected) << "animal type " << a;
        }
    }
    // Every animal type has nutrients to formulate with, weight and dry matter among them.
    for (int a = 1; a < animals.size(); ++a) {
        // value() gives an empty string for a missing nutrient or a short row, so either one fails
        // the comparison instead of aborting.
        EXPECT_EQ(byNutrient.value("AGIRLIK").value(a - 1), "1");
        EXPECT_EQ(byNutrient.value("KM").value(a - 1), "1");
        EXPECT_EQ(byNutrient.value("HP").value(a - 1), "1");
    }
}

// Catches slips in the composition data: parts that cannot exceed the whole.
TEST(StartupDefaultData, CompositionsArePlausible) {
    defaultdata::ReferenceData data;
    QString error;
    ASSERT_TRUE(defaultdata::readSources(kSources, &data, &error)) << error.toStdString();
    QHash<QString, int> at;
    for (int i = 0; i < data.nutrients.size(); ++i) at.insert(data.nutrients.at(i).abbreviation, i);
    const auto value = [&](const defaultdata::Feedstuff& f, const char* name) {
        // Contents stand in the order of data.nutrients, hence the index map. A blank content
        // counts as 0, so a filled AP beside a blank P fails the part-of-whole check below.
        return platform::parseFixed(f.values.at(at.value(QString::fromLatin1(name)))).value_or(0.0);
    };
    QSet<QString> names;
    for (const defaultdata::Feedstuff& f : data.feedstuffs) {
        SCOPED_TRACE(f.name.toStdString());
        EXPECT_FALSE(names.contains(f.name));
        names.insert(f.name);
        const double dm = value(f, "KM");
        EXPECT_GT(dm, 0.0);
        EXPECT_LE(dm, 100.0);
        // Half a point of slack is allowed: with KM at 88 the four parts may add up to 88.5.
        EXPECT_LE(value(f, "HP") + value(f, "HYAG") + value(f, "HSEL") + value(f, "HKUL"), dm + 0.5);
        EXPECT_LE(value(f, "AP"), value(f, "P") + 1e-9);
        EXPECT_LE(value(f, "MET"), value(f, "METSIS") + 1e-9);
        EXPECT_GT(platform::parseFixed(f.price).value_or(0), 0.0);
        for (const QString& v : f.values) EXPECT_GE(platform::parseFixed(v).value_or(0), 0.0);
    }
    EXPECT_GE(data.feedstuffs.size(), 30);
}

// A copy of the sources with one file replaced.
struct BrokenSources {
    // The folder is deleted with this object, so the object must stay in scope until the sources
    // have been read.
    QTemporaryDir dir;
    BrokenSources(const QString& file, const QByteArray& content) {
        for (const QString& name : QDir(kSources).entryList({"*.csv"}, QDir::Files))
            QFile::copy(kSources + QLatin1Char('/') + name, dir.path() + QLatin1Char('/') + name);
        QFile::remove(dir.path() + QLatin1Char('/') + file);
        // A null array means a missing file, so the removal above is all that happens. An empty
        // but non-null array would write a file of no bytes.
        if (!content.isNull()) testsupport::writeBytes(dir.path() + QLatin1Char('/') + file, content);
    }
};

TEST(StartupDefaultData, FaultySourcesAreRefusedWithTheirPlace) {
    const struct {
        const char* label;
        const char* file;
        QByteArray content;
        const char* errorPart;
    } cases[] = {
        {"missing file", "nutrients.csv", QByteArray(), "nutrients.csv"},
        {"repeated abbreviation", "nutrients.csv", "ABRRE,NAME,UNIT,DECIM\nAGIRLIK,A,Kg/Kg,4\nKM,K,%,2\nKM,K2,%,2\n", "nutrients.csv:4"},
        {"abbreviation longer than a field name", "nutrients.csv", "ABRRE,NAME,UNIT,DECIM\nAGIRLIK,A,Kg/Kg,4\nPROTEINLONG,P,%,2\n", "PROTEINLONG"},
        {"abbreviation with a blank", "nutrients.csv", "ABRRE,NAME,UNIT,DECIM\nAGIRLIK,A,Kg/Kg,4\nH P,P,%,2\n", "nutrients.csv:3"},
        {"abbreviation naming a fixed column", "nutrients.csv", "ABRRE,NAME,UNIT,DECIM\nAGIRLIK,A,Kg/Kg,4\nFIATI,F,%,2\n", "FIATI"},
        {"weight nutrient missing", "nutrients.csv", "ABRRE,NAME,UNIT,DECIM\nKM,K,%,2\n", "AGIRLIK"},
        {"decimals not whole", "nutrients.csv", "ABRRE,NAME,UNIT,DECIM\nAGIRLIK,A,Kg/Kg,4.5\n", "DECIM"},
        {"row with too few fields", "animal_types.csv", "HTNAME,X\nEtlik Piliç\n", "animal_types.csv:2"},
        {"flag not 0 or 1", "applicability.csv", "ABRRE,1,2,3,4,5\nAGIRLIK,1,1,1,1,2\n", "applicability.csv:2"},
        {"applicability for an unknown nutrient", "applicability.csv", "ABRRE,1,2,3,4,5\nXYZ,1,1,1,1,1\n", "XYZ"},
        {"nutrient without applicability", "applicability.csv", "ABRRE,1,2,3,4,5\nAGIRLIK,1,1,1,1,1\n", "applicability.csv: no row for KM"},
        {"matrix column that is no nutrient", "feedstuffs.csv", "YM_ADI,GRUBU,FIATI,STOKDA,PROT\nMısır,Tahıl,9.5,1,8\n", "PROT"},
        {"decimal comma in a value", "feedstuffs.csv", "YM_ADI,GRUBU,FIATI,STOKDA,HP\nMısır,Tahıl,9.5,1,\"8,5\"\n", "feedstuffs.csv:2"},
        {"price not a number", "feedstuffs.csv", "YM_ADI,GRUBU,FIATI,STOKDA,HP\nMısır,Tahıl,ucuz,1,8.5\n", "ucuz"},
        {"name longer than the field", "feedstuffs.csv",
         "YM_ADI,GRUBU,FIATI,STOKDA,HP\nÇok Uzun Adlı Bir Yem Maddesi Örneği,Tahıl,9.5,1,8.5\n", "feedstuffs.csv:2"},
        {"stock flag not 0 or 1", "feedstuffs.csv", "YM_ADI,GRUBU,FIATI,STOKDA,HP\nMısır,Tahıl,9.5,E,8.5\n", "STOKDA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BrokenSources sources(QString::fromLatin1(c.file), c.content);
        defaultdata::ReferenceData data;
        QString error;
        EXPECT_FALSE(defaultdata::readSources(sources.dir.path(), &data, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << error.toStdString();
    }
}

TEST(StartupDefaultData, GeneratorWritesReadableTablesAnywhere) {
    defaultdata::ReferenceData data;
    QString error;
    ASSERT_TRUE(defaultdata::readSources(kSources, &data, &error)) << error.toStdString();
    QTemporaryDir dir;
    // Neither folder of this path exists yet, so writeTables has to create both levels.
    const QString out = dir.path() + QStringLiteral("/new/user-data");
    ASSERT_TRUE(defaultdata::writeTables(data, out, &error)) << error.toStdString();
    for (const QString& table : QStringList{"PVNREFMAT.DBF", "PVNBMDESC.DBF", "PVNHATUKOD.DBF", "PVNHTBMSPEC.DBF"}) {
        SCOPED_TRACE(table.toStdString());
        // The first 32 bytes of a DBF file are its fixed header. Everything after them, the field
        // descriptors and the records, must match byte for byte; a differing record count shows as
        // a difference in length.
        EXPECT_EQ(testsupport::readBytes(out + QLatin1Char('/') + table).mid(32),
                  testsupport::readBytes(kBuilt + QLatin1Char('/') + table).mid(32))
            << "the build's tables are what the sources give (header date aside)";
    }
    // A folder that cannot be made is reported.
    ASSERT_TRUE(testsupport::writeBytes(dir.path() + QStringLiteral("/file"), "x"));
    EXPECT_FALSE(defaultdata::writeTables(data, dir.path() + QStringLiteral("/file/sub"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(StartupDefaultData, CsvLineSplitting) {
    // The number of fields is the number of commas outside quotes plus one: a,,c, has three commas
    // and gives four fields, the last one empty, and an empty line gives one empty field rather
    // than none. Within quotes a comma is text, and a doubled quote stands for one quote.
    const struct {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c,", {"a", "", "c", ""}},
        {"\"8,5\",x", {"8,5", "x"}},
        {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(defaultdata::splitCsvLine(QString::fromUtf8(c.line)), c.fields);
    }
}

}  // namespace

}  // namespace default_data_test
}  // namespace
