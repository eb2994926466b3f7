// The edges of a save of the example set through the real shell: a cancel anywhere inside a save (the
// "changed by another program" question answered "İptal", or "Hayır" and the file dialog of the other name
// closed) on every road that saves ("Kaydet", "Kapat", the exit, "Yeni...", opening another set) writes
// nothing, closes nothing and says in the status bar that the changes were not all saved; a later "Kaydet"
// saves the edit. Another program's write to the set file is never taken for the user's edit: a set the
// user did not change is neither asked about nor written, and a formula's save does not wait on it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

#include <cstdio>
#include <functional>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/problem/problem_file_format.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/set/set_solution.h"
#include "core/tables/formula_code_table.h"
#include "core/text/number_text.h"
#include "editing/feedstuff_grid.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/check_list_dialogs.h"
#include "multimix/main_menu.h"
#include "multimix/production_amounts.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_opening.h"
#include "multimix/set_save_group.h"
#include "multimix/set_saving.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/unchangeable_file.h"
#include "tests/common/working_problem.h"
#include "tests/multimix/formula_window_fixture.h"

namespace {
namespace save_cancel_roads_test {

using multimix::MultiMixState;

QString dataPath(const QString& name) { return programState().CDATADIR + QLatin1Char('/') + name; }

const QString kSet = QStringLiteral("ORNEK.PCK");
const QString kEdited = QStringLiteral("ORNEK2.PKD");  // the formula the user edits
const QString kOther = QStringLiteral("ORNEK1.PKD");

// Another program's save of a table file: a copy changed in one field of one record and renamed over the
// file, as a save of this suite puts its file in place (the set file is held while the set is open).
// `record` from 1.
void anotherProgramWrites(const QString& file, int record, const QString& field, const QString& text) {
    const QString copy = file + QStringLiteral(".baska");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(file, copy));
    {
        platform::DbfTable table;
        ASSERT_TRUE(table.open(copy, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite));
        ASSERT_TRUE(table.goTo(record));
        ASSERT_TRUE(table.fieldPut(field, text));
        ASSERT_TRUE(table.commit());
    }
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
}
void anotherProgramWritesTheSetFile() { anotherProgramWrites(dataPath(kSet), 1, QStringLiteral("PAMOUNT"), QStringLiteral("99.125")); }
void anotherProgramWritesAFormulaFile(const QString& name) {
    anotherProgramWrites(dataPath(name), 1, pkd::YMKCOZUM, QStringLiteral("     99.999"));
}

// A field of a record of a table file, trimmed, read from a copy (the open set file is held).
QString fieldOf(const QString& file, int record, const QString& field) {
    const QString copy = file + QStringLiteral(".okunan");
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy));
    platform::DbfTable table;
    EXPECT_TRUE(table.open(copy, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    if (!table.goTo(record)) return QStringLiteral("<no record>");
    return table.fieldGet(field).toString().trimmed();
}

enum class Edit { Formula, Set };
enum class CancelBy { Cancel, OtherNameDialogClosed };
enum class Road { Kaydet, Kapat, Exit, Yeni, OpenAnother };

struct CancelCase {
    Edit edit;
    CancelBy cancel;
    Road road;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << (c.edit == Edit::Formula ? "FormulaEdit" : "SetEdit") << '_'
        << (c.cancel == CancelBy::Cancel ? "Iptal" : "HayirDialogClosed") << '_'
        << (c.road == Road::Kaydet        ? "Kaydet"
            : c.road == Road::Kapat       ? "Kapat"
            : c.road == Road::Exit        ? "Exit"
            : c.road == Road::Yeni        ? "Yeni"
                                          : "OpenAnother");
}

class SaveEdges : public multimixtest::FormulaWindowTest {
protected:
    // A price typed into the first feedstuff of ORNEK2's own feedstuff window, left open.
    void editFormula() {
        ASSERT_NE(openFormula(2), nullptr);
        platform::DataGrid* grid = feedstuffWindow()->BROWSER();
        editedFeedstuff_ = grid->server()->value(1, QStringLiteral("YMNAME")).toString().trimmed();
        ASSERT_TRUE(typeInto(grid, FeedstuffGrid::ColPrice, 1, QStringLiteral("77")));
    }
    // The first formula's production amount changed in the set.
    void editSet() {
        MultiMixState& s = shell_->openSet();
        s.AFORMULSET[0].PAMOUNT = QStringLiteral("12");
        s.LSETDEG = true;
    }
    double priceOfEditedFeedstuff() const {
        platform::DbfTable table;
        EXPECT_TRUE(table.open(dataPath(kEdited), platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
        for (bool more = table.goTop(); more && !table.eof(); more = table.skip(1))
            if (table.fieldGet(pkd::YMADI).toString().trimmed() == editedFeedstuff_)
                return numberTextValue(table.fieldGet(pkd::YMFIAT).toString());
        ADD_FAILURE() << "no " << editedFeedstuff_.toStdString();
        return 0.0;
    }
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> bytes;
        for (const QString& name : {kSet, kOther, kEdited, QStringLiteral("ORNEK3.PKD")})
            bytes.insert(name, testsupport::readBytes(dataPath(name)));
        return bytes;
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const platform::MessageBoxRequest& box : messages_.shown) texts.append(box.text);
        return texts;
    }
    QString status() const { return shell_->statusBar()->currentMessage(); }
    // The road's command, stopped on the way by the answers scripted: the shell stays, and so does the
    // set (another set, ORNEKB.PCK, is not opened).
    void takeAStoppedRoad(Road road) {
        switch (road) {
        case Road::Kaydet:
            shell_->FILESAVE();
            break;
        case Road::Kapat:
            shell_->FILECLOSE();
            break;
        case Road::Exit:
            EXPECT_FALSE(shell_->close());
            break;
        case Road::Yeni:
            shell_->FILENEW();
            break;
        case Road::OpenAnother:
            EXPECT_FALSE(multimix::DOOPENFILE(*shell_, dataPath(QStringLiteral("ORNEKB.PCK"))));
            break;
        }
        settle();
    }

    testsupport::ScriptedFileDialogs fileDialogs_;
    QString editedFeedstuff_;
};

class CancelInsideASave : public SaveEdges, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelInsideASave, WritesNothingClosesNothingAndALaterKaydetSaves) {
    const CancelCase c = GetParam();
    if (c.edit == Edit::Formula) {
        editFormula();
        anotherProgramWritesAFormulaFile(kEdited);
    } else {
        editSet();
        anotherProgramWritesTheSetFile();
    }
    if (HasFatalFailure()) return;
    const QString changed = c.edit == Edit::Formula ? kEdited : kSet;
    const QString changedQuestion = (c.edit == Edit::Formula ? kEdited : kSet) +
                                    QStringLiteral(" dosyası, açıldıktan sonra başka bir program tarafından değiştirilmiş!");
    ASSERT_TRUE(QFile::copy(dataPath(kSet), dataPath(QStringLiteral("ORNEKB.PCK"))));
    const QMap<QString, QByteArray> before = files();
    const bool windowOpen = feedstuffWindow() != nullptr;

    messages_.clear();
    // The road's own questions first, answered "Evet" to save.
    if (c.road == Road::Exit) messages_.answer(platform::mb::IdYes);
    if (c.road != Road::Kaydet) messages_.answer(platform::mb::IdYes);  // the set's or the formulas' question
    messages_.answer(c.cancel == CancelBy::Cancel ? platform::mb::IdCancel : platform::mb::IdNo);
    takeAStoppedRoad(c.road);
    const QStringList shown = shownTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(changedQuestion)) << shown.join("\n---\n").toStdString();
    EXPECT_EQ(fileDialogs_.requests.size(), c.cancel == CancelBy::OtherNameDialogClosed ? 1 : 0);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(testsupport::readBytes(dataPath(it.key())) == it.value()) << it.key().toStdString() << " written";
    EXPECT_NE(status(), multimix::setSavedText());
    EXPECT_EQ(status(), multimix::saveNotDoneText());
    // Nothing closed: the set, its file, its edit and the windows.
    const MultiMixState& s = shell_->openSet();
    ASSERT_EQ(s.AFORMULOBJ.size(), 3);
    ASSERT_TRUE(s.OSETFILE);
    EXPECT_EQ(s.OSETFILE->path(), dataPath(kSet));
    EXPECT_TRUE(shell_->isVisible());
    if (c.road != Road::Kaydet) {
        EXPECT_EQ(feedstuffWindow() != nullptr, windowOpen);
        EXPECT_NE(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")), nullptr);
    }
    if (c.edit == Edit::Set) {
        EXPECT_EQ(s.AFORMULSET[0].PAMOUNT, QStringLiteral("12"));
    }

    // A later "Kaydet", the overwrite agreed to, saves the edit.
    messages_.clear();
    messages_.answer(platform::mb::IdYes);
    shell_->FILESAVE();
    settle();
    EXPECT_EQ(shownTexts().size(), 1) << shownTexts().join("\n---\n").toStdString();
    EXPECT_EQ(status(), multimix::setSavedText());
    if (c.edit == Edit::Formula) {
        EXPECT_DOUBLE_EQ(priceOfEditedFeedstuff(), 77.0);
    } else {
        EXPECT_TRUE(sameCellEntry(fieldOf(dataPath(kSet), 1, QStringLiteral("PAMOUNT")), QStringLiteral("12")));
    }
    EXPECT_TRUE(testsupport::readBytes(dataPath(kOther)) == before.value(kOther)) << "only the changed file is written";
    EXPECT_FALSE(testsupport::readBytes(dataPath(changed)) == before.value(changed));
}

std::vector<CancelCase> cancelCases() {
    std::vector<CancelCase> cases;
    for (Edit edit : {Edit::Formula, Edit::Set})
        for (CancelBy cancel : {CancelBy::Cancel, CancelBy::OtherNameDialogClosed})
            for (Road road : {Road::Kaydet, Road::Kapat, Road::Exit, Road::Yeni, Road::OpenAnother})
                cases.push_back({edit, cancel, road});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCancelPointAndRoad, CancelInsideASave, ::testing::ValuesIn(cancelCases()),
                         ::testing::PrintToStringParamName());

// Escape at a close question (or the box's close button, which answers the same: the platform's tests
// show it) is no "Hayır": on every road that closes the set, at the new set's question, the set's own and
// the formulas' (also after "Evet" to the set's), and at the exit question, the set stays open with its edits and its windows,
// nothing is written and the status bar says that not everything was saved. "Hayır" then closes it
// without writing anything.
enum class Asked { NewSet, SetChanged, FormulasChanged, FormulasAfterSetEvet, Exit };
struct EscapeCase {
    Asked asked;
    Road road;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << (c.asked == Asked::NewSet                 ? "NewSet"
            : c.asked == Asked::SetChanged            ? "SetChanged"
            : c.asked == Asked::FormulasChanged       ? "FormulasChanged"
            : c.asked == Asked::FormulasAfterSetEvet ? "FormulasAfterSetEvet"
                                                      : "ExitQuestion")
        << '_'
        << (c.road == Road::Kapat  ? "Kapat"
            : c.road == Road::Exit ? "Exit"
            : c.road == Road::Yeni ? "Yeni"
                                   : "OpenAnother");
}

class EscapeAtACloseQuestion : public SaveEdges, public ::testing::WithParamInterface<EscapeCase> {
protected:
    // The open set closed, and a new one of ORNEK1 and ORNEK3 composed in the dialogs of "Yeni...".
    void composeNewSet() {
        messages_.clear();
        shell_->FILECLOSE();
        ASSERT_TRUE(shell_->openSet().AFORMULOBJ.isEmpty()) << "nothing to ask";
        ASSERT_TRUE(FKODDFKONTROL());
        testsupport::ModalSteps steps({
            [](QWidget* w) {
                auto* d = qobject_cast<multimix::KYF_KOD_SECIM*>(w);
                ASSERT_TRUE(d);
                for (int item = 0; item < d->list()->topLevelItemCount(); ++item) {
                    const QString text = d->list()->topLevelItem(item)->text(0) + d->list()->topLevelItem(item)->text(1);
                    if (!text.contains(QStringLiteral("ORNEK1")) && !text.contains(QStringLiteral("ORNEK3"))) continue;
                    d->list()->setCurrentItem(d->list()->topLevelItem(item));
                    QTest::keyClick(d->list(), Qt::Key_Space);
                }
                QTest::keyClicks(d->SLE_TANIM(), QStringLiteral("Yeni set"));
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            },
            [](QWidget* w) {
                auto* d = qobject_cast<multimix::FPROD_IMP_WIND*>(w);
                ASSERT_TRUE(d);
                ASSERT_TRUE(testsupport::typeIntoGridCell(d->BROWSER(), 2, 2, QStringLiteral("3")));
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            },
        });
        shell_->FILENEW();
        settle();
        ASSERT_EQ(steps.met(), (QStringList{QStringLiteral("KYF_KOD_SECIM"), QStringLiteral("FPROD_IMP_WIND")}));
        ASSERT_TRUE(shell_->openSet().LSETNEW);
        ASSERT_EQ(shell_->openSet().AFORMULOBJ.size(), 2);
    }
};

TEST_P(EscapeAtACloseQuestion, KeepsTheSetOpenWithItsEditsAndHayirStillCloses) {
    const EscapeCase c = GetParam();
    QString escaped;
    if (c.asked == Asked::NewSet) {
        composeNewSet();
        escaped = multimix::saveNewSetQuestion();
    } else {
        if (c.asked != Asked::FormulasChanged) editSet();
        if (c.asked != Asked::SetChanged) editFormula();
        escaped = c.asked == Asked::Exit         ? multimix::exitQuestion()
                  : c.asked == Asked::SetChanged ? multimix::setChangedQuestion(kSet)
                                                 : multimix::formulasChangedQuestion();
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QFile::copy(dataPath(kSet), dataPath(QStringLiteral("ORNEKB.PCK"))));
    const QMap<QString, QByteArray> before = files();
    const QStringList dataFolder = QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden);
    const bool windowOpen = feedstuffWindow() != nullptr;
    const int formulas = int(shell_->openSet().AFORMULOBJ.size());

    shell_->statusBar()->clearMessage();
    messages_.clear();
    if (c.road == Road::Exit && c.asked != Asked::Exit) messages_.answer(platform::mb::IdYes);  // "... çıkmak ..."
    if (c.asked == Asked::FormulasAfterSetEvet) messages_.answer(platform::mb::IdYes);
    messages_.escape();
    testsupport::ModalSteps noDialog({});  // a road that went on would open its dialogs
    takeAStoppedRoad(c.road);
    EXPECT_EQ(noDialog.met(), QStringList());
    const QStringList shown = shownTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), escaped) << shown.join("\n---\n").toStdString();
    EXPECT_EQ(platform::mb::buttonsOf(messages_.shown.last().kind), platform::mb::YesNo) << "Evet and Hayır, as before";
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(testsupport::readBytes(dataPath(it.key())) == it.value()) << it.key().toStdString() << " written";
    EXPECT_EQ(QDir(programState().CDATADIR).entryList(QDir::Files | QDir::Hidden), dataFolder);
    // Going back from the exit question is no save that stopped.
    EXPECT_EQ(status(), c.asked == Asked::Exit ? QString() : multimix::saveNotDoneText());
    // Nothing closed: the set with its edits and its windows.
    const MultiMixState& s = shell_->openSet();
    EXPECT_TRUE(shell_->isVisible());
    EXPECT_EQ(s.AFORMULOBJ.size(), formulas);
    EXPECT_EQ(s.LSETNEW, c.asked == Asked::NewSet);
    if (c.asked != Asked::NewSet) {
        ASSERT_TRUE(s.OSETFILE);
        EXPECT_EQ(s.OSETFILE->path(), dataPath(kSet));
    }
    EXPECT_EQ(feedstuffWindow() != nullptr, windowOpen);
    EXPECT_NE(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")), nullptr);
    if (c.asked != Asked::NewSet && c.asked != Asked::FormulasChanged) {
        EXPECT_EQ(s.AFORMULSET[0].PAMOUNT, QStringLiteral("12"));
    }
    if (c.asked != Asked::NewSet && c.asked != Asked::SetChanged) {
        // The price typed stays in ORNEK2's window (and, where a question took it, in its formula).
        ASSERT_NE(feedstuffWindow(), nullptr);
        const platform::ArrayServer* shown = feedstuffWindow()->BROWSER()->server();
        EXPECT_DOUBLE_EQ(numberTextValue(shown->value(1, QStringLiteral("YMPRICE")).toString()), 77.0);
        ASSERT_TRUE(s.AFORMULOBJ[1]);
        if (c.asked != Asked::Exit) {
            EXPECT_TRUE(s.AFORMULOBJ[1]->differsFromFile()) << "the formula's edit stays";
        }
    }

    // "Hayır" to every question closes the set, writing nothing.
    messages_.clear();
    for (int k = 0; k < 3; ++k) messages_.answer(platform::mb::IdNo);
    shell_->FILECLOSE();
    settle();
    EXPECT_TRUE(shell_->openSet().AFORMULOBJ.isEmpty()) << "Hayır closes the set";
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(testsupport::readBytes(dataPath(it.key())) == it.value()) << it.key().toStdString() << " written";
}

std::vector<EscapeCase> escapeCases() {
    std::vector<EscapeCase> cases;
    for (Asked asked : {Asked::NewSet, Asked::SetChanged, Asked::FormulasChanged, Asked::FormulasAfterSetEvet})
        for (Road road : {Road::Kapat, Road::Exit, Road::Yeni, Road::OpenAnother}) cases.push_back({asked, road});
    cases.push_back({Asked::Exit, Road::Exit});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCloseQuestionAndRoad, EscapeAtACloseQuestion, ::testing::ValuesIn(escapeCases()),
                         ::testing::PrintToStringParamName());

// "Değişikliklerin tümü kaydedilmedi..." after a cancel inside a save stays in the status bar while the
// program brings the all-formulas window back (the user had put it away to reach "Dosya"), whose current
// row names a raw material of different prices ("Fiyatı formüllere göre farklı: ..."); the note about the
// row comes with the user's next click on it.
class NotSavedStaysInView : public SaveEdges, public ::testing::WithParamInterface<Road> {};

TEST_P(NotSavedStaysInView, UntilTheUsersNextClick) {
    const Road road = GetParam();
    auto* all = qobject_cast<multimix::OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    ASSERT_NE(all, nullptr);
    // The raw material of the window's first row priced anew in ORNEK2's feedstuff window: 77 there only.
    const QString first = all->BROWSER()->server()->value(1, QStringLiteral("YMNAME")).toString().trimmed();
    const int code = all->BROWSER()->server()->value(1, QStringLiteral("YMKOD")).toInt();
    ASSERT_NE(openFormula(2), nullptr);
    platform::DataGrid* grid = feedstuffWindow()->BROWSER();
    int record = 0;
    for (int rec = 1; rec <= grid->server()->lastRec() && record == 0; ++rec)
        if (grid->server()->value(rec, QStringLiteral("YMNAME")).toString().trimmed() == first) record = rec;
    ASSERT_GT(record, 0) << first.toStdString() << " is not in ORNEK2";
    ASSERT_TRUE(typeInto(grid, FeedstuffGrid::ColPrice, record, QStringLiteral("77")));
    anotherProgramWritesAFormulaFile(kEdited);
    ASSERT_TRUE(QFile::copy(dataPath(kSet), dataPath(QStringLiteral("ORNEKB.PCK"))));
    // The all-formulas window put away with its "Kapat", as the user does to reach the shell's "Dosya".
    ASSERT_TRUE(all->menu()->chooseCommand(multimix::allformulasmenu::kClose));
    settle();
    ASSERT_EQ(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")), nullptr);

    messages_.clear();
    shell_->statusBar()->clearMessage();
    if (road == Road::Exit) messages_.answer(platform::mb::IdYes);
    if (road != Road::Kaydet) messages_.answer(platform::mb::IdYes);  // the formulas' question
    messages_.answer(platform::mb::IdCancel);                         // "changed by another program"
    takeAStoppedRoad(road);
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_TRUE(shownTexts().last().contains(QStringLiteral("başka bir program tarafından değiştirilmiş")))
        << shownTexts().join("\n---\n").toStdString();
    all = qobject_cast<multimix::OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    ASSERT_NE(all, nullptr) << "the all-formulas window is back";
    ASSERT_EQ(all->BROWSER()->server()->recNo(), 1);
    const QString note = multimix::differentPricesText(multimix::formulaPrices(shell_->openSet(), code));
    ASSERT_TRUE(note.startsWith(QStringLiteral("Fiyatı formüllere göre farklı: "))) << note.toStdString();
    EXPECT_EQ(status(), multimix::saveNotDoneText());
    // The status tip of a menu item or button the pointer passes over shows while it is there.
    for (const QString& tip : {QStringLiteral("Çözüm"), QString()}) {
        QStatusTipEvent event(tip);
        QApplication::sendEvent(shell_.get(), &event);
    }
    EXPECT_EQ(status(), multimix::saveNotDoneText()) << "back when the pointer has left";

    // The user's next clicks, on another row and back, bring the row's note.
    testsupport::clickGridCell(all->BROWSER(), 3, 2);
    testsupport::clickGridCell(all->BROWSER(), 3, 1);
    settle();
    EXPECT_EQ(status(), note);
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, NotSavedStaysInView,
                         ::testing::Values(Road::Kaydet, Road::Kapat, Road::Exit, Road::Yeni, Road::OpenAnother),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             switch (info.param) {
                             case Road::Kaydet: return std::string("Kaydet");
                             case Road::Kapat: return std::string("Kapat");
                             case Road::Exit: return std::string("Exit");
                             case Road::Yeni: return std::string("Yeni");
                             case Road::OpenAnother: return std::string("OpenAnother");
                             }
                             return std::string("Unknown");
                         });

// "Kaydet" into a formula file or a set file made unchangeable (the immutable attribute; for a user other
// than root, no write permission; else the system's answer injected): one box names what the system
// answered and blames no other user, nothing is written, the status bar says that not everything was
// saved, and the set stays open on its own file with its edit. The next "Kaydet" tries the same file again
// (no name is asked), and once the file can be changed it saves the edit there.
class AnUnchangeableFile : public SaveEdges, public ::testing::WithParamInterface<Edit> {};

TEST_P(AnUnchangeableFile, FailsTheSaveWithTheSystemsReasonAndKeepsTheSetOnItsFile) {
    const Edit edit = GetParam();
    if (edit == Edit::Formula)
        editFormula();
    else
        editSet();
    if (HasFatalFailure()) return;
    const QMap<QString, QByteArray> before = files();
    const auto expectStillOpenWithTheEdit = [&] {
        const MultiMixState& s = shell_->openSet();
        ASSERT_TRUE(s.OSETFILE) << "the set keeps its file";
        EXPECT_EQ(s.OSETFILE->path(), dataPath(kSet));
        EXPECT_EQ(s.AFORMULOBJ.size(), 3);
        if (edit == Edit::Formula) {
            ASSERT_TRUE(s.AFORMULOBJ[1]);
            EXPECT_TRUE(s.AFORMULOBJ[1]->differsFromFile()) << "the formula's edit stays";
        } else {
            EXPECT_EQ(s.AFORMULSET[0].PAMOUNT, QStringLiteral("12"));
            EXPECT_TRUE(multimix::setDiffersFromRead(s)) << "the set's edit stays to be saved";
        }
    };
    {
        testsupport::UnchangeableFile unchangeable(dataPath(edit == Edit::Formula ? kEdited : kSet));
        SCOPED_TRACE("the file made unchangeable by " + unchangeable.how().toStdString());
        for (const char* attempt : {"first Kaydet", "second Kaydet"}) {
            SCOPED_TRACE(attempt);
            messages_.clear();
            testsupport::ModalSteps noDialog({});  // a save that lost its file would ask for a name
            shell_->FILESAVE();
            settle();
            EXPECT_EQ(noDialog.met(), QStringList());
            EXPECT_TRUE(fileDialogs_.requests.isEmpty());
            ASSERT_EQ(messages_.shown.size(), 1) << shownTexts().join("\n---\n").toStdString();
            const platform::MessageBoxRequest& box = messages_.shown[0];
            EXPECT_EQ(box.caption, QStringLiteral("Hata..."));
            EXPECT_TRUE(box.text.startsWith(edit == Edit::Formula ? multimix::writeBackFailedText() : multimix::setSaveFailedText()))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(platform::systemErrorText(unchangeable.writeErrno()))) << box.text.toStdString();
            EXPECT_FALSE(box.text.contains(QStringLiteral("başka bir kullanıcı"))) << box.text.toStdString();
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                EXPECT_TRUE(testsupport::readBytes(dataPath(it.key())) == it.value()) << it.key().toStdString() << " written";
            EXPECT_EQ(status(), multimix::saveNotDoneText());
            expectStillOpenWithTheEdit();
        }
    }
    messages_.clear();
    shell_->FILESAVE();
    settle();
    EXPECT_TRUE(messages_.shown.isEmpty()) << shownTexts().join("\n---\n").toStdString();
    EXPECT_EQ(status(), multimix::setSavedText());
    if (edit == Edit::Formula) {
        EXPECT_DOUBLE_EQ(priceOfEditedFeedstuff(), 77.0);
    } else {
        EXPECT_TRUE(sameCellEntry(fieldOf(dataPath(kSet), 1, QStringLiteral("PAMOUNT")), QStringLiteral("12")));
    }
    ASSERT_TRUE(shell_->openSet().OSETFILE);
    EXPECT_EQ(shell_->openSet().OSETFILE->path(), dataPath(kSet));
}

INSTANTIATE_TEST_SUITE_P(FormulaOrSetFile, AnUnchangeableFile, ::testing::Values(Edit::Formula, Edit::Set),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             return std::string(info.param == Edit::Formula ? "FormulaFile" : "SetFile");
                         });

// Another program's writes to the set's files. The set file it wrote is kept unless the user changed the
// set and answered to overwrite it; a formula file it wrote that the user did not edit is kept; the
// user's formula edit is saved without any question about the set file. A "Kaydet" that keeps the other
// program's set file tells the user once that the file now differs from the set on screen.
enum class SaveRoad { Kaydet, KapatEvet, ExitEvet };
struct OtherProgramCase {
    const char* name;
    bool formulaEdit;       // ORNEK2 edited
    bool setEdit;           // the first amount changed in the set
    bool otherWritesSet;    // another program wrote S.PCK's first amount
    bool otherWritesOther;  // another program wrote ORNEK1.PKD
    SaveRoad road;
};
void PrintTo(const OtherProgramCase& c, std::ostream* os) { *os << c.name; }

class AnotherProgramsWrite : public SaveEdges, public ::testing::WithParamInterface<OtherProgramCase> {};

TEST_P(AnotherProgramsWrite, IsKeptUnlessTheUserAnsweredToOverwriteIt) {
    const OtherProgramCase c = GetParam();
    if (c.formulaEdit) editFormula();
    if (c.setEdit) editSet();
    if (c.otherWritesSet) anotherProgramWritesTheSetFile();
    if (c.otherWritesOther) anotherProgramWritesAFormulaFile(kOther);
    if (HasFatalFailure()) return;
    const QMap<QString, QByteArray> before = files();

    messages_.clear();
    // Every question answered "Evet": the set's, the formulas', the overwrite of the set file.
    for (int k = 0; k < 4; ++k) messages_.answer(platform::mb::IdYes);
    switch (c.road) {
    case SaveRoad::Kaydet:
        shell_->FILESAVE();
        break;
    case SaveRoad::KapatEvet:
        shell_->FILECLOSE();
        break;
    case SaveRoad::ExitEvet:
        EXPECT_TRUE(shell_->close());
        break;
    }
    settle();
    QStringList expected;
    if (c.road == SaveRoad::ExitEvet) expected.append(multimix::exitQuestion());
    if (c.road != SaveRoad::Kaydet && c.setEdit) expected.append(multimix::setChangedQuestion(kSet));
    if (c.road != SaveRoad::Kaydet && c.formulaEdit) expected.append(multimix::formulasChangedQuestion());
    if (c.setEdit && c.otherWritesSet) expected.append(multimix::setChangedElsewhereText(kSet));
    // "Kaydet" keeps the other program's set file over the set on screen: the user is told, and "saved"
    // is said only of what was written.
    const bool keptOverTheSet = c.road == SaveRoad::Kaydet && c.otherWritesSet && !c.setEdit;
    if (keptOverTheSet) expected.append(multimix::setFileKeptText(kSet));
    EXPECT_EQ(shownTexts(), expected);
    if (c.road == SaveRoad::Kaydet) {
        EXPECT_EQ(status(), keptOverTheSet ? multimix::setFileKeptStatusText(c.formulaEdit) : multimix::setSavedText());
    }
    if (keptOverTheSet) {
        // Told once: the next "Kaydet" says it in the status bar only.
        messages_.clear();
        shell_->FILESAVE();
        settle();
        EXPECT_EQ(shownTexts(), QStringList());
        EXPECT_EQ(status(), multimix::setFileKeptStatusText(false));
    }

    // The set file: the user's amount where the user changed it, else the other program's bytes (or the
    // file as it was).
    if (c.setEdit) {
        EXPECT_TRUE(sameCellEntry(fieldOf(dataPath(kSet), 1, QStringLiteral("PAMOUNT")), QStringLiteral("12")));
    } else {
        EXPECT_TRUE(testsupport::readBytes(dataPath(kSet)) == before.value(kSet)) << "the set file is not written";
    }
    EXPECT_TRUE(testsupport::readBytes(dataPath(kOther)) == before.value(kOther)) << "ORNEK1.PKD is not written";
    if (c.formulaEdit) {
        EXPECT_DOUBLE_EQ(priceOfEditedFeedstuff(), 77.0);
    } else {
        EXPECT_TRUE(testsupport::readBytes(dataPath(kEdited)) == before.value(kEdited));
    }
}

const OtherProgramCase kOtherProgramCases[] = {
    {"SetWrittenNoEdit_Kapat", false, false, true, false, SaveRoad::KapatEvet},
    {"SetWrittenNoEdit_Kaydet", false, false, true, false, SaveRoad::Kaydet},
    {"SetWrittenNoEdit_Exit", false, false, true, false, SaveRoad::ExitEvet},
    {"SetWrittenFormulaEdit_Kapat", true, false, true, false, SaveRoad::KapatEvet},
    {"SetWrittenFormulaEdit_Kaydet", true, false, true, false, SaveRoad::Kaydet},
    {"SetWrittenFormulaEdit_Exit", true, false, true, false, SaveRoad::ExitEvet},
    {"SetWrittenAndSetEdit_Kapat", false, true, true, false, SaveRoad::KapatEvet},
    {"SetWrittenAndSetEdit_Kaydet", false, true, true, false, SaveRoad::Kaydet},
    {"OtherFormulaWrittenFormulaEdit_Kapat", true, false, false, true, SaveRoad::KapatEvet},
    {"OtherFormulaWrittenFormulaEdit_Kaydet", true, false, false, true, SaveRoad::Kaydet},
};

INSTANTIATE_TEST_SUITE_P(EveryWriteAndRoad, AnotherProgramsWrite, ::testing::ValuesIn(kOtherProgramCases),
                         ::testing::PrintToStringParamName());

// Removing a formula whose edits its file does not hold asks first: "Evet" writes them into its file and
// removes it, "Hayır" removes it with its edits, "İptal" leaves the set as it was.
class RemovingAnEditedFormula : public SaveEdges, public ::testing::WithParamInterface<int> {};

TEST_P(RemovingAnEditedFormula, AsksFirst) {
    const int answer = GetParam();
    editFormula();
    if (HasFatalFailure()) return;
    const QByteArray before = testsupport::readBytes(dataPath(kEdited));
    messages_.clear();
    messages_.answer(answer);
    testsupport::ModalSteps steps({[](QWidget* w) {
        auto* d = qobject_cast<multimix::FEKLE_CIKAR_DWIN*>(w);
        ASSERT_TRUE(d);
        d->list()->setCurrentItem(d->list()->topLevelItem(1));
        QTest::keyClick(d->list(), Qt::Key_Space);
        QTest::mouseClick(d->removeButton(), Qt::LeftButton);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    }});
    shell_->FEKLE_CIKAR();
    settle();
    EXPECT_EQ(steps.met(), QStringList{QStringLiteral("FEKLE_CIKAR_DWIN")});
    EXPECT_EQ(shownTexts(), QStringList{multimix::removedFormulaEditsQuestion(QStringLiteral("ORNEK2"), kEdited)});
    const MultiMixState& s = shell_->openSet();
    if (answer == platform::mb::IdCancel) {
        ASSERT_EQ(s.AFORMULSET.size(), 3) << "nothing removed";
        ASSERT_TRUE(s.AFORMULOBJ[1]);
        EXPECT_TRUE(s.AFORMULOBJ[1]->differsFromFile()) << "the edit stays";
        EXPECT_TRUE(testsupport::readBytes(dataPath(kEdited)) == before);
        return;
    }
    ASSERT_EQ(s.AFORMULSET.size(), 2);
    EXPECT_EQ(s.AFORMULSET[1].KNAME, QStringLiteral("ORNEK3"));
    if (answer == platform::mb::IdYes) {
        EXPECT_DOUBLE_EQ(priceOfEditedFeedstuff(), 77.0) << "written before it left the set";
    } else {
        EXPECT_TRUE(testsupport::readBytes(dataPath(kEdited)) == before) << "Hayır lets the edit go";
    }
}

// "Kaydet" after the working problem's store was refused (the box says that nothing was written): nothing
// is written, the set's edit neither, and the status bar does not say saved.
TEST_F(SaveEdges, KaydetStopsAtTheRefusalOfTheActiveFormulasStore) {
    editFormula();
    editSet();
    if (HasFatalFailure()) return;
    // The working problem holding another formula's identity, as a faulty road would leave it.
    problemModel().heldFormula = {3, QStringLiteral("ORNEK3")};
    const QMap<QString, QByteArray> before = files();
    messages_.clear();
    shell_->FILESAVE();
    settle();
    EXPECT_EQ(shownTexts(), QStringList{multimix::storeRefusedText(QStringLiteral("ORNEK3"), QStringLiteral("ORNEK2"))});
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(testsupport::readBytes(dataPath(it.key())) == it.value()) << it.key().toStdString() << " written";
    EXPECT_EQ(status(), multimix::saveNotDoneText());
    // The set's edit is still there for the next "Kaydet".
    messages_.clear();
    shell_->FILESAVE();
    EXPECT_EQ(status(), multimix::setSavedText());
    EXPECT_TRUE(sameCellEntry(fieldOf(dataPath(kSet), 1, QStringLiteral("PAMOUNT")), QStringLiteral("12")));
}

// A set solve without an optimum keeps the active formula: loaded in the working problem, its menu items
// usable and its feedstuff window opening again; the box says why there is no plan.
TEST_F(SaveEdges, ASetSolveWithoutAnOptimumKeepsTheActiveFormula) {
    messages_.clear();
    shell_->FILECLOSE();
    ASSERT_TRUE(shell_->openSet().AFORMULOBJ.isEmpty());
    // ORNEK1 asks for more protein than any mix of it holds.
    {
        platform::DbfTable table;
        ASSERT_TRUE(table.open(dataPath(kOther), platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite));
        bool found = false;
        for (bool more = table.goTop(); more && !table.eof() && !found; more = table.skip(1))
            if (table.fieldGet(pkd::BMADI).toString().trimmed() == QStringLiteral("HP")) {
                ASSERT_TRUE(table.fieldPut(pkd::BMALTLIM, QStringLiteral("    99.0000")));
                found = true;
            }
        ASSERT_TRUE(found);
        ASSERT_TRUE(table.commit());
    }
    ASSERT_TRUE(shell_->DOOPENFILE(dataPath(kSet)));
    ASSERT_NE(openFormula(1), nullptr);
    auto* all = qobject_cast<multimix::OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    ASSERT_NE(all, nullptr);
    messages_.clear();
    all->PBCOZUM_MB();
    settle();
    const MultiMixState& s = shell_->openSet();
    ASSERT_EQ(s.CMBOPTIMUM, QStringLiteral("H"));
    EXPECT_EQ(shownTexts(), QStringList{multimix::noOptimumText()});
    EXPECT_EQ(s.NAKTFORMUL, 1);
    EXPECT_EQ(problemModel().heldFormula.position, 1) << "the working problem holds the active formula";
    EXPECT_TRUE(shell_->LSFMENUS()) << "its menu items stay usable";
    ASSERT_NE(shell_->shellMenu(), nullptr);
    EXPECT_TRUE(shell_->shellMenu()->isItemEnabled(multimix::mainmenu::kFeedstuffs));
    shell_->YM_GIRIS();
    settle();
    ASSERT_NE(feedstuffWindow(), nullptr);
    EXPECT_EQ(feedstuffWindow()->BROWSER()->server()->lastRec(), s.AFORMULOBJ[0]->ACFYMGIR.size());
}

std::string answerName(const ::testing::TestParamInfo<int>& info) {
    return info.param == platform::mb::IdYes ? "Evet" : info.param == platform::mb::IdNo ? "Hayir" : "Iptal";
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, RemovingAnEditedFormula,
                         ::testing::Values(platform::mb::IdYes, platform::mb::IdNo, platform::mb::IdCancel), answerName);

}  // namespace save_cancel_roads_test
}  // namespace
