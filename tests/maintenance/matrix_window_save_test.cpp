// The reference-matrix window over a user data root of its own: a missing matrix created, captions and
// tooltips by name over irregular definitions, saves with more and fewer rows than the table, saves
// that fail at each step of the writer, by a real write failure or because the table was restructured,
// saves killed in a real child process, and the closing check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QToolTip>

#include <memory>

#include "core/tables/crypt_server.h"
#include "maintenance/matrix_window.h"
#include "platform/grid/array_server.h"
#include "reference_fixture.h"
#include "tests/common/active_window.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/file_size_limit.h"

namespace {
namespace matrix_window_save_test {

namespace {

using maintenance::RM_EDIT_WINDOW;
using maintenancetest::Snapshot;

const QString kSaveQuestion =
    QStringLiteral("Referans matris dosyası (PVNREFMAT.DBF) değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
const QString kSaveFailed = QStringLiteral("Referans matris kaydedilemedi!");

// The steps of a commit of the matrix alone, in order.
const QStringList kSaveSteps{"staged", "checked", "kept", "journal", "replaced PVNREFMAT.DBF", "done"};

// A text without its trailing blanks (as the peer hands out character fields).
QString rightTrimmed(QString text) {
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

// Every value of the rows as text without trailing blanks, so that rows read back (full-width texts)
// compare with the window's copy.
QList<QStringList> texts(const reftables::TableRows& rows) {
    QList<QStringList> out;
    for (const QVariantList& row : rows) {
        QStringList line;
        for (const QVariant& v : row)
            line << (v.typeId() == QMetaType::Bool ? QString::number(v.toBool()) : rightTrimmed(v.toString()));
        out << line;
    }
    return out;
}

class MatrixWindowSave : public maintenancetest::ReferenceRootTest {
protected:
    void SetUp() override {
        ReferenceRootTest::SetUp();
        RM_EDIT_WINDOW::setBackupQuestion([this](QWidget*) { ++backups_; });
        original_ = matrixOnDisk();
        before_ = maintenancetest::snapshot(root());
    }
    void TearDown() override {
        RM_EDIT_WINDOW::setBackupQuestion({});
        ReferenceRootTest::TearDown();
    }

    std::unique_ptr<RM_EDIT_WINDOW> openWindow() {
        auto window = std::make_unique<RM_EDIT_WINDOW>(nullptr);
        EXPECT_TRUE(window->isReady());
        window->resize(1000, 500);
        EXPECT_TRUE(testsupport::showAsActiveWindow(window.get()));
        return window;
    }
    // The matrix on disk, deciphered.
    reftables::TableRows matrixOnDisk() const {
        reftables::TableRows rows;
        QList<platform::DbfField> fields;
        QString error;
        EXPECT_TRUE(reftables::readTableRows(table(reftables::kMatrix), &fields, &rows, &error)) << error.toStdString();
        return rows;
    }
    // The window's copy in grid order.
    static reftables::TableRows copyOf(const RM_EDIT_WINDOW& window) {
        const platform::ArrayServer* s = window.BROWSER()->server();
        reftables::TableRows rows;
        for (int position = 1; position <= s->visibleCount(); ++position) {
            QVariantList row;
            for (int f = 1; f <= s->fieldCount(); ++f) row << s->value(s->recNoAt(position), f);
            rows << row;
        }
        return rows;
    }
    // The last feedstuff deleted by the window's command, answered Yes.
    void deleteRow(RM_EDIT_WINDOW& window, int recNo) {
        window.BROWSER()->server()->goTo(recNo);
        messages_.answer(platform::mb::IdYes);
        window.YMDELETE();
        ASSERT_TRUE(window.LRMCHANGE());
    }
    void expectTableAsBefore() const {
        const Snapshot now = maintenancetest::snapshot(root());
        for (const QString& name : reftables::kTables)
            EXPECT_TRUE(now.value(name) == before_.value(name)) << name.toStdString() << " changed";
        const testsupport::PeerTable peer = testsupport::readWithDbfread(table(reftables::kMatrix));
        EXPECT_TRUE(peer.ok) << peer.error.toStdString();
        EXPECT_EQ(peer.records.size(), original_.size());
    }
    void expectFailureBox() {
        ASSERT_FALSE(messages_.shown.isEmpty());
        EXPECT_EQ(messages_.shown.last().caption, QStringLiteral("Hata..."));
        EXPECT_TRUE(messages_.shown.last().text.startsWith(kSaveFailed)) << messages_.shown.last().text.toStdString();
        messages_.clear();
    }

    reftables::TableRows original_;
    Snapshot before_;
    int backups_ = 0;
};

// ---- opening ----------------------------------------------------------------------------------------

TEST_F(MatrixWindowSave, MissingMatrixIsCreatedWithOneRecordOrNotAtAll) {
    ASSERT_TRUE(QFile::remove(table(reftables::kMatrix)));
    QStringList abbreviations;
    QString error;
    ASSERT_TRUE(reftables::readAbbreviations(table(reftables::kNutrients), &abbreviations, &error));
    const QString staging = root() + QStringLiteral("/Temp_Data/RMNEW");
    {
        testsupport::FileSizeLimit limit(300);  // the new table cannot be written
        RM_EDIT_WINDOW window(nullptr);
        EXPECT_FALSE(window.isReady());
    }
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_TRUE(messages_.shown[0].text.startsWith(QStringLiteral("RM veritabanı dosyası oluşturma başarısız...")));
    EXPECT_FALSE(QFileInfo::exists(table(reftables::kMatrix))) << "no half table";
    EXPECT_FALSE(QFileInfo::exists(staging));
    messages_.clear();

    std::unique_ptr<RM_EDIT_WINDOW> window = openWindow();
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_EQ(window->BROWSER()->server()->recCount(), 1);
    const testsupport::PeerTable peer = testsupport::readWithDbfread(table(reftables::kMatrix));
    ASSERT_TRUE(peer.ok) << peer.error.toStdString();
    ASSERT_EQ(peer.records.size(), 1);
    EXPECT_EQ(peer.records[0].toObject().value(QStringLiteral("KOD")).toInt(), 1);
    QStringList names;
    for (const QJsonValue& f : peer.fields) names << f.toArray().at(0).toString();
    EXPECT_EQ(names, QStringList({"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU"}) + abbreviations);
}

// Definitions with a blank ABRRE, a repeated one and one renamed away from its column: every column
// finds its unit and name by name; a column that no definition names has an empty unit line.
TEST_F(MatrixWindowSave, CaptionsAndTooltipsGoByName) {
    {
        platform::DbfTable defs;
        ASSERT_TRUE(defs.open(table(reftables::kNutrients)));
        const struct {
            const char* abbreviation;
            const char* newAbbreviation;
            const char* newName;  // nullptr: kept
        } changes[] = {{"HYAG", "", nullptr}, {"HKUL", "XYZ", nullptr}, {"P", "HP", "Toplam Fosfor (eski)"}};
        for (const auto& c : changes) {
            bool found = false;
            for (defs.goTop(); !defs.eof() && !found; defs.skip()) {
                if (defs.fieldGet("ABRRE").toString().trimmed() != QLatin1String(c.abbreviation)) continue;
                found = true;
                ASSERT_TRUE(defs.fieldPut("ABRRE", QString::fromLatin1(c.newAbbreviation)));
                if (c.newName) { ASSERT_TRUE(defs.fieldPut("NAME", QString::fromUtf8(c.newName))); }
            }
            ASSERT_TRUE(found) << c.abbreviation;
        }
        ASSERT_TRUE(defs.commit());
    }
    std::unique_ptr<RM_EDIT_WINDOW> window = openWindow();
    RMAT_BBROWSER* grid = window->BROWSER();
    const QString none = QStringLiteral("BM isimleri yazılmamış...");
    const struct {
        const char* column;
        const char* unit;
        const char* tooltip;
    } cases[] = {
        {"HP", "%", "Ham Protein"},                   // the first of two definitions named HP
        {"HYAG", "", nullptr},                          // its definition is blank
        {"HSEL", "%", "Ham Selüloz"},                 // after the blank: nothing shifted
        {"HKUL", "", nullptr},                          // its definition names another column
        {"MEK", "Kcal/Kg", "Metabolik Enerji (Kanatlı)"},
        {"P", "", nullptr},                             // the repeat does not take it over
        {"AP", "%", "Yararlı Fosfor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const int column = grid->columnNumber(QString::fromLatin1(c.column));
        ASSERT_GT(column, 5);
        EXPECT_EQ(grid->gridColumn(column)->caption, QString::fromLatin1(c.column) + QStringLiteral(",\r\n") + QString::fromUtf8(c.unit));
        EXPECT_EQ(window->headerToolTip(column), c.tooltip ? QString::fromUtf8(c.tooltip) : none);
    }
    const QStringList fixed{"Kod", "Yem Maddesi Adı", "Fiyatı", "StokdaVar/Yok", "Grubu"};
    for (int column = 1; column <= 5; ++column) EXPECT_EQ(window->headerToolTip(column), fixed[column - 1]);

    // The tooltip a pointer resting on the header shows.
    const int hsel = grid->columnNumber(QStringLiteral("HSEL"));
    static_cast<QTableView*>(grid)->scrollTo(grid->gridModel()->index(0, hsel - 1));
    QWidget* header = grid->horizontalHeader()->viewport();
    const QPoint at(grid->horizontalHeader()->sectionViewportPosition(hsel - 1) + 3, 5);
    QHelpEvent help(QEvent::ToolTip, at, header->mapToGlobal(at));
    QApplication::sendEvent(header, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Ham Selüloz"));
    QToolTip::hideText();
}

// ---- saving -----------------------------------------------------------------------------------------

TEST_F(MatrixWindowSave, SavesWithFewerAndMoreRowsThanTheTable) {
    enum Edit { DeleteSecondAndLast, AppendTwo };
    for (Edit edit : {DeleteSecondAndLast, AppendTwo}) {
        SCOPED_TRACE(edit == DeleteSecondAndLast ? "fewer" : "more");
        maintenancetest::installDefaultTables(root());
        std::unique_ptr<RM_EDIT_WINDOW> window = openWindow();
        platform::ArrayServer* s = window->BROWSER()->server();
        const int count = s->recCount();
        if (edit == DeleteSecondAndLast) {
            deleteRow(*window, count);
            deleteRow(*window, 2);
        } else {
            // Two feedstuffs added by the window's command, their values as the form writes them back.
            for (int i = 1; i <= 2; ++i) {
                window->YM_EKLE();
                ASSERT_EQ(s->recCount(), count + i);
                const int rec = count + i;
                s->putValue(rec, s->fieldPos(QStringLiteral("YM_ADI")), QStringLiteral("Deneme Yemi %1").arg(i));
                s->putValue(rec, s->fieldPos(QStringLiteral("FIATI")), QStringLiteral("     1.") + QString::number(i) + QStringLiteral("000"));
                s->putValue(rec, s->fieldPos(QStringLiteral("STOKDA")), true);
                s->putValue(rec, s->fieldPos(QStringLiteral("HP")), QStringLiteral("    1%1.0000").arg(i));
            }
            ASSERT_TRUE(window->LRMCHANGE());
        }
        const reftables::TableRows copy = copyOf(*window);
        window->KAYDET();
        EXPECT_TRUE(messages_.shown.isEmpty() || messages_.shown.last().caption != QLatin1String("Hata..."));
        messages_.clear();
        EXPECT_FALSE(window->LRMCHANGE());
        EXPECT_TRUE(window->LRMSAVED());
        ASSERT_EQ(copy.size(), edit == DeleteSecondAndLast ? count - 2 : count + 2);
        EXPECT_EQ(texts(matrixOnDisk()), texts(copy)) << "the table is the copy in grid order";
        EXPECT_EQ(reftables::checkInvariants(root()), QStringList());

        // Enciphered on disk but for KOD, YM_ADI, STOKDA, GRUBU and AGIRLIK: raw for the peer, plain
        // through the enciphering server.
        const testsupport::PeerTable peer = testsupport::readWithDbfread(table(reftables::kMatrix));
        ASSERT_TRUE(peer.ok) << peer.error.toStdString();
        ASSERT_EQ(peer.records.size(), copy.size());
        CRYPTDBSERVER crypt(table(reftables::kMatrix), true, true);
        const int price = crypt.fieldPos(QStringLiteral("FIATI"));
        const int weight = crypt.fieldPos(QStringLiteral("AGIRLIK"));
        int enciphered = 0;
        crypt.goTop();
        for (int r = 0; r < copy.size(); ++r, crypt.skip()) {
            SCOPED_TRACE(r);
            const QJsonObject raw = peer.records[r].toObject();
            const QString plainPrice = copy[r][price - 1].toString();
            EXPECT_EQ(raw.value(QStringLiteral("KOD")).toInt(), copy[r][0].toInt());
            EXPECT_EQ(raw.value(QStringLiteral("YM_ADI")).toString(), rightTrimmed(copy[r][1].toString()));
            EXPECT_EQ(raw.value(QStringLiteral("AGIRLIK")).toString(), rightTrimmed(copy[r][weight - 1].toString()));
            EXPECT_EQ(crypt.FIELDGET(QStringLiteral("FIATI")).toString(), plainPrice);
            EXPECT_EQ(crypt.FIELDGET(QStringLiteral("HP")).toString(), copy[r][crypt.fieldPos(QStringLiteral("HP")) - 1].toString());
            if (plainPrice.trimmed().isEmpty()) continue;
            EXPECT_NE(raw.value(QStringLiteral("FIATI")).toString(), rightTrimmed(plainPrice));
            ++enciphered;
        }
        EXPECT_GT(enciphered, 0);
    }
}

// A save that fails at any step of the writer, or by a real write failure, or on the closing road:
// an error box, both flags as they were, the window open with its edits, the tables as before.
TEST_F(MatrixWindowSave, FailedSaveKeepsTableFlagsAndWindow) {
    std::unique_ptr<RM_EDIT_WINDOW> window = openWindow();
    deleteRow(*window, 3);
    const reftables::TableRows edited = copyOf(*window);
    auto expectKept = [&] {
        EXPECT_TRUE(window->LRMCHANGE());
        EXPECT_FALSE(window->LRMSAVED());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(texts(copyOf(*window)), texts(edited));
        expectTableAsBefore();
        expectFailureBox();
    };
    for (const QString& step : kSaveSteps) {
        SCOPED_TRACE(step.toStdString());
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        window->KAYDET();
        reftables::setTransactionProbe({});
        expectKept();
    }
    {
        SCOPED_TRACE("write failure");
        testsupport::FileSizeLimit limit(before_.value(reftables::kMatrix).size() / 2);
        window->KAYDET();
    }
    expectKept();
    {
        SCOPED_TRACE("closing, Yes, the save fails");
        reftables::setTransactionProbe([](const QString& current) { return current != QLatin1String("journal"); });
        messages_.answer(platform::mb::IdYes);
        EXPECT_FALSE(window->close());
        reftables::setTransactionProbe({});
        ASSERT_GE(messages_.shown.size(), 2);
        EXPECT_EQ(messages_.shown.first().text, kSaveQuestion);
        expectKept();
        EXPECT_EQ(backups_, 0) << "nothing was saved";
    }
    window->KAYDET();
    EXPECT_FALSE(window->LRMCHANGE());
    EXPECT_EQ(texts(matrixOnDisk()), texts(edited));
}

// The window's save in a real child process, killed before each step of the writer: the recovery of
// the next start puts the old table back byte for byte and the window reads it whole; a save that runs
// to its end leaves the new table complete.
TEST_F(MatrixWindowSave, KilledSaveIsUndoneOrComplete) {
    for (const QString& step : kSaveSteps) {
        SCOPED_TRACE(step.toStdString());
        EXPECT_EQ(maintenancetest::runReferenceChild({"matrixwindow", root(), step}), QProcess::CrashExit);
        const reftables::RecoveryStatus recovery = reftables::recoverTransaction(root(), transactionFolder());
        EXPECT_TRUE(recovery.ok) << recovery.text.toStdString();
        expectTableAsBefore();
        std::unique_ptr<RM_EDIT_WINDOW> window = openWindow();
        EXPECT_EQ(texts(copyOf(*window)), texts(original_));
    }
    EXPECT_EQ(maintenancetest::runReferenceChild({"matrixwindow", root()}), QProcess::NormalExit);
    reftables::TableRows expected = original_;
    expected.removeLast();
    EXPECT_EQ(texts(matrixOnDisk()), texts(expected));
    EXPECT_TRUE(testsupport::readWithDbfread(table(reftables::kMatrix)).ok);
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
    std::unique_ptr<RM_EDIT_WINDOW> window = openWindow();
    EXPECT_EQ(texts(copyOf(*window)), texts(expected));
}

// The live table restructured after the window read it (other nutrient columns): the save is refused
// rather than writing values into other columns, and the table stays as it is.
TEST_F(MatrixWindowSave, SaveIsRefusedAfterARestructuring) {
    QStringList abbreviations;
    QString error;
    ASSERT_TRUE(reftables::readAbbreviations(table(reftables::kNutrients), &abbreviations, &error));
    const struct {
        const char* name;
        QStringList columns;
    } cases[] = {
        {"a column more", abbreviations + QStringList{"YENI"}},
        {"a column less", abbreviations.mid(0, abbreviations.size() - 1)},
        {"a column renamed", QStringList(abbreviations).replaceInStrings(QStringLiteral("HSEL"), QStringLiteral("HLIF"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        maintenancetest::installDefaultTables(root());
        std::unique_ptr<RM_EDIT_WINDOW> window = openWindow();
        deleteRow(*window, 1);
        ASSERT_TRUE(reftables::createTable(reftables::Builder::MatrixWindow, table(reftables::kMatrix), c.columns, &error))
            << error.toStdString();
        const QByteArray restructured = testsupport::readBytes(table(reftables::kMatrix));
        window->KAYDET();
        ASSERT_FALSE(messages_.shown.isEmpty());
        EXPECT_TRUE(messages_.shown.last().text.contains(QStringLiteral("yapısı"))) << messages_.shown.last().text.toStdString();
        expectFailureBox();
        EXPECT_TRUE(window->LRMCHANGE());
        EXPECT_FALSE(window->LRMSAVED());
        EXPECT_TRUE(testsupport::readBytes(table(reftables::kMatrix)) == restructured) << "the table was not written";
    }
}

// ---- the closing check --------------------------------------------------------------------------------

TEST_F(MatrixWindowSave, ClosingCheckAsksSavesAndAsksForABackup) {
    const int no = platform::mb::IdNo, yes = platform::mb::IdYes;
    const struct {
        const char* name;
        bool savedBefore;  // an edit saved by "Kaydet" first
        bool changed;      // an edit not saved when the window closes
        int answer;        // to the save question; 0: none expected
        bool failing;      // the save of the closing fails
        int removed;       // rows fewer on disk afterwards; 0: the table was not written
        int backups;
        bool closes;
    } cases[] = {
        {"nothing changed", false, false, 0, false, 0, 0, true},
        {"changed, No", false, true, no, false, 0, 0, true},
        {"changed, Yes", false, true, yes, false, 2, 1, true},
        {"changed, Yes, the save fails", false, true, yes, true, 0, 0, false},
        {"saved, nothing changed since", true, false, 0, false, 1, 1, true},
        {"saved, changed, No", true, true, no, false, 1, 1, true},
        {"saved, changed, Yes", true, true, yes, false, 3, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        maintenancetest::installDefaultTables(root());
        backups_ = 0;
        std::unique_ptr<RM_EDIT_WINDOW> window = openWindow();
        // What the window holds, and what should be on disk afterwards.
        reftables::TableRows current = original_;
        reftables::TableRows saved = original_;
        if (c.savedBefore) {
            deleteRow(*window, 1);
            current.removeFirst();
            window->KAYDET();
            saved = current;
        }
        if (c.changed) {
            // A row deleted, and a row left without a name, which the closing save drops first.
            deleteRow(*window, 1);
            current.removeFirst();
            window->BROWSER()->server()->putValue(2, 2, QString());
            window->RMCHANGE(true);
            current.removeAt(1);
        }
        if (c.answer == yes && !c.failing) saved = current;
        messages_.clear();
        if (c.answer) messages_.answer(c.answer);
        if (c.failing) reftables::setTransactionProbe([](const QString& step) { return step != QLatin1String("kept"); });
        const bool closed = window->close();
        reftables::setTransactionProbe({});

        EXPECT_EQ(closed, c.closes);
        const bool asked = !messages_.shown.isEmpty() && messages_.shown.first().text == kSaveQuestion;
        EXPECT_EQ(asked, c.answer != 0);
        EXPECT_EQ(backups_, c.backups);
        if (c.removed == 0) {
            expectTableAsBefore();
        } else {
            // KOD is the record number after every command; compare the rest.
            reftables::TableRows onDisk = matrixOnDisk();
            for (QVariantList& row : saved) row[0] = 0;
            for (QVariantList& row : onDisk) row[0] = 0;
            EXPECT_EQ(texts(onDisk), texts(saved));
            EXPECT_EQ(onDisk.size(), original_.size() - c.removed);
        }
        if (c.failing) {
            expectFailureBox();
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->LRMCHANGE());
            messages_.answer(no);
            EXPECT_TRUE(window->close()) << "No closes without saving";
        }
    }
}

}  // namespace

}  // namespace matrix_window_save_test
}  // namespace
