// The save of the nutrient definitions window: the definitions, the applicability table and the
// restructured matrix written as one set; the restructure compared byte for byte; every step interrupted
// by a failing step, by real write failures and by a killed process; and a user's round through the real
// program.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include "controls/icon_push_button.h"
#include "core/tables/crypt_server.h"
#include "maintenance/backup_folder.h"
#include "maintenance/matrix_window.h"
#include "maintenance/nutrient_definition_dialog.h"
#include "maintenance/nutrient_definitions_window.h"
#include "maintenance_harness.h"
#include "platform/grid/array_server.h"
#include "reference_fixture.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/modal_steps.h"

namespace {
namespace nutrient_save_test {

namespace {

using maintenancetest::Snapshot;

// The matrix as stored: its field names and, per record, the raw bytes of every field by name.
struct RawMatrix {
    QStringList fields;
    QList<QMap<QString, QByteArray>> records;
};

RawMatrix rawMatrix(const QString& folder) {
    RawMatrix raw;
    platform::DbfTable table;
    EXPECT_TRUE(table.open(QDir(folder).filePath(reftables::kMatrix), platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    for (const platform::DbfField& f : table.fields()) raw.fields.append(f.name);
    for (table.goTop(); !table.eof(); table.skip()) {
        QMap<QString, QByteArray> record;
        for (int pos = 1; pos <= raw.fields.size(); ++pos) record.insert(raw.fields.at(pos - 1), table.rawGet(pos));
        raw.records.append(record);
    }
    return raw;
}

QStringList nutrientColumns(const RawMatrix& raw) { return raw.fields.mid(reftables::kMatrixFixedFields); }

QString flagsOf(const QVariantList& row) {
    QString text;
    for (int f = 1; f <= reftables::kFlagFields; ++f) text += row.value(f + 2).toBool() ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// The applicability flags on disk by trimmed abbreviation.
QMap<QString, QString> flagsByAbbreviation(const QString& folder) {
    QMap<QString, QString> flags;
    for (const QVariantList& row : maintenancetest::tableAsRows(folder, reftables::kApplicability).rows)
        flags.insert(row.at(2).toString().trimmed(), flagsOf(row));
    return flags;
}

// What the definition dialog gets typed: a field left empty is not touched.
struct Typed {
    QString name;
    QString abbreviation;
    QString unit;
    QString decimals;
};

void typeInto(QLineEdit* field, const QString& text) {
    if (text.isEmpty()) return;
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Edits the window's row through the definition dialog, typed key by key and confirmed with the mouse.
void editRow(BM_EDIT_WIN& window, int row, const Typed& typed) {
    window.server()->goTo(row);
    testsupport::ModalSteps steps({[typed](QWidget* w) {
        auto* dialog = qobject_cast<BM_EKLE_DLG*>(w);
        ASSERT_NE(dialog, nullptr);
        typeInto(dialog->SLE_BMADI(), typed.name);
        typeInto(dialog->SLE_KISALTMA(), typed.abbreviation);
        typeInto(dialog->SLE_BRIM(), typed.unit);
        typeInto(dialog->SLE_DESIM(), typed.decimals);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    }});
    window.BMEDIT();
}

// The close-time backup question, naming the default backup folder.
QString backupQuestion() {
    return QStringLiteral("Değişen veritabanı kütükleri yedeklensin mi?\n\nÖnerilir!\n\nYedekleme dizini: ") +
           QDir::toNativeSeparators(maintenance::defaultBackupFolder());
}

class NutrientSaveTest : public maintenancetest::ReferenceRootTest {
protected:
    void SetUp() override {
        ReferenceRootTest::SetUp();
        prepare();
    }
    // The default tables, with flags that tell the applicability records apart.
    void prepare() {
        maintenancetest::installDefaultTables(root());
        maintenance::TableWrite applicability = maintenancetest::tableAsRows(root(), reftables::kApplicability);
        for (int r = 0; r < applicability.rows.size(); ++r)
            for (int bit = 0; bit < 6; ++bit) applicability.rows[r][9 + bit] = (((r + 1) >> bit) & 1) != 0;
        ASSERT_TRUE(maintenance::writeReferenceTables({applicability}).ok);
        ASSERT_EQ(reftables::checkInvariants(root()), QStringList());
        before_ = maintenancetest::snapshot(root());
        raw_ = rawMatrix(root());
        flags_ = flagsByAbbreviation(root());
        ASSERT_GE(nutrientColumns(raw_).size(), 10);
    }

    // Nothing on disk changed, the three tables read by the peer, the rules kept, and no work file left.
    void expectUnchanged() {
        EXPECT_EQ(maintenancetest::snapshot(root()), before_);
        for (const QString& name : {reftables::kMatrix, reftables::kNutrients, reftables::kApplicability}) {
            const testsupport::PeerTable peer = testsupport::readWithDbfread(table(name));
            EXPECT_TRUE(peer.ok) << name.toStdString() << ": " << peer.error.toStdString();
        }
        EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
        expectNoWorkFiles();
    }
    // (The transaction's empty lock file stays beside its folder, as every writer leaves it.)
    void expectNoWorkFiles() {
        for (const QString& folder : {reftables::kDataFolder, reftables::kTempFolder}) {
            QStringList left = QDir(QDir(root()).filePath(folder)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
            left.removeAll(QStringLiteral("REFTX.lock"));
            EXPECT_EQ(left, QStringList()) << folder.toStdString();
        }
    }
    // Every column of the new matrix that the old one had keeps its stored bytes, record by record.
    void expectColumnsKept(const RawMatrix& now) {
        ASSERT_EQ(now.records.size(), raw_.records.size());
        for (int r = 0; r < now.records.size(); ++r)
            for (const QString& field : now.fields)
                if (raw_.fields.contains(field)) {
                    EXPECT_EQ(now.records.at(r).value(field), raw_.records.at(r).value(field)) << field.toStdString() << " " << r;
                }
    }
    QStringList boxTexts() const {
        QStringList texts;
        for (const platform::MessageBoxRequest& box : messages_.shown) texts << box.text;
        return texts;
    }

    Snapshot before_;
    RawMatrix raw_;
    QMap<QString, QString> flags_;
};

// Restructure goldens: each edit made in the window, saved with "Kaydet ve çık", compared with the old
// matrix byte for byte.
TEST_F(NutrientSaveTest, RestructureFollowsTheDefinitions) {
    const QStringList old = nutrientColumns(raw_);
    struct Case {
        const char* name;
        std::function<void(BM_EDIT_WIN&)> edit;
        QStringList columns;
        bool matrixUntouched;
    };
    QStringList inserted = old;
    inserted.insert(4, QStringLiteral("X"));
    QStringList deleted = old;
    deleted.removeAt(6);
    const QList<Case> cases = {
        {"X inserted at 5",
         [](BM_EDIT_WIN& w) {
             w.server()->goTo(5);
             w.PBGIR();
             editRow(w, 5, {QStringLiteral("Yeni"), QStringLiteral("x"), QStringLiteral("%"), QStringLiteral("2")});
         },
         inserted, false},
        {"nutrient 7 deleted",
         [this](BM_EDIT_WIN& w) {
             w.server()->goTo(7);
             messages_.answer(platform::mb::IdYes);
             messages_.answer(platform::mb::IdYes);
             w.PBSIL();
         },
         deleted, false},
        {"names and units only",
         [](BM_EDIT_WIN& w) { editRow(w, 3, {QStringLiteral("Ham Protein (yeni)"), {}, QStringLiteral("g/kg"), {}}); }, old,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        {
            BM_EDIT_WIN window;
            ASSERT_TRUE(window.ready());
            c.edit(window);
            messages_.clear();
            QTest::mouseClick(window.button(QStringLiteral("PBKAYDET")), Qt::LeftButton);
            EXPECT_EQ(window.result(), 0);
            EXPECT_FALSE(window.isBMCHANGE() || window.isALAN3DEG());
        }
        const RawMatrix now = rawMatrix(root());
        EXPECT_EQ(nutrientColumns(now), c.columns);
        expectColumnsKept(now);
        if (c.matrixUntouched) {
            EXPECT_EQ(testsupport::readBytes(table(reftables::kMatrix)), before_.value(reftables::kMatrix));
            EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
            const reftables::TableRows nutrients = maintenancetest::tableAsRows(root(), reftables::kNutrients).rows;
            EXPECT_EQ(nutrients.at(2).at(1).toString().trimmed(), QStringLiteral("Ham Protein (yeni)"));
            EXPECT_EQ(nutrients.at(2).at(3).toString().trimmed(), QStringLiteral("g/kg"));
        } else {
            EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("RM dosyasında gerekli değişiklik yapıldı"),
                                               backupQuestion()}));
        }
        for (const auto& record : now.records)
            if (now.fields.contains(QStringLiteral("X"))) { EXPECT_EQ(record.value(QStringLiteral("X")), QByteArray(11, ' ')); }
        EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
        EXPECT_TRUE(testsupport::readWithDbfread(table(reftables::kMatrix)).ok);
        expectNoWorkFiles();
        prepare();
    }
}

// An abbreviation typed alone for a nutrient that had none is saved, and gives its column; two
// definitions with one abbreviation give one column (through the save road itself: the window refuses
// a repeated abbreviation before it gets there).
TEST_F(NutrientSaveTest, AbbreviationAloneAndRepeatedAbbreviation) {
    maintenance::TableWrite nutrients = maintenancetest::tableAsRows(root(), reftables::kNutrients);
    maintenance::TableWrite applicability = maintenancetest::tableAsRows(root(), reftables::kApplicability);
    nutrients.rows.insert(4, QVariantList{5, QStringLiteral("Adsız"), QString(), QStringLiteral("%"), 2});
    applicability.rows.insert(4, QVariantList{5, QStringLiteral("Adsız"), QString()});
    for (int i = 0; i < nutrients.rows.size(); ++i) nutrients.rows[i][0] = applicability.rows[i][0] = i + 1;
    ASSERT_TRUE(maintenance::writeReferenceTables({nutrients, applicability}).ok);
    ASSERT_EQ(reftables::checkInvariants(root()), QStringList());
    {
        BM_EDIT_WIN window;
        editRow(window, 5, {{}, QStringLiteral("Y"), {}, {}});
        EXPECT_TRUE(window.isALAN3DEG());
        EXPECT_TRUE(window.PBKAYDET());
    }
    QStringList expected = nutrientColumns(raw_);
    expected.insert(4, QStringLiteral("Y"));
    EXPECT_EQ(nutrientColumns(rawMatrix(root())), expected);
    EXPECT_EQ(maintenancetest::tableAsRows(root(), reftables::kNutrients).rows.at(4).at(2).toString().trimmed(), QStringLiteral("Y"));
    expectColumnsKept(rawMatrix(root()));

    maintenance::NutrientSave save;
    save.nutrients = maintenancetest::tableAsRows(root(), reftables::kNutrients).rows;
    save.nutrientFields = maintenancetest::tableAsRows(root(), reftables::kNutrients).fields;
    const maintenance::TableWrite copy = maintenancetest::tableAsRows(root(), reftables::kApplicability);
    save.applicabilityFields = copy.fields;
    save.applicability = copy.rows;
    save.nutrients[6][2] = QStringLiteral("Y");
    save.restructure = true;
    const maintenance::NutrientSaveResult saved =
        maintenance::saveNutrientDefinitions(root(), transactionFolder(), save);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    expected.removeAt(6);
    EXPECT_EQ(nutrientColumns(rawMatrix(root())), expected);
    expectColumnsKept(rawMatrix(root()));
    EXPECT_TRUE(testsupport::readWithDbfread(table(reftables::kMatrix)).ok);

    // An abbreviation that cannot be a field name is refused before anything is written.
    before_ = maintenancetest::snapshot(root());
    save.nutrients[6][2] = QStringLiteral("1BAD");
    const maintenance::NutrientSaveResult refused =
        maintenance::saveNutrientDefinitions(root(), transactionFolder(), save);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.startsWith(QStringLiteral("Yeni RM dosyası oluşturulamıyor.\r\n\r\n\"1BAD\""))) << refused.message.toStdString();
    EXPECT_EQ(maintenancetest::snapshot(root()), before_);
}

// Each nutrient keeps its flags on disk through an insert, a delete and blank rows removed at the save;
// the new nutrient applies to no animal type.
TEST_F(NutrientSaveTest, FlagsFollowTheirNutrientsOnDisk) {
    const QString cleared(reftables::kFlagFields, QLatin1Char('0'));
    {
        BM_EDIT_WIN window;
        window.server()->goTo(4);
        window.PBGIR();
        window.PBGIR();  // two blank rows; one gets a nutrient, the other goes at the save
        editRow(window, 4, {QStringLiteral("Yeni"), QStringLiteral("X"), QStringLiteral("%"), QStringLiteral("2")});
        window.server()->goTo(9);
        messages_.answer(platform::mb::IdYes);
        messages_.answer(platform::mb::IdYes);
        window.PBSIL();
        ASSERT_TRUE(window.PBKAYDET());
    }
    const reftables::TableRows nutrients = maintenancetest::tableAsRows(root(), reftables::kNutrients).rows;
    const reftables::TableRows applicability = maintenancetest::tableAsRows(root(), reftables::kApplicability).rows;
    ASSERT_EQ(nutrients.size(), applicability.size());
    QStringList order;
    for (int i = 0; i < nutrients.size(); ++i) {
        const QString abbreviation = nutrients.at(i).at(2).toString().trimmed();
        order << abbreviation;
        EXPECT_EQ(nutrients.at(i).at(0).toInt(), i + 1);
        EXPECT_EQ(applicability.at(i).at(2).toString().trimmed(), abbreviation);
        EXPECT_EQ(flagsOf(applicability.at(i)), abbreviation == QLatin1String("X") ? cleared : flags_.value(abbreviation))
            << abbreviation.toStdString();
    }
    QStringList expected = nutrientColumns(raw_);
    expected.insert(3, QStringLiteral("X"));
    expected.removeAt(7);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(nutrientColumns(rawMatrix(root())), expected);
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
}

TEST_F(NutrientSaveTest, NothingChangedKeepsTheWindowOpen) {
    BM_EDIT_WIN window;
    EXPECT_FALSE(window.PBKAYDET());
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Henüz bir değişiklik yapılmadı...")});
    EXPECT_EQ(messages_.shown.at(0).caption, QStringLiteral("Uyarı..."));
    EXPECT_TRUE(window.ready());
    EXPECT_EQ(window.result(), 0);
    expectUnchanged();
}

// The steps of a save with a restructure, in order, with the box the window shows when each fails.
struct SaveStep {
    QString step;
    QString box;
};
QList<SaveStep> saveSteps() {
    const QString rollingBack = QStringLiteral("Dosya kopyalama işlemi başarısız!\r\n\r\nŞimdi değişiklikleri geri almaya çalışacağım...");
    return {{"BMKAYDI", "PVNBMDESC.DBF yazılamadı!"},
            {"HTBSDBFKAYDET", "PVNHTBMSPEC.DBF yazılamadı!"},
            {"RM_CREATENEWDBF", "Yeni RM dosyası oluşturulamıyor."},
            {"RM_APPENDNEWDBF", "Yeni RM dosyasına kayıtlar eklenemiyor"},
            {"staged", "Yeni RM dosyası açılamıyor"},
            {"checked", "Önceki RM dosyası silinemiyor"},
            {"kept", "Dosya kopyalama işlemi başarısız!\r\n\r\nTablo"},
            {"journal", rollingBack},
            {"replaced PVNREFMAT.DBF", rollingBack},
            {"replaced PVNBMDESC.DBF", rollingBack},
            {"replaced PVNHTBMSPEC.DBF", rollingBack},
            {"done", rollingBack}};
}

// A save that fails at any step, or by a real write failure, leaves the three tables as they were, no
// work file behind, and the window open with its edits and flags; the next save goes through.
TEST_F(NutrientSaveTest, FailedSaveLeavesEverythingAsBefore) {
    BM_EDIT_WIN window;
    window.server()->goTo(5);
    window.PBGIR();
    editRow(window, 5, {QStringLiteral("Yeni"), QStringLiteral("X"), QStringLiteral("%"), QStringLiteral("2")});
    window.server()->goTo(10);
    messages_.answer(platform::mb::IdYes);
    messages_.answer(platform::mb::IdYes);
    window.PBSIL();
    auto expectStillOpen = [&](const QString& box) {
        EXPECT_EQ(window.result(), 0);
        EXPECT_TRUE(window.isBMCHANGE());
        EXPECT_TRUE(window.isALAN3DEG());
        EXPECT_EQ(window.server()->value(5, "ABRRE").toString().trimmed(), QStringLiteral("X"));
        EXPECT_EQ(window.server()->lastRec(), int(raw_.fields.size()) - reftables::kMatrixFixedFields);
        expectUnchanged();
        ASSERT_EQ(messages_.shown.size(), 1) << boxTexts().join('|').toStdString();
        EXPECT_EQ(messages_.shown.at(0).caption, QStringLiteral("Bilgi..."));
        EXPECT_TRUE(messages_.shown.at(0).text.startsWith(box)) << messages_.shown.at(0).text.toStdString();
        messages_.clear();
    };
    for (const SaveStep& s : saveSteps()) {
        SCOPED_TRACE(s.step.toStdString());
        messages_.clear();
        reftables::setTransactionProbe([step = s.step](const QString& current) { return current != step; });
        EXPECT_FALSE(window.PBKAYDET());
        reftables::setTransactionProbe({});
        expectStillOpen(s.box);
    }
    // Real failures: a file-size limit (the new matrix cannot grow), and a matrix held open by another
    // program.
    {
        testsupport::FileSizeLimit limit(5000);
        EXPECT_FALSE(window.PBKAYDET());
    }
    expectStillOpen(QStringLiteral("Yeni RM dosyasına kayıtlar eklenemiyor"));
    {
        QProcess holder;
        holder.start(buildpaths::path(buildpaths::kReferenceWriteChild), {"hold", table(reftables::kMatrix)});
        ASSERT_TRUE(holder.waitForReadyRead(30000));
        ASSERT_EQ(holder.readLine().trimmed(), QByteArray("held"));
        EXPECT_FALSE(window.PBKAYDET());
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished(30000));
    }
    expectStillOpen(QStringLiteral("Mevcut RM dosyası açılamıyor"));
    // The closing road too: Yes to the question, the save fails, the window stays.
    reftables::setTransactionProbe([](const QString& current) { return current != QLatin1String("journal"); });
    messages_.answer(platform::mb::IdYes);
    window.PBIPTAL();
    reftables::setTransactionProbe({});
    ASSERT_EQ(messages_.shown.size(), 2);
    messages_.shown.removeFirst();
    expectStillOpen(saveSteps().last().box);

    EXPECT_TRUE(window.PBKAYDET());
    const RawMatrix now = rawMatrix(root());
    EXPECT_TRUE(nutrientColumns(now).contains(QStringLiteral("X")));
    expectColumnsKept(now);
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
    expectNoWorkFiles();
}

// A save killed at any step is undone by the recovery of the next start: the three tables byte for
// byte as before. Uninterrupted, the same save gives the new set.
TEST_F(NutrientSaveTest, KilledSaveIsUndone) {
    for (const SaveStep& s : saveSteps()) {
        SCOPED_TRACE(s.step.toStdString());
        EXPECT_EQ(maintenancetest::runReferenceChild({"nutrients", root(), s.step}), QProcess::CrashExit);
        const reftables::RecoveryStatus recovery = reftables::recoverTransaction(root(), transactionFolder());
        EXPECT_TRUE(recovery.ok) << recovery.text.toStdString();
        expectUnchanged();
    }
    EXPECT_EQ(maintenancetest::runReferenceChild({"nutrients", root()}), QProcess::NormalExit);
    QStringList expected = nutrientColumns(raw_);
    expected.insert(4, QStringLiteral("X"));
    expected.removeAt(10);
    EXPECT_EQ(nutrientColumns(rawMatrix(root())), expected);
    expectColumnsKept(rawMatrix(root()));
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
}

// A user data root whose entries cannot be changed: the tables cannot be renamed into place. Folder
// permissions do not bind root, so a test run as root lets the helper program save as another user.
TEST_F(NutrientSaveTest, ReadOnlyRootRefusesTheSave) {
    const QByteArray rootPath = QFile::encodeName(root());
    QString text;
    if (::geteuid() != 0) {
        BM_EDIT_WIN window;
        editRow(window, 3, {QStringLiteral("Ham Protein (yeni)"), {}, {}, {}});
        window.server()->goTo(7);
        messages_.answer(platform::mb::IdYes);
        messages_.answer(platform::mb::IdYes);
        window.PBSIL();
        ASSERT_EQ(::chmod(rootPath.constData(), 0555), 0);
        EXPECT_FALSE(window.PBKAYDET());
        ::chmod(rootPath.constData(), 0755);
        ASSERT_EQ(messages_.shown.size(), 1);
        text = messages_.shown.at(0).text;
    } else {
        int exitCode = 0;
        text = maintenancetest::runReferenceChildInReadOnlyRoot(root(), {dir_.path(), root() + QStringLiteral("/Temp_Data")},
                                                                {"nutrients", root()}, &exitCode);
        EXPECT_EQ(exitCode, 1);
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Şimdi değişiklikleri geri almaya çalışacağım..."))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Tablolar eski hallerinde bırakıldı."))) << text.toStdString();
    expectUnchanged();
}

// The window reached from the menu and used by keys and clicks only; the new column then shows in the
// matrix window, and the old values read back deciphered.
TEST(NutrientSaveProgram, NewNutrientSavedAndShownInTheMatrix) {
    maintenancetest::ProgramRun run;
    QString root, caption, shownValue;
    reftables::TableRows matrixBefore;
    QStringList boxesAtSave;
    int columnsBefore = 0;
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        root = programState().CUSERROOT;
        QList<platform::DbfField> fields;
        QString error;
        EXPECT_TRUE(reftables::readTableRows(QDir(root).filePath(reftables::kMatrix), &fields, &matrixBefore, &error));
        columnsBefore = int(fields.size());
        QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier);
    });
    run.then([] { return maintenancetest::pressInPopup(Qt::Key_B); });
    // "Yeni besin maddesi ekle" appends a row; Enter opens the dialog on it.
    run.then([&] {
        auto* window = qobject_cast<BM_EDIT_WIN*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return false;
        QTest::mouseClick(window->button(QStringLiteral("PBEKLE")), Qt::LeftButton);
        QTest::keyClick(window->grid(), Qt::Key_Return);
        return true;
    });
    run.then([&] {
        auto* dialog = qobject_cast<BM_EKLE_DLG*>(QApplication::activeModalWidget());
        if (!dialog) return false;
        QTest::keyClicks(dialog->SLE_BMADI(), QStringLiteral("Yeni Madde"));
        QTest::keyClick(dialog->SLE_BMADI(), Qt::Key_Return);
        QTest::keyClicks(dialog->SLE_KISALTMA(), QStringLiteral("x"));
        QTest::keyClick(dialog->SLE_KISALTMA(), Qt::Key_Return);
        QTest::keyClicks(dialog->SLE_BRIM(), QStringLiteral("mg/kg"));
        QTest::keyClick(dialog->SLE_BRIM(), Qt::Key_Return);
        QTest::keyClicks(dialog->SLE_DESIM(), QStringLiteral("2"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        return true;
    });
    // "Kaydet ve çık": the restructure message, then No to the backup question.
    run.then([&] {
        auto* window = qobject_cast<BM_EDIT_WIN*>(QApplication::activeModalWidget());
        if (!window) return false;
        run.messages.shown.clear();
        run.messages.answer(platform::mb::IdOk);
        run.messages.answer(platform::mb::IdNo);
        QTest::mouseClick(window->button(QStringLiteral("PBKAYDET")), Qt::LeftButton);
        return true;
    });
    // Alt+G, M opens the matrix window.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        for (const platform::MessageBoxRequest& box : run.messages.shown) boxesAtSave << box.text;
        QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier);
    });
    run.then([] { return maintenancetest::pressInPopup(Qt::Key_M); });
    int polls = 0;
    run.then([&] {
        SSHELLWINDOW* shell = maintenancetest::visibleShell();
        auto* window = shell ? qobject_cast<maintenance::RM_EDIT_WINDOW*>(shell->GETDWINDOW(maintenance::kMatrixWindowClass))
                             : nullptr;
        if (!window && ++polls < 300) return false;
        if (!window) {
            ADD_FAILURE() << "the matrix window did not open";
            return true;
        }
        RMAT_BBROWSER* grid = window->BROWSER();
        for (int c = 1; c <= grid->columnCountGrid(); ++c)
            if (grid->gridColumn(c)->name == QLatin1String("X")) caption = grid->gridColumn(c)->caption;
        shownValue = grid->server()->value(1, 7).toString().trimmed();
        return true;
    });
    run.thenInShell([&](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier); });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        if (shell->GETDWINDOW(maintenance::kMatrixWindowClass)) return;
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(boxesAtSave, (QStringList{QStringLiteral("RM dosyasında gerekli değişiklik yapıldı"),
                                        backupQuestion()}));
    EXPECT_EQ(caption, QStringLiteral("X,\r\nmg/kg"));
    ASSERT_FALSE(root.isEmpty());
    ASSERT_FALSE(matrixBefore.isEmpty());
    EXPECT_EQ(shownValue, matrixBefore.at(0).at(6).toString().trimmed());
    // On disk, through the enciphering server: the old values, the new column empty and last.
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    QString error;
    ASSERT_TRUE(reftables::readTableRows(QDir(root).filePath(reftables::kMatrix), &fields, &rows, &error)) << error.toStdString();
    ASSERT_EQ(fields.size(), columnsBefore + 1);
    EXPECT_EQ(fields.last().name, QStringLiteral("X"));
    ASSERT_EQ(rows.size(), matrixBefore.size());
    for (int r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows.at(r).mid(0, columnsBefore), matrixBefore.at(r)) << r;
        EXPECT_TRUE(rows.at(r).last().toString().trimmed().isEmpty());
    }
    EXPECT_EQ(reftables::checkInvariants(root), QStringList());
}

}  // namespace

}  // namespace nutrient_save_test
}  // namespace
