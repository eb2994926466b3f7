// Reader of the problem data file: round trips with the writer, files of the earlier layout, unit
// conversion, the reserved rows, report parameters, malformed files, and the reference road with a
// scripted name matcher over reference tables built in the test.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>

#include "core/problem/model_services.h"
#include "core/problem/name_matcher.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "core/text/number_text.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/reference/reference_files.h"

namespace {
namespace problem_reader_test {

namespace {

using platform::DbfField;
using platform::DbfShare;
using platform::DbfTable;

// The 11 handed to formatFixed is the width of a number cell in these tests: "     12.345" is five
// blanks and six characters. Expected texts built here are compared character by character with
// what the reader leaves in the model, so both the width and the number of decimals matter.
// num(2.8, 4) and num(2.8, 3) are different expectations.
QString num(double value, int decimals)
{
    return platform::formatFixed(value, 11, decimals);
}

// The false argument stops leftJustified from cutting, so a text already longer than the width
// comes back whole. pad("HP", 25) gives two letters and 23 blanks, the form of the names held in
// the model rows, while the separate name lists hold them trimmed.
QString pad(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), false);
}

// The cell count comes from the list itself, not from the number of feedstuffs. That lets a test
// store a row that is too short or too long for its problem, as the malformed matrix cases do.
QString row(const QStringList& cells)
{
    return matrixRowText(cells, int(cells.size()));
}

// One record of a hand-made problem data file: field name -> value.
using Record = QMap<QString, QVariant>;

// Stands in for the user who matches unknown names. Answers are handed out from the front of the
// list in the order of the questions, and the questions are kept so that a test can check how many
// were asked and with which candidates.
class ScriptedMatcher : public NameMatcher {
public:
    NameMatchAnswer match(const NameMatchRequest& request) override
    {
        // The question is logged before an answer is looked for, so one that the script did not
        // foresee still shows up in the count.
        asked.append(request);
        // takeFirst must not be called on an empty list, hence the test. A question beyond the
        // script gets a default answer.
        return answers.isEmpty() ? NameMatchAnswer{} : answers.takeFirst();
    }
    QList<NameMatchAnswer> answers;
    QList<NameMatchRequest> asked;
};

// The index is a position in the candidates of the question, not a code. With the candidates
// AGIRLIK, KM, HP, ME_KA, choose(2) means HP.
NameMatchAnswer choose(int index)
{
    return {NameMatchAnswer::Chosen, index};
}
// Skipping drops the asked row or feedstuff from the problem and lets the read go on; -1 because
// no candidate is meant.
NameMatchAnswer skip()
{
    return {NameMatchAnswer::Skip, -1};
}
// Cancelling ends the whole read with result 0, unlike a skip, which loses one name.
NameMatchAnswer cancel()
{
    return {NameMatchAnswer::Cancel, -1};
}

using RefNutrient = referencefiles::Nutrient;
using RefFeedstuff = referencefiles::Feedstuff;

// Common ground of the file tests. A test puts a problem file at path_ through makeFile or
// writeModel, calls read(), and then looks at the global problemModel() and at the boxes caught in
// messages_. The model, the program state and the opened tables are shared by the whole process,
// so they are reset on both sides of a test.
class ProblemReaderTest : public ::testing::Test {
protected:
    // Kept protected because the derived fixture and some tests switch the reference source
    // through it.
    ScopedProgramFolders programFolders;
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        resetProblemModel();
        resetProgramState();
        resetOpenedTables();
        // The program's folders now lead to the temporary directory, so the reference tables that
        // makeReference writes there are the ones the reader opens. This has to come after the
        // program state is reset.
        programFolders.userRoot(dir_.path());
        path_ = dir_.filePath(QStringLiteral("TEST.PKD"));
    }
    void TearDown() override
    {
        // The data file and the tables are let go here, before the fixture's members are
        // destroyed, because dir_ removes its directory in its destructor and the files in it
        // should no longer be held open.
        problemModel().ODATAFILE.reset();
        resetOpenedTables();
        resetProblemModel();
        resetProgramState();
    }

    // Writes the model into a new problem data file with every group flagged.
    void writeModel(const QString& path)
    {
        // The helpers that use ASSERT_ macros return void because those macros need it. A failed
        // one leaves the helper alone, and the calling test goes on with the failure recorded.
        QString error;
        ASSERT_TRUE(createProblemDataFile(path, &error)) << error.toStdString();
        DbfTable t;
        ASSERT_TRUE(t.open(path, DbfShare::Shared));
        ProblemModel& m = problemModel();
        // The writer saves what is flagged as changed, and a file that has just been created needs
        // all five groups. The flags are set on the global model, so a test that goes on to read
        // resets the model first.
        m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
        // The writer does its work in the constructor, and RESULT and ERRORTEXT tell how it went.
        // The lambda is how it gets further records; it holds t by reference, so the table must
        // outlive the writer.
        PDBFUPDATE writer(problemModel(), t, [&t] { return t.appendBlank(); });
        ASSERT_TRUE(writer.RESULT) << writer.ERRORTEXT.toStdString();
    }

    // A problem data file with the given fields and records (values by field name).
    void makeFile(const QList<DbfField>& fields, const QList<Record>& records)
    {
        // An existing file at path_ is replaced, which tests with several files rely on. Fields
        // that a record does not mention keep the content of a blank record, and this is how the
        // tests make files with gaps. The table is local and gone before read() opens the same
        // path.
        ASSERT_TRUE(DbfTable::create(path_, fields));
        DbfTable t;
        ASSERT_TRUE(t.open(path_));
        for (const Record& r : records) {
            ASSERT_TRUE(t.appendBlank());
            for (auto it = r.begin(); it != r.end(); ++it)
                ASSERT_TRUE(t.fieldPut(it.key(), it.value())) << it.key().toStdString();
        }
    }

    // The records of a problem in the current layout: feedstuffs, nutrient rows with their matrix
    // rows, the marker and the parameter text.
    struct FileFeedstuff {
        // The price is a text and not a number so that a test can store something that is no
        // number, such as "12abc", exactly as given.
        int code;
        QString name;
        QString price;
        bool inStock = true;
    };
    struct FileNutrient {
        // Only the lower limit has a place here. Tests that need a fixed value, an upper limit or
        // a saved value put them into the finished records by index.
        int code;
        QString name;
        QString unit;
        QString low;
        QStringList cells;
    };
    // Feedstuffs and nutrients share records without belonging together: record i holds feedstuff
    // i in the YM fields and nutrient i in the BM fields. The matrix row of nutrient i lies in
    // that same record, with one cell per feedstuff.
    QList<Record> problemRecords(const QList<FileFeedstuff>& feeds, const QList<FileNutrient>& nutrients,
                                 const QString& parameters = standardParameterText())
    {
        // Two records beyond the nutrients are needed for the marker and the parameter text. One
        // feedstuff with one nutrient gives max(1, 3) = 3 records: the data, the marker, the
        // parameters. Three feedstuffs with one nutrient give three as well, and the last two then
        // also carry a feedstuff.
        const int count = int(std::max<qsizetype>(feeds.size(), nutrients.size() + 2));
        QList<Record> records(count);
        for (int i = 0; i < feeds.size(); ++i) {
            records[i][pkd::YMKOD] = feeds[i].code;
            records[i][pkd::YMADI] = feeds[i].name;
            records[i][pkd::YMFIAT] = feeds[i].price;
            records[i][pkd::YMSTOKVY] = feeds[i].inStock;
        }
        for (int i = 0; i < nutrients.size(); ++i) {
            records[i][pkd::BMKOD] = nutrients[i].code;
            records[i][pkd::BMADI] = nutrients[i].name;
            records[i][pkd::BMBIRIM] = nutrients[i].unit;
            records[i][pkd::BMALTLIM] = nutrients[i].low;
            records[i][pkd::YMBMAT] = row(nutrients[i].cells);
        }
        // The marker must follow straight after the last matrix row, since it is what ends the
        // matrix. Tests that move, blank or remove it count on this place: index nutrients.size()
        // for the marker and the next one for the parameters.
        records[nutrients.size()][pkd::YMBMAT] = PKDMARKER;
        records[nutrients.size() + 1][pkd::YMBMAT] = parameters;
        return records;
    }
    // Eight entries, the full set the model keeps in APARMS. The last one is the saved cost, which
    // the reader also turns into NSAVEDCOST, here 12.345.
    static QString standardParameterText()
    {
        return parameterText({"K", "500.00", "TL", "Kg", pad("Firma", 40), pad("Yem", 40), pad("Ali", 40),
                              "     12.345"});
    }

    // Opens the file as the shell does and runs the reader.
    int read(NameMatcher* matcher = nullptr, APRODIZOLUSTUR::Source source = APRODIZOLUSTUR::Source::Setting)
    {
        // The reader finds its table through the model's ODATAFILE and runs completely inside its
        // constructor, so RESULT is final on the next line: 1 for a problem read, 0 for a read
        // refused or cancelled. Passing no matcher leaves the reader with an installed one, if
        // there is any.
        auto server = std::make_shared<DBSERVERR>(path_, true, false);
        // EXPECT and not ASSERT, because this function returns a value and the ASSERT macros work
        // only in functions returning void.
        EXPECT_FALSE(server->status()) << server->status().description.toStdString();
        problemModel().ODATAFILE = server;
        APRODIZOLUSTUR reader(problemModel(), nullptr, matcher, source);
        // Drops the model's share of the file. The local pointer holds the last one and, being
        // declared before the reader, goes after it, so the file stays open for as long as the
        // reader exists and is free once read() has returned.
        problemModel().ODATAFILE.reset();
        return reader.RESULT;
    }

    // PVNBMDESC.DBF with the definitions in `order` (positions into `nutrients`; all in order when
    // empty) and PVNREFMAT.DBF, enciphered, with one column per nutrient in the given order.
    void makeReference(const QList<RefNutrient>& nutrients, const QList<RefFeedstuff>& feeds, QList<int> order = {})
    {
        // By default the definitions stand in the order of the matrix columns. A different order
        // tells apart a look-up by abbreviation from one by position, which would otherwise give
        // the same unit.
        referencefiles::write(dir_.path(), nutrients, feeds, order);
    }

    QByteArray stableBytes(const QString& path) const
    {
        // Bytes 1 to 3 of a DBF header hold the date of the last update. They are zeroed so that
        // two files compare equal on content even when midnight falls between the two writes.
        QByteArray bytes = testsupport::readBytes(path);
        if (bytes.size() > 4)
            bytes[1] = bytes[2] = bytes[3] = 0;
        return bytes;
    }

    // The rule every successful read must keep: as many matrix rows as nutrient rows, as many
    // cells in each row as feedstuffs, and eight parameters. Code that walks the lists side by
    // side by index depends on it.
    void expectAligned()
    {
        QString why;
        EXPECT_TRUE(modelListsAligned(problemModel(), &why)) << why.toStdString();
        const ProblemModel& m = problemModel();
        // An ASSERT, since the row checks below say little once the number of rows is wrong.
        ASSERT_EQ(m.AMATRIS.size(), m.ABMGIR.size());
        for (const QStringList& r : m.AMATRIS)
            EXPECT_EQ(r.size(), m.AYMGIR.size());
        EXPECT_EQ(m.APARMS.size(), 8);
    }

    QTemporaryDir dir_;
    QString path_;
    // Catches the message boxes so that no test waits for a click. It collects for the length of a
    // test, so tests that loop over cases clear it between them before counting boxes.
    testsupport::RecordedMessages messages_;
};

// --- Round trip with the writer ----------------------------------------------------------------------

struct ModelSnapshot {
    // A copy of the model's lists, needed because the model is a single global object that is
    // reset between writing and reading. Change flags, the saved cost and the derived code counter
    // are left out and checked separately.
    QList<YMGIRROW> AYMGIR;
    QStringList AYMNAMES;
    QList<bool> AYMSTOK;
    QList<BMGIRROW> ABMGIR;
    QStringList ABMNAMES, ABMUNITS;
    QList<QStringList> AMATRIS;
    QStringList APARMS;
    // The values are matched to the members by order alone. Several members have the same type, so
    // a swap of, say, ABMNAMES and ABMUNITS would compile and make the comparisons meaningless.
    static ModelSnapshot take()
    {
        const ProblemModel& m = problemModel();
        return {m.AYMGIR, m.AYMNAMES, m.AYMSTOK, m.ABMGIR, m.ABMNAMES, m.ABMUNITS, m.AMATRIS, m.APARMS};
    }
};

// Appends to the lists of the model, so the model must be empty before. The values follow from the
// indexes and vary on purpose, so that a field written to or read from the wrong row does not go
// unnoticed.
void buildModel(int feedstuffs, const QList<BMGIRROW>& nutrients, const QStringList& parameters)
{
    ProblemModel& m = problemModel();
    for (int j = 0; j < feedstuffs; ++j) {
        // The capital Turkish letters make the name depend on the code page of the file: a wrong
        // conversion in either direction breaks the comparison of names.
        const QString name = QStringLiteral("Yem %1 ĞÜŞİÖÇ").arg(j + 1);
        // The third feedstuff gets code 103 (2 + 1 + 100), the others their place in the list. A
        // reader that numbered the rows itself instead of taking the stored codes would be found
        // out.
        YMGIRROW r = YMGIRROW::blank(j + 1 + (j == 2 ? 100 : 0), name);
        r.YMPRICE = num(10.5 + j, 3);
        // Each feedstuff gets one kind of limit and leaves the other two blank. With four of them,
        // 0 and 3 have a fixed share, 1 a lower limit and 2 an upper one, so limits that change
        // places show up.
        r.YMFIX = j % 3 == 0 ? num(2.0, 3) : B11();
        r.YMLLIMIT = j % 3 == 1 ? num(1.5, 3) : B11();
        r.YMULIMIT = j % 3 == 2 ? num(40.0, 3) : B11();
        // For j = 0 this stores 0.000 and for j = 1 a blank. The two must stay different through a
        // save: zero is a value, blank means none.
        r.YMKCOZUM = j % 2 == 0 ? num(3.25 * j, 3) : B11();
        m.AYMGIR.append(r);
        m.AYMNAMES.append(name);
        m.AYMSTOK.append(j % 4 != 1);
    }
    for (int i = 0; i < nutrients.size(); ++i) {
        m.ABMGIR.append(nutrients[i]);
        m.ABMNAMES.append(nutrients[i].BMNAME.trimmed());
        m.ABMUNITS.append(nutrients[i].BMUNIT.trimmed());
        QStringList cells;
        // The first row is 1.0000 throughout. In the others a cell is blank where (j + i) is a
        // multiple of 5, for instance row 2 at feedstuff 3, and elsewhere it differs from its
        // neighbours: row 1 starts 0.7400, 1.8500.
        for (int j = 0; j < feedstuffs; ++j)
            cells.append(i == 0 ? num(1.0, 4) : (j + i) % 5 == 0 ? B11() : num(0.37 * (i + 1) + 1.11 * j, 4));
        m.AMATRIS.append(cells);
    }
    m.APARMS = parameters;
}

BMGIRROW nutrient(int code, const QString& name, const QString& unit, const QString& low = B11(),
                  const QString& saved = B11())
{
    BMGIRROW r = BMGIRROW::blank(code, name, unit);
    r.BMLLIMIT = low;
    r.BMKCOZUM = saved;
    return r;
}

TEST_F(ProblemReaderTest, WriteReadWriteGivesTheSameModelAndTheSameBytes)
{
    // The texts carry Turkish letters and are padded to 40, so both the code page and the trailing
    // blanks have to survive. The last entry is where the expected saved cost of 1234.5 comes
    // from.
    const QStringList parameters = {"K", "750.00", "Krş", "Ton", pad("Şahin Yem A.Ş.", 40), pad("Broyler", 40),
                                    pad("Işıl Öztürk", 40), "   1234.500"};
    // Codes above 100 belong to derived rows. After 101 and 104 the counter must stand at 104, the
    // highest one met, not at 102 for two rows; without derived rows it stays at 100.
    const QList<BMGIRROW> full = {
        nutrient(1, "AGIRLIK", "Kg/Kg"),
        nutrient(2, "KM", "%", num(88.0, 4), num(89.1, 4)),
        nutrient(3, "HP", "%", num(18.0, 4)),
        nutrient(101, "HP/KM", "Oran", num(0.2, 4)),
        nutrient(104, "Tahil_Grp", "%", B11(), num(55.0, 4)),
    };
    struct Case {
        const char* what;
        int feedstuffs;
        QList<BMGIRROW> nutrients;
        QStringList parameters;
        double savedCost;
        int derivedCounter;
    };
    // The cases without nutrients and without feedstuffs check the two empty edges, where the
    // marker comes first or the matrix rows have no cells. The last case fills a matrix row up to
    // MAXYMCOUNT cells.
    const QList<Case> cases = {
        {"feedstuffs, nutrients, derived rows, saved solution", 4, full, parameters, 1234.5, 104},
        {"no nutrient rows", 3, {}, parameters, 1234.5, 100},
        {"nutrient rows without feedstuffs", 0, full.mid(0, 3), defaultParameters(), 0.0, 100},
        {"as many feedstuffs as a matrix row holds", MAXYMCOUNT, full.mid(0, 3), parameters, 1234.5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        buildModel(c.feedstuffs, c.nutrients, c.parameters);
        const ModelSnapshot written = ModelSnapshot::take();
        writeModel(path_);

        // Without this reset the comparison would be of the model with itself.
        resetProblemModel();
        ASSERT_EQ(read(), 1);
        const ModelSnapshot back = ModelSnapshot::take();
        EXPECT_EQ(back.AYMGIR, written.AYMGIR);
        EXPECT_EQ(back.AYMNAMES, written.AYMNAMES);
        EXPECT_EQ(back.AYMSTOK, written.AYMSTOK);
        EXPECT_EQ(back.ABMGIR, written.ABMGIR);
        EXPECT_EQ(back.ABMNAMES, written.ABMNAMES);
        EXPECT_EQ(back.ABMUNITS, written.ABMUNITS);
        EXPECT_EQ(back.AMATRIS, written.AMATRIS);
        EXPECT_EQ(back.APARMS, written.APARMS);
        const ProblemModel& m = problemModel();
        EXPECT_DOUBLE_EQ(m.NSAVEDCOST, c.savedCost);
        EXPECT_EQ(m.NEKBMKOD, c.derivedCounter);
        EXPECT_TRUE(m.ACONVNAMES.isEmpty());
        // A read that had nothing to convert must leave the problem unchanged in the eyes of the
        // program. A flag raised here would mean a save with no reason.
        EXPECT_FALSE(m.LYMDEG || m.LYMSTOKDEG || m.LBMDEG || m.LMATDEG || m.LPARMCHANGED);
        expectAligned();

        const QString again = dir_.filePath(QStringLiteral("AGAIN.PKD"));
        QFile::remove(again);
        writeModel(again);
        // Equal bytes show more than equal models: they also cover fields and padding that the
        // reader passes over.
        EXPECT_EQ(stableBytes(again), stableBytes(path_));
        QFile::remove(path_);
    }
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(ProblemReaderTest, ReadsTheWritersKeptFile)
{
    // A file the writer produced and that is kept beside its tests: two feedstuffs, three nutrient rows,
    // solved once at the cost 1234.5.
    ASSERT_TRUE(QFile::copy(testsupport::goldenPath("problem/two_feedstuffs_three_nutrients.PKD"), path_));
    // QFile::copy carries the permissions over, and the kept file may be read-only in the source
    // tree. The copy has to be writable by its owner to be opened like a normal data file and
    // removed afterwards.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(read(), 1);
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.AYMNAMES, QStringList({"Yem01_0", "Yem02_0"}));
    EXPECT_EQ(m.AYMGIR[1].YMPRICE, num(11.0, 3));
    EXPECT_EQ(m.AYMGIR[1].YMKCOZUM, num(5.0, 3));
    // The saved value is in YMKCOZUM. YMACOZUM has to come out blank after a read, even for a
    // problem that was solved before it was saved.
    EXPECT_EQ(m.AYMGIR[1].YMACOZUM, B11());
    EXPECT_EQ(m.ABMNAMES, QStringList({"AGIRLIK", "KM", "HP"}));
    EXPECT_EQ(m.ABMGIR[2].BMKCOZUM, num(22.5, 4));
    EXPECT_EQ(m.AMATRIS[1], QStringList({num(1.0, 4), num(1.01, 4)}));
    EXPECT_EQ(m.APARMS[4], pad("Örnek Yem Sanayi 0", 40));
    EXPECT_EQ(m.APARMS[7], QStringLiteral("   1234.500"));
    EXPECT_DOUBLE_EQ(m.NSAVEDCOST, 1234.5);
    expectAligned();
    EXPECT_TRUE(messages_.shown.isEmpty());
}

// --- Files of the earlier layout and codes -----------------------------------------------------------

TEST_F(ProblemReaderTest, OldLayoutTakesCodesByNameStockTrueAndBlankSavedSolutions)
{
    // The feedstuff codes 7 and 9 are neither places in the list nor neighbours, so a code that
    // comes out right can only have been looked up by name.
    makeReference({{1, "AGIRLIK", "Kg/Kg"}, {2, "KM", "%"}, {3, "HP", "%"}},
                  {{7, "Arpa", num(12, 3), false, {}}, {9, "Mısır", num(15, 3), true, {}}});
    QList<DbfField> fields;
    for (const DbfField& f : dataFileFields())
        if (!QStringList({"YMKOD", "YMSTOKVY", "YMKCOZUM", "BMKOD", "BMKCOZUM"}).contains(f.name))
            fields.append(f);
    // Makes sure that the five names above really took five fields away. If one were renamed in
    // the layout, the filter would miss it and the test would quietly check the current layout.
    ASSERT_EQ(fields.size(), 11);
    QList<Record> records(6);
    const QStringList feeds = {"Arpa", "Mısır", "Bilinmeyen"};
    const QStringList nutrients = {"AGIRLIK", "HP", "Nisasta", "HP/KM", "Tahil_Grp"};
    for (int i = 0; i < 3; ++i)
        records[i][pkd::YMADI] = feeds[i];
    for (int i = 0; i < 5; ++i) {
        records[i][pkd::BMADI] = nutrients[i];
        records[i][pkd::YMBMAT] = row({num(1, 4), num(2, 4), num(3, 4)});
    }
    records[5][pkd::YMBMAT] = PKDMARKER;
    makeFile(fields, records);

    ASSERT_EQ(read(), 1);
    const ProblemModel& m = problemModel();
    ASSERT_EQ(m.AYMGIR.size(), 3);
    EXPECT_EQ(m.AYMGIR[0].YMKOD, 7);
    EXPECT_EQ(m.AYMGIR[1].YMKOD, 9);
    // A name the reference does not know gets code 0, and the row stays in the problem.
    EXPECT_EQ(m.AYMGIR[2].YMKOD, 0);
    EXPECT_EQ(m.AYMSTOK, QList<bool>({true, true, true})) << "without the stock field every feedstuff is in stock";
    ASSERT_EQ(m.ABMGIR.size(), 5);
    QList<int> codes;
    for (const BMGIRROW& r : m.ABMGIR) {
        codes.append(r.BMKOD);
        EXPECT_EQ(r.BMKCOZUM, B11());
    }
    // AGIRLIK and HP are found in the reference, and Nisasta is not, so it gets 0. HP/KM and
    // Tahil_Grp are derived rows, which are not looked up but numbered on from 100: 101 and 102.
    EXPECT_EQ(codes, QList<int>({1, 3, 0, 101, 102}));
    EXPECT_EQ(m.NEKBMKOD, 102);
    for (const YMGIRROW& r : m.AYMGIR)
        EXPECT_EQ(r.YMKCOZUM, B11());
    EXPECT_EQ(openedTables().OREFMAT, nullptr) << "look-ups close the tables they open";
    EXPECT_EQ(openedTables().OBMDESC, nullptr);
    // The old file had no parameter record after its marker: the defaults, and the user is told.
    EXPECT_EQ(m.APARMS, defaultParameters());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.shown[0].text.contains(APRODIZOLUSTUR::noParametersText()));
    expectAligned();
}

TEST_F(ProblemReaderTest, DerivedRowsWithoutCodeCountFromTheCounterAsTheyAreRead)
{
    makeReference({{1, "AGIRLIK", "Kg/Kg"}}, {});
    // The counter starts at 100. The first row without a code takes 101, the stored 105 lifts the
    // counter, and the last row takes 106. Had the stored codes been gathered before numbering,
    // HP/KM would have become 106 instead.
    makeFile(dataFileFields(), problemRecords({{1, "Arpa", num(1, 3)}}, {{1, "AGIRLIK", "Kg/Kg", B11(), {num(1, 4)}},
                                                                       {0, "HP/KM", "Oran", B11(), {num(0, 4)}},
                                                                       {105, "Tahil_Grp", "%", B11(), {num(1, 4)}},
                                                                       {0, "Arpa_Kmb", "%", B11(), {num(1, 4)}}}));
    ASSERT_EQ(read(), 1);
    QList<int> codes;
    for (const BMGIRROW& r : problemModel().ABMGIR)
        codes.append(r.BMKOD);
    EXPECT_EQ(codes, QList<int>({1, 101, 105, 106}));
    // The next new row must lie beyond the codes given out during the read, or two derived rows
    // would share one.
    EXPECT_EQ(nextDerivedCode(problemModel()), 107);
}

// --- Unit conversion ---------------------------------------------------------------------------------

TEST_F(ProblemReaderTest, UnitConversionOfLimitsUnitsAndMatrixRows)
{
    struct Case {
        // The first group of members is what the file holds, the second what the model must hold
        // after the read.
        QString name, unit, fix, low, up;
        QStringList cells;
        QString newUnit, newFix, newLow, newUp;
        QStringList newCells;
        bool converted;      // listed in ACONVNAMES, limits/units/matrix flagged
        bool limitsChanged;  // LBMDEG
    };
    // The rule needs both name and unit: ME_KA in kcal/kg is divided by 1000, HP in the same unit
    // is not, nor is DEMIR in "%". Letter case and outer blanks of the unit do not count. Results
    // are rounded to four decimals, so 3000.56 becomes 3.0006 and 0.04 becomes 0.0000, not a
    // blank. For ratios over ME_KA or ME_RU only the limits are touched: 150 becomes 1.5, while 80
    // and 100 keep their value and are just written with four decimals.
    const QList<Case> cases = {
        {"ME_KA", " kcal/kg", B11(), num(2800, 3), B11(), {num(2850, 4), B11()},
         "MCal/Kg", B11(), num(2.8, 4), B11(), {num(2.85, 4), B11()}, true, true},
        {"ME_RU", "KCAL/KG", "3000.56", B11(), num(3300, 0), {num(1234.56, 4), num(0, 4)},
         "MCal/Kg", num(3.0006, 4), B11(), num(3.3, 4), {num(1.2346, 4), num(0, 4)}, true, true},
        {"ME_KA", "MCal/Kg", B11(), num(2.8, 4), B11(), {num(2.85, 4), num(3, 4)},
         "MCal/Kg", B11(), num(2.8, 4), B11(), {num(2.85, 4), num(3, 4)}, false, false},
        {"KOLIN", "mg/kg", B11(), num(1500, 2), B11(), {num(1234.56, 2), num(0.04, 4)},
         "g/Kg", B11(), num(1.5, 4), B11(), {num(1.2346, 4), num(0, 4)}, true, true},
        {"DEMIR", "MG/KG", B11(), B11(), num(80, 1), {num(50, 4), num(5, 4)},
         "g/Kg", B11(), B11(), num(0.08, 4), {num(0.05, 4), num(0.005, 4)}, true, true},
        {"DEMIR", "%", B11(), B11(), num(80, 1), {num(50, 4), num(5, 4)},
         "%", B11(), B11(), num(80, 1), {num(50, 4), num(5, 4)}, false, false},
        {"HP", "KCAL/KG", B11(), num(18, 2), B11(), {num(9, 4), num(40, 4)},
         "KCAL/KG", B11(), num(18, 2), B11(), {num(9, 4), num(40, 4)}, false, false},
        {"ME_KA/HP", "Oran", B11(), num(150, 2), num(80, 2), {num(250, 4), num(90, 4)},
         "Oran", B11(), num(1.5, 4), num(80, 4), {num(250, 4), num(90, 4)}, false, true},
        {"ME_RU/SHP", "Oran", num(100, 0), B11(), B11(), {num(1, 4), num(2, 4)},
         "Oran", num(100, 4), B11(), B11(), {num(1, 4), num(2, 4)}, false, false},
        {"HP/KM", "Oran", B11(), num(150, 2), B11(), {num(1, 4), num(2, 4)},
         "Oran", B11(), num(150, 2), B11(), {num(1, 4), num(2, 4)}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + " " + c.unit).toStdString());
        resetProblemModel();
        QFile::remove(path_);
        QList<Record> records = problemRecords({{1, "Arpa", num(1, 3)}, {2, "Bugday", num(2, 3)}},
                                               {{1, "AGIRLIK", "Kg/Kg", B11(), {num(1, 4), num(1, 4)}},
                                                {3, c.name, c.unit, B11(), c.cells}});
        // problemRecords fills no fixed value or upper limit, so these go in by hand. Record 1 is
        // the nutrient under test; record 0 holds AGIRLIK.
        records[1][pkd::BMSABIT] = c.fix;
        records[1][pkd::BMALTLIM] = c.low;
        records[1][pkd::BMUSTLIM] = c.up;
        makeFile(dataFileFields(), records);
        ASSERT_EQ(read(), 1);
        const ProblemModel& m = problemModel();
        const BMGIRROW& r = m.ABMGIR[1];
        EXPECT_EQ(m.ABMUNITS[1], c.newUnit.trimmed());
        // A row left alone keeps its unit as stored, padded to 11, while the list of units holds
        // the trimmed text. A converted row gets the new spelling in both places.
        if (c.converted)
            EXPECT_EQ(r.BMUNIT, pad(c.newUnit, 11));
        else
            EXPECT_EQ(r.BMUNIT, pad(c.unit, 11));
        EXPECT_EQ(r.BMFIX, pad(c.newFix, 11));
        EXPECT_EQ(r.BMLLIMIT, pad(c.newLow, 11));
        EXPECT_EQ(r.BMULIMIT, pad(c.newUp, 11));
        EXPECT_EQ(m.AMATRIS[1], c.newCells);
        EXPECT_EQ(m.ACONVNAMES, c.converted ? QStringList{c.name} : QStringList{});
        EXPECT_EQ(m.LMATDEG, c.converted);
        // Separate from the matrix flag: the ME_KA/HP case changes a limit and no cell, so it
        // raises this one alone.
        EXPECT_EQ(m.LBMDEG, c.limitsChanged);
        EXPECT_FALSE(m.LYMDEG || m.LPARMCHANGED);
    }
}

TEST_F(ProblemReaderTest, AConvertedProblemSavedAndReopenedIsNotConvertedTwice)
{
    // The nutrient rows hold different amounts in two units, so the second read would show a
    // repeated division at once: 2800 becomes 2.8, and a second pass would make it 0.0028.
    QList<Record> records = problemRecords({{1, "Arpa", num(1, 3)}, {2, "Bugday", num(2, 3)}},
                                           {{1, "AGIRLIK", "Kg/Kg", B11(), {num(1, 4), num(1, 4)}},
                                            {3, "ME_KA", "Kcal/Kg", num(2800, 0), {num(2850, 4), num(3100, 4)}},
                                            {4, "KOLIN", "mg/kg", num(1200, 0), {num(1500, 4), B11()}}});
    records[1][pkd::BMKCOZUM] = num(2950, 2);
    // A saved value may carry a star in front. The number behind it is converted like the others,
    // 1100 to 1.1, and the star is set directly before it, with the whole right-aligned in 11
    // characters.
    records[2][pkd::BMKCOZUM] = "*  1100.000";
    makeFile(dataFileFields(), records);
    ASSERT_EQ(read(), 1);
    const ModelSnapshot converted = ModelSnapshot::take();
    EXPECT_EQ(converted.ABMGIR[1].BMKCOZUM, num(2.95, 4)) << "the saved value follows the unit";
    EXPECT_EQ(converted.ABMGIR[2].BMKCOZUM, QStringLiteral("    *1.1000"));
    // Units and limits are saved under one flag and the matrix under the other. If only one were
    // raised, the file would pair the new unit with old contents or the reverse, and the next read
    // could not tell.
    ASSERT_TRUE(problemModel().LBMDEG && problemModel().LMATDEG) << "the converted problem must be saved whole";

    {
        // A save of what the reader flagged, into the same file.
        DbfTable t;
        // The inner block closes the table before the file is read again. Unlike writeModel, no
        // flag is set here, so the test also proves that the reader raised the ones the save
        // needs.
        ASSERT_TRUE(t.open(path_, DbfShare::Shared));
        PDBFUPDATE writer(problemModel(), t, [&t] { return t.appendBlank(); });
        ASSERT_TRUE(writer.RESULT);
    }
    resetProblemModel();
    ASSERT_EQ(read(), 1);
    const ProblemModel& m = problemModel();
    // The stored unit is now MCal/Kg or g/Kg, which is what keeps the reader from converting
    // again.
    EXPECT_TRUE(m.ACONVNAMES.isEmpty());
    EXPECT_FALSE(m.LBMDEG || m.LMATDEG);
    EXPECT_EQ(m.ABMUNITS, QStringList({"Kg/Kg", "MCal/Kg", "g/Kg"}));
    EXPECT_EQ(m.ABMGIR[1].BMLLIMIT, num(2.8, 4));
    EXPECT_EQ(m.AMATRIS[1], QStringList({num(2.85, 4), num(3.1, 4)}));
    EXPECT_EQ(m.AMATRIS[2], QStringList({num(1.5, 4), B11()}));
    EXPECT_EQ(m.ABMGIR, converted.ABMGIR);
    EXPECT_EQ(m.AMATRIS, converted.AMATRIS);
}

// A plain TEST without the fixture, as the function works on a name and its cells and touches
// neither the model nor a file.
TEST(ProblemReaderMatduzelt, RescalesOnlyTheConvertedNamesAndNonBlankCells)
{
    struct Case {
        QString name;
        QStringList cells, expected;
    };
    // Blank cells and a null text pass through unchanged. A starred cell is read as its number and
    // loses the star here: 12 gives 0.0120. Rounding is to four decimals, so 0.05 gives 0.0001 and
    // 1000.05 gives 1.0001. The name must match in letter case, which is why me_ka keeps 2850.
    const QList<Case> cases = {
        {"ME_KA", {num(2850, 4), B11(), QString(), "*  12.0000"}, {num(2.85, 4), B11(), QString(), num(0.012, 4)}},
        {"DEMIR", {num(0.05, 4), num(-120, 2)}, {num(0.0001, 4), num(-0.12, 4)}},
        {"KOLIN", {num(1.00005 * 1000, 4)}, {num(1.0001, 4)}},
        {"HP", {num(2850, 4)}, {num(2850, 4)}},
        {"me_ka", {num(2850, 4)}, {num(2850, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(MATDUZELT(c.name, c.cells), c.expected);
    }
}

// --- Reserved rows -----------------------------------------------------------------------------------

TEST_F(ProblemReaderTest, WeightAndDryMatterRowsGetTheirReservedNames)
{
    struct Case {
        QStringList names, expected;
    };
    // An alias is renamed only while the reserved name is not yet in the list, so KM and KMO side
    // by side both stay. Known spellings count letter by letter: Agirlik and AĞIRLIK become
    // AGIRLIK, but agirlik, Agırlık and kmo are left as they are.
    const QList<Case> cases = {
        {{"Ağırlık", "KM"}, {"AGIRLIK", "KM"}},
        {{"AGIRLIK", "Ağırlık"}, {"AGIRLIK", "Ağırlık"}},
        {{"agirlik", "Agirlik"}, {"agirlik", "AGIRLIK"}},
        {{"AĞIRLIK", "KMO"}, {"AGIRLIK", "KM"}},
        {{"KM", "KMO"}, {"KM", "KMO"}},
        {{"Agırlık", "kmo"}, {"Agırlık", "kmo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(" ").toStdString());
        resetProblemModel();
        QFile::remove(path_);
        QList<FileNutrient> nutrients;
        for (int i = 0; i < c.names.size(); ++i)
            nutrients.append({i + 1, c.names[i], "%", B11(), {num(1, 4)}});
        makeFile(dataFileFields(), problemRecords({{1, "Arpa", num(1, 3)}}, nutrients));
        ASSERT_EQ(read(), 1);
        const ProblemModel& m = problemModel();
        EXPECT_EQ(m.ABMNAMES, c.expected);
        // The name stands twice in the model, padded to 25 in the row and trimmed in the list. A
        // rename that reached one of them only would break later look-ups.
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(m.ABMGIR[i].BMNAME, pad(c.expected[i], 25));
        // The new name alone does not mark the problem as changed, so opening and closing such a
        // file asks for no save.
        EXPECT_FALSE(m.LBMDEG);
    }
}

// --- Report parameters -------------------------------------------------------------------------------

TEST_F(ProblemReaderTest, ParameterRecordsOfEveryShape)
{
    const QString b40 = blankText(40);
    struct Case {
        const char* what;
        QString text;  // the parameter record; "-" for none (the file ends at the marker)
        bool marker;
        QStringList expected;
        double savedCost;
        QString note;  // text of the warning, empty for none
        bool otherMarkerFirst = false;  // a marker of another kind stands between the matrix and this one
    };
    // Four entries are the least that is accepted; missing texts become 40 blanks and a missing
    // cost 11 blanks, which count as 0. With fewer, the defaults are taken as a set. When commas
    // inside a text give too many entries, the first six stay in place, the last is the cost, and
    // the rest are joined by blanks into the seventh: "Besi", "Ali", " Veli" become "Besi Ali
    // Veli".
    const QList<Case> cases = {
        {"eight entries", "K,500.00,TL,Kg,Firma,Yem,Ali,     12.345,", true,
         {"K", "500.00", "TL", "Kg", "Firma", "Yem", "Ali", "     12.345"}, 12.345, {}},
        {"seven entries keep company, feed name and preparer", "K,500.00,TL,Kg,Firma,Yem,Ali,", true,
         {"K", "500.00", "TL", "Kg", "Firma", "Yem", "Ali", B11()}, 0.0, {}},
        {"four entries", "K,500.00,TL,Kg,", true, {"K", "500.00", "TL", "Kg", b40, b40, b40, B11()}, 0.0, {}},
        {"five entries", "K,500.00,TL,Kg,Firma,", true, {"K", "500.00", "TL", "Kg", "Firma", b40, b40, B11()}, 0.0, {}},
        {"three entries", "K,500.00,TL,", true, defaultParameters(), 0.0, APRODIZOLUSTUR::noParametersText()},
        {"no marker", "K,500.00,TL,Kg,Firma,Yem,Ali,      9.000,", false, defaultParameters(), 0.0,
         APRODIZOLUSTUR::noParametersText()},
        {"marker without parameter record", "-", true, defaultParameters(), 0.0, APRODIZOLUSTUR::noParametersText()},
        {"commas inside a text", "K,500.00,TL,Kg,Yem San., Tic. A.Ş.,Besi,Ali, Veli,      7.500,", true,
         {"K", "500.00", "TL", "Kg", "Yem San.", " Tic. A.Ş.", "Besi Ali  Veli", "      7.500"}, 7.5,
         APRODIZOLUSTUR::parametersSplitText()},
        {"blank cost", "K,500.00,TL,Kg,Firma,Yem,Ali,           ,", true,
         {"K", "500.00", "TL", "Kg", "Firma", "Yem", "Ali", B11()}, 0.0, {}},
        {"another marker ends the matrix first", "K,500.00,TL,Kg,Firma,Yem,Ali,     12.345,", true,
         {"K", "500.00", "TL", "Kg", "Firma", "Yem", "Ali", "     12.345"}, 12.345, {}, true},
        {"only another marker", "K,500.00,TL,Kg,Firma,Yem,Ali,      9.000,", false, defaultParameters(), 0.0,
         APRODIZOLUSTUR::noParametersText(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        // A value that no case expects, so that an expected 0 proves the reader has set the cost
        // and not just left it.
        problemModel().NSAVEDCOST = 99.0;
        messages_.clear();
        QFile::remove(path_);
        QList<Record> records = problemRecords({{1, "Arpa", num(1, 3)}}, {{1, "AGIRLIK", "Kg/Kg", B11(), {num(1, 4)}}},
                                               c.text);
        // Record 1 is the marker, since there is one nutrient. Blanking it leaves the parameter
        // text in the file with nothing to announce it, and the reader must not take it.
        if (!c.marker)
            records[1][pkd::YMBMAT] = QString();
        // The parameter text is the last record here, so removing it makes the file end at the
        // marker.
        if (c.text == "-")
            records.removeLast();
        // The foreign marker goes between the matrix row and the real marker, which moves to
        // record 2. The reader has to stop collecting matrix rows at the first and still go on
        // looking for the second.
        if (c.otherMarkerFirst)
            records.insert(1, Record{{pkd::YMBMAT, QStringLiteral("Eski_Bilgileri_Kaydi")}});
        makeFile(dataFileFields(), records);
        ASSERT_EQ(read(), 1);
        const ProblemModel& m = problemModel();
        EXPECT_EQ(m.APARMS, c.expected);
        EXPECT_DOUBLE_EQ(m.NSAVEDCOST, c.savedCost);
        if (c.note.isEmpty()) {
            EXPECT_TRUE(messages_.shown.isEmpty());
        } else {
            ASSERT_EQ(messages_.shown.size(), 1);
            EXPECT_EQ(messages_.shown[0].caption, QStringLiteral("Uyarı..."));
            EXPECT_TRUE(messages_.shown[0].text.contains(c.note));
        }
        EXPECT_FALSE(m.LPARMCHANGED);
        expectAligned();
    }
}

// --- Malformed files ---------------------------------------------------------------------------------

TEST_F(ProblemReaderTest, MalformedMatrixRowsAreNormalisedAndReported)
{
    struct Case {
        const char* what;
        QList<QString> stored;  // YMBMAT of the nutrient records (2 rows, 2 feedstuffs)
        QList<QStringList> expected;
        bool told;
    };
    const QString a = num(1, 4), b = num(2, 4), c3 = num(3, 4);
    // Each stored cell ends with a comma, so what follows the last one is no cell and is dropped
    // without a word. A text with no comma has no cells and gives a blank row. Missing cells are
    // filled with blanks at the end and surplus ones are cut; those are the cases the user is told
    // about.
    const QList<Case> cases = {
        {"well formed", {row({a, a}), row({b, c3})}, {{a, a}, {b, c3}}, false},
        {"short row", {row({a, a}), row({b})}, {{a, a}, {b, B11()}}, true},
        {"long row", {row({a, a, a}), row({b, c3})}, {{a, a}, {b, c3}}, true},
        {"row without commas", {row({a, a}), "garbage"}, {{a, a}, {B11(), B11()}}, true},
        {"text after the last comma is dropped", {row({a, a}) + "1.0", row({b, c3})}, {{a, a}, {b, c3}}, false},
        // Rows of ASCII bytes and rows with letters of the code page's upper half are cut alike.
        {"a letter of the upper half after the last comma", {row({a, a}) + QStringLiteral("ğ"), row({b, c3})},
         {{a, a}, {b, c3}}, false},
        {"white space after the last comma", {row({a, a}) + "\t ", row({b, c3}) + "\r\n"}, {{a, a}, {b, c3}}, false},
        {"repeated cells", {row({a, a}), row({a, a})}, {{a, a}, {a, a}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        messages_.clear();
        QFile::remove(path_);
        QList<Record> records = problemRecords({{1, "Arpa", num(1, 3)}, {2, "Bugday", num(1, 3)}},
                                               {{1, "AGIRLIK", "Kg/Kg", B11(), {}}, {2, "KM", "%", B11(), {}}});
        // The rows built by problemRecords are empty and get replaced, because the test needs the
        // exact text in the field.
        records[0][pkd::YMBMAT] = c.stored[0];
        records[1][pkd::YMBMAT] = c.stored[1];
        makeFile(dataFileFields(), records);
        ASSERT_EQ(read(), 1);
        EXPECT_EQ(problemModel().AMATRIS, c.expected);
        for (int i = 0; i < problemModel().AMATRIS.size(); ++i) {
            const QStringList& cells = problemModel().AMATRIS[i];
            // The values kept beside the texts must belong to the row after it was cut or filled.
            // Values taken from the stored text would be one too few for the short row.
            const std::vector<double>& values = problemModel().matrixValues.rowValues(i, cells);
            for (int j = 0; j < cells.size(); ++j)
                EXPECT_EQ(values[std::size_t(j)], MatrixValueCache::valueOf(cells[j])) << "row " << i << ", cell " << j;
        }
        expectAligned();
        if (c.told) {
            // One box for the file, however many rows were put right.
            ASSERT_EQ(messages_.shown.size(), 1);
            EXPECT_TRUE(messages_.shown[0].text.contains(APRODIZOLUSTUR::matrixNormalisedText()));
        } else {
            EXPECT_TRUE(messages_.shown.isEmpty());
        }
    }
}

TEST_F(ProblemReaderTest, MatrixRowCountsAreCutSilentlyOrPaddedWithANote)
{
    const QString a = num(1, 4);
    // More matrix rows than nutrient rows (no marker: the parameter text is read as a matrix row too).
    QList<Record> records = problemRecords({{1, "Arpa", num(1, 3)}}, {{1, "AGIRLIK", "Kg/Kg", B11(), {a}}});
    // This overwrites the marker, so three records now look like matrix rows to the reader while
    // there is one nutrient. The surplus is dropped, and the row with 7.0000 must not appear.
    records[1][pkd::YMBMAT] = row({num(7, 4)});
    makeFile(dataFileFields(), records);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(problemModel().AMATRIS, QList<QStringList>({{a}}));
    ASSERT_EQ(messages_.shown.size(), 1) << "only the missing parameters are worth a note";
    EXPECT_FALSE(messages_.shown[0].text.contains(APRODIZOLUSTUR::matrixNormalisedText()));

    // Fewer matrix rows than nutrient rows.
    resetProblemModel();
    messages_.clear();
    QFile::remove(path_);
    records = problemRecords({{1, "Arpa", num(1, 3)}},
                             {{1, "AGIRLIK", "Kg/Kg", B11(), {a}}, {2, "KM", "%", B11(), {a}}, {3, "HP", "%", B11(), {a}}});
    // With three nutrients the marker belongs in record 3. Moved up to record 2, it takes the
    // place of the third matrix row, and that nutrient gets a blank one.
    records[2][pkd::YMBMAT] = PKDMARKER;
    records[3][pkd::YMBMAT] = standardParameterText();
    records[4][pkd::YMBMAT] = QString();
    makeFile(dataFileFields(), records);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(problemModel().AMATRIS, QList<QStringList>({{a}, {a}, {B11()}}));
    // The parameters are found behind the marker wherever it stands, not at a place worked out
    // from the number of nutrients.
    EXPECT_EQ(problemModel().APARMS[1], QStringLiteral("500.00"));
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.shown[0].text.contains(APRODIZOLUSTUR::matrixNormalisedText()));
    expectAligned();
}

TEST_F(ProblemReaderTest, AFileWithoutTheLayoutIsRefusedAndTheModelKept)
{
    struct Case {
        const char* what;
        QString field;  // field replaced or removed
        char type;      // 0: removed
        QString told;
    };
    // The checks cover both ways a layout can be wrong: a field that is missing and a field of the
    // wrong type. The message has to name the field.
    const QList<Case> cases = {
        {"matrix field missing", "YMBMAT", 0, "YMBMAT alanı yok."},
        {"nutrient name missing", "BMADI", 0, "BMADI alanı yok."},
        {"feedstuff name numeric", "YMADI", 'N', "YMADI alanının tipi uygun değil."},
        {"stock flag as text", "YMSTOKVY", 'C', "YMSTOKVY alanının tipi uygun değil."},
        {"code as text", "BMKOD", 'C', "BMKOD alanının tipi uygun değil."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        messages_.clear();
        QFile::remove(path_);
        QList<DbfField> fields;
        for (DbfField f : dataFileFields()) {
            if (f.name == c.field) {
                // Type 0 stands for a removed field, so it is left out of the new list.
                if (!c.type)
                    continue;
                f.type = c.type;
                f.width = c.type == 'N' ? 5 : 3;
            }
            fields.append(f);
        }
        ASSERT_TRUE(DbfTable::create(path_, fields));
        {
            // With a record in it the file is not refused for being empty; the layout is what
            // remains to object to.
            DbfTable t;
            ASSERT_TRUE(t.open(path_));
            ASSERT_TRUE(t.appendBlank());
        }
        // A mark left in the model. If the reader cleared or filled any names before checking the
        // layout, it would be gone, and a user would lose the open problem to a file that cannot
        // be read.
        problemModel().AYMNAMES = {"önceki"};
        EXPECT_EQ(read(), 0);
        EXPECT_EQ(problemModel().AYMNAMES, QStringList({"önceki"}));
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].kind, 16);
        EXPECT_TRUE(messages_.shown[0].text.startsWith(APRODIZOLUSTUR::readFailedText()));
        EXPECT_TRUE(messages_.shown[0].text.contains(c.told));
    }

    // Without an open data file.
    messages_.clear();
    // The reader must notice by itself that there is no file, and report it with the result 0 and
    // one box.
    problemModel().ODATAFILE.reset();
    APRODIZOLUSTUR reader(problemModel());
    EXPECT_EQ(reader.RESULT, 0);
    EXPECT_EQ(messages_.shown.size(), 1);
}

TEST_F(ProblemReaderTest, RecordsWithOnlyOneListFilledContributeToThatListAlone)
{
    // Record 2 holds a nutrient but no feedstuff; record 3 a feedstuff but no nutrient.
    QList<Record> records = problemRecords({{1, "Arpa", num(1, 3)}, {2, "", ""}, {3, "Soya", num(3, 3)}},
                                           {{1, "AGIRLIK", "Kg/Kg", B11(), {num(1, 4), num(1, 4)}},
                                            {2, "KM", "%", B11(), {num(88, 4), num(90, 4)}}});
    // An empty name is what makes a record count for nothing in a list. The matrix rows have two
    // cells for two named feedstuffs, so the second cell belongs to Soya although Soya stands in
    // the third record.
    makeFile(dataFileFields(), records);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(problemModel().AYMNAMES, QStringList({"Arpa", "Soya"}));
    EXPECT_EQ(problemModel().ABMNAMES, QStringList({"AGIRLIK", "KM"}));
    expectAligned();
}

// --- Reference road ----------------------------------------------------------------------------------

class ProblemReaderReferenceTest : public ProblemReaderTest {
protected:
    // The base part has to run first: it resets the program state, which holds the source setting,
    // and points the folders at the temporary directory.
    void SetUp() override
    {
        ProblemReaderTest::SetUp();
        programFolders.referenceSource(true);
        // Soya has no price, so the fallback to the file can be seen. The order 3, 0, 2, 1 stores
        // the definitions as ME_KA, AGIRLIK, HP, KM: HP is in third place both as column and as
        // definition, the others are not.
        makeReference({{1, "AGIRLIK", "Kg/Kg"}, {2, "KM", "%"}, {3, "HP", "%"}, {4, "ME_KA", "MCal/Kg"}},
                      {{1, "Arpa", num(12.5, 3), true,
                        {{"AGIRLIK", num(1, 4)}, {"KM", num(88, 4)}, {"HP", num(11, 4)}, {"ME_KA", num(2.8, 4)}}},
                       {2, "Mısır", num(15, 3), false,
                        {{"AGIRLIK", num(1, 4)}, {"KM", num(87, 4)}, {"HP", num(8.5, 4)}, {"ME_KA", num(3.3, 4)}}},
                       {3, "Soya", B11(), true,
                        {{"AGIRLIK", num(1, 4)}, {"KM", num(90, 4)}, {"HP", num(44, 4)}, {"ME_KA", num(2.4, 4)}}}},
                      {3, 0, 2, 1});  // definitions stored in another order than the columns
    }

    // A problem of three reference feedstuffs plus `extraFeeds`, the nutrient rows given, and stored
    // file contents that differ from the reference values.
    void makeProblem(const QList<FileNutrient>& nutrients, const QList<FileFeedstuff>& extraFeeds = {})
    {
        // Prices of 1, 2, 3 and stock flags opposite to the reference, so for each value in the
        // model it is clear which source it came from.
        QList<FileFeedstuff> feeds = {{1, "Arpa", num(1, 3), false}, {2, "Mısır", num(2, 3), true},
                                      {3, "Soya", num(3, 3), false}};
        feeds += extraFeeds;
        makeFile(dataFileFields(), problemRecords(feeds, nutrients));
    }
    // The count must be the number of feedstuffs in the problem, extra ones included, or the rows
    // would be put right by the reader and a box would appear.
    static QStringList cells(int count, double value)
    {
        return QStringList(count, num(value, 4));
    }
};

TEST_F(ProblemReaderReferenceTest, KnownNamesTakePricesStockContentsAndUnitsFromTheReference)
{
    // The unit "x" occurs in no definition, and the contents of 5 in no column. Whatever still
    // shows them after the read was not taken from the reference.
    makeProblem({{1, "AGIRLIK", "x", B11(), cells(3, 5)},
                 {2, "KM", "x", B11(), cells(3, 5)},
                 {3, "HP", "x", B11(), cells(3, 5)},
                 {101, "HP/KM", "x", B11(), cells(3, 5)},
                 {102, "Tahil_Grp", "x", B11(), {num(1, 4), num(1, 4), num(0, 4)}}});
    ScriptedMatcher matcher;
    ASSERT_EQ(read(&matcher), 1);
    EXPECT_TRUE(matcher.asked.isEmpty());
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.AYMGIR[0].YMPRICE, num(12.5, 3));
    EXPECT_EQ(m.AYMGIR[1].YMPRICE, num(15, 3));
    EXPECT_EQ(m.AYMGIR[2].YMPRICE, num(3, 3)) << "an empty reference price keeps the file's price";
    EXPECT_EQ(m.AYMSTOK, QList<bool>({true, false, true}));
    EXPECT_EQ(m.AMATRIS[1], QStringList({num(88, 4), num(87, 4), num(90, 4)})) << "deciphered contents";
    EXPECT_EQ(m.AMATRIS[2], QStringList({num(11, 4), num(8.5, 4), num(44, 4)}));
    // A ratio row has no column in the reference. It is worked out anew from the rows of its two
    // parts, so the stored 5 is lost: 11 / 88 gives 0.1250 for Arpa.
    EXPECT_EQ(m.AMATRIS[3], ratioRowCells(m.AMATRIS[2], m.AMATRIS[1]));
    EXPECT_EQ(m.AMATRIS[3][0], num(MROUND(11.0 / 88.0, 4), 4));
    EXPECT_EQ(m.AMATRIS[4], QStringList({num(1, 4), num(1, 4), num(0, 4)})) << "group row from the file";
    EXPECT_EQ(m.ABMUNITS, QStringList({"Kg/Kg", "%", "%", "Oran", "%"})) << "units by abbreviation";
    EXPECT_EQ(m.ABMGIR[0].BMUNIT, pad("Kg/Kg", 11));
    EXPECT_EQ(m.APARMS[1], QStringLiteral("500.00"));
    // Fresh values from the reference are the normal course of this way of reading and do not
    // count as changes by the user, although they differ from the file.
    EXPECT_FALSE(m.LYMDEG || m.LBMDEG || m.LMATDEG || m.LYMSTOKDEG);
    EXPECT_EQ(openedTables().OREFMAT, nullptr);
    EXPECT_EQ(openedTables().OBMDESC, nullptr);
    EXPECT_TRUE(messages_.shown.isEmpty());
    expectAligned();
}

TEST_F(ProblemReaderReferenceTest, UnknownNutrientChosenSkippedOrCancelled)
{
    struct Case {
        const char* what;
        NameMatchAnswer answer;
        int result;
        QStringList names;
        bool bmChanged, matChanged;
    };
    // A choice changes the nutrient's name but not the shape of the matrix, so one flag is raised.
    // A skip removes a row and raises both. A cancel leaves the names as the file has them and
    // raises none.
    const QList<Case> cases = {
        {"chosen", choose(2), 1, {"AGIRLIK", "HP", "Tahil_Grp"}, true, false},
        {"skipped", skip(), 1, {"AGIRLIK", "Tahil_Grp"}, true, true},
        {"cancelled", cancel(), 0, {"AGIRLIK", "HAMPROTEIN", "Tahil_Grp"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        messages_.clear();
        QFile::remove(path_);
        // The unknown row stands before the group row, whose stored row is in record 3.
        makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(3, 1)},
                     {0, "HAMPROTEIN", "%", B11(), cells(3, 5)},
                     {102, "Tahil_Grp", "%", B11(), {num(0, 4), num(1, 4), num(1, 4)}}});
        ScriptedMatcher matcher;
        matcher.answers = {c.answer};
        ASSERT_EQ(read(&matcher), c.result);
        ASSERT_EQ(matcher.asked.size(), 1);
        EXPECT_EQ(matcher.asked[0].caption, QStringLiteral("Besin Maddelerini Eşleştir"));
        EXPECT_EQ(matcher.asked[0].name, QStringLiteral("HAMPROTEIN"));
        // The candidates come in the order of the matrix columns, not in that of the stored
        // definitions, and so choose(2) is HP.
        EXPECT_EQ(matcher.asked[0].candidates, QStringList({"AGIRLIK", "KM", "HP", "ME_KA"}));
        const ProblemModel& m = problemModel();
        EXPECT_EQ(m.ABMNAMES, c.names);
        EXPECT_EQ(m.LBMDEG, c.bmChanged);
        EXPECT_EQ(m.LMATDEG, c.matChanged);
        EXPECT_EQ(openedTables().OREFMAT, nullptr);
        if (c.result == 0) {
            ASSERT_EQ(messages_.shown.size(), 1);
            EXPECT_EQ(messages_.shown[0].caption, QStringLiteral("Bilgi..."));
            EXPECT_EQ(messages_.shown[0].text, APRODIZOLUSTUR::cancelledText());
            EXPECT_EQ(messages_.shown[0].kind, 64);
            EXPECT_TRUE(m.APARMS.isEmpty()) << "parameters are not read after a cancel";
            continue;
        }
        EXPECT_TRUE(messages_.shown.isEmpty());
        // After a skip the group row is second in the list but its cells are in record 3. Taking
        // the stored row by list position would give it the 5s of the skipped nutrient.
        EXPECT_EQ(m.AMATRIS.last(), QStringList({num(0, 4), num(1, 4), num(1, 4)}))
            << "the group row keeps the row stored with it";
        if (c.answer.result == NameMatchAnswer::Chosen) {
            EXPECT_EQ(m.ABMGIR[1].BMNAME, pad("HP", 25));
            EXPECT_EQ(m.ABMGIR[1].BMKOD, 0) << "the row keeps its code";
            EXPECT_EQ(m.ABMUNITS[1], QStringLiteral("%"));
            EXPECT_EQ(m.AMATRIS[1], QStringList({num(11, 4), num(8.5, 4), num(44, 4)}));
        }
        expectAligned();
    }
}

TEST_F(ProblemReaderReferenceTest, UnknownFeedstuffChosenSkippedOrCancelled)
{
    struct Case {
        const char* what;
        NameMatchAnswer answer;
        int result;
        QStringList names;
    };
    // Choosing a feedstuff that is already in the problem is allowed, and Mısır then stands there
    // twice. The cancelled case keeps the unknown name.
    const QList<Case> cases = {
        {"chosen", choose(1), 1, {"Arpa", "Mısır", "Soya", "Mısır"}},
        {"skipped", skip(), 1, {"Arpa", "Mısır", "Soya"}},
        {"cancelled", cancel(), 0, {"Arpa", "Mısır", "Soya", "Mısır Kırığı"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        messages_.clear();
        QFile::remove(path_);
        makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(4, 1)}, {3, "HP", "%", B11(), cells(4, 5)}},
                    {{5, "Mısır Kırığı", num(9, 3), true}});
        ScriptedMatcher matcher;
        matcher.answers = {c.answer};
        ASSERT_EQ(read(&matcher), c.result);
        ASSERT_EQ(matcher.asked.size(), 1);
        EXPECT_EQ(matcher.asked[0].caption, QStringLiteral("Yem Maddelerini Eşleştir"));
        EXPECT_EQ(matcher.asked[0].name, QStringLiteral("Mısır Kırığı"));
        EXPECT_EQ(matcher.asked[0].candidates, QStringList({"Arpa", "Mısır", "Soya"}));
        EXPECT_EQ(matcher.asked[0].candidateCodes, QList<int>({1, 2, 3}));
        const ProblemModel& m = problemModel();
        EXPECT_EQ(m.AYMNAMES, c.names);
        if (c.result == 0) {
            EXPECT_FALSE(m.LYMDEG || m.LYMSTOKDEG || m.LMATDEG);
            ASSERT_EQ(messages_.shown.size(), 1);
            EXPECT_EQ(messages_.shown[0].text, APRODIZOLUSTUR::cancelledText());
            continue;
        }
        expectAligned();
        if (c.answer.result == NameMatchAnswer::Chosen) {
            // A feedstuff takes over the code of the chosen record, here 2, along with its name,
            // price, stock flag and contents. The file had 9.000 and in stock; the reference says
            // 15.000 and not in stock.
            EXPECT_EQ(m.AYMGIR[3].YMKOD, 2);
            EXPECT_EQ(m.AYMGIR[3].YMNAME, pad("Mısır", 25));
            EXPECT_EQ(m.AYMGIR[3].YMPRICE, num(15, 3));
            EXPECT_FALSE(m.AYMSTOK[3]);
            EXPECT_EQ(m.AMATRIS[1][3], num(8.5, 4));
            EXPECT_TRUE(m.LYMDEG);
            EXPECT_FALSE(m.LYMSTOKDEG);
        } else {
            EXPECT_EQ(m.AYMSTOK.size(), 3);
            // The skipped feedstuff must leave every list that runs by feedstuff: the rows, the
            // stock flags and its cell in each matrix row.
            EXPECT_EQ(m.AMATRIS[1], QStringList({num(11, 4), num(8.5, 4), num(44, 4)}));
            EXPECT_TRUE(m.LYMDEG && m.LYMSTOKDEG && m.LMATDEG);
        }
    }
}

// A source the caller names wins over the setting, and the setting stays as it is.
TEST_F(ProblemReaderReferenceTest, TheSourceGivenWinsOverTheSetting)
{
    using Source = APRODIZOLUSTUR::Source;
    // The setting and the source are combined in full, two by three. Only Source::Setting looks at
    // the setting; the other two decide by themselves.
    const struct {
        bool setting;
        Source source;
        bool reference;  // prices and contents from the reference matrix
    } cases[] = {{true, Source::Setting, true},  {true, Source::File, false},     {false, Source::Setting, false},
                 {false, Source::Reference, true}, {true, Source::Reference, true}, {false, Source::File, false}};
    for (const auto& c : cases) {
        makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(3, 1)}, {2, "KM", "%", B11(), cells(3, 5)}});
        resetProblemModel();
        // Set again for each case, after the model is reset and before the read, because a read
        // takes the setting as it finds it.
        programFolders.referenceSource(c.setting);
        ScriptedMatcher matcher;
        ASSERT_EQ(read(&matcher, c.source), 1) << int(c.source) << c.setting;
        const ProblemModel& m = problemModel();
        EXPECT_EQ(m.AYMGIR[0].YMPRICE, c.reference ? num(12.5, 3) : num(1, 3)) << int(c.source) << c.setting;
        EXPECT_EQ(m.AMATRIS[1][0], c.reference ? num(88, 4) : num(5, 4)) << int(c.source) << c.setting;
        // The source is given for one read. Were the setting changed with it, the next problem
        // would be opened from the wrong place.
        EXPECT_EQ(programState().LREFMATSOURCE, c.setting);
    }
}

TEST_F(ProblemReaderReferenceTest, AMatchedProblemSavedReadsBackTheSameFromTheFile)
{
    // Five cells a row for the three reference feedstuffs and the two extra ones. The group row
    // has a different pattern from the filler rows, so a column removed at the wrong place can be
    // seen.
    makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(5, 1)},
                 {0, "HAMPROTEIN", "%", B11(), cells(5, 5)},
                 {3, "HP", "%", B11(), cells(5, 5)},
                 {101, "HP/KM", "Oran", B11(), cells(5, 5)},
                 {2, "KMO", "%", B11(), cells(5, 5)},
                 {102, "Tahil_Grp", "%", B11(), {num(1, 4), num(0, 4), num(0, 4), num(1, 4), num(1, 4)}}},
                {{5, "Mısır Kırığı", num(9, 3), true}, {6, "Bilinmez", num(4, 3), true}});
    ScriptedMatcher matcher;
    // There are three unknown names: HAMPROTEIN, Mısır Kırığı and Bilinmez. KMO is not asked
    // about, as it takes its reserved name KM. One nutrient and one feedstuff are skipped, and the
    // remaining feedstuff becomes a second Arpa.
    matcher.answers = {skip(), choose(0), skip()};
    ASSERT_EQ(read(&matcher), 1);
    ASSERT_EQ(matcher.asked.size(), 3);
    const ModelSnapshot matched = ModelSnapshot::take();
    EXPECT_EQ(matched.ABMNAMES, QStringList({"AGIRLIK", "HP", "HP/KM", "KM", "Tahil_Grp"}));
    EXPECT_EQ(matched.AYMNAMES, QStringList({"Arpa", "Mısır", "Soya", "Arpa"}));
    EXPECT_EQ(matched.AMATRIS[4], QStringList({num(1, 4), num(0, 4), num(0, 4), num(1, 4)}));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(path_, DbfShare::Shared));
        PDBFUPDATE writer(problemModel(), t, [&t] { return t.appendBlank(); });
        ASSERT_TRUE(writer.RESULT);
    }
    resetProblemModel();
    // From here the file is the only source. Equal lists then prove that what was taken from the
    // reference and from the answers has really been saved, and that the records left over from
    // the longer lists are no longer read.
    programFolders.referenceSource(false);
    ASSERT_EQ(read(), 1);
    const ModelSnapshot back = ModelSnapshot::take();
    EXPECT_EQ(back.AYMGIR, matched.AYMGIR);
    EXPECT_EQ(back.AYMNAMES, matched.AYMNAMES);
    EXPECT_EQ(back.AYMSTOK, matched.AYMSTOK);
    EXPECT_EQ(back.ABMGIR, matched.ABMGIR);
    EXPECT_EQ(back.ABMUNITS, matched.ABMUNITS);
    EXPECT_EQ(back.AMATRIS, matched.AMATRIS);
    EXPECT_EQ(back.APARMS, matched.APARMS);
    expectAligned();
}

TEST_F(ProblemReaderReferenceTest, CodesAboveHundredTieToTheReferenceOrKeepTheFile)
{
    // "Eski Arpa" (101) is reference code 1; "Kayıp" (150) points at code 50, which no record has;
    // "Yerel" (100) is neither matched nor filled.
    makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(6, 1)}, {3, "HP", "%", B11(), cells(6, 5)}},
                {{101, "Eski Arpa", num(7, 3), false}, {150, "Kayıp", num(8, 3), false}, {100, "Yerel", num(6, 3), false}});
    ScriptedMatcher matcher;
    ASSERT_EQ(read(&matcher), 1);
    // Codes from 100 up are settled without the user: they lead to a reference record or the
    // feedstuff keeps what the file says.
    EXPECT_TRUE(matcher.asked.isEmpty());
    const ProblemModel& m = problemModel();
    // Code 101 less 100 is 1, the record of Arpa, so this row gets its price, stock flag and
    // contents despite its own name.
    EXPECT_EQ(m.AYMGIR[3].YMPRICE, num(12.5, 3));
    EXPECT_TRUE(m.AYMSTOK[3]);
    EXPECT_EQ(m.AMATRIS[1][3], num(11, 4));
    // The file prices of rows 4 and 5. Code 150 leads to 50, which is not in the table, and code
    // 100 leads to no record at all.
    const QList<double> filePrices = {8, 6};
    for (int j : {4, 5}) {
        SCOPED_TRACE(j);
        EXPECT_EQ(m.AYMGIR[j].YMPRICE, num(filePrices[j - 4], 3)) << "file price kept";
        EXPECT_FALSE(m.AYMSTOK[j]) << "file stock flag kept";
        EXPECT_EQ(m.AMATRIS[1][j], num(5, 4)) << "file contents kept";
    }
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].kind, 64);
    // Just the failed link is worth telling. Code 100 is a feedstuff with no link to begin with,
    // so its name must not be in the box.
    EXPECT_TRUE(messages_.shown[0].text.startsWith(APRODIZOLUSTUR::referenceNotFoundText()));
    EXPECT_TRUE(messages_.shown[0].text.contains(QStringLiteral("Kayıp")));
    EXPECT_FALSE(messages_.shown[0].text.contains(QStringLiteral("Yerel")));
    expectAligned();
}

TEST_F(ProblemReaderReferenceTest, RatioRowsAreRecomputedOrDroppedWithoutTheirParts)
{
    // The ratio ME_KA/HP stands before HP, so it can be worked out only when the contents of all
    // rows are known. HP/NISASTA has no NISASTA row to divide by and is dropped without a
    // question.
    makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(3, 1)},
                 {4, "ME_KA", "MCal/Kg", B11(), cells(3, 5)},
                 {101, "ME_KA/HP", "Oran", num(150, 2), cells(3, 5)},
                 {3, "HP", "%", B11(), cells(3, 5)},
                 {102, "HP/NISASTA", "Oran", B11(), cells(3, 5)}});
    ASSERT_EQ(read(), 1);
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.ABMNAMES, QStringList({"AGIRLIK", "ME_KA", "ME_KA/HP", "HP"}));
    // Numerator over denominator, feedstuff by feedstuff: 2.8 / 11 is 0.2545, 3.3 / 8.5 is 0.3882
    // and 2.4 / 44 is 0.0545.
    EXPECT_EQ(m.AMATRIS[2], QStringList({num(MROUND(2.8 / 11, 4), 4), num(MROUND(3.3 / 8.5, 4), 4),
                                         num(MROUND(2.4 / 44, 4), 4)}));
    // Independent of the recomputed contents, the limit of 150 is brought to 1.5 as it is when
    // reading from the file.
    EXPECT_EQ(m.ABMGIR[2].BMLLIMIT, num(1.5, 4));
    EXPECT_EQ(m.ABMUNITS, QStringList({"Kg/Kg", "MCal/Kg", "Oran", "%"}));
    EXPECT_TRUE(m.LBMDEG && m.LMATDEG);
    expectAligned();
}

TEST_F(ProblemReaderReferenceTest, AConvertedRowTakesTheReferenceContentsAndIsFlagged)
{
    makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(3, 1)}, {4, "ME_KA", "kcal/kg", num(2800, 0), cells(3, 2900)}});
    ASSERT_EQ(read(), 1);
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.ABMGIR[1].BMLLIMIT, num(2.8, 4));
    EXPECT_EQ(m.ABMUNITS[1], QStringLiteral("MCal/Kg"));
    // The reference contents are already in MCal/Kg and must not be divided by 1000. The
    // conversion applies to what came from the file, here the limit.
    EXPECT_EQ(m.AMATRIS[1], QStringList({num(2.8, 4), num(3.3, 4), num(2.4, 4)}));
    EXPECT_TRUE(m.LBMDEG && m.LMATDEG);
}

TEST_F(ProblemReaderReferenceTest, ContentsAreStoredEncipheredAndUnitsFallBackToTheColumnPosition)
{
    {
        // What the reader deciphers is not plain on disk.
        DbfTable raw;
        // Opened as a plain table, without the deciphering server, to see the bytes as they are
        // stored. Nutrient contents and prices are enciphered, the feedstuff name is not.
        ASSERT_TRUE(raw.open(dir_.filePath("PVNREFMAT.DBF")));
        ASSERT_TRUE(raw.goTo(1));
        EXPECT_NE(raw.fieldGet("HP").toString(), num(11, 4));
        EXPECT_NE(raw.fieldGet("FIATI").toString(), num(12.5, 3));
        EXPECT_EQ(raw.fieldGet("YM_ADI").toString().trimmed(), QStringLiteral("Arpa"));
    }
    {
        // The definition of the HP column (record 3) lost its abbreviation: its unit is taken by position.
        DbfTable desc;
        ASSERT_TRUE(desc.open(dir_.filePath("PVNBMDESC.DBF")));
        // The definitions were stored in the order 3, 0, 2, 1, which puts HP in the third record.
        // The assertion after it guards this assumption.
        ASSERT_TRUE(desc.goTo(3));
        ASSERT_EQ(desc.fieldGet("ABRRE").toString().trimmed(), QStringLiteral("HP"));
        ASSERT_TRUE(desc.fieldPut("ABRRE", QStringLiteral("H.P.")));
        ASSERT_TRUE(desc.fieldPut("UNIT", QStringLiteral("g/kg")));
    }
    makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(3, 1)}, {3, "HP", "%", B11(), cells(3, 5)},
                 {2, "KM", "x", B11(), cells(3, 5)}});
    ASSERT_EQ(read(), 1);
    const ProblemModel& m = problemModel();
    // HP is no longer found by abbreviation, so the third definition answers for the third
    // nutrient column, with g/kg. KM is still found by name in the fourth record; by position it
    // would have met AGIRLIK's unit instead of "%".
    EXPECT_EQ(m.ABMUNITS, QStringList({"Kg/Kg", "g/kg", "%"}));
    EXPECT_EQ(m.AMATRIS[1], QStringList({num(11, 4), num(8.5, 4), num(44, 4)}));
}

TEST_F(ProblemReaderReferenceTest, MissingReferenceTablesStopTheRead)
{
    makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(3, 1)}});
    struct Case {
        const char* file;
    };
    // The removals add up, so the second round runs with both tables gone. That is why the last
    // box is compared and the number of boxes is not.
    for (const Case& c : QList<Case>{{"PVNBMDESC.DBF"}, {"PVNREFMAT.DBF"}}) {
        SCOPED_TRACE(c.file);
        resetProblemModel();
        messages_.clear();
        ASSERT_TRUE(QFile::remove(dir_.filePath(c.file)));
        EXPECT_EQ(read(), 0);
        ASSERT_FALSE(messages_.shown.isEmpty());
        EXPECT_EQ(messages_.shown.last().text, QStringLiteral("%1 dosyası yok..!").arg(c.file));
        // The read stops before the parameters, so nothing that looks like a complete problem is
        // left.
        EXPECT_TRUE(problemModel().APARMS.isEmpty());
        EXPECT_EQ(openedTables().OREFMAT, nullptr);
    }
}

TEST_F(ProblemReaderReferenceTest, WithoutAMatcherTheReadStopsInsteadOfGuessing)
{
    makeProblem({{1, "AGIRLIK", "Kg/Kg", B11(), cells(3, 1)}, {0, "HAMPROTEIN", "%", B11(), cells(3, 5)}});
    // With nobody to ask, an unknown name counts as a cancel. Dropping the row or picking a
    // similar name would change the problem without the user knowing.
    EXPECT_EQ(read(), 0);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, APRODIZOLUSTUR::cancelledText());

    // An installed matcher is asked when none is given; a choice outside the list is no choice.
    resetProblemModel();
    messages_.clear();
    ScriptedMatcher matcher;
    // There are four candidates, so index 17 points past the list. It must end the read like a
    // cancel and not be used as an index.
    matcher.answers = {choose(17)};
    // Installed for the rest of this scope. The read below passes no matcher, so the reader turns
    // to this one.
    ScopedNameMatcher scope(&matcher);
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(matcher.asked.size(), 1);
}

TEST_F(ProblemReaderReferenceTest, OrecnoseekFindsTheFirstRecordAndKeepsThePosition)
{
    ASSERT_TRUE(RMDATAFOPEN());
    CRYPTDBSERVER& ref = *openedTables().OREFMAT;
    // Stands on a record that none of the searches asks for, so a search that forgot to return to
    // it would be noticed.
    ASSERT_TRUE(ref.goTo(2));
    EXPECT_EQ(APRODIZOLUSTUR::ORECNOSEEK(ref, 3), 3);
    EXPECT_EQ(ref.recNo(), 2);
    EXPECT_EQ(APRODIZOLUSTUR::ORECNOSEEK(ref, 1), 1);
    // Record numbers start at 1, which leaves 0 free to mean not found.
    EXPECT_EQ(APRODIZOLUSTUR::ORECNOSEEK(ref, 50), 0);
    EXPECT_EQ(ref.recNo(), 2);
    // The table is closed first, because the look-ups by name open and close the tables on their
    // own. ref refers to the object released here and must not be used below.
    openedTables().OREFMAT.reset();

    EXPECT_EQ(APRODIZOLUSTUR::YMKODBUL(QStringLiteral("Mısır")), 2);
    // Names are compared with their letter case, and an unknown one gives 0 without any box.
    EXPECT_EQ(APRODIZOLUSTUR::YMKODBUL(QStringLiteral("mısır")), 0);
    EXPECT_EQ(APRODIZOLUSTUR::BMKODBUL(QStringLiteral("ME_KA")), 4);
    EXPECT_EQ(APRODIZOLUSTUR::BMKODBUL(QStringLiteral("NISASTA")), 0);
    EXPECT_TRUE(messages_.shown.isEmpty());
}

}  // namespace

// --- Cells that are not numbers, and a reference matrix under another key ---------------------------

namespace {

// The warning boxes of the cells that are not numbers among the boxes shown.
QList<platform::MessageBoxRequest> oddNumberBoxes(const QList<platform::MessageBoxRequest>& shown)
{
    // A read may show other boxes as well, so the ones about odd numbers are picked out by the
    // text they start with.
    QList<platform::MessageBoxRequest> boxes;
    for (const platform::MessageBoxRequest& box : shown)
        if (box.text.startsWith(APRODIZOLUSTUR::oddNumbersText()))
            boxes.append(box);
    return boxes;
}

}  // namespace

TEST_F(ProblemReaderTest, CellsThatAreNotNumbersAreNamedInOneBoxWithTheValueTaken)
{
    struct Case {
        QString text;
        QString value;  // as the box names the value taken; empty: a plain number, not named
    };
    // The value taken is the longest number at the start of the text, or 0 if there is none. An
    // exponent, a comma, a tab or a second point ends it: "1.5e-3" counts as 1.5. Blanks around
    // the number, a sign and a missing digit before the point are ordinary and not reported.
    const QList<Case> cases = {
        {"1.5e-3", "1.5"}, {"12,5", "12"}, {"12abc", "12"}, {"abc", "0"},   {"1.2.3", "1.2"},
        {"12\t5", "12"},   {"   12.500", ""}, {"-3", ""},    {"+4.5", ""}, {".5", ""},
    };
    QList<FileFeedstuff> feeds;
    for (int i = 0; i < cases.size(); ++i)
        feeds.append({i + 1, QStringLiteral("Yem%1").arg(i + 1), cases[i].text});
    // A name with control characters is read with blanks in their place.
    feeds[0].name = QStringLiteral("Arpa\tKır\rma");
    // The matrix row needs one cell for each feedstuff; a shorter one would bring up a second box.
    makeFile(dataFileFields(), problemRecords(feeds, {{1, "AGIRLIK", "Kg/Kg", B11(), QStringList(cases.size(), num(1, 4))}}));
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(problemModel().AYMNAMES[0], QStringLiteral("Arpa Kır ma"));

    const QList<platform::MessageBoxRequest> boxes = oddNumberBoxes(messages_.shown);
    ASSERT_EQ(boxes.size(), 1);
    // The first line is the heading, and one line follows for each odd cell.
    const QStringList lines = boxes[0].text.split(QStringLiteral("\r\n"));
    int named = 0;
    for (int i = 0; i < cases.size(); ++i) {
        const QString name = i == 0 ? QStringLiteral("Arpa Kır ma") : QStringLiteral("Yem%1").arg(i + 1);
        QString shown = cases[i].text;
        // A tab is shown as the two characters \t, since in the box it would look like a blank and
        // the user could not see what is wrong.
        shown.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
        const QString line = QStringLiteral("TEST.PKD, %1, YMFIAT: \"%2\" -> %3").arg(name, shown, cases[i].value);
        const qsizetype times = lines.count(line);
        EXPECT_EQ(times, cases[i].value.isEmpty() ? 0 : 1) << line.toStdString();
        named += int(times);
        // Only the value used in calculation is cut down. The text stays in the model as it was,
        // so saving the problem does not lose what the user once typed.
        EXPECT_EQ(problemModel().AYMGIR[i].YMPRICE.trimmed(), cases[i].text.trimmed()) << "the text is kept as read";
    }
    // Six texts are odd, so seven lines are expected. An additional line would mean that a plain
    // number had been named.
    EXPECT_EQ(lines.size(), named + 1) << "nothing else is named";
    // The mask leaves the icon part of the box kind and disregards its other bits.
    EXPECT_EQ(boxes[0].kind & 0xF0, platform::mb::IconExclamation);
}

// Rows that repeat a text of the row before (a price, a limit, a unit) each keep that text, and each
// repeated odd number is named for its own row.
TEST_F(ProblemReaderTest, RepeatedTextsAreReadAndNamedForEveryRow)
{
    // Repeats occur both directly after each other and with another text between. A reader that
    // remembers the last text must handle both, going back to "12abc" after "   12.500".
    const QStringList prices = {"12abc", "12abc", "   12.500", "12abc", "   12.500"};
    QList<FileFeedstuff> feeds;
    for (int i = 0; i < prices.size(); ++i)
        feeds.append({i + 1, QStringLiteral("Yem%1").arg(i + 1), prices[i]});
    const QStringList units = {"%", "%", "Kg/Kg", "%", "Kg/Kg"};
    const QStringList lows = {"x", "x", "    1.0000", "x", "    1.0000"};
    QList<FileNutrient> nutrients;
    for (int i = 0; i < units.size(); ++i)
        nutrients.append({i + 1, QStringLiteral("B%1").arg(i + 1), units[i], lows[i], QStringList(prices.size(), num(1, 4))});
    makeFile(dataFileFields(), problemRecords(feeds, nutrients));
    ASSERT_EQ(read(), 1);
    const ProblemModel& m = problemModel();
    for (int i = 0; i < prices.size(); ++i) {
        EXPECT_EQ(m.AYMGIR[i].YMPRICE.trimmed(), prices[i].trimmed()) << i;
        EXPECT_EQ(m.ABMUNITS[i], units[i]) << i;
        EXPECT_EQ(m.ABMGIR[i].BMUNIT.trimmed(), units[i]) << i;
        EXPECT_EQ(m.ABMGIR[i].BMLLIMIT.trimmed(), lows[i].trimmed()) << i;
    }
    const QList<platform::MessageBoxRequest> boxes = oddNumberBoxes(messages_.shown);
    ASSERT_EQ(boxes.size(), 1);
    const QStringList lines = boxes[0].text.split(QStringLiteral("\r\n"));
    // Feedstuffs are named first, then nutrients, each in record order. Rows 3 and 5 hold plain
    // numbers and are absent.
    EXPECT_EQ(lines.mid(1), (QStringList{
                                "TEST.PKD, Yem1, YMFIAT: \"12abc\" -> 12",
                                "TEST.PKD, Yem2, YMFIAT: \"12abc\" -> 12",
                                "TEST.PKD, Yem4, YMFIAT: \"12abc\" -> 12",
                                "TEST.PKD, B1, BMALTLIM: \"x\" -> 0",
                                "TEST.PKD, B2, BMALTLIM: \"x\" -> 0",
                                "TEST.PKD, B4, BMALTLIM: \"x\" -> 0",
                            }));
}

TEST_F(ProblemReaderTest, PlainNumbersGiveNoBoxAndManyOddCellsAreCounted)
{
    makeFile(dataFileFields(), problemRecords({{1, "Arpa", num(12.5, 3)}}, {{1, "AGIRLIK", "Kg/Kg", B11(), {num(1, 4)}}}));
    ASSERT_EQ(read(), 1);
    EXPECT_TRUE(oddNumberBoxes(messages_.shown).isEmpty());

    messages_.clear();
    // Five more than the box has room for, so that the cut can be seen together with the count of
    // what was left out.
    const int rows = APRODIZOLUSTUR::kOddNumbersShown + 5;
    QList<FileNutrient> nutrients;
    for (int i = 0; i < rows; ++i)
        nutrients.append({i + 1, QStringLiteral("B%1").arg(i + 1), "%", QStringLiteral("x%1").arg(i), {num(1, 4)}});
    // The same path is written again and read without resetting the model, so the read must
    // replace the lists of the first problem and not add to them.
    makeFile(dataFileFields(), problemRecords({{1, "Arpa", num(12.5, 3)}}, nutrients));
    ASSERT_EQ(read(), 1);
    const QList<platform::MessageBoxRequest> boxes = oddNumberBoxes(messages_.shown);
    ASSERT_EQ(boxes.size(), 1);
    const QStringList lines = boxes[0].text.split(QStringLiteral("\r\n"));
    // The heading, the lines with cells up to the limit, and one closing line with the number of
    // the rest.
    EXPECT_EQ(lines.size(), 1 + APRODIZOLUSTUR::kOddNumbersShown + 1);
    EXPECT_EQ(lines.last(), QStringLiteral("... ve 5 değer daha."));
    EXPECT_EQ(lines[1], QStringLiteral("TEST.PKD, B1, BMALTLIM: \"x0\" -> 0"));
}

TEST_F(ProblemReaderReferenceTest, AReferenceMatrixUnderAnotherKeyIsRefusedAndNothingIsTaken)
{
    // The same table enciphered under another key.
    const QString refPath = dir_.filePath(QStringLiteral("PVNREFMAT.DBF"));
    // The plain contents are collected first, under the key that fits, because after the change of
    // key they could no longer be read back correctly.
    QList<QList<QVariant>> values;
    {
        CRYPTDBSERVER ref(refPath, false, false);
        ASSERT_TRUE(ref.keyFits());
        for (ref.goTop(); !ref.eof(); ref.skip()) {
            QList<QVariant> record;
            // Field positions count from 1, the list from 0; the writing loop makes up for this
            // with pos - 1.
            for (int pos = 1; pos <= ref.fieldCount(); ++pos)
                record.append(ref.FIELDGET(pos));
            values.append(record);
        }
    }
    {
        // Everything is put back through a server with a different key. The records are walked in
        // the same order as before, so r finds the values that belong to them.
        CRYPTDBSERVER ref(refPath, false, false, QStringLiteral("DBFCDX"), {}, QByteArray("ZZZZ"));
        int r = 0;
        for (ref.goTop(); !ref.eof(); ref.skip(), ++r)
            for (int pos = 1; pos <= ref.fieldCount(); ++pos)
                ref.FIELDPUT(pos, values[r][pos - 1]);
        ASSERT_TRUE(ref.commit());
        // Shows that the table is sound in itself. The refusal below is therefore about the key,
        // not about damaged contents.
        EXPECT_TRUE(ref.keyFits()) << "under its own key the table reads as numbers";
    }

    makeProblem({{1, "AGIRLIK", "x", B11(), cells(3, 5)}, {3, "HP", "x", B11(), cells(3, 5)}});
    ASSERT_EQ(read(), 0) << "no solve on garbage";
    ASSERT_FALSE(messages_.shown.isEmpty());
    EXPECT_EQ(messages_.shown[0].text, CRYPTDBSERVER::wrongKeyText(QStringLiteral("PVNREFMAT.DBF")));
    EXPECT_TRUE(messages_.shown[0].text.contains(QStringLiteral("PKFieldKey")));
    EXPECT_EQ(openedTables().OREFMAT, nullptr);
    // The price is still the one in the file, not the 12.500 of the reference or some number made
    // from wrongly deciphered bytes.
    EXPECT_EQ(problemModel().AYMGIR[0].YMPRICE, num(1, 3)) << "nothing taken from the table";

    messages_.clear();
    // Called directly, outside the reader, to show that the check sits in the opener. Any code
    // that opens the matrix this way gets it.
    EXPECT_FALSE(RMDATAFOPEN()) << "the opener refuses it for every caller";
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, CRYPTDBSERVER::wrongKeyText(QStringLiteral("PVNREFMAT.DBF")));
}

// The open reads each matrix cell's value once and keeps it beside the text: the kept values are those
// of the texts (a blank cell 0), and the look-up the solve makes reads no cell again.
TEST_F(ProblemReaderTest, TheOpenKeepsTheValueOfEveryMatrixCellForTheSolve)
{
    for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD", "ORNEK4.PKD", "ORNEK5.PKD"}) {
        SCOPED_TRACE(name);
        resetProblemModel();
        platform::DbfTable table;
        // Opened read-only, since these are sample files in the source tree and the test must
        // leave them as they are.
        ASSERT_TRUE(table.open(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name),
                               platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
        // Here the reader is given the table itself and not the model's ODATAFILE, so the model
        // needs no data file.
        APRODIZOLUSTUR reader(problemModel(), table);
        ASSERT_EQ(reader.RESULT, 1);
        const ProblemModel& m = problemModel();
        ASSERT_FALSE(m.AMATRIS.isEmpty());
        int nonZero = 0;
        for (int i = 0; i < m.AMATRIS.size(); ++i) {
            const QStringList& cells = m.AMATRIS[i];
            const std::vector<double>& values = m.matrixValues.rowValues(i, cells);
            ASSERT_EQ(values.size(), std::size_t(cells.size())) << "row " << i;
            for (int j = 0; j < cells.size(); ++j) {
                // Worked out from the text again, apart from the cache under test, with a blank
                // cell counted as 0.
                const double expected = QStringView(cells[j]).trimmed().isEmpty() ? 0.0 : numberTextValue(cells[j]);
                EXPECT_EQ(values[std::size_t(j)], expected) << "row " << i << ", cell " << j << ": " << cells[j].toStdString();
                nonZero += expected != 0.0;
            }
        }
        // Guards the comparison above: with a matrix of blanks it would hold for a reader that
        // kept nothing but zeros.
        EXPECT_GT(nonZero, 0);
        // Must come after the loops. They asked for the values of every row, and a count of 0 then
        // proves that the answers were the ones kept by the read.
        EXPECT_EQ(m.matrixValues.cellsRead(), 0) << "a row's values were read again after the open";
        table.close();
    }
}

// A matrix of many texts, most of them repeated in rows far apart, then a small matrix read right after
// it: every cell is the text the file holds with its value, and a text that repeats anywhere in the
// matrix is one text shared by its cells (the large matrix has more texts than the open first makes
// room for; the small one is read after them without taking any of the large one's).
TEST_F(ProblemReaderTest, EveryTextOfAMatrixIsMadeOnceAndEachReadTakesOnlyItsOwn)
{
    struct Matrix {
        int feedstuffs;
        QList<QStringList> cells;
    };
    // Cells are numbered through the matrix and their texts repeat after `texts` cells. In the
    // large one cell 700, which is row 17, column 20, has the text of cell 0. Every ninth text is
    // blank. The small term with k % 7 keeps the two matrices apart: 37.0001 in the small one
    // against 37.0002 in the large one.
    const auto makeMatrix = [](int rows, int feedstuffs, int texts, double step) {
        Matrix m{feedstuffs, {}};
        for (int i = 0; i < rows; ++i) {
            QStringList cells;
            for (int j = 0; j < feedstuffs; ++j) {
                const int k = (i * feedstuffs + j) % texts;
                cells.append(k % 9 == 0 ? B11() : num(step * k + (k % 7) * 0.0001, 4));
            }
            m.cells.append(cells);
        }
        return m;
    };
    const Matrix large = makeMatrix(30, 40, 700, 0.37);
    const Matrix small = makeMatrix(3, 4, 7, 0.37 * 100);  // texts of its own beside blanks
    // The large matrix is read again after the small one, so texts or values kept from an earlier
    // read would show up in either direction.
    for (const Matrix* matrix : {&large, &small, &large}) {
        SCOPED_TRACE(matrix == &large ? "large" : "small");
        QList<FileFeedstuff> feeds;
        for (int j = 0; j < matrix->feedstuffs; ++j)
            feeds.append({j + 1, QStringLiteral("Yem%1").arg(j + 1), num(1 + j, 3)});
        QList<FileNutrient> nutrients;
        for (int i = 0; i < matrix->cells.size(); ++i)
            nutrients.append({i + 1, QStringLiteral("B%1").arg(i + 1), "%", B11(), matrix->cells[i]});
        QFile::remove(path_);
        makeFile(dataFileFields(), problemRecords(feeds, nutrients));
        resetProblemModel();
        ASSERT_EQ(read(), 1);
        const ProblemModel& m = problemModel();
        ASSERT_EQ(m.AMATRIS.size(), matrix->cells.size());
        // Holds the first cell seen for each text. Copying a QString shares its data, so the
        // stored value still points to the data of that cell.
        QMap<QString, QString> firstOfText;
        for (int i = 0; i < m.AMATRIS.size(); ++i) {
            const QStringList& cells = m.AMATRIS[i];
            ASSERT_EQ(cells, matrix->cells[i]) << "row " << i;
            const std::vector<double>& values = m.matrixValues.rowValues(i, cells);
            for (int j = 0; j < cells.size(); ++j) {
                const QString& text = cells[j];
                EXPECT_EQ(values[std::size_t(j)], text.trimmed().isEmpty() ? 0.0 : numberTextValue(text))
                    << "row " << i << ", cell " << j;
                const auto first = firstOfText.constFind(text);
                if (first == firstOfText.cend())
                    firstOfText.insert(text, text);
                else
                    EXPECT_TRUE(first->isSharedWith(text)) << "row " << i << ", cell " << j << ": " << text.toStdString();
            }
        }
        EXPECT_EQ(m.matrixValues.cellsRead(), 0);
        if (matrix == &large) {
            // Of the 700 texts 78 are the same blank, which leaves 622 numbers and one blank. The
            // check makes sure the matrix really is as varied as the test needs.
            EXPECT_GT(firstOfText.size(), 600);
        }
    }
}

// The one-pass reading of a matrix cell's bytes answers exactly for the plain number texts, with the
// value the usual reading gives to the last bit (the sign of a zero too), and leaves every other text
// to the usual reading.
TEST(MatrixValueCachePlainValue, IsTheUsualValueOfEveryPlainTextAndAnswersForNoOther)
{
    // A mixture of texts that must be answered and texts that must be left alone, with the edges
    // among them: no digits at all, a lone sign or point, more digits than a double can hold, and
    // lengths on both sides of 64 bytes.
    QList<QByteArray> texts = {
        "     0.0000", "", "           ", "  -1.5000  ", "+2", "-0", "-0.0000", ".5", "5.", "-.25", "   1234567",
        "1.2.3", "1e5", " 1 2", "\t1.5", "*1.5", "12abc", ".", "-", "+", "--1", "1-", "0x10", "1,5",
        "123456789012345678", "0.1000000000000000055511151231257827", "  99999999999999999999.5",
        QByteArray(64, '7'), "-" + QByteArray(64, '3'), QByteArray(70, '1'),
    };
    // Numbers of changing size, sign, decimals and width. For k = 3 the value is 23757 / 1000 with
    // a minus sign, written with three decimals in 11 characters: "    -23.757".
    for (int k = 0; k < 3000; ++k) {
        const double value = double((k * 7919LL) % 100003) / std::pow(10.0, k % 12) * (k % 3 == 0 ? -1.0 : 1.0);
        texts.append(QString::number(value, 'f', k % 10).rightJustified(11 + k % 3).toLatin1());
    }
    int plain = 0;
    for (const QByteArray& bytes : texts) {
        SCOPED_TRACE(bytes.constData());
        const QLatin1StringView text(bytes.constData(), bytes.size());
        const std::optional<double> quick = MatrixValueCache::plainValueOf(bytes);
        // Up to 64 bytes the quick way must answer for exactly the plain texts. Beyond that it may
        // decline, but an answer it does give is still checked below.
        if (bytes.size() <= 64) {
            EXPECT_EQ(quick.has_value(), isPlainNumberText(text));
        }
        if (!quick)
            continue;
        ++plain;
        EXPECT_TRUE(isPlainNumberText(text));
        // Compared as bits because == takes 0.0 and -0.0 for equal and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<quint64>(*quick), std::bit_cast<quint64>(MatrixValueCache::valueOf(text)))
            << *quick << " against " << MatrixValueCache::valueOf(text);
    }
    // The generated texts alone are 3000 plain numbers, so some of the handwritten ones must have
    // been answered too. Without this a quick way that always declined would pass for the long
    // texts.
    EXPECT_GT(plain, 3000);
}

}  // namespace problem_reader_test
}  // namespace
