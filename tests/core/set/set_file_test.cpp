// The set file: its layout, the refused paths, reading the rows (incomplete, unsafe, missing and
// refused ones), and reading the formula objects of a set with the questions on the way.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <random>

#include <unistd.h>

#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/text/number_text.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/core/set/formula_files.h"

namespace {
namespace set_file_test {

namespace {

using namespace multimix;
using formulafiles::num;

class SetFileTest : public testsupport::TempUserRootTest {
protected:
    MultiMixState state;  // the test's own open set
    void SetUp() override {
        TempUserRootTest::SetUp();
        platform::MessageService::install(&messages_);
    }
    void TearDown() override {
        platform::MessageService::install(nullptr);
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
            if (i > 0) { EXPECT_TRUE(t.appendBlank()); }
            t.fieldPut(setfile::KNAME, rows[i][0]);
            t.fieldPut(setfile::PAMOUNT, rows[i][1]);
            t.fieldPut(setfile::DFPAN, rows[i][2]);
            if (i == 0) t.fieldPut(setfile::DESCRI, description);
        }
        return path;
    }
    // A formula file with one feedstuff; with a saved solution when `saved`.
    void makeFormula(const QString& file, bool saved) {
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

    EXPECT_FALSE(CREATE_MB_DATAFILE(dir_.filePath("no/such/folder/X.PCK")));
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, "Dosya oluşturma başarısız...");
}

TEST_F(SetFileTest, PathsThatAreNoSetFiles) {
    QFile lower(data("kucuk.pck"));
    ASSERT_TRUE(lower.open(QIODevice::WriteOnly));
    lower.close();
    struct Case {
        QString path;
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
    for (const char* file : {"F1.PKD", "F2.PKD", "F3.PKD", "F4.PKD", "F5.PKD", "X_Y.PKD", "G1.DAT", "G2.DAT", "g3.pkd"})
        makeFormula(file, true);
    QFile::copy(data("F1.PKD"), dir_.filePath("UST.PKD"));
    // A formula file's name that leads to a file of another name: the save of the set would write that one.
    ASSERT_TRUE(QFile::link("G2.DAT", data("G2.PKD")));
    // Other names of files taken before: a hard link and a symbolic link.
    ASSERT_EQ(::link(QFile::encodeName(data("F1.PKD")).constData(), QFile::encodeName(data("H1.PKD")).constData()), 0);
    ASSERT_TRUE(QFile::link("F3.PKD", data("S3.PKD")));
    const QString path = makeSet({{"F1", "10", "F1.PKD"},
                                  {"F2", "", "F2.PKD"},
                                  {"F9", "5", "YOK.PKD"},
                                  {"F8", "5", "../UST.PKD"},
                                  {"X_Y", "5", "X_Y.PKD"},
                                  {"F3", "2.5", "F3.PKD"},
                                  {"F3", "7", "F4.PKD"},
                                  {"F5", "1e30", "F5.PKD"},
                                  {"F6", "4", "F1.PKD"},
                                  {"", "", ""},
                                  {"F7", "3", ""},
                                  {"G1", "3", "G1.DAT"},
                                  {"G2", "3", "G2.PKD"},
                                  {"G3", "4", "g3.pkd"},
                                  {"H1", "3", "H1.PKD"},
                                  {"S3", "3", "S3.PKD"}},
                                 "Broiler seti");
    const QByteArray before = testsupport::readBytes(path);
    platform::DbfTable t;
    ASSERT_TRUE(t.open(path));
    READSETDATA(state, t);
    const MultiMixState& s = state;
    EXPECT_EQ(s.AFORMULSET, QList<SETROW>({{"F1", "10", "F1.PKD"}, {"F3", "2.5", "F3.PKD"}, {"G3", "4", "g3.pkd"}}));
    EXPECT_EQ(s.CSETDESC, "Broiler seti");
    QStringList texts;
    for (const auto& m : messages_.shown) {
        EXPECT_EQ(m.caption, "Dikkat...");
        texts.append(m.text);
    }
    // The refused paths and codes one by one as they come; amounts and repeats together at the end.
    // Each row left out alone says that the set file loses it at the next save.
    const auto leftOut = [](const QString& reason) { return reason + "\r\n\r\n" + rowLeftOutTillNextSaveText(); };
    EXPECT_EQ(texts, QStringList({leftOut(formulaFileMissingText("YOK.PKD")), leftOut(formulaFileMissingText("../UST.PKD")),
                                  leftOut(formulaCodeRefusedText("X_Y")),
                                  setRowsLeftOutText({badAmountRowText(2, "F2", "F2.PKD", ""),
                                                      repeatedCodeRowText(7, "F3", "F4.PKD", 6),
                                                      badAmountRowText(8, "F5", "F5.PKD", "1e30"),
                                                      repeatedFileRowText(9, "F6", "F1.PKD", 1),
                                                      notFormulaFileRowText(12, "G1", "G1.DAT"),
                                                      notFormulaFileRowText(13, "G2", "G2.PKD", data("G2.DAT")),
                                                      repeatedFileRowText(15, "H1", "H1.PKD", 1),
                                                      repeatedFileRowText(16, "S3", "S3.PKD", 6)})}));
    EXPECT_EQ(texts.last(),
              "Set dosyasının şu satırları sete alınmadı:\r\n\r\n"
              "2. satır - F2 (F2.PKD): Üretim miktarı \"\" geçersiz; sıfırdan büyük bir sayı olmalıdır.\r\n"
              "7. satır - F3 (F4.PKD): Formül kodu 6. satırda da var.\r\n"
              "8. satır - F5 (F5.PKD): Üretim miktarı \"1e30\" çok büyük; en fazla 99999.999 ton olabilir.\r\n"
              "9. satır - F6 (F1.PKD): Formül dosyası 1. satırda da var.\r\n"
              "12. satır - G1 (G1.DAT): Formül dosyasının adı \".PKD\" ile bitmiyor; set yalnız .PKD formül dosyalarını "
              "kaydeder.\r\n"
              "13. satır - G2 (G2.PKD): Formül dosyası, adı \".PKD\" ile bitmeyen bir dosyaya bağlantı (G2.DAT); set "
              "yalnız .PKD formül dosyalarını kaydeder.\r\n"
              "15. satır - H1 (H1.PKD): Formül dosyası 1. satırda da var.\r\n"
              "16. satır - S3 (S3.PKD): Formül dosyası 6. satırda da var.\r\n\r\n"
              "Set dosyası bu satırları şimdilik saklıyor; set bir sonraki kaydedilişinde bu satırlar set dosyasından "
              "silinecek.");
    EXPECT_EQ(t.recCount(), 16) << "the file keeps every record";
    t.close();
    EXPECT_EQ(testsupport::readBytes(path), before) << "reading writes nothing";
}

// The production amount's rule, the same for an amount typed and one read from a set file: a plain
// number above 0 and at most the largest amount, whose figures the windows and reports show whole; each
// refusal says what is wrong, a number too large names the largest amount.
TEST_F(SetFileTest, ProductionAmountsUpToTheLargestAndWhatIsWrongWithTheOthers) {
    using Fault = ProductionAmountFault;
    const QString tooLarge = QStringLiteral("\" çok büyük; en fazla 99999.999 ton olabilir.");
    const QString notPositive = QStringLiteral("\" geçersiz; sıfırdan büyük bir sayı olmalıdır.");
    const QString notPlain = QStringLiteral("\" geçersiz; üs kullanmadan, en çok 11 karakterle yazılmalıdır.");
    struct Case {
        QString amount;
        Fault fault;
        QString reason;  // after 'Üretim miktarı "<amount>'; empty: usable
    };
    const QList<Case> cases = {
        {"99999.999", Fault::None, ""},
        {" 99999.999 ", Fault::None, ""},
        {"0.001", Fault::None, ""},
        {"00099999.99", Fault::None, ""},
        {"99999.9991", Fault::TooLarge, tooLarge},
        {"100000", Fault::TooLarge, tooLarge},
        {"100000.000", Fault::TooLarge, tooLarge},
        {"99999999999", Fault::TooLarge, tooLarge},
        {"999999999999999", Fault::TooLarge, tooLarge},
        {"1e30", Fault::TooLarge, tooLarge},
        {"1E6", Fault::TooLarge, tooLarge},
        {"1e3", Fault::NotPlain, notPlain},
        {"000000099.99", Fault::NotPlain, notPlain},
        {"0", Fault::NotPositive, notPositive},
        {"-5", Fault::NotPositive, notPositive},
        {"-1e30", Fault::NotPositive, notPositive},
        {"", Fault::NotNumber, notPositive},
        {"abc", Fault::NotNumber, notPositive},
        {"nan", Fault::NotNumber, notPositive},
        {"inf", Fault::NotNumber, notPositive},
        {"1,5", Fault::NotNumber, notPositive},
        {"1.2.3", Fault::NotNumber, notPositive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.toStdString());
        EXPECT_EQ(productionAmountFault(c.amount), c.fault);
        EXPECT_EQ(usableProductionAmount(c.amount), c.fault == Fault::None);
        EXPECT_EQ(productionAmountRefusal(c.amount),
                  c.reason.isEmpty() ? QString() : QStringLiteral("Üretim miktarı \"") + c.amount + c.reason);
    }
    EXPECT_EQ(numberField(kLargestProductionAmount, 11, 3).trimmed(), largestProductionAmountText());
}

// Set files of random rows drawn from sound and hostile codes, amounts and file names: the rows taken
// are exactly those a plain reading of the rules takes, every other row with a code and a file is named
// in a box, the amounts and repeats in one box at most, and the file is never written.
TEST_F(SetFileTest, RandomSetFilesGiveOnlySoundRowsAndAreNotWritten) {
    for (const char* file : {"F1.PKD", "F2.PKD", "F3.PKD", "F4.PKD", "F5.DAT"}) makeFormula(file, true);
    const QStringList codes = {"F1", "F2", "F3", "F4", "F9", "A_B", "f1", ""};
    const QStringList amounts = {"10",  "2.5", "0.001", "99999999999", " 3 ", "+4",  "5.",   ".5",  "0",
                                 "-0",  "0.000", "-5",  "1e30",        "1E3", "nan", "inf",  "-inf", "abc",
                                 "",    "1,5", "--1",   "1.2.3",       ".",   "99999.999", "100000", "99999.9991"};
    const QStringList files = {"F1.PKD", "F2.PKD", "F3.PKD", "F4.PKD", "F5.DAT", "YOK.PKD", "../F1.PKD", "f1.pkd", ""};
    static const QRegularExpression fixed(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&random](const QStringList& from) {
            return from[static_cast<int>(std::uniform_int_distribution<int>(0, static_cast<int>(from.size()) - 1)(random))];
        };
        const int count = std::uniform_int_distribution<int>(1, 9)(random);
        QList<QStringList> rows;
        for (int i = 0; i < count; ++i) rows.append({pick(codes), pick(amounts), pick(files)});
        QFile::remove(data("SET.PCK"));
        const QString path = makeSet(rows);
        const QByteArray before = testsupport::readBytes(path);

        // The rules as a reader of the set file states them.
        QList<SETROW> expected;
        QList<int> named;  // record numbers that a box must name
        QStringList takenCodes, takenFiles;
        for (int i = 0; i < rows.size(); ++i) {
            const QString code = rows[i][0].trimmed(), amount = rows[i][1].trimmed(), file = rows[i][2].trimmed();
            if (code.isEmpty() || file.isEmpty()) continue;
            const bool fileThere = !file.contains('/') && QFileInfo(data(file)).isFile();
            const bool amountSound = fixed.match(amount).hasMatch() && amount.size() <= 11 &&
                                     amount.toDouble() > 0.0 && amount.toDouble() <= 99999.999;
            const bool formulaFile = file.endsWith(".PKD", Qt::CaseInsensitive);
            if (code.contains('_') || !fileThere || !formulaFile || !amountSound || takenCodes.contains(code) ||
                takenFiles.contains(file)) {
                if (!code.contains('_') && fileThere) named.append(i + 1);
                continue;
            }
            takenCodes.append(code);
            takenFiles.append(file);
            expected.append({code, amount, file});
        }

        messages_.clear();
        state = {};
        platform::DbfTable t;
        ASSERT_TRUE(t.open(path));
        READSETDATA(state, t);
        t.close();
        EXPECT_EQ(state.AFORMULSET, expected);
        int leftOutBoxes = 0;
        QString leftOutText;
        for (const auto& m : messages_.shown) {
            EXPECT_EQ(m.caption, "Dikkat...");
            if (m.text.startsWith("Set dosyasının")) {
                ++leftOutBoxes;
                leftOutText = m.text;
            }
        }
        EXPECT_EQ(leftOutBoxes, named.isEmpty() ? 0 : 1);
        for (int recNo : named)
            EXPECT_TRUE(leftOutText.contains(QStringLiteral("\n%1. satır - ").arg(recNo))) << "record " << recNo;
        EXPECT_EQ(testsupport::readBytes(path), before);
    }
}

TEST_F(SetFileTest, ReadingTheFormulasDropsThoseWithoutSavedSolutionAndAsksAboutUnreadableOnes) {
    makeFormula("F1.PKD", true);
    makeFormula("F2.PKD", false);
    QFile broken(data("F3.PKD"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a table");
    broken.close();
    const QList<SETROW> set = {{"F1", "10", "F1.PKD"}, {"F2", "5", "F2.PKD"}, {"F3", "5", "F3.PKD"}};

    // Stop at the question: nothing comes back and the set is as it was.
    state.AFORMULSET = set;
    messages_.answer(platform::mb::IdOk);  // F2 without saved solution
    messages_.answer(platform::mb::IdOk);  // F3 cannot be opened
    messages_.answer(platform::mb::IdNo);
    EXPECT_FALSE(READFASOBJARR(state, problemModel()).has_value());
    EXPECT_EQ(state.AFORMULSET, set);

    // Go on: the readable formula with a saved solution stays.
    messages_.clear();
    messages_.answer(platform::mb::IdOk);
    messages_.answer(platform::mb::IdOk);
    messages_.answer(platform::mb::IdYes);
    const auto objects = READFASOBJARR(state, problemModel());
    ASSERT_TRUE(objects.has_value());
    ASSERT_EQ(objects->size(), 1);
    EXPECT_EQ(objects->at(0)->SFKOD, "F1");
    EXPECT_EQ(state.AFORMULSET, QList<SETROW>({{"F1", "10", "F1.PKD"}}));
    ASSERT_EQ(messages_.shown.size(), 3);
    // Each row left out says that the set file loses it at the next save.
    EXPECT_EQ(messages_.shown[0].text,
              "F2 kodlu formülün kayıtlı çözümü bulunmamaktadır\r\n\r\nBu satır sete alınmadı; set dosyası onu "
              "şimdilik saklıyor, set bir sonraki kaydedilişinde bu satır set dosyasından silinecek.");
    EXPECT_TRUE(messages_.shown[1].text.startsWith("F3.PKD veri dosyası açılamadı! : "));
    EXPECT_EQ(messages_.shown[2].text,
              "F3 (F3.PKD) kod'lu formül okunmadı!\r\n\r\nDevam edilirse bu satır sete alınmaz; set dosyası onu "
              "şimdilik saklıyor, set bir sonraki kaydedilişinde bu satır set dosyasından silinecek.\r\n\r\n"
              "Buna rağmen, devam edilsin mi?");
    EXPECT_EQ(messages_.shown[2].kind, platform::mb::YesNo | platform::mb::IconQuestion);
}

}  // namespace

}  // namespace set_file_test
}  // namespace
