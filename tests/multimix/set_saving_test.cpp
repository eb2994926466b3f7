// Saving a set: the records of the set file (read back by dbfread), a new set saved under a typed name,
// save as with its refusals and the copy of a set with a file, the question of a set file rewritten by
// another program, and the report names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/tables/table_server.h"
#include "multimix/set_building.h"
#include "multimix/set_saving.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/modal_steps.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/multimix/shell_host_fake.h"

namespace {
namespace set_saving_test {

namespace {

using namespace multimix;

class SetSavingTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
    }
    void TearDown() override {
        host_.reset();
        TempUserRootTest::TearDown();
    }
    QString dataPath(const QString& name) const { return programState().CDATADIR + QLatin1Char('/') + name; }

    // A set file with the given fields and records {code, amount, data file, description}.
    QString setFile(const QString& name, const QList<QStringList>& records, bool withDescription = true) {
        const QString path = dataPath(name);
        QList<platform::DbfField> fields = MB_DFILESTRUCT();
        if (!withDescription) fields.removeLast();
        EXPECT_TRUE(platform::DbfTable::create(path, fields));
        platform::DbfTable table;
        EXPECT_TRUE(table.open(path, platform::DbfShare::Exclusive));
        for (const QStringList& r : records) {
            table.appendBlank();
            table.fieldPut(setfile::KNAME, r.value(0));
            table.fieldPut(setfile::PAMOUNT, r.value(1));
            table.fieldPut(setfile::DFPAN, r.value(2));
            if (withDescription) table.fieldPut(setfile::DESCRI, r.value(3));
        }
        table.close();
        return path;
    }
    // Opens the set file as the set's file and gives the set the rows.
    void openWithRows(const QString& path, const QList<SETROW>& rows, const QString& description = {}) {
        ASSERT_TRUE(DATAFOPEN(*host_, path));
        host_->openSet().AFORMULSET = rows;
        host_->openSet().CSETDESC = description;
        host_->openSet().LSETDEG = true;
    }
    static QList<SETROW> threeRows() {
        return {{"F1", "10.000", "F1.PKD"}, {"F2", "2.500", "F2.PKD"}, {"F3", "7.000", "F3.PKD"}};
    }
    // The live records of a set file as dbfread sees them: "code|amount|file|description".
    static QStringList peerRecords(const QString& path) {
        const testsupport::PeerTable peer = testsupport::readWithDbfread(path);
        EXPECT_TRUE(peer.ok) << peer.error.toStdString();
        QStringList result;
        for (const QJsonValue& v : peer.records) {
            const QJsonObject r = v.toObject();
            result.append(QStringList{r["KNAME"].toString(), r["PAMOUNT"].toString(), r["DFPAN"].toString(),
                                      r["DESCRI"].toString()}
                              .join('|'));
        }
        EXPECT_TRUE(peer.deleted.isEmpty()) << "deleted records are packed away";
        return result;
    }
    // Types a name into the new-set-name dialog and presses "Tamam" (an empty name: "İptal").
    static testsupport::ModalSteps::Step typeName(const QString& name) {
        return [name](QWidget* w) {
            auto* dialog = qobject_cast<YENIDOSYAWINDOW*>(w);
            ASSERT_TRUE(dialog);
            if (name.isEmpty()) {
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(dialog->edit(), name);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        };
    }

    testsupport::RecordedMessages messages_;
    std::unique_ptr<multimixtest::ShellHost> host_ = std::make_unique<multimixtest::ShellHost>();
};

TEST_F(SetSavingTest, ThreeFormulasIntoAFiveRecordFile) {
    const QString path = setFile("BES.PCK", {{"A", "1", "A.PKD", "eski tanım"},
                                             {"B", "", "B.PKD", "ikinci"},
                                             {"C", "3", "C.PKD"},
                                             {"D", "4", "D.PKD"},
                                             {"E", "5", "E.PKD", "beşinci"}});
    openWithRows(path, threeRows(), "Ocak-Mart");
    ASSERT_TRUE(FILESAVE(*host_));
    EXPECT_FALSE(host_->openSet().LSETDEG);
    EXPECT_TRUE(host_->openSet().OSETFILE) << "the set file stays open";
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(peerRecords(path), (QStringList{"F1|10.000|F1.PKD|Ocak-Mart", "F2|2.500|F2.PKD|", "F3|7.000|F3.PKD|"}));

    // Saved again after a row left the set: the file follows.
    host_->openSet().AFORMULSET.removeAt(1);
    ASSERT_TRUE(FILESAVE(*host_));
    EXPECT_EQ(peerRecords(path), (QStringList{"F1|10.000|F1.PKD|Ocak-Mart", "F3|7.000|F3.PKD|"}));
}

TEST_F(SetSavingTest, AFileWithoutADescriptionFieldKeepsItsFields) {
    const QString path = setFile("ESKI.PCK", {{"A", "1", "A.PKD"}}, false);
    openWithRows(path, threeRows(), "yazılmaz");
    ASSERT_TRUE(FILESAVE(*host_));
    QList<platform::DbfField> fields;
    ASSERT_TRUE(platform::dbfReadStructure(path, &fields));
    EXPECT_EQ(fields.size(), 3);
    EXPECT_EQ(peerRecords(path), (QStringList{"F1|10.000|F1.PKD|", "F2|2.500|F2.PKD|", "F3|7.000|F3.PKD|"}));
}

// A row without a code or a file is no formula: passed over without a word. A formula without an amount
// is named in the box of the rows left out. The file keeps them all.
TEST_F(SetSavingTest, ReadingPassesOverIncompleteRowsAndLeavesThemInTheFile) {
    for (const char* name : {"A.PKD", "B.PKD", "C.PKD"}) ASSERT_TRUE(testsupport::writeBytes(dataPath(name), "x"));
    const QString path = setFile("EKSIK.PCK", {{"", "1", "A.PKD", "tanım yok"}, {"A", "1", "A.PKD"},
                                               {"B", "", "B.PKD"}, {"D", "2", ""}, {"C", "3", "C.PKD"}});
    const QByteArray before = testsupport::readBytes(path);
    ASSERT_TRUE(DATAFOPEN(*host_, path));
    READSETDATA(host_->openSet(), *host_->openSet().OSETFILE, host_->shellWindow());
    EXPECT_EQ(host_->openSet().AFORMULSET, (QList<SETROW>{{"A", "1", "A.PKD"}, {"C", "3", "C.PKD"}}));
    EXPECT_TRUE(host_->openSet().CSETDESC.isEmpty()) << "record 1 is incomplete";
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, setRowsLeftOutText({badAmountRowText(3, "B", "B.PKD", "")}));
    host_->openSet().OSETFILE->close();
    EXPECT_EQ(testsupport::readBytes(path), before);
}

TEST_F(SetSavingTest, ANewSetIsSavedUnderTheTypedName) {
    host_->openSet().AFORMULSET = threeRows();
    host_->openSet().LSETNEW = host_->openSet().LSETDEG = true;
    host_->openSet().CSETDESC = "yeni set";
    {
        testsupport::ModalSteps steps({typeName("")});
        EXPECT_FALSE(FILESAVE(*host_));
        EXPECT_EQ(steps.met(), QStringList{"YENIDOSYAWINDOW"});
    }
    EXPECT_TRUE(host_->openSet().LSETNEW) << "cancelled: nothing saved";
    EXPECT_TRUE(QDir(programState().CDATADIR).entryList(QDir::Files).isEmpty());
    {
        // Characters a file name cannot hold become "_"; the letters stay as typed.
        testsupport::ModalSteps steps({typeName("Yaz/Guz:set")});
        EXPECT_TRUE(FILESAVE(*host_));
    }
    const QString path = dataPath("Yaz_Guz_set.PCK");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(host_->openSet().LSETNEW);
    EXPECT_FALSE(host_->openSet().LSETDEG);
    ASSERT_TRUE(host_->openSet().OSETFILE);
    EXPECT_EQ(host_->openSet().OSETFILE->path(), path);
    EXPECT_EQ(host_->shell.windowTitle(), "Pelvan_Cok 1.1 - Yaz_Guz_set.PCK");
    EXPECT_EQ(PROBFILENAME(host_->openSet()), "Yaz_Guz_set");
    EXPECT_EQ(MB_PROBFILEBASE(host_->openSet()), programState().CDATADIR + "/Yaz_Guz_set");
    EXPECT_EQ(peerRecords(path), (QStringList{"F1|10.000|F1.PKD|yeni set", "F2|2.500|F2.PKD|", "F3|7.000|F3.PKD|"}));
}

TEST_F(SetSavingTest, ANewSetOntoAnExistingFileOnlyWhenTheUserAgrees) {
    const QString path = setFile("VAR.PCK", {{"X", "1", "X.PKD"}});
    const QByteArray before = testsupport::readBytes(path);
    host_->openSet().AFORMULSET = threeRows();
    host_->openSet().LSETNEW = true;
    for (const int answer : {platform::mb::IdNo, platform::mb::IdYes}) {
        messages_.shown.clear();
        messages_.answer(answer);
        testsupport::ModalSteps steps({typeName("VAR")});
        EXPECT_EQ(FILESAVE(*host_), answer == platform::mb::IdYes);
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].text, "VAR.PCK Dosyası mevcut!\n\nÜzerine yazılsın mı?");
        if (answer == platform::mb::IdNo) { EXPECT_EQ(testsupport::readBytes(path), before); }
    }
    EXPECT_EQ(peerRecords(path).size(), 3);
}

TEST_F(SetSavingTest, SaveAsRefusalsAndTheCopyOfASetWithAFile) {
    const QString path = setFile("ACIK.PCK", {{"A", "1", "A.PKD"}});
    openWithRows(path, threeRows(), "tanım");
    testsupport::ScriptedFileDialogs dialogs;
    struct Case {
        QString name;
        QString chosen;
        QString status;  // the status-bar text, empty when none
        QString box;     // the file named in the box that tells the save onto the open file, empty: no box
    };
    // Another name of the open file: a hard link.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dataPath("BAGLI.PCK")).constData()), 0);
    const QList<Case> refused = {
        {"nothing chosen", "", "Geçerli dosya adı girilmedi...", ""},
        {"the open file", path, "Açık dosyayı kendi üzerine farklı kaydetme teşbbüsü...", "ACIK.PCK"},
        {"the open file without its extension", dataPath("ACIK"), "Açık dosyayı kendi üzerine farklı kaydetme teşbbüsü...",
         "ACIK.PCK"},
        {"the open file through another path", programState().CDATADIR + "/../Data/ACIK.PCK",
         "Açık dosyayı kendi üzerine farklı kaydetme teşbbüsü...", "ACIK.PCK"},
        {"a hard link of the open file", dataPath("BAGLI.PCK"), "Açık dosyayı kendi üzerine farklı kaydetme teşbbüsü...",
         "BAGLI.PCK"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name.toStdString());
        host_->statuses.clear();
        messages_.shown.clear();
        dialogs.answer(c.chosen);
        EXPECT_FALSE(FILESAVEAS(*host_));
        EXPECT_EQ(host_->statuses, QStringList{c.status});
        QStringList boxes;
        for (const auto& box : messages_.shown) boxes << box.text;
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList()
                                         : QStringList{c.box + " dosyası, açık olan dosyanın kendisi!\n\nAçık dosya kendi üzerine farklı kaydedilemez."});
    }
    QFile::remove(dataPath("BAGLI.PCK"));
    EXPECT_TRUE(host_->openSet().LSETDEG) << "nothing was saved";

    // A name typed without the extension gets it; ":" becomes "_".
    host_->statuses.clear();
    dialogs.answer(dataPath("kopya:1"));
    ASSERT_TRUE(FILESAVEAS(*host_));
    EXPECT_EQ(host_->statuses, QStringList{"Dosya başarıyla kaydedildi..."});
    const QString copy = dataPath("kopya_1.PCK");
    EXPECT_EQ(peerRecords(copy), peerRecords(path)) << "the open file was saved and copied";
    EXPECT_EQ(peerRecords(path).size(), 3);
    EXPECT_EQ(host_->openSet().OSETFILE->path(), path) << "the work goes on in the open file";
    EXPECT_FALSE(host_->openSet().LSETDEG);
    const platform::FileDialogRequest& r = dialogs.requests.last();
    EXPECT_EQ(r.caption, "Farklı Kaydet");
    EXPECT_EQ(r.filter, "Pelvan_Cok Veri Dosyası (*.PCK)");
    EXPECT_EQ(r.mode, platform::FileDialogRequest::Mode::SaveFile);

    // Onto an existing file: No changes nothing.
    const QByteArray before = testsupport::readBytes(copy);
    host_->openSet().AFORMULSET.removeLast();
    messages_.answer(platform::mb::IdNo);
    dialogs.answer(copy);
    EXPECT_FALSE(FILESAVEAS(*host_));
    EXPECT_EQ(testsupport::readBytes(copy), before);
    EXPECT_EQ(messages_.shown.last().text, "kopya_1.PCK Dosyası mevcut!\n\nÜzerine yazılsın mı?");
}

TEST_F(SetSavingTest, SaveAsOfANewSetMakesTheNewFileTheSetsFile) {
    host_->openSet().AFORMULSET = threeRows();
    host_->openSet().LSETNEW = host_->openSet().LSETDEG = true;
    testsupport::ScriptedFileDialogs dialogs;
    const QString other = QDir(dir_.path()).filePath("baska");
    ASSERT_TRUE(QDir().mkpath(other));
    dialogs.answer(other + "/Yeni Set.pck");
    ASSERT_TRUE(FILESAVEAS(*host_));
    ASSERT_TRUE(host_->openSet().OSETFILE);
    EXPECT_EQ(host_->openSet().OSETFILE->path(), other + "/Yeni Set.pck");
    EXPECT_FALSE(host_->openSet().LSETNEW);
    EXPECT_EQ(host_->shell.windowTitle(), "Pelvan_Cok 1.1 - Yeni Set.pck");
    EXPECT_EQ(peerRecords(other + "/Yeni Set.pck").size(), 3);
}

TEST_F(SetSavingTest, ASetFileRewrittenByAnotherProgramIsAsked) {
    struct Case {
        int answer;
        bool saved;       // the set's rows are in the file
        bool saveAsAsked; // the save dialog came up
    };
    const QList<Case> cases = {{platform::mb::IdYes, true, false},
                               {platform::mb::IdCancel, false, false},
                               {platform::mb::IdNo, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        host_->openSet() = MultiMixState{};
        messages_.shown.clear();
        const QString path = setFile("DEGISEN.PCK", {{"A", "1", "A.PKD"}});
        openWithRows(path, threeRows());
        // Another program puts a set file of its own in place of this one.
        const QString theirs = setFile("THEIRS.PCK", {{"Z", "9", "Z.PKD"}});
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(theirs, path));

        testsupport::ScriptedFileDialogs dialogs;
        dialogs.answer(QString());
        messages_.answer(c.answer);
        EXPECT_EQ(FILESAVE(*host_), c.saved);
        ASSERT_FALSE(messages_.shown.isEmpty());
        EXPECT_EQ(messages_.shown[0].text, setChangedElsewhereText("DEGISEN.PCK"));
        EXPECT_EQ(peerRecords(path).size(), c.saved ? 3 : 1);
        EXPECT_EQ(dialogs.requests.size(), c.saveAsAsked ? 1 : 0);
        EXPECT_EQ(host_->openSet().LSETDEG, !c.saved);
        EXPECT_TRUE(host_->openSet().OSETFILE) << "the set file is open again";
        // Saved (or declined) once, the next save asks nothing.
        messages_.shown.clear();
        if (c.saved) {
            EXPECT_TRUE(FILESAVE(*host_));
            EXPECT_TRUE(messages_.shown.isEmpty());
        }
        host_->openSet().OSETFILE.reset();
    }
}

// Another program puts its set file in place while this save builds its own (just before the locks of
// the rename): the same question, the same answers. Cancel keeps the set knowing the file as it read it,
// so the next save asks again; No saves the set into a file of the chosen name and leaves the other
// program's file alone.
TEST_F(SetSavingTest, ASetFileReplacedWhileTheSaveBuildsItsFileIsAsked) {
    struct Case {
        int answer;
        bool saved;
        QStringList inFile;  // the records of the set file afterwards
    };
    const QStringList ours = {"F1|10.000|F1.PKD|", "F2|2.500|F2.PKD|", "F3|7.000|F3.PKD|"};
    const QStringList theirs = {"Z|9|Z.PKD|"};
    const QList<Case> cases = {{platform::mb::IdYes, true, ours},
                               {platform::mb::IdCancel, false, theirs},
                               {platform::mb::IdNo, true, theirs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        host_->openSet() = MultiMixState{};
        messages_.clear();
        QFile::remove(dataPath("YENI.PCK"));
        const QString path = setFile("DEGISEN.PCK", {{"A", "1", "A.PKD"}});
        openWithRows(path, threeRows());
        int locks = 0;
        setSetSaveProbe([&](const QString& step) {
            if (step != "lock" || locks++ > 0) return;
            const QString other = setFile("THEIRS.PCK", {{"Z", "9", "Z.PKD"}});
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QFile::rename(other, path));
        });
        testsupport::ScriptedFileDialogs dialogs;
        dialogs.answer(dataPath("YENI.PCK"));
        messages_.answer(c.answer);
        const bool saved = FILESAVE(*host_);
        setSetSaveProbe(nullptr);
        EXPECT_EQ(saved, c.saved);
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown[0].text, setChangedElsewhereText("DEGISEN.PCK"));
        EXPECT_EQ(peerRecords(path), c.inFile);
        EXPECT_EQ(host_->openSet().LSETDEG, !c.saved);
        ASSERT_TRUE(host_->openSet().OSETFILE);
        EXPECT_EQ(QDir(programState().CDATADIR).entryList({"*.tmp*"}, QDir::Files | QDir::Hidden), QStringList{});
        if (c.answer == platform::mb::IdNo) {
            EXPECT_EQ(peerRecords(dataPath("YENI.PCK")), ours);
            EXPECT_EQ(host_->openSet().OSETFILE->path(), dataPath("YENI.PCK")) << "the work goes on in the new file";
        }
        // The next save asks only when the set still does not know the file as it stands.
        messages_.clear();
        messages_.answer(platform::mb::IdCancel);
        EXPECT_EQ(FILESAVE(*host_), c.saved);
        EXPECT_EQ(messages_.shown.size(), c.saved ? 0 : 1);
        EXPECT_EQ(peerRecords(path), c.inFile);
        host_->openSet().OSETFILE.reset();
    }
}

TEST_F(SetSavingTest, AFailedWriteKeepsTheSetChangedAndTheOldFile) {
    const QString path = setFile("SALT.PCK", {{"A", "1", "A.PKD"}});
    openWithRows(path, threeRows());
    const QByteArray before = testsupport::readBytes(path);
    // Another program takes the set file for itself while the new one is being put in place, and lets
    // it go before the set opens it again.
    auto holder = std::make_shared<platform::DbfTable>();
    setSetSaveProbe([path, holder](const QString& step) {
        if (step == "lock") { ASSERT_TRUE(holder->open(path, platform::DbfShare::Exclusive)); }
        if (step == "reopen") holder->close();
    });
    const bool saved = FILESAVE(*host_);
    setSetSaveProbe(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(host_->openSet().LSETDEG);
    EXPECT_EQ(testsupport::readBytes(path), before);
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.shown[0].text.startsWith("Dosya'ya kaydetme sırasında hata!"));
    EXPECT_EQ(messages_.shown[0].caption, "Hata...");
    EXPECT_TRUE(host_->openSet().OSETFILE) << "the set file is the set's again";
}

TEST_F(SetSavingTest, ReportNamesWithoutASetFile) {
    EXPECT_EQ(PROBFILENAME(host_->openSet()), "Adsız");
    EXPECT_EQ(MB_PROBFILEBASE(host_->openSet()), programState().CDATADIR + "/Adsız");
}

}  // namespace

}  // namespace set_saving_test
}  // namespace
