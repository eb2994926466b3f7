// Opening a set file: the refused paths, the rows that leave the set, too few formulas, the set built
// with its caption and all-formulas window, the same file again, and closing the set.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/problem/problem_file_format.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "multimix/all_formulas_window.h"
#include "multimix/grid_footer.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_opening.h"
#include "core/problem/problem_model.h"
#include "controls/icon_push_button.h"
#include "frame/dialogs/cb_hsec.h"
#include "core/set/formula_object.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/core/set/formula_files.h"
#include "tests/fixtures/reference/reference_files.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/multimix/shell_host_fake.h"

namespace {
namespace set_opening_test {

namespace {

using namespace multimix;

class SetOpeningTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"})
            ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name),
                                    programState().CDATADIR + QLatin1Char('/') + QLatin1String(name)));
    }
    void TearDown() override {
        host_.reset();
        TempUserRootTest::TearDown();
    }
    // A set file in the data folder with the given rows {code, amount, data file}.
    QString setFile(const QString& name, const QList<QStringList>& rows) {
        const QString path = programState().CDATADIR + QLatin1Char('/') + name;
        EXPECT_TRUE(CREATE_MB_DATAFILE(path));
        platform::DbfTable table;
        EXPECT_TRUE(table.open(path, platform::DbfShare::Exclusive));
        table.goTop();
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0) table.appendBlank();
            table.fieldPut(setfile::KNAME, rows[i][0]);
            table.fieldPut(setfile::PAMOUNT, rows[i][1]);
            table.fieldPut(setfile::DFPAN, rows[i][2]);
        }
        table.close();
        return path;
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& m : messages_.shown) texts.append(m.text);
        return texts;
    }

    testsupport::RecordedMessages messages_;
    std::unique_ptr<multimixtest::ShellHost> host_ = std::make_unique<multimixtest::ShellHost>();
};

TEST_F(SetOpeningTest, PathsRowsAndTheSetThatOpens) {
    const QString valid1 = "ORNEK1", valid3 = "ORNEK3";
    struct Case {
        QString name;
        QString path;
        bool result;
        QStringList boxes;
        int formulas;  // 0: no set is open afterwards
        QList<int> answers = {};  // the boxes' answers, in order
    };
    const QString missing = programState().CDATADIR + "/YOK.PCK";
    const QString data = programState().CDATADIR + QLatin1Char('/');
    // A copy of a formula under a name that is no formula file's, and a formula file whose layout has no
    // matrix field.
    ASSERT_TRUE(QFile::copy(data + "ORNEK2.PKD", data + "ORNEK2.DAT"));
    QList<platform::DbfField> noMatrix = dataFileFields();
    noMatrix.removeIf([](const platform::DbfField& f) { return f.name == pkd::YMBMAT; });
    ASSERT_TRUE(platform::DbfTable::create(data + "BOZUK.PKD", noMatrix));
    const QList<Case> cases = {
        {"empty path", "", false, {}, 0},
        {"not a set file", "a.X", false, {"a.X dosyası bir Pelvan_Cok 1.1 veri dosyası değil..."}, 0},
        {"missing", missing, false, {"YOK.PCK dosyası bulunamıyor..."}, 0},
        {"row naming a file outside the data folder",
         setFile("S1.PCK", {{valid1, "10", "ORNEK1.PKD"}, {"ORNEK2", "8", "..\\x.PKD"}, {valid3, "5", "ORNEK3.PKD"}}),
         true,
         // The row goes from the set file at the next save, as the rows left out for another reason do.
         {"..\\x.PKD formül dosyası yok\r\n\r\nLütfen <Karma Yem Kodu>-><Düzenle> komutunu çalıştıralım!\r\n\r\n"
          "Bu satır sete alınmadı; set dosyası onu şimdilik saklıyor, set bir sonraki kaydedilişinde bu satır set "
          "dosyasından silinecek."},
         2},
        {"code with \"_\"",
         setFile("S2.PCK", {{valid1, "10", "ORNEK1.PKD"}, {"A_B", "8", "ORNEK2.PKD"}, {valid3, "5", "ORNEK3.PKD"}}),
         true,
         {formulaCodeRefusedText("A_B") + "\r\n\r\n" + rowLeftOutTillNextSaveText()},
         2},
        {"one usable row of two", setFile("S3.PCK", {{valid1, "10", "ORNEK1.PKD"}, {"ORNEK2", "8", "../ORNEK2.PKD"}}),
         true,
         {formulaFileMissingText("../ORNEK2.PKD") + "\r\n\r\n" + rowLeftOutTillNextSaveText(),
          "Okunan, geçerli formül sayısı yeterli değil!"},
         0},
        // Amounts that are no production amount: each row named in the one box, the rest opens.
        {"hostile amounts",
         setFile("S4.PCK", {{valid1, "10", "ORNEK1.PKD"},
                            {"ORNEK2", "1e30", "ORNEK2.PKD"},
                            {"ORNEK2", "nan", "ORNEK2.PKD"},
                            {"ORNEK2", "inf", "ORNEK2.PKD"},
                            {"ORNEK2", "abc", "ORNEK2.PKD"},
                            {"ORNEK2", "-5", "ORNEK2.PKD"},
                            {"ORNEK2", "", "ORNEK2.PKD"},
                            {"ORNEK2", "0.000", "ORNEK2.PKD"},
                            {valid3, "5", "ORNEK3.PKD"}}),
         true,
         {setRowsLeftOutText({badAmountRowText(2, "ORNEK2", "ORNEK2.PKD", "1e30"),
                              badAmountRowText(3, "ORNEK2", "ORNEK2.PKD", "nan"),
                              badAmountRowText(4, "ORNEK2", "ORNEK2.PKD", "inf"),
                              badAmountRowText(5, "ORNEK2", "ORNEK2.PKD", "abc"),
                              badAmountRowText(6, "ORNEK2", "ORNEK2.PKD", "-5"),
                              badAmountRowText(7, "ORNEK2", "ORNEK2.PKD", ""),
                              badAmountRowText(8, "ORNEK2", "ORNEK2.PKD", "0.000")})},
         2},
        {"a code twice",
         setFile("S5.PCK", {{valid1, "10", "ORNEK1.PKD"}, {valid1, "8", "ORNEK2.PKD"}, {valid3, "5", "ORNEK3.PKD"}}),
         true,
         {setRowsLeftOutText({repeatedCodeRowText(2, valid1, "ORNEK2.PKD", 1)})},
         2},
        {"a file twice",
         setFile("S6.PCK", {{valid1, "10", "ORNEK1.PKD"}, {"ORNEK2", "8", "ORNEK1.PKD"}, {valid3, "5", "ORNEK3.PKD"}}),
         true,
         {setRowsLeftOutText({repeatedFileRowText(2, "ORNEK2", "ORNEK1.PKD", 1)})},
         2},
        {"too few left after the repeats",
         setFile("S7.PCK", {{valid1, "10", "ORNEK1.PKD"}, {valid1, "8", "ORNEK2.PKD"}, {"ORNEK3", "2", "ORNEK1.PKD"}}),
         true,
         {setRowsLeftOutText({repeatedCodeRowText(2, valid1, "ORNEK2.PKD", 1),
                              repeatedFileRowText(3, "ORNEK3", "ORNEK1.PKD", 1)}),
          "Okunan, geçerli formül sayısı yeterli değil!"},
         0},
        // Only formula files: the set's save writes no other kind, so no road takes one in.
        {"a row naming a file that is no formula file",
         setFile("S8.PCK", {{valid1, "10", "ORNEK1.PKD"}, {"ORNEK2", "8", "ORNEK2.DAT"}, {valid3, "5", "ORNEK3.PKD"}}),
         true,
         {setRowsLeftOutText({notFormulaFileRowText(2, "ORNEK2", "ORNEK2.DAT")})},
         2},
        // A formula that is not read: its boxes name it, and the set opens without it when the user goes on.
        {"a formula file whose layout is not read",
         setFile("S9.PCK", {{valid1, "10", "ORNEK1.PKD"}, {"ORNEK2", "8", "BOZUK.PKD"}, {valid3, "5", "ORNEK3.PKD"}}),
         true,
         {"ORNEK2 (BOZUK.PKD): Veri dosyası okunamadı!\r\nDosyanın yapısı uygun değil:\r\nYMBMAT alanı yok.",
          "ORNEK2 (BOZUK.PKD) kod'lu formül okunmadı!\r\n\r\nDevam edilirse bu satır sete alınmaz; set dosyası "
          "onu şimdilik saklıyor, set bir sonraki kaydedilişinde bu satır set dosyasından silinecek.\r\n\r\n"
          "Buna rağmen, devam edilsin mi?"},
         2,
         {platform::mb::IdOk, platform::mb::IdYes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        host_->openSet() = MultiMixState{};
        messages_.clear();
        for (int answer : c.answers) messages_.answer(answer);
        host_ = std::make_unique<multimixtest::ShellHost>();
        host_->shell.setWindowTitle(plainShellCaption());
        const QByteArray fileBefore = c.result ? testsupport::readBytes(c.path) : QByteArray();

        EXPECT_EQ(DOOPENFILE(*host_, c.path), c.result);
        EXPECT_EQ(shownTexts(), c.boxes);
        for (const auto& m : messages_.shown)
            if (m.text.startsWith("Set dosyasının")) { EXPECT_EQ(m.caption, "Dikkat..."); }
        const MultiMixState& s = host_->openSet();
        if (c.formulas == 0) {
            EXPECT_FALSE(s.OSETFILE);
            EXPECT_TRUE(host_->allFormulas.isNull());
            EXPECT_EQ(host_->shell.windowTitle(), plainShellCaption());
            EXPECT_EQ(host_->enabled, 0);
            if (c.result) { EXPECT_EQ(testsupport::readBytes(c.path), fileBefore) << "the set file is not rewritten"; }
            continue;
        }
        ASSERT_EQ(s.AFORMULSET.size(), c.formulas);
        EXPECT_EQ(s.AFORMULSET[0].KNAME, valid1);
        EXPECT_EQ(s.AFORMULSET[1].KNAME, valid3);
        EXPECT_EQ(s.AFORMULOBJ.size(), 2);
        EXPECT_TRUE(s.OSETFILE);
        EXPECT_EQ(host_->shell.windowTitle(), "Pelvan_Cok 1.1 - " + c.path.section('/', -1));
        EXPECT_EQ(s.NMBSOLVES, 0);
        EXPECT_EQ(host_->enabled, 1);
        ASSERT_FALSE(host_->allFormulas.isNull());
        EXPECT_EQ(host_->allFormulas->CB_FORMUL_LIST()->itemText(2), " 2.- ORNEK3");
        EXPECT_EQ(host_->allFormulas->BROWSER()->server()->recCount(), s.ATUMYM.size());
        EXPECT_FALSE(s.ATUMYM.isEmpty());

        // The same file again: nothing happens.
        messages_.shown.clear();
        EXPECT_FALSE(DOOPENFILE(*host_, c.path));
        EXPECT_TRUE(messages_.shown.isEmpty());
        EXPECT_EQ(host_->disabled, 0);

        // The set file holds rows the set left out: the close asks about it, and "Hayır" keeps it.
        messages_.answer(platform::mb::IdNo);
        FILECLOSE(*host_);
        QCoreApplication::processEvents();
        EXPECT_TRUE(host_->allFormulas.isNull());
        EXPECT_FALSE(host_->openSet().OSETFILE);
        EXPECT_TRUE(host_->openSet().AFORMULSET.isEmpty());
        EXPECT_EQ(host_->shell.windowTitle(), plainShellCaption());
        EXPECT_EQ(shownTexts(), QStringList{setChangedQuestion(c.path.section('/', -1))});
        // The file keeps every record: the rows left out were not written away.
        EXPECT_EQ(testsupport::readBytes(c.path), fileBefore) << "the set file is not rewritten";
    }
}

TEST_F(SetOpeningTest, OpenCommandAsksForASetFileInTheDataFolder) {
    const QString path = setFile("C.PCK", {{"ORNEK1", "10", "ORNEK1.PKD"}, {"ORNEK2", "8", "ORNEK2.PKD"}});
    testsupport::ScriptedFileDialogs dialogs;
    dialogs.answer(QString());
    FILEOPEN(*host_);
    EXPECT_TRUE(host_->allFormulas.isNull()) << "nothing chosen";
    dialogs.answer(path);
    FILEOPEN(*host_);
    ASSERT_EQ(dialogs.requests.size(), 2);
    const platform::FileDialogRequest& r = dialogs.requests[1];
    EXPECT_EQ(r.caption, "Aç...");
    EXPECT_EQ(r.filter, "Pelvan_Cok Veri Dosyası(*.PCK)");
    EXPECT_EQ(r.directory, programState().CDATADIR);
    EXPECT_EQ(r.owner, &host_->shell);
    EXPECT_FALSE(host_->allFormulas.isNull());
    EXPECT_EQ(host_->shell.windowTitle(), "Pelvan_Cok 1.1 - C.PCK");
}

// A set file cut short (a copy broken off, a full disk) does not open, and its box says why, as a
// formula file's box does; the file stays as it is. One cut that loses nothing but the end-of-file byte
// still opens.
TEST_F(SetOpeningTest, ACutSetFileTellsWhyItDoesNotOpen) {
    const QString whole = setFile("WHOLE.PCK", {{"ORNEK1", "10", "ORNEK1.PKD"},
                                                {"ORNEK2", "8", "ORNEK2.PKD"},
                                                {"ORNEK3", "5", "ORNEK3.PKD"}});
    const QByteArray bytes = testsupport::readBytes(whole);
    // A header of 32 bytes, 4 field descriptors of 32 and their end mark (161 bytes), 3 records of 97
    // bytes, the end-of-file byte.
    ASSERT_EQ(bytes.size(), 161 + 3 * 97 + 1);
    const QString path = programState().CDATADIR + "/H.PCK";
    const QString failed = "H.PCK veri dosyası açılamadı! : ";
    struct Case {
        int length;
        QString box;  // empty: the set opens
    };
    const QList<Case> cases = {
        {0, failed + "H.PCK: başlık kısa, DBF tablosu değil"},
        {32, failed + "H.PCK: başlık kısa, DBF tablosu değil"},
        {100, failed + "H.PCK: başlık uzunluğu geçersiz"},
        {161, failed + "H.PCK: kayıt sayısı (3) dosyanın boyunu aşıyor"},
        {161 + 97 + 50, failed + "H.PCK: kayıt sayısı (3) dosyanın boyunu aşıyor"},
        {161 + 3 * 97 - 1, failed + "H.PCK: kayıt sayısı (3) dosyanın boyunu aşıyor"},
        {161 + 3 * 97, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        host_ = std::make_unique<multimixtest::ShellHost>();
        host_->shell.setWindowTitle(plainShellCaption());
        messages_.shown.clear();
        QFile::remove(path);
        const QByteArray cut = bytes.left(c.length);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(cut), cut.size());
        file.close();

        if (!c.box.isEmpty()) {
            EXPECT_FALSE(DOOPENFILE(*host_, path));
            ASSERT_EQ(messages_.shown.size(), 1);
            EXPECT_EQ(messages_.shown[0].caption, "Hata...");
            EXPECT_EQ(messages_.shown[0].text, c.box);
            EXPECT_FALSE(host_->openSet().OSETFILE);
            EXPECT_TRUE(host_->allFormulas.isNull());
            EXPECT_EQ(host_->shell.windowTitle(), plainShellCaption());
        } else {
            EXPECT_TRUE(DOOPENFILE(*host_, path));
            EXPECT_TRUE(messages_.shown.isEmpty());
            EXPECT_EQ(host_->openSet().AFORMULSET.size(), 3);
            FILECLOSE(*host_);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(testsupport::readBytes(path), cut) << "the file stays as it is";
    }
}

// With the reference matrix as the source, a formula's feedstuff that the reference matrix does not know
// by name is asked in the real matching dialog at the set's open, row by row: the feedstuff chosen takes
// the row with the reference record's code and values, "Altla" drops the row, "İptal" ends that
// formula's read, and only then does a box say that the user cancelled. A feedstuff of an unknown code
// whose name the reference knows is that record's feedstuff, asked nothing: one raw material, one row.
TEST_F(SetOpeningTest, NamesTheReferenceDoesNotKnowAreAskedInTheMatchingDialog) {
    using formulafiles::num;
    programFolders.referenceSource(true);
    referencefiles::write(dir_.path(), {{1, "AGIRLIK", "Kg/Kg"}, {2, "HP", "%"}},
                          {{1, "Arpa", num(12), true, {{"AGIRLIK", num(1, 4)}, {"HP", num(11, 4)}}},
                           {2, "Misir", num(15), true, {{"AGIRLIK", num(1, 4)}, {"HP", num(9, 4)}}}});
    // Prices and contents as the reference holds them, so that the open names no replacement.
    const auto formula = [](const QString& second, int secondCode) {
        return formulafiles::Formula{{{"Arpa", num(12), "", "", "", true, 1, num(50)},
                                      {second, num(15), "", "", "", true, secondCode, num(50)}},
                                     {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
                                      {2, "HP", "%", "", num(10, 4), "", {11, 9}}},
                                     {}};
    };
    formulafiles::writeFormula("F1.PKD", formula("Misir", 2));
    formulafiles::writeFormula("F3.PKD", formula("Misir", 2));
    const QString path = setFile("SM.PCK", {{"F1", "10", "F1.PKD"}, {"F2", "8", "F2.PKD"}, {"F3", "5", "F3.PKD"}});

    using Step = testsupport::ModalSteps::Step;
    const auto press = [](ICONPUSHBUTTON* (CB_HSEC::*button)() const, const QString& pick = {}) -> Step {
        return [button, pick](QWidget* w) {
            auto* matching = qobject_cast<CB_HSEC*>(w);
            ASSERT_NE(matching, nullptr);
            EXPECT_EQ(matching->windowTitle(), "Yem Maddelerini Eşleştir - F2 (F2.PKD)") << "the dialog names its formula";
            EXPECT_TRUE(matching->FT_BM_UN()->text().startsWith("Arpa Yerel ->")) << "asked about F2's unknown feedstuff";
            if (!pick.isEmpty()) matching->comboBox()->setCurrentIndex(matching->comboBox()->findText(pick));
            QTest::mouseClick((matching->*button)(), Qt::LeftButton);
        };
    };
    struct Case {
        const char* what;
        QString second;  // F2's second feedstuff and its code in the file
        int secondCode;
        QList<Step> steps;
        QList<int> answers;
        QStringList boxes;
        QStringList codes;          // of the formulas in the set
        QStringList f2Feedstuffs;   // empty: F2 left the set
        int f2SecondCode;
    };
    const QList<Case> cases = {
        {"a match chosen", "Arpa Yerel", 99, {press(&CB_HSEC::PBTAMAMButton, "Misir")}, {}, {}, {"F1", "F2", "F3"},
         {"Arpa", "Misir"}, 2},
        {"the row skipped", "Arpa Yerel", 99, {press(&CB_HSEC::PB_ATLAButton)}, {}, {}, {"F1", "F2", "F3"}, {"Arpa"}, 0},
        {"the reading cancelled", "Arpa Yerel", 99, {press(&CB_HSEC::PBIPTALButton)},
         {platform::mb::IdOk, platform::mb::IdYes},
         {"F2 (F2.PKD): Veri dosyası dönüşümü, kullanıcı tarafından iptal edildi...",
          formulaNotReadText("F2", "F2.PKD")},
         {"F1", "F3"}, {}, 0},
        {"a known name under an unknown code", "Misir", 99, {}, {}, {}, {"F1", "F2", "F3"}, {"Arpa", "Misir"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        formulafiles::writeFormula("F2.PKD", formula(c.second, c.secondCode));
        const QByteArray f2Before = testsupport::readBytes(programState().CDATADIR + "/F2.PKD");
        host_ = std::make_unique<multimixtest::ShellHost>();
        messages_.clear();
        for (int answer : c.answers) messages_.answer(answer);
        testsupport::ModalSteps steps(c.steps);
        ASSERT_TRUE(DOOPENFILE(*host_, path));
        EXPECT_EQ(steps.met(), QStringList(c.steps.size(), QStringLiteral("CB_HSEC"))) << "asked once, in the dialog";
        EXPECT_EQ(shownTexts(), c.boxes);
        const MultiMixState& s = host_->openSet();
        QStringList codes;
        for (const SETROW& row : s.AFORMULSET) codes.append(row.KNAME);
        ASSERT_EQ(codes, c.codes);
        ASSERT_EQ(s.AFORMULOBJ.size(), c.codes.size());
        if (!c.f2Feedstuffs.isEmpty()) {
            const SFORMULAREAD& f2 = *s.AFORMULOBJ[1];
            EXPECT_EQ(f2.ACFYMNAME, c.f2Feedstuffs);
            EXPECT_EQ(f2.ACFMATRIX.size(), 2);
            for (const QStringList& cells : f2.ACFMATRIX) EXPECT_EQ(cells.size(), c.f2Feedstuffs.size());
            if (c.f2Feedstuffs.size() == 2) {
                EXPECT_EQ(f2.ACFYMGIR[1].YMKOD, c.f2SecondCode);
                EXPECT_EQ(f2.ACFYMGIR[1].YMPRICE, num(15)) << "the reference record's price";
                EXPECT_EQ(f2.ACFMATRIX[1][1].trimmed(), num(9, 4).trimmed()) << "the reference record's contents";
            }
        }
        // Every raw material once in the all-formulas window: Arpa and Misir.
        QList<int> rawMaterials;
        for (const TUMYMROW& row : s.ATUMYM) rawMaterials.append(row.YMKOD);
        EXPECT_EQ(rawMaterials, QList<int>({1, 2}));
        EXPECT_EQ(testsupport::readBytes(programState().CDATADIR + "/F2.PKD"), f2Before) << "the open writes nothing";
        FILECLOSE(*host_);
        QCoreApplication::processEvents();
    }
}

TEST_F(SetOpeningTest, AnotherSetFileClosesTheOpenOneFirst) {
    const QString first = setFile("A.PCK", {{"ORNEK1", "10", "ORNEK1.PKD"}, {"ORNEK2", "8", "ORNEK2.PKD"}});
    const QString second = setFile("B.PCK", {{"ORNEK2", "8", "ORNEK2.PKD"}, {"ORNEK3", "5", "ORNEK3.PKD"}});
    ASSERT_TRUE(DOOPENFILE(*host_, first));
    QPointer<OALL_ING_WIN> window = host_->allFormulas;
    ASSERT_TRUE(DOOPENFILE(*host_, second));
    QCoreApplication::processEvents();
    EXPECT_EQ(host_->disabled, 1);
    EXPECT_TRUE(window.isNull()) << "the first set's window closed";
    EXPECT_EQ(host_->openSet().AFORMULSET[0].KNAME, "ORNEK2");
    EXPECT_EQ(host_->shell.windowTitle(), "Pelvan_Cok 1.1 - B.PCK");
    EXPECT_TRUE(messages_.shown.isEmpty());
    // The first file is free again (the set file is held exclusively only while its set is open).
    platform::DbfTable table;
    EXPECT_TRUE(table.open(first, platform::DbfShare::Exclusive));
}

}  // namespace

namespace {

using namespace multimix;

// The example set of the default data, opened as a user opens it: the all-formulas window with its
// rows, footers and formula items; the note on a click on a raw material that is not in stock; Ctrl+K.
class ExampleSetWindowTest : public SetOpeningTest {
protected:
    void SetUp() override {
        SetOpeningTest::SetUp();
        cellClipboard().UCELLCLIP.clear();
        ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/ORNEK.PCK"),
                                programState().CDATADIR + QStringLiteral("/ORNEK.PCK")));
    }
};

TEST_F(ExampleSetWindowTest, OpensWithItsRowsFootersAndFormulas) {
    testsupport::ScriptedFileDialogs dialogs;
    dialogs.answer(programState().CDATADIR + "/ORNEK.PCK");
    FILEOPEN(*host_);
    for (const auto& shown : messages_.shown) ADD_FAILURE() << shown.text.toStdString();
    QCoreApplication::processEvents();
    OALL_ING_WIN* w = host_->allFormulas;
    ASSERT_TRUE(w);
    const MultiMixState& s = host_->openSet();
    EXPECT_EQ(host_->shell.windowTitle(), "Pelvan_Cok 1.1 - ORNEK.PCK");
    EXPECT_EQ(w->CB_FORMUL_LIST()->itemText(1), " 1.- ORNEK1");
    EXPECT_EQ(w->CB_FORMUL_LIST()->itemText(3), " 3.- ORNEK3");
    EXPECT_EQ(w->MBS_ACIKLAMA()->text(), "Örnek set");
    ASSERT_GT(w->BROWSER()->server()->recCount(), 3);
    EXPECT_EQ(w->BROWSER()->server()->recCount(), s.ATUMYM.size());
    EXPECT_EQ(w->footer()->text("YMKCOZUM"), tumym::footerNumber(s.NMBSAVEDTONS, 3));
    EXPECT_EQ(w->footer()->text("YMKCOZUM").trimmed(), "# 23.000");
    EXPECT_EQ(w->footer()->text("YMPRICE"), QString("#").rightJustified(11));
    EXPECT_EQ(w->footer()->text("YMACOZUM"), "");

    // A raw material declared not in stock (the command that does it comes later): its row tells so.
    host_->openSet().ATUMYMSTOK[1] = false;
    w->BROWSER()->refresh();
    testsupport::clickGridCell(w->BROWSER(), 3, 2);
    EXPECT_EQ(host_->statuses, QStringList({"Yem maddesi stokda yok!"}));

    testsupport::clickGridCell(w->BROWSER(), 3, 1);
    const QString price = w->BROWSER()->server()->value(1, "YMPRICE").toString();
    QTest::keyClick(w->BROWSER(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(cellClipboard().UCELLCLIP, price);
    EXPECT_EQ(w->BROWSER()->server()->value(1, "YMPRICE").toString(), B11());
    host_->shell.grab().save(QDir::tempPath() + "/example_set_window.png");

    // The cut price went into the formulas: closing asks for them (No by default).
    FILECLOSE(*host_);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host_->allFormulas.isNull());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, formulasChangedQuestion());
}

}  // namespace

}  // namespace set_opening_test
}  // namespace
