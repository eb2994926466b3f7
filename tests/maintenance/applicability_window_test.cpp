// The nutrient applicability window: its grid, captions and tooltips, the animal type of a column, one
// toggle per click or key, rows of an empty or missing table, the save (interrupted by a failing step,
// a real write failure and a killed process), and a user's round through the real program.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include "maintenance/applicability_window.h"
#include "shell/acik_ya_dlg.h"
#include "maintenance/maintenance_menu.h"
#include "maintenance_harness.h"
#include "platform/grid/array_server.h"
#include "reference_fixture.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/file_size_limit.h"

namespace {
namespace applicability_window_test {

namespace {

using maintenance::BM_HAYTUR_WIND;
using maintenancetest::Snapshot;

// A left click on a data cell (grid column, visible row).
void clickCell(platform::DataGrid* grid, int column, int row) {
    const QPoint point = grid->cellRect(column, row).center();
    QWidget* target = grid->childAt(point) ? grid->childAt(point) : grid;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, point));
}

// A left click on a column caption (the frozen columns' captions are those of the frozen view).
void clickCaption(platform::DataGrid* grid, int column) {
    QHeaderView* header = column <= grid->frozenColumns() ? grid->frozenView()->horizontalHeader() : grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

class ApplicabilityWindowTest : public maintenancetest::ReferenceRootTest {
protected:
    void SetUp() override {
        ReferenceRootTest::SetUp();
        before_ = maintenancetest::snapshot(root());
        for (const QVariantList& row : maintenancetest::tableAsRows(root(), reftables::kAnimalTypes).rows)
            names_.append(row.at(1).toString().trimmed());
        ASSERT_GE(names_.size(), 3);
    }
    void writeAnimalTypes(int count) {
        maintenance::TableWrite types = maintenancetest::tableAsRows(root(), reftables::kAnimalTypes);
        types.rows = types.rows.mid(0, count);
        ASSERT_TRUE(maintenance::writeReferenceTables({types}).ok);
    }
    // The window on its own, shown so that its grid has a geometry.
    std::unique_ptr<BM_HAYTUR_WIND> openWindow() {
        auto window = std::make_unique<BM_HAYTUR_WIND>(nullptr);
        window->resize(1200, 600);
        window->show();
        return window;
    }
    reftables::TableRows applicabilityOnDisk() const {
        return maintenancetest::tableAsRows(root(), reftables::kApplicability).rows;
    }
    void expectUnchanged() {
        EXPECT_EQ(maintenancetest::snapshot(root()), before_);
        const testsupport::PeerTable peer = testsupport::readWithDbfread(table(reftables::kApplicability));
        EXPECT_TRUE(peer.ok) << peer.error.toStdString();
    }

    Snapshot before_;
    QStringList names_;
};

// The window as it opens: captions and header tooltips as a table, the frozen description columns, the
// first flag column current, and the labels.
TEST_F(ApplicabilityWindowTest, CaptionsTooltipsAndLayout) {
    auto window = openWindow();
    ASSERT_TRUE(window->isReady());
    HTBM_BBROWSER* grid = window->BROWSER();
    ASSERT_EQ(grid->columnCountGrid(), 53);
    EXPECT_EQ(grid->frozenColumns(), 3);
    EXPECT_EQ(grid->currentColumnNo(), 4);
    struct Case {
        int column;
        QString caption;
        QString tooltip;
    };
    const QList<Case> cases = {
        {1, "Kod", "Kod"},           {2, "Besin Maddesi Adı", "Besin Maddesi Adı"}, {3, "Kısaltma", "Kısaltma"},
        {4, "HT > 01", names_.at(0)}, {6, "HT > 03", names_.at(2)},                  {12, "HT > 09", QString()},
        {13, "HT > 10", QString()},   {53, "HT > 50", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid->gridColumn(c.column)->caption, c.caption);
        EXPECT_EQ(window->CELLTOOLTIP(c.column).trimmed(), c.tooltip);
        EXPECT_EQ(grid->gridColumn(c.column)->editable, c.column > 3);
        EXPECT_EQ(grid->gridColumn(c.column)->selectable, c.column > 3);
    }
    EXPECT_EQ(window->CELLTOOLTIP(3 + names_.size()).trimmed(), names_.last());
    EXPECT_TRUE(window->CELLTOOLTIP(4 + names_.size()).isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Hayvan Türü Besin Maddesi Özellikleri"));
    EXPECT_EQ(window->FIXEDTEXT1()->text(), QStringLiteral("Hayvan Türü Besin Maddesi Özellikleri"));
    EXPECT_EQ(window->FIXEDTEXT2()->text(),
              QStringLiteral("HT: Hayvan türü; kolon başlığına tıklandığında seçilir ve ismi görülür."));
    EXPECT_TRUE(window->SLE_HAYTUR()->isReadOnly());
    EXPECT_EQ(window->SLE_HAYTUR()->font().pointSize(), 10);
    MENU* menu = window->menu();
    ASSERT_NE(menu, nullptr);
    for (const auto& [id, name] : QList<std::pair<int, QString>>{{27396, "KAYDET"}, {27398, "CIKIS"}, {27400, "GOTOP"},
                                                                 {27403, "GOBOTTOM"}, {27408, "HELPINDEX"}, {27412, "HELPABOUT"}})
        EXPECT_EQ(menu->commandName(id), name) << id;
    // The status line in Turkish.
    for (const auto& [id, text] : QList<std::pair<int, QString>>{
             {27399, "Yazım işlemleri"}, {27404, "Alt pencereleri düzenle"}, {27412, "Pelvan_Bak 1.1 hakkında"}})
        EXPECT_EQ(menu->description(id), text) << id;
    EXPECT_EQ(menu->accelerator().commandFor(QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier)), 27408);
    EXPECT_EQ(menu->accelerator().commandFor(QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier)), 27403);
    EXPECT_FALSE(window->changed());
}

// A caption click shows the column's animal type: "3.- " and the third name with three types, 20 blanks
// with two; a click on "Kod" leaves the line as it was.
TEST_F(ApplicabilityWindowTest, CaptionClickShowsTheAnimalType) {
    struct Case {
        int types;
        QString expected;
    };
    for (const Case& c : {Case{3, QStringLiteral("3.- ") + names_.at(2)}, Case{2, QString(20, QLatin1Char(' '))}}) {
        SCOPED_TRACE(c.types);
        writeAnimalTypes(c.types);
        auto window = openWindow();
        ASSERT_TRUE(window->isReady());
        clickCaption(window->BROWSER(), 6);
        EXPECT_EQ(window->SLE_HAYTUR()->text(), c.expected);
        clickCaption(window->BROWSER(), 1);
        EXPECT_EQ(window->SLE_HAYTUR()->text(), c.expected);
        EXPECT_FALSE(window->changed()) << "a caption click toggles nothing";
    }
}

// One click, Space and Enter each flip a flag exactly once; after a click the line names the type.
TEST_F(ApplicabilityWindowTest, EachClickOrKeyFlipsOnce) {
    auto window = openWindow();
    HTBM_BBROWSER* grid = window->BROWSER();
    platform::ArrayServer* s = grid->server();
    const bool start = s->value(2, "2").toBool();
    clickCell(grid, 5, 2);
    EXPECT_EQ(s->value(2, "2").toBool(), !start);
    EXPECT_EQ(window->SLE_HAYTUR()->text(), QStringLiteral("2.- ") + names_.at(1));
    EXPECT_TRUE(window->changed());
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(s->value(2, "2").toBool(), start);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(s->value(2, "2").toBool(), !start);
    // The description columns toggle nothing.
    const reftables::TableRows rows = s->rows();
    clickCell(grid, 2, 3);
    EXPECT_EQ(s->rows(), rows);
}

// An empty table and a missing one: the rows come from the definitions with every flag cleared and
// nothing is written by opening and closing; one flag changed and saved writes one record per nutrient.
TEST_F(ApplicabilityWindowTest, EmptyOrMissingTableTakesTheDefinitions) {
    const reftables::TableRows nutrients = maintenancetest::tableAsRows(root(), reftables::kNutrients).rows;
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        ASSERT_TRUE(QFile::remove(table(reftables::kApplicability)));
        if (!missing) { ASSERT_TRUE(maintenance::createEmptyTable(root(), reftables::Builder::ApplicabilityWindow).ok); }
        const QByteArray created = missing ? QByteArray() : testsupport::readBytes(table(reftables::kApplicability));
        {
            auto window = openWindow();
            ASSERT_TRUE(window->isReady());
            platform::ArrayServer* s = window->BROWSER()->server();
            ASSERT_EQ(s->lastRec(), nutrients.size());
            for (int rec = 1; rec <= s->lastRec(); ++rec) {
                EXPECT_EQ(s->value(rec, "ABRRE").toString().trimmed(), nutrients.at(rec - 1).at(2).toString().trimmed());
                for (int flag = 1; flag <= reftables::kFlagFields; ++flag) EXPECT_FALSE(s->value(rec, flag + 3).toBool());
            }
            window->CIKIS();
            EXPECT_TRUE(messages_.shown.isEmpty());
        }
        const testsupport::PeerTable peer = testsupport::readWithDbfread(table(reftables::kApplicability));
        ASSERT_TRUE(peer.ok) << peer.error.toStdString();
        EXPECT_TRUE(peer.records.isEmpty()) << "nothing is written until a flag changes";
        EXPECT_EQ(peer.fields.at(2).toArray().at(2).toInt(), 12) << "the window's own layout";
        if (!missing) { EXPECT_EQ(testsupport::readBytes(table(reftables::kApplicability)), created); }

        auto window = openWindow();
        clickCell(window->BROWSER(), 4, 3);
        window->KAYDET();
        EXPECT_FALSE(window->changed());
        EXPECT_TRUE(messages_.shown.isEmpty()) << "the save shows no message";
        const testsupport::PeerTable saved = testsupport::readWithDbfread(table(reftables::kApplicability));
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        ASSERT_EQ(saved.records.size(), nutrients.size());
        for (int r = 0; r < saved.records.size(); ++r) {
            EXPECT_EQ(saved.records.at(r).toObject().value("KOD").toInt(), r + 1);
            EXPECT_EQ(saved.records.at(r).toObject().value("1").toBool(), r == 2) << r;
        }
        EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
        maintenancetest::installDefaultTables(root());
    }
}

// The steps of a commit of the applicability table.
QStringList saveSteps() { return {"staged", "checked", "kept", "journal", "replaced PVNHTBMSPEC.DBF", "done"}; }

// A save that fails at any step, or by a real write failure, leaves the table as it was and shows one
// error box; the flag stays set and the window open, and a later save goes through. A save killed at
// any step is undone by the recovery.
TEST_F(ApplicabilityWindowTest, InterruptedSaveKeepsTheOldTable) {
    auto window = openWindow();
    clickCell(window->BROWSER(), 6, 2);
    const reftables::TableRows edited = window->BROWSER()->server()->rows();
    auto expectStillOpen = [&] {
        EXPECT_TRUE(window->changed());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->BROWSER()->server()->rows(), edited);
        expectUnchanged();
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown.at(0).caption, QStringLiteral("Hata..."));
        EXPECT_TRUE(messages_.shown.at(0).text.startsWith(QStringLiteral("Hayvan türü besin maddesi özellikleri kaydedilemedi!")));
        messages_.clear();
    };
    for (const QString& step : saveSteps()) {
        SCOPED_TRACE(step.toStdString());
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        window->KAYDET();
        reftables::setTransactionProbe({});
        expectStillOpen();
    }
    {
        testsupport::FileSizeLimit limit(1000);
        window->KAYDET();
    }
    expectStillOpen();
    // The closing road: Yes, the save fails, the window stays.
    reftables::setTransactionProbe([](const QString& current) { return current != QLatin1String("kept"); });
    messages_.answer(platform::mb::IdYes);
    window->CIKIS();
    reftables::setTransactionProbe({});
    ASSERT_EQ(messages_.shown.size(), 2);
    EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Hayvan Türü - Besin Maddesi tanımları değişti.\n\nKaydetmek istiyor musunuz?"));
    messages_.shown.removeFirst();
    expectStillOpen();

    for (const QString& step : saveSteps()) {
        SCOPED_TRACE(step.toStdString());
        EXPECT_EQ(maintenancetest::runReferenceChild({"applicability", root(), step}), QProcess::CrashExit);
        EXPECT_TRUE(reftables::recoverTransaction(root(), transactionFolder()).ok);
        expectUnchanged();
    }
    window->KAYDET();
    EXPECT_FALSE(window->changed());
    EXPECT_EQ(applicabilityOnDisk().at(1).at(5).toBool(), edited.at(1).at(5).toBool());
    EXPECT_NE(applicabilityOnDisk().at(1).at(5).toBool(), maintenancetest::tableAsRows(buildpaths::path(buildpaths::kDefaultDataDir), reftables::kApplicability).rows.at(1).at(5).toBool());
}

// A missing table is created empty, whole or not at all, whatever interrupts its creation.
TEST_F(ApplicabilityWindowTest, MissingTableIsCreatedWholeOrNotAtAll) {
    ASSERT_TRUE(QFile::remove(table(reftables::kApplicability)));
    before_ = maintenancetest::snapshot(root());
    auto noneOrWhole = [&] {
        const Snapshot now = maintenancetest::snapshot(root());
        for (const QString& other : reftables::kTables)
            if (other != reftables::kApplicability) { EXPECT_EQ(now.value(other), before_.value(other)) << other.toStdString(); }
        if (!QFileInfo::exists(table(reftables::kApplicability))) return false;
        const testsupport::PeerTable peer = testsupport::readWithDbfread(table(reftables::kApplicability));
        EXPECT_TRUE(peer.ok) << peer.error.toStdString();
        EXPECT_TRUE(peer.records.isEmpty());
        return true;
    };
    for (const QString& step : saveSteps()) {
        SCOPED_TRACE(step.toStdString());
        messages_.clear();
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        EXPECT_FALSE(BM_HAYTUR_WIND(nullptr).isReady());
        reftables::setTransactionProbe({});
        ASSERT_EQ(messages_.shown.size(), 1);
        EXPECT_EQ(messages_.shown.at(0).text, QStringLiteral("Hayvan türü BM özellikleri veritabanı oluşturulamadı..."));
        EXPECT_FALSE(noneOrWhole());
        EXPECT_EQ(maintenancetest::runReferenceChild({"createapplicability", root(), step}), QProcess::CrashExit);
        EXPECT_TRUE(reftables::recoverTransaction(root(), transactionFolder()).ok);
        EXPECT_FALSE(noneOrWhole());
    }
    {
        testsupport::FileSizeLimit limit(200);
        EXPECT_FALSE(BM_HAYTUR_WIND(nullptr).isReady());
    }
    EXPECT_FALSE(noneOrWhole());
    messages_.clear();
    EXPECT_TRUE(BM_HAYTUR_WIND(nullptr).isReady());
    EXPECT_TRUE(noneOrWhole());
    EXPECT_TRUE(messages_.shown.isEmpty());
}

// The toolbar button of a shell command, nullptr when it is not on screen.
QToolButton* toolbarButton(SSHELLWINDOW* shell, const QString& tip) {
    for (QToolButton* b : shell->findChildren<QToolButton*>())
        if (b->toolTip() == tip && b->isVisible()) return b;
    return nullptr;
}

BM_HAYTUR_WIND* applicabilityWindow(SSHELLWINDOW* shell) {
    return shell ? qobject_cast<BM_HAYTUR_WIND*>(shell->GETDWINDOW(maintenance::kApplicabilityWindowClass)) : nullptr;
}

// The window reached with the toolbar button and used by clicks and keys only.
TEST(ApplicabilityProgram, TickSaveAndOpenAgain) {
    maintenancetest::ProgramRun run;
    QString root, line;
    QStringList notes;
    int windows = 0;
    bool sameWindow = false, exitIsTheWindows = false, maximised = false;
    BM_HAYTUR_WIND* first = nullptr;
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        root = programState().CUSERROOT;
        QObject::connect(shell, &SSHELLWINDOW::openNoteShown, [&notes](QWidget* note) {
            auto* acik = qobject_cast<ACIKYADLG*>(note);
            notes << (acik ? acik->FT_MESS()->text() : QStringLiteral("?"));
        });
        // The flags of the second and third nutrients start cleared.
        maintenance::TableWrite applicability = maintenancetest::tableAsRows(root, reftables::kApplicability);
        for (int r : {1, 2})
            for (int flag = 1; flag <= reftables::kFlagFields; ++flag) applicability.rows[r][flag + 2] = false;
        ASSERT_TRUE(maintenance::writeReferenceTables({applicability}).ok);
        QToolButton* button = toolbarButton(shell, QStringLiteral("Hayvan türü besin maddesi özellikleri"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    // A click on the cell of the second nutrient under "HT > 03"; Down to the third, Space.
    int polls = 0;
    run.then([&] {
        SSHELLWINDOW* shell = maintenancetest::visibleShell();
        BM_HAYTUR_WIND* window = applicabilityWindow(shell);
        if ((!window || !window->isVisible()) && ++polls < 300) return false;
        if (!window) {
            ADD_FAILURE() << "the window did not open";
            return true;
        }
        first = window;
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        maximised = frame && frame->isMaximized();
        HTBM_BBROWSER* grid = window->BROWSER();
        clickCell(grid, 6, 2);
        line = window->SLE_HAYTUR()->text();
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Space);
        return true;
    });
    // Alt+D, K saves.
    run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_D, Qt::AltModifier); });
    run.then([] { return maintenancetest::pressInPopup(Qt::Key_K); });
    // Asked for again, the open window comes forward with the note; no second one.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        shell->maintenanceMenu()->chooseCommand(maintenancemenu::kApplicability);
        windows = int(shell->childWindows().size());
        sameWindow = applicabilityWindow(shell) == first;
    });
    // The window's own toolbar button "Çıkış..." closes it.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        QToolButton* exit = toolbarButton(shell, QStringLiteral("Çıkış..."));
        ASSERT_NE(exit, nullptr);
        exitIsTheWindows = exit->defaultAction() && first && first->menu()->toolbar()->actions().contains(exit->defaultAction());
        QTest::mouseClick(exit, Qt::LeftButton);
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        if (applicabilityWindow(shell)) return;
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    const reftables::TableRows defaults =
        maintenancetest::tableAsRows(buildpaths::path(buildpaths::kDefaultDataDir), reftables::kApplicability).rows;
    QStringList defaultTypes;
    for (const QVariantList& row : maintenancetest::tableAsRows(buildpaths::path(buildpaths::kDefaultDataDir), reftables::kAnimalTypes).rows)
        defaultTypes << row.at(1).toString().trimmed();
    EXPECT_EQ(run.start(), 0);

    ASSERT_FALSE(root.isEmpty());
    EXPECT_EQ(line, QStringLiteral("3.- ") + defaultTypes.at(2));
    const reftables::TableRows flags = maintenancetest::tableAsRows(root, reftables::kApplicability).rows;
    ASSERT_EQ(flags.size(), defaults.size());
    for (int r = 0; r < flags.size(); ++r)
        for (int flag = 1; flag <= reftables::kFlagFields; ++flag) {
            const bool ticked = (r == 1 || r == 2) && flag == 3;
            const bool expected = ticked || (r != 1 && r != 2 && defaults.at(r).at(flag + 2).toBool());
            EXPECT_EQ(flags.at(r).at(flag + 2).toBool(), expected) << r << " " << flag;
        }
    EXPECT_EQ(notes, QStringList{QStringLiteral("Henüz açık!")});
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(sameWindow);
    EXPECT_TRUE(exitIsTheWindows);
    EXPECT_TRUE(maximised);
    EXPECT_EQ(reftables::checkInvariants(root), QStringList());
    QStringList texts;
    for (const platform::MessageBoxRequest& box : run.messages.shown) texts << box.text;
    EXPECT_FALSE(texts.contains(QStringLiteral("Hayvan Türü - Besin Maddesi tanımları değişti.\n\nKaydetmek istiyor musunuz?")))
        << "saved: no question at closing";
}

}  // namespace

}  // namespace applicability_window_test
}  // namespace
