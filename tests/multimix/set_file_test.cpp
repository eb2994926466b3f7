// The set file: its layout, the refused paths, reading the rows (incomplete, unsafe, missing and
// refused ones), and reading the formula objects of a set with the questions on the way.
#include <gtest/gtest.h>

#include <QFile>

#include "core/program_state.h"
#include "multimix/formula_object.h"
#include "multimix/multimix_state.h"
#include "multimix/set_file.h"
#include "tests/common/qstring_print.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/multimix/formula_files.h"

namespace {

using namespace multimix;
using formulafiles::num;

// Runs each test with the shared set state emptied before and after it, because multiMixState()
// outlives the single test. Message boxes go to messages_: a test queues the answers in the order
// the questions will come and afterwards reads what was shown.
class SetFileTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        resetMultiMixState();
        platform::MessageService::install(&messages_);
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the service must let go of it before the
        // fixture is destroyed.
        platform::MessageService::install(nullptr);
        resetMultiMixState();
        TempUserRootTest::TearDown();
    }
    QString data(const QString& name) const { return programState().CDATADIR + QLatin1Char('/') + name; }

    // A set file with the given rows {code, amount, data file} and description on record 1.
    QString makeSet(const QList<QStringList>& rows, const QString& description = QString()) {
        const QString path = data("SET.PCK");
        EXPECT_TRUE(CREATE_MB_DATAFILE(path));
        platform::DbfTable t;
        EXPECT_TRUE(t.open(path));
        t.goTop();
        for (int i = 0; i < rows.size(); ++i) {
            // A new set file already holds one blank record, which takes row 0. Only the later
            // rows append, so six rows give six records and no empty one in front.
            if (i > 0) EXPECT_TRUE(t.appendBlank());
            t.fieldPut(setfile::KNAME, rows[i][0]);
            t.fieldPut(setfile::PAMOUNT, rows[i][1]);
            t.fieldPut(setfile::DFPAN, rows[i][2]);
            if (i == 0) t.fieldPut(setfile::DESCRI, description);
        }
        return path;
    }
    // A formula file with one feedstuff; with a saved solution when `saved`.
    void makeFormula(const QString& file, bool saved) {
        // The last value of the feedstuff decides whether the formula counts as solved: 100 for a
        // saved solution, a null string for none.
        formulafiles::writeFormula(file, {{{"Arpa", num(10), "", "", "", true, 1, saved ? num(100) : QString()}},
                                          {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1}}},
                                          {}});
    }
    testsupport::RecordedMessages messages_;
};

TEST_F(SetFileTest, ANewSetFileHoldsOneBlankRecordOfTheFourFields) {
    const QString path = data("NEW.PCK");
    ASSERT_TRUE(CREATE_MB_DATAFILE(path));
    platform::DbfTable t;
    ASSERT_TRUE(t.open(path));
    EXPECT_EQ(t.recCount(), 1);
    const QList<platform::DbfField> fields = t.fields();
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[2].name, "DFPAN");
    EXPECT_EQ(fields[2].width, 50);
    EXPECT_EQ(fields[3].width, 20);
    t.close();

    // The folder does not exist, so creating the file fails. The caller gets false, and the user
    // gets exactly one message.
    EXPECT_FALSE(CREATE_MB_DATAFILE(dir_.filePath("no/such/folder/X.PCK")));
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, "Dosya oluşturma başarısız...");
}

TEST_F(SetFileTest, PathsThatAreNoSetFiles) {
    // An empty file with a lower-case extension. It is accepted below, so the path check ignores
    // the case of the extension and does not look into the file.
    QFile lower(data("kucuk.pck"));
    ASSERT_TRUE(lower.open(QIODevice::WriteOnly));
    lower.close();
    struct Case {
        QString path;
        // nullopt means the path is accepted. A present but empty string is a refusal without a
        // text, which is what the empty path gets.
        std::optional<QString> refusal;
    };
    const QList<Case> cases = {
        {"", QString()},
        {"a.X", "a.X dosyası bir Pelvan_Cok 1.1 veri dosyası değil..."},
        {".PC", ".PC dosyası bir Pelvan_Cok 1.1 veri dosyası değil..."},
        {data("YOK.PCK"), "YOK.PCK dosyası bulunamıyor..."},
        {data("kucuk.pck"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(setPathRefusal(c.path), c.refusal);
    }
}

TEST_F(SetFileTest, ReadingTakesCompleteSafeRowsWhoseFormulaFilesExist) {
    makeFormula("F1.PKD", true);
    makeFormula("F3.PKD", true);
    makeFormula("X_Y.PKD", true);
    // The copy makes the row with ../UST.PKD fail because its path leads out of the data folder,
    // and not for want of a file.
    QFile::copy(data("F1.PKD"), dir_.filePath("UST.PKD"));
    const QString path = makeSet({{"F1", "10", "F1.PKD"},
                                  {"F2", "", "F2.PKD"},
                                  {"F9", "5", "YOK.PKD"},
                                  {"F8", "5", "../UST.PKD"},
                                  {"X_Y", "5", "X_Y.PKD"},
                                  {"F3", "2.5", "F3.PKD"}},
                                 "Broiler seti");
    platform::DbfTable t;
    ASSERT_TRUE(t.open(path));
    READSETDATA(t);
    const MultiMixState& s = multiMixState();
    // Two of the six rows stay. F2 has no amount and goes without a message; F9, F8 and X_Y are
    // each reported, in the order of the rows. X_Y is refused for its code although its file
    // exists.
    EXPECT_EQ(s.AFORMULSET, QList<SETROW>({{"F1", "10", "F1.PKD"}, {"F3", "2.5", "F3.PKD"}}));
    EXPECT_EQ(s.CSETDESC, "Broiler seti");
    QStringList texts;
    for (const auto& m : messages_.shown) {
        EXPECT_EQ(m.caption, "Dikkat...");
        texts.append(m.text);
    }
    EXPECT_EQ(texts, QStringList({formulaFileMissingText("YOK.PKD"), formulaFileMissingText("../UST.PKD"),
                                  formulaCodeRefusedText("X_Y")}));
    EXPECT_EQ(t.recCount(), 6) << "the file keeps every record";
}

// Covers the three outcomes for a formula: F1 is kept, F2 opens but has no saved solution, F3 is
// not a table at all. The same set is read twice, with a different answer to the final question.
TEST_F(SetFileTest, ReadingTheFormulasDropsThoseWithoutSavedSolutionAndAsksAboutUnreadableOnes) {
    makeFormula("F1.PKD", true);
    makeFormula("F2.PKD", false);
    QFile broken(data("F3.PKD"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a table");
    broken.close();
    const QList<SETROW> set = {{"F1", "10", "F1.PKD"}, {"F2", "5", "F2.PKD"}, {"F3", "5", "F3.PKD"}};

    // Stop at the question: nothing comes back and the set is as it was.
    multiMixState().AFORMULSET = set;
    messages_.answer(platform::mb::IdOk);  // F2 without saved solution
    messages_.answer(platform::mb::IdOk);  // F3 cannot be opened
    messages_.answer(platform::mb::IdNo);
    // An empty optional means that the user stopped, which differs from a list that merely came
    // out short. F2 had already been reported by then, yet its row is still in the set.
    EXPECT_FALSE(READFASOBJARR().has_value());
    EXPECT_EQ(multiMixState().AFORMULSET, set);

    // Go on: the readable formula with a saved solution stays.
    messages_.clear();
    // The set is not assigned again: the stopped run left all three rows, so the same messages
    // come a second time.
    messages_.answer(platform::mb::IdOk);
    messages_.answer(platform::mb::IdOk);
    messages_.answer(platform::mb::IdYes);
    const auto objects = READFASOBJARR();
    ASSERT_TRUE(objects.has_value());
    ASSERT_EQ(objects->size(), 1);
    EXPECT_EQ(objects->at(0)->SFKOD, "F1");
    // The rows of F2 and F3 go together with their objects, so row i and object i still belong to
    // the same formula.
    EXPECT_EQ(multiMixState().AFORMULSET, QList<SETROW>({{"F1", "10", "F1.PKD"}}));
    ASSERT_EQ(messages_.shown.size(), 3);
    EXPECT_EQ(messages_.shown[0].text, "F2 kodlu formülün kayıtlı çözümü bulunmamaktadır");
    EXPECT_TRUE(messages_.shown[1].text.startsWith("F3.PKD veri dosyası açılamadı! : "));
    EXPECT_EQ(messages_.shown[2].text, "F3(F3.PKD) kod'lu formül okunmadı!\r\n\r\nBuna rağmen, devam edilsin mi?");
    EXPECT_EQ(messages_.shown[2].kind, platform::mb::YesNo | platform::mb::IconQuestion);
}

}  // namespace
