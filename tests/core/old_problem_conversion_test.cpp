// Conversion of problem data files of an earlier layout into the current one, and the creation of an
// empty problem data file: the converted contents read back through the reader, the backup beside the
// file, the file's own matrix kept when the reference matrix is the data source, refused files left
// untouched, and the failure paths of the replacement.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

#include "core/problem/old_problem_conversion.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/program_folders.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"

namespace {
namespace old_problem_conversion_test {

namespace {

using platform::DbfField;
using platform::DbfTable;

using Record = QMap<QString, QVariant>;

// Pads on the left to the 11 characters of the text fields: "10.500" gets five spaces in front. A
// longer text would stay as it is.
QString cell(const QString& text) { return text.rightJustified(11); }

// The current layout without the named fields.
QList<DbfField> layoutWithout(const QStringList& dropped) {
    // Keeps the order of the current layout. A name that is not in the layout drops nothing, so a
    // misspelt one would give a current file instead of an old one.
    QList<DbfField> fields;
    for (const DbfField& f : dataFileFields())
        if (!dropped.contains(f.name)) fields.append(f);
    return fields;
}

// The tests write an old file at path_ with makeOldFile(), which also remembers its bytes, convert
// it with ESKIDDONUSTUR(), and then either read the result with readBack() or check with
// expectUntouched() that nothing happened to it. The reference tables made in SetUp() supply the
// feedstuff codes, and the recorded messages hold the boxes shown on the way.
class ConversionTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        // A fatal assertion in the base SetUp() only leaves that function, so without this check
        // the tables would be written into folders that may not exist.
        if (HasFatalFailure()) return;
        path_ = programState().CDATADIR + QStringLiteral("/ESKI.PKD");
        makeReference();
    }

    // Reference tables: two feedstuffs whose contents differ from those stored in the old file.
    void makeReference() {
        const QString descPath = dir_.filePath(QStringLiteral("PVNBMDESC.DBF"));
        ASSERT_TRUE(DbfTable::create(descPath, {{"KOD", 'N', 3, 0}, {"ABRRE", 'C', 15, 0}, {"UNIT", 'C', 11, 0},
                                                {"DECIM", 'N', 3, 0}}));
        {
            DbfTable t;
            ASSERT_TRUE(t.open(descPath));
            // The abbreviations KM and HP are also the names of the matrix columns made below,
            // which is how a description and its column belong together.
            const QList<std::tuple<int, QString, QString>> rows = {
                {1, "AGIRLIK", "Kg/Kg"}, {2, "KM", "%"}, {3, "HP", "%"}};
            for (const auto& [kod, abbreviation, unit] : rows) {
                ASSERT_TRUE(t.appendBlank());
                t.fieldPut("KOD", kod);
                t.fieldPut("ABRRE", abbreviation);
                t.fieldPut("UNIT", unit);
                t.fieldPut("DECIM", 3);
            }
        }
        QList<DbfField> fields = {{"KOD", 'N', 5, 0}, {"YM_ADI", 'C', 25, 0}, {"FIATI", 'C', 11, 0},
                                  {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0}, {"KM", 'C', 11, 0},
                                  {"HP", 'C', 11, 0}};
        const QString refPath = dir_.filePath(QStringLiteral("PVNREFMAT.DBF"));
        ASSERT_TRUE(DbfTable::create(refPath, fields));
        CRYPTDBSERVER ref(refPath, false, false);
        // A false status() is the good outcome here, the opposite of DbfTable::open(), which
        // returns true when it succeeds.
        ASSERT_FALSE(ref.status());
        // Codes 7 and 12 differ from the record numbers 1 and 2, and prices and HP values differ
        // from those of the old file, so each value read back later tells where it came from.
        const QList<std::tuple<int, QString, QString, QString>> feeds = {
            {7, "MISIR", "99.000", "11.1111"}, {12, "ARPA", "88.000", "22.2222"}};
        for (const auto& [kod, name, price, hp] : feeds) {
            ASSERT_TRUE(ref.APPEND());
            ref.FIELDPUT("KOD", kod);
            ref.FIELDPUT("YM_ADI", name);
            ref.FIELDPUT("FIATI", price);
            // Neither feedstuff is in stock here, so the stock marks expected after a conversion
            // cannot have been copied from the reference.
            ref.FIELDPUT("STOKDA", false);
            ref.FIELDPUT("KM", cell("50.0000"));
            ref.FIELDPUT("HP", cell(hp));
        }
        ASSERT_TRUE(ref.commit());
    }

    // An old problem: two feedstuffs, three nutrient rows with their matrix rows, the marker and no
    // parameter record, in a table of the given fields.
    void makeOldFile(const QList<DbfField>& fields) {
        ASSERT_TRUE(DbfTable::create(path_, fields));
        // A record carries a feedstuff and a nutrient side by side: record 2 holds ARPA and KM.
        // Its YMBMAT is the matrix row of that nutrient, with one cell for each feedstuff. With
        // three nutrients and two feedstuffs, record 3 has only the nutrient half. The feedstuff
        // codes are 0, so they have to be found during the conversion.
        const QList<Record> records = {
            {{"YMKOD", 0}, {"YMADI", "MISIR"}, {"YMFIAT", cell("10.500")}, {"YMUSTLIM", cell("60.000")},
             {"BMKOD", 1}, {"BMADI", "AGIRLIK"}, {"BMBIRIM", "Kg/Kg"}, {"BMSABIT", cell("1.0000")},
             {"YMBMAT", matrixRowText({cell("1.0000"), cell("1.0000")}, 2)}},
            {{"YMKOD", 0}, {"YMADI", "ARPA"}, {"YMFIAT", cell("8.250")}, {"BMKOD", 2}, {"BMADI", "KM"},
             {"BMBIRIM", "%"}, {"YMBMAT", matrixRowText({cell("88.0000"), cell("89.0000")}, 2)}},
            {{"BMKOD", 3}, {"BMADI", "HP"}, {"BMBIRIM", "%"}, {"BMALTLIM", cell("16.0000")},
             {"YMBMAT", matrixRowText({cell("8.5000"), cell("11.0000")}, 2)}},
            {{"YMBMAT", PKDMARKER}},
        };
        DbfTable t;
        ASSERT_TRUE(t.open(path_));
        for (const Record& r : records) {
            ASSERT_TRUE(t.appendBlank());
            for (auto it = r.begin(); it != r.end(); ++it)
                if (t.fieldPos(it.key()) > 0) { ASSERT_TRUE(t.fieldPut(it.key(), it.value())) << it.key().toStdString(); }
        }
        // Closed before the bytes are read, so that the remembered contents are those of the
        // finished file.
        t.close();
        original_ = testsupport::readBytes(path_);
        // With an empty original the later byte comparisons would prove nothing.
        ASSERT_FALSE(original_.isEmpty());
    }

    // Reads the file at the path through the reader on the file road; the model holds it afterwards.
    bool readBack(const QString& path) {
        resetProblemModel();
        const bool referenceSource = programState().LREFMATSOURCE;
        // With the reference as the source, prices and matrix could come from there and hide what
        // the conversion wrote.
        programFolders.referenceSource(false);
        DbfTable t;
        if (!t.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return false;
        // The constructor does the whole reading into the model. RESULT is 1 when the file was
        // accepted.
        APRODIZOLUSTUR reader(problemModel(), t);
        programFolders.referenceSource(referenceSource);
        return reader.RESULT == 1;
    }

    int fieldCount(const QString& path) const {
        QList<DbfField> fields;
        // An unreadable file gives -1, which matches no expected count, so the comparison fails
        // with a clear number.
        return platform::dbfReadStructure(path, &fields) ? int(fields.size()) : -1;
    }

    // The conversion's work files beside the file.
    QStringList workFiles() const { return testsupport::filesNamedFrom(conversionTemporaryPrefix(path_)); }

    bool anyBoxContains(const QString& text) const {
        for (const auto& box : messages_.shown)
            if (box.text.contains(text)) return true;
        return false;
    }

    // Needs makeOldFile() to have run, since it compares with the bytes remembered there.
    void expectUntouched() {
        EXPECT_EQ(testsupport::readBytes(path_), original_) << "the original file stays as it was";
        EXPECT_EQ(workFiles(), QStringList()) << "no temporary file is left";
        EXPECT_EQ(problemModel().ODATAFILE, nullptr);
    }

    QString path_;
    QByteArray original_;
    testsupport::RecordedMessages messages_;
};

}  // namespace

TEST_F(ConversionTest, OldLayoutBecomesTheCurrentLayoutWithStockCodesDefaultsAndABackup) {
    // The file's own matrix and prices are converted whichever source of contents the program uses.
    for (const bool referenceSource : {false, true}) {
        SCOPED_TRACE(referenceSource ? "reference matrix is the data source" : "file is the data source");
        messages_.clear();
        makeOldFile(layoutWithout({"YMSTOKVY", "YMKOD"}));
        // Two of the 16 fields are gone. This guards the test itself: a wrong field name above
        // would leave more than 14.
        ASSERT_EQ(fieldCount(path_), 14);
        ASSERT_TRUE(isOldProblemFileLayout(path_));
        programFolders.referenceSource(referenceSource);

        ASSERT_TRUE(ESKIDDONUSTUR(problemModel(), path_)) << (messages_.shown.isEmpty() ? "" : messages_.shown.last().text.toStdString());
        EXPECT_EQ(programState().LREFMATSOURCE, referenceSource) << "the setting is given back";
        EXPECT_FALSE(anyBoxContains(conversionReplaceFailedText()));
        EXPECT_EQ(problemModel().ODATAFILE, nullptr) << "no problem file is open afterwards";
        EXPECT_TRUE(problemModel().AYMGIR.isEmpty()) << "the model is empty again";

        EXPECT_EQ(fieldCount(path_), PKDFIELDCOUNT);
        EXPECT_FALSE(isOldProblemFileLayout(path_));
        // The backup is compared byte by byte, so it has to be the old file itself and not a
        // rewritten copy.
        EXPECT_EQ(testsupport::readBytes(conversionBackupPath(path_)), original_) << "the original is kept beside it";
        EXPECT_EQ(workFiles(), QStringList());

        {
            // Looks at the stored field directly, before the reader can supply a value of its own.
            // Record numbers start at 1.
            DbfTable t;
            ASSERT_TRUE(t.open(path_, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
            for (int rec = 1; rec <= 2; ++rec) {
                ASSERT_TRUE(t.goTo(rec));
                EXPECT_TRUE(t.fieldGet("YMSTOKVY").toBool()) << "feedstuff " << rec << " is stored in stock";
            }
        }
        ASSERT_TRUE(readBack(path_));
        const ProblemModel& m = problemModel();
        ASSERT_EQ(m.AYMGIR.size(), 2);
        // The file had no code field, and a running number would have given 1 and 2 instead of 7
        // and 12.
        EXPECT_EQ(m.AYMGIR[0].YMKOD, 7) << "codes come from the reference matrix rows of the same name";
        EXPECT_EQ(m.AYMGIR[1].YMKOD, 12);
        EXPECT_EQ(m.AYMGIR[0].YMPRICE.trimmed(), "10.500") << "the file's own price";
        EXPECT_EQ(m.AYMGIR[0].YMULIMIT.trimmed(), "60.000");
        EXPECT_EQ(m.AYMSTOK, (QList<bool>{true, true}));
        EXPECT_EQ(m.ABMNAMES, (QStringList{"AGIRLIK", "KM", "HP"}));
        ASSERT_EQ(m.AMATRIS.size(), 3);
        // Row 2 is HP. The reference holds 11.1111 and 22.2222 for the same feedstuffs, so these
        // numbers can only come from the file.
        EXPECT_EQ(m.AMATRIS[2], (QStringList{cell("8.5000"), cell("11.0000")})) << "the file's own matrix";
        EXPECT_EQ(m.ABMGIR[2].BMLLIMIT.trimmed(), "16.0000");
        EXPECT_EQ(m.APARMS, defaultParameters()) << "a file without parameters gets the defaults";

        // The second round writes the same path again, so the model and both files are cleared
        // first.
        resetProblemModel();
        ASSERT_TRUE(QFile::remove(path_));
        ASSERT_TRUE(QFile::remove(conversionBackupPath(path_)));
    }
}

TEST_F(ConversionTest, TheOpenFileIsClosedAnotherWorkFileLeftAloneAndAccessRightsKept) {
    makeOldFile(layoutWithout({"YMSTOKVY"}));
    // The work file of an earlier attempt or of another program converting the same file at once: the
    // conversion builds in one of its own (the start's clean-up removes what is left).
    const QString other = conversionTemporaryPrefix(path_);
    ASSERT_TRUE(testsupport::writeBytes(other, "being converted by another program"));
    const QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path_, rights));
    // The model holds the very file that is about to be replaced, so the conversion has to let go
    // of it first.
    problemModel().ODATAFILE = std::make_shared<DBSERVERR>(path_, true, false);
    ASSERT_FALSE(problemModel().ODATAFILE->status());

    ASSERT_TRUE(ESKIDDONUSTUR(problemModel(), path_));
    EXPECT_EQ(problemModel().ODATAFILE, nullptr);
    EXPECT_EQ(fieldCount(path_), PKDFIELDCOUNT);
    EXPECT_EQ(testsupport::readBytes(other), "being converted by another program");
    EXPECT_EQ(workFiles(), QStringList{QFileInfo(other).fileName()}) << "only the other work file is there";
    // Qt also reports the rights of the current user, in the bits 0x0700, which were not set
    // above. The mask removes them: 0x6640 becomes 0x6040, which is read and write for the owner
    // and read for the group.
    EXPECT_EQ(QFile::permissions(path_) & 0x7077, rights) << "the converted file keeps the access rights";
    ASSERT_TRUE(readBack(path_));
    EXPECT_EQ(problemModel().AYMNAMES, (QStringList{"MISIR", "ARPA"}));
}

TEST_F(ConversionTest, AFileTheReaderRefusesStaysUntouchedAndTheBoxNamesTheMissingField) {
    for (const QString& missing : {QStringLiteral("YMBMAT"), QStringLiteral("BMADI"), QStringLiteral("YMFIAT")}) {
        SCOPED_TRACE(missing.toStdString());
        messages_.clear();
        makeOldFile(layoutWithout({missing, "YMSTOKVY"}));
        EXPECT_FALSE(ESKIDDONUSTUR(problemModel(), path_));
        expectUntouched();
        // A refusal comes before the backup step, so no copy may appear beside the file.
        EXPECT_FALSE(QFileInfo::exists(conversionBackupPath(path_)));
        ASSERT_FALSE(messages_.shown.isEmpty());
        EXPECT_TRUE(anyBoxContains(missing)) << "the error box names the field";
        // The bits 0xF0 hold the icon of the box. The lower bits, which choose the buttons, do not
        // matter here.
        EXPECT_EQ(messages_.shown.last().kind & 0xF0, platform::mb::IconStop);
        ASSERT_TRUE(QFile::remove(path_));
    }
}

// Both file steps are replaced by functions that only return a result and touch no file. Each
// round lets one of them fail, so the conversion has to remove its own work file and report the
// failure in both positions.
TEST_F(ConversionTest, AReplacementThatFailsLeavesTheOriginalAndSaysSo) {
    struct Case {
        const char* what;
        bool backupWorks;
        bool replaceWorks;
    };
    for (const Case& c : {Case{"backup cannot be kept", false, true}, Case{"rename fails", true, false}}) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        makeOldFile(layoutWithout({"YMSTOKVY", "YMKOD"}));
        ConversionFileSteps steps;
        steps.keepBackup = [&c](const QString&, const QString&) { return c.backupWorks; };
        steps.replace = [&c](const QString& temporary, const QString&) {
            // Checked at the moment of the replacement, since the work file has to be gone again
            // by the time the conversion returns.
            EXPECT_EQ(QFileInfo::exists(temporary), true) << "the complete file waits beside the original";
            return c.replaceWorks;
        };
        EXPECT_FALSE(ESKIDDONUSTUR(problemModel(), path_, nullptr, steps));
        expectUntouched();
        EXPECT_TRUE(anyBoxContains(conversionReplaceFailedText()));
        // The contents read for the conversion are dropped on failure too, so a refused file
        // leaves no half-loaded problem.
        EXPECT_TRUE(problemModel().AYMGIR.isEmpty());
        ASSERT_TRUE(QFile::remove(path_));
    }
}

TEST_F(ConversionTest, LayoutTestAndCreationOfAnEmptyFile) {
    const QString current = programState().CDATADIR + QStringLiteral("/YENI.PKD");
    ASSERT_TRUE(DATAFILECREATE(current));
    EXPECT_EQ(fieldCount(current), PKDFIELDCOUNT);
    {
        DbfTable t;
        ASSERT_TRUE(t.open(current));
        EXPECT_EQ(t.recCount(), 0);
        // Compares the whole field list, so order, types and widths count and not only the number
        // of fields.
        EXPECT_EQ(t.fields(), dataFileFields());
    }
    EXPECT_TRUE(messages_.shown.isEmpty());

    // One missing field is enough to make a layout old, whichever field it is among those tried
    // here.
    makeOldFile(layoutWithout({"YMKCOZUM"}));
    struct Case {
        QString path;
        bool old;
    };
    // A path without a file counts as not old, so a caller cannot take this answer as proof that
    // the file is a current one.
    for (const Case& c : {Case{current, false}, Case{path_, true},
                          Case{programState().CDATADIR + QStringLiteral("/YOK.PKD"), false}})
        EXPECT_EQ(isOldProblemFileLayout(c.path), c.old) << c.path.toStdString();

    const QString unreachable = dir_.filePath(QStringLiteral("yok/ALT.PKD"));
    EXPECT_FALSE(DATAFILECREATE(unreachable));
    // Exactly one box in total also shows that the layout tests above, including the one on the
    // absent file, reported nothing.
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].caption, "Hata...");
    // The text names the file without its folder.
    EXPECT_EQ(messages_.shown[0].text, "ALT.PKD dosyası oluşturulamadı...");
}

}  // namespace old_problem_conversion_test
}  // namespace
