// The life of an open set: the closing questions in their order and what each answer writes, the
// active formula put back on closing, the write-back's failures, loading the active formula, the set
// solution taken into the formulas, a new set composed in its dialogs, formulas added and removed,
// amounts changed, and the exit question.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/problem/problem_model.h"
#include "core/problem/problem_writer.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/set/set_formulas.h"
#include "core/tables/formula_code_table.h"
#include "multimix/check_list_dialogs.h"
#include "multimix/production_amounts.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_opening.h"
#include "multimix/set_saving.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/multimix/shell_host_fake.h"

namespace {
namespace set_life_cycle_test {

namespace {

using namespace multimix;

// An ASSERT leaves only the function it stands in, so a failure here is recorded while the calling
// test runs on.
void s_chmod(const QString& file, unsigned mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0) << file.toStdString();
}

// The mask drops the file type and keeps the permission bits: 0100640 of a regular file becomes
// 0640. A file that cannot be examined gives 0, which matches none of the modes the tests set.
// stat follows a symbolic link to its target.
unsigned s_mode(const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}
using Step = testsupport::ModalSteps::Step;

// Works on copies of four sample formula files in a temporary user root. A test opens a set
// through host_, changes the open set or the working problem directly, queues answers in
// messages_, runs the command, and then checks the questions, the state and the files read back
// from disk.
class SetLifeCycleTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD", "ORNEK4.PKD"})
            ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name),
                                    path(QLatin1String(name))));
    }
    void TearDown() override {
        // The loader is a global hook, and some tests give it a lambda that refers to the open set
        // or to their own locals. It is cleared before the host goes, so that nothing can call
        // into destroyed objects.
        setSetSolutionLoader(nullptr);
        host_.reset();
        TempUserRootTest::TearDown();
    }
    QString path(const QString& name) const { return programState().CDATADIR + "/" + name; }

    // The set ORNEK1-3 opened from its set file.
    void openSet() {
        const QString set = path("SET.PCK");
        ASSERT_TRUE(CREATE_MB_DATAFILE(set));
        {
            // The inner block ends the life of this table before DOOPENFILE opens the same file.
            // The rows are ORNEK1 to ORNEK3 with the amounts 1.000, 2.000 and 3.000.
            platform::DbfTable table;
            ASSERT_TRUE(table.open(set));
            table.goTop();
            for (int i = 1; i <= 3; ++i) {
                // The new file starts with one blank record, which becomes row 1.
                if (i > 1) table.appendBlank();
                table.fieldPut("KNAME", QString("ORNEK%1").arg(i));
                table.fieldPut("PAMOUNT", QString("%1.000").arg(i));
                table.fieldPut("DFPAN", QString("ORNEK%1.PKD").arg(i));
            }
        }
        ASSERT_TRUE(DOOPENFILE(*host_, set));
        ASSERT_EQ(host_->openSet().AFORMULOBJ.size(), 3);
        // Whatever opening had to say is forgotten, so that texts() holds only what the tested
        // command asks.
        messages_.shown.clear();
    }
    // Lists codes in the formula register, each with its file name. The tests that pick formulas
    // from a dialog need it before the dialog opens; the files themselves are not created here.
    void writeRegister(const QStringList& codes) {
        const QString file = programState().CUSERROOT + "/PVNFEEDKOD.DBF";
        ASSERT_TRUE(platform::DbfTable::create(file, formulaCodeFields()));
        platform::DbfTable table;
        ASSERT_TRUE(table.open(file));
        for (const QString& code : codes) {
            table.appendBlank();
            table.fieldPut("FEED_KOD", code);
            table.fieldPut("DATA_FNAME", code + ".PKD");
        }
    }
    // The price of the first feedstuff in a formula's file.
    QString filePrice(const QString& file) const {
        // A fresh object reads the file, so the result shows what is on disk and not what the open
        // set holds in memory. An unreadable file gives "?", which fails the comparison instead of
        // indexing an empty list.
        const SFORMULAREAD f(problemModel(), nullptr, file, "X");
        return f.RESULT == 1 ? f.ACFYMGIR[0].YMPRICE.trimmed() : QString("?");
    }
    // Formula 1 changed in its object, to be written back.
    void changeFormulaOne(const QString& price) {
        std::shared_ptr<SFORMULAREAD>& f = host_->openSet().AFORMULOBJ[0];
        // Prices are kept as text of 11 characters, aligned right: "77.000" gets five spaces in
        // front.
        f->ACFYMGIR[0].YMPRICE = price.rightJustified(11);
        // The change is marked on two levels: in the formula object, which says what has to be
        // written, and in the set below, which brings up the question about the formulas.
        f->LFYMDEG = f->LFDEG = true;
        host_->openSet().LFORMULDEG = true;
    }
    QStringList texts() const {
        QStringList result;
        for (const auto& m : messages_.shown) result.append(m.text);
        return result;
    }
    static Step typeName(const QString& name) {
        return [name](QWidget* w) {
            auto* d = qobject_cast<YENIDOSYAWINDOW*>(w);
            ASSERT_TRUE(d);
            QTest::keyClicks(d->edit(), name);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        };
    }

    testsupport::RecordedMessages messages_;
    // Held by pointer so that a test can begin each case with a new shell, and TearDown can drop
    // it before the temporary root goes.
    std::unique_ptr<multimixtest::ShellHost> host_ = std::make_unique<multimixtest::ShellHost>();
};

// Runs through the combinations of the two change marks. The question about the set file comes
// before the one about the formulas, and each is asked only when its own mark is on.
TEST_F(SetLifeCycleTest, CloseQuestionsComeInOrderAndOnlyYesWrites) {
    struct Case {
        QString name;
        bool setChanged, formulasChanged;
        QList<int> answers;
        QStringList asked;
        bool setWritten, formulaWritten;
    };
    const QString setQ = setChangedQuestion("SET.PCK");
    const QString formulasQ = formulasChangedQuestion();
    const QList<Case> cases = {
        {"unchanged", false, false, {}, {}, false, false},
        {"both changed, No and No", true, true, {platform::mb::IdNo, platform::mb::IdNo}, {setQ, formulasQ}, false, false},
        {"both changed, Yes and Yes", true, true, {platform::mb::IdYes, platform::mb::IdYes}, {setQ, formulasQ}, true, true},
        {"set changed, Yes", true, false, {platform::mb::IdYes}, {setQ}, true, false},
        {"formulas changed, Yes", false, true, {platform::mb::IdYes}, {formulasQ}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        host_->openSet() = MultiMixState{};
        host_ = std::make_unique<multimixtest::ShellHost>();
        // QFile::copy does not overwrite. In the first case the copy from SetUp is still there and
        // this does nothing; later cases need it because the loop removes the file at its end.
        QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/ORNEK1.PKD"), path("ORNEK1.PKD"));
        QFile::remove(path("SET.PCK"));
        openSet();
        // Taken after opening, so that a difference found later can only come from closing.
        const QByteArray setBefore = testsupport::readBytes(path("SET.PCK"));
        const QByteArray formulaBefore = testsupport::readBytes(path("ORNEK1.PKD"));
        if (c.setChanged) {
            host_->openSet().AFORMULSET[0].PAMOUNT = "9.000";
            host_->openSet().LSETDEG = true;
        }
        if (c.formulasChanged) changeFormulaOne("77.000");
        for (int a : c.answers) messages_.answer(a);

        // No refuses the writing and not the closing, so the close succeeds in every case, also
        // with both questions answered No.
        EXPECT_TRUE(FILECLOSE(*host_));
        QCoreApplication::processEvents();
        EXPECT_EQ(texts(), c.asked);
        EXPECT_FALSE(host_->openSet().OSETFILE);
        EXPECT_TRUE(host_->openSet().AFORMULOBJ.isEmpty());
        EXPECT_TRUE(host_->allFormulas.isNull());
        // Whole files are compared, so a No that still rewrote a single byte would be noticed.
        EXPECT_EQ(testsupport::readBytes(path("SET.PCK")) != setBefore, c.setWritten);
        EXPECT_EQ(testsupport::readBytes(path("ORNEK1.PKD")) != formulaBefore, c.formulaWritten);
        if (c.formulaWritten) { EXPECT_EQ(filePrice("ORNEK1.PKD"), "77.000"); }
        QFile::remove(path("ORNEK1.PKD"));
    }
}

TEST_F(SetLifeCycleTest, AnEditedActiveFormulaIsPutBackOnClosing) {
    openSet();
    MultiMixState& s = host_->openSet();
    s.NAKTFORMUL = 2;
    s.CAKTFORMUL = "ORNEK2";
    // Loads formula 2, found at index 1 of the objects because positions count from 1, into the
    // working problem.
    ASSERT_TRUE(GETSFDATA(*host_));
    // A per-formula window edits the working problem and hands it over when it closes.
    problemModel().AYMGIR[0].YMPRICE = "     55.000";
    // Only the working problem is marked; neither the object nor the set knows of the change yet.
    // The close must therefore put the working problem back into object 2 before it decides what
    // to ask, or the edit would be lost without a question.
    problemModel().LYMDEG = true;
    messages_.answer(platform::mb::IdYes);
    EXPECT_TRUE(FILECLOSE(*host_));
    EXPECT_EQ(texts(), QStringList{formulasChangedQuestion()});
    EXPECT_EQ(filePrice("ORNEK2.PKD"), "55.000");
    EXPECT_TRUE(problemModel().AYMGIR.isEmpty()) << "the working problem is emptied";
    EXPECT_EQ(s.NAKTFORMUL, 0);
}

TEST_F(SetLifeCycleTest, FailedWriteBacksAreListedAndTheSetStaysOpen) {
    openSet();
    changeFormulaOne("66.000");
    // Only the object's own marks are needed here, since changeFormulaOne() has already marked the
    // set.
    std::shared_ptr<SFORMULAREAD>& third = host_->openSet().AFORMULOBJ[2];
    third->ACFYMGIR[0].YMPRICE = "     44.000";
    third->LFYMDEG = third->LFDEG = true;
    ASSERT_TRUE(QFile::remove(path("ORNEK3.PKD")));  // removed meanwhile: nothing to write back into
    messages_.answer(platform::mb::IdYes);
    EXPECT_FALSE(FILECLOSE(*host_));
    // One question and one list of failures: the failed files are gathered into a single message,
    // not reported one at a time.
    ASSERT_EQ(messages_.shown.size(), 2);
    EXPECT_EQ(messages_.shown[1].caption, "Hata...");
    EXPECT_EQ(messages_.shown[1].text,
              writeBackFailedText() + "\r\n\r\nORNEK3 (ORNEK3.PKD): ORNEK3.PKD dosyası yok..!");
    EXPECT_EQ(filePrice("ORNEK1.PKD"), "66.000") << "the others are written";
    // Each object's mark follows its own write: formula 1 reached the disk and is unmarked.
    // Formula 3 stays marked, and so does the set, so the unsaved price is still known as a
    // change.
    EXPECT_FALSE(host_->openSet().AFORMULOBJ[0]->LFDEG);
    EXPECT_TRUE(third->LFDEG);
    EXPECT_TRUE(host_->openSet().LFORMULDEG);
    EXPECT_TRUE(host_->openSet().OSETFILE) << "the set is still open";
    EXPECT_FALSE(host_->allFormulas.isNull()) << "with its window";
}

TEST_F(SetLifeCycleTest, LoadingTheActiveFormula) {
    openSet();
    MultiMixState& s = host_->openSet();
    s.NAKTFORMUL = 0;
    // A leftover name in the working problem shows whether a failed load empties it. Position 0
    // stands for no active formula, so the load must fail.
    problemModel().AYMNAMES = {"eski"};
    EXPECT_FALSE(GETSFDATA(*host_));
    EXPECT_EQ(texts(), QStringList{"Geçiş hatası, sonra tekrar deneyin!"});
    EXPECT_TRUE(problemModel().AYMNAMES.isEmpty()) << "nothing half-loaded stays";

    s.NAKTFORMUL = 3;
    ASSERT_TRUE(GETSFDATA(*host_));
    EXPECT_EQ(problemModel().AYMNAMES, s.AFORMULOBJ[2]->ACFYMNAME);

    // After a set solve the formula comes with its share of the set solution.
    QList<int> asked;
    // Fills nothing in; it only notes the position asked for and fails for position 2, so this
    // part checks when the loader is called and how its answer is used.
    setSetSolutionLoader([&asked](MultiMixState&, ProblemModel&, int position) {
        asked.append(position);
        return position != 2;
    });
    // The loader comes into play once the set has been solved. Before that the formula is taken
    // straight from its object, as in the load above.
    s.NMBSOLVES = 1;
    EXPECT_TRUE(GETSFDATA(*host_));
    s.NAKTFORMUL = 2;
    messages_.shown.clear();
    EXPECT_FALSE(GETSFDATA(*host_));
    // The loader gets positions counted from 1, the same numbers as NAKTFORMUL, and not list
    // indexes.
    EXPECT_EQ(asked, (QList<int>{3, 2}));
    // A failing loader ends in the same message as an invalid position.
    EXPECT_EQ(texts(), QStringList{"Geçiş hatası, sonra tekrar deneyin!"});
}

// No formula is edited here. What the close writes comes from the set solution alone, which is
// split by the loader and stored formula by formula.
TEST_F(SetLifeCycleTest, TheSetSolutionBecomesTheSavedSolutionOfEveryFormula) {
    openSet();
    MultiMixState& s = host_->openSet();
    // A stand-in for the set solve's split: each formula's share is 10 times its position.
    setSetSolutionLoader([&s](MultiMixState&, ProblemModel& working, int position) {
        // The formula's own rows are loaded first, then the amounts of all rows are reset and the
        // first one is set. Position 2 thus yields "20.000", padded to 11 characters.
        s.AFORMULOBJ[position - 1]->putInto(working);
        for (YMGIRROW& row : working.AYMGIR) row.YMACOZUM = B11();
        working.AYMGIR[0].YMACOZUM = QString::number(10 * position) + ".000";
        working.AYMGIR[0].YMACOZUM = working.AYMGIR[0].YMACOZUM.rightJustified(11);
        return true;
    });
    s.NMBSOLVES = 1;
    // Set by hand, because the test does not run the solve; without the mark the close would not
    // ask about the formulas.
    s.LFORMULDEG = true;
    messages_.answer(platform::mb::IdYes);
    EXPECT_TRUE(FILECLOSE(*host_));
    for (int i = 1; i <= 3; ++i) {
        const SFORMULAREAD back(problemModel(), nullptr, QString("ORNEK%1.PKD").arg(i), "X");
        ASSERT_EQ(back.RESULT, 1);
        // The amount given as YMACOZUM in the working problem is read back from the file as
        // YMKCOZUM, the saved solution: 10.000, 20.000 and 30.000 for the three formulas.
        EXPECT_EQ(back.ACFYMGIR[0].YMKCOZUM.trimmed(), QString::number(10 * i) + ".000");
    }
}

TEST_F(SetLifeCycleTest, ANewSetIsComposedInItsDialogs) {
    writeRegister({"ORNEK1", "ORNEK2", "ORNEK3"});
    // The dialogs are modal, so FILENEW does not return until they are closed. Their steps are
    // therefore prepared beforehand, one for each dialog in the order of appearance.
    auto steps = std::make_unique<testsupport::ModalSteps>(QList<Step>{
        [](QWidget* w) {
            auto* d = qobject_cast<KYF_KOD_SECIM*>(w);
            ASSERT_TRUE(d);
            // Space ticks the first row, two steps down lead to the third, and Space ticks that
            // one. ORNEK2 between them stays out.
            QTest::keyClick(d->list(), Qt::Key_Space);
            QTest::keyClick(d->list(), Qt::Key_Down);
            QTest::keyClick(d->list(), Qt::Key_Down);
            QTest::keyClick(d->list(), Qt::Key_Space);
            QTest::keyClicks(d->SLE_TANIM(), "Deneme");
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        },
        [](QWidget* w) {
            auto* d = qobject_cast<FPROD_IMP_WIND*>(w);
            ASSERT_TRUE(d);
            // The last number is the row, counted from 1. Only ticked formulas are listed, so row
            // 2 is ORNEK3.
            testsupport::clickGridCell(d->BROWSER(), 2, 2);
            // The first key opens the cell editor, so the remaining keys have to go to the editor.
            // Together they make "2,5", which ends up in the set as "2.500".
            QTest::keyClicks(d->BROWSER(), "2");
            ASSERT_TRUE(d->BROWSER()->cellEditor());
            QTest::keyClicks(d->BROWSER()->cellEditor(), ",5");
            QTest::keyClick(d->BROWSER()->cellEditor(), Qt::Key_Return);
            // The entry is given time to be taken over before OK closes the dialog.
            QCoreApplication::processEvents();
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        },
    });
    FILENEW(*host_);
    EXPECT_EQ(steps->met(), (QStringList{"KYF_KOD_SECIM", "FPROD_IMP_WIND"}));
    // The finished steps are dropped before another ModalSteps object takes over the dialogs.
    steps.reset();
    const MultiMixState& s = host_->openSet();
    // ORNEK1 was not touched in the amounts dialog and comes out with 1.000.
    EXPECT_EQ(s.AFORMULSET, (QList<SETROW>{{"ORNEK1", "1.000", "ORNEK1.PKD"}, {"ORNEK3", "2.500", "ORNEK3.PKD"}}));
    EXPECT_TRUE(s.LSETNEW);
    EXPECT_EQ(s.CSETDESC, "Deneme");
    EXPECT_EQ(s.AFORMULOBJ.size(), 2);
    EXPECT_EQ(host_->shell.windowTitle(), "Pelvan_Cok 1.1 - Adsız");
    EXPECT_FALSE(host_->allFormulas.isNull());

    // A second "Yeni..." asks about the never-saved set first: No, and one formula ticked only.
    messages_.answer(platform::mb::IdNo);
    testsupport::ModalSteps again({[](QWidget* w) {
        auto* d = qobject_cast<KYF_KOD_SECIM*>(w);
        ASSERT_TRUE(d);
        // Only one formula is ticked. The minimum is two, so the composing ends after this dialog
        // and no step for the amounts is needed.
        QTest::keyClick(d->list(), Qt::Key_Space);
        QTest::keyClicks(d->SLE_TANIM(), "x");
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    }});
    FILENEW(*host_);
    EXPECT_EQ(texts(), (QStringList{saveNewSetQuestion(), "En az iki formül seçilmesi gerekir..."}));
    // The answer No had already given up the first set. The failed attempt therefore leaves no set
    // at all, not the earlier one.
    EXPECT_TRUE(host_->openSet().AFORMULSET.isEmpty());
    EXPECT_FALSE(host_->openSet().LSETNEW);
    EXPECT_TRUE(host_->openSet().CSETDESC.isEmpty()) << "a set that was not built takes no description";
}

TEST_F(SetLifeCycleTest, RemovingAFormulaKeepsTheObjectsOfTheOthers) {
    openSet();
    changeFormulaOne("33.000");
    // Keeps hold of the object itself. Comparing pointers later tells whether it was reused or
    // read anew from its file, where the price is still the old one.
    const std::shared_ptr<SFORMULAREAD> first = host_->openSet().AFORMULOBJ[0];
    // Pretends that the set has been solved, to see that removing a formula discards the solution,
    // which covered all three.
    host_->openSet().NMBSOLVES = 2;
    testsupport::ModalSteps steps({[](QWidget* w) {
        auto* d = qobject_cast<FEKLE_CIKAR_DWIN*>(w);
        ASSERT_TRUE(d);
        // Item 1 is the second entry, ORNEK2, since the list counts from 0.
        d->list()->setCurrentItem(d->list()->topLevelItem(1));
        QTest::keyClick(d->list(), Qt::Key_Space);
        QTest::mouseClick(d->removeButton(), Qt::LeftButton);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    }});
    FEKLE_CIKAR(*host_);
    const MultiMixState& s = host_->openSet();
    ASSERT_EQ(s.AFORMULSET.size(), 2);
    EXPECT_EQ(s.AFORMULSET[1].KNAME, "ORNEK3");
    EXPECT_EQ(s.AFORMULOBJ[0], first) << "unsaved changes of a staying formula survive";
    EXPECT_TRUE(s.LSETDEG);
    EXPECT_TRUE(s.LFORMULDEG);
    EXPECT_EQ(s.NMBSOLVES, 0) << "the set solution is dropped";
    // Names in the combined problem carry the formula's code and an underscore in front, so the
    // filter finds every feedstuff name that came from a given formula.
    EXPECT_EQ(s.AMBYMNAMES.filter("ORNEK2_").size(), 0);
    EXPECT_GT(s.AMBYMNAMES.filter("ORNEK3_").size(), 0);
    EXPECT_FALSE(host_->allFormulas.isNull());
}

TEST_F(SetLifeCycleTest, AnAddThenCancelLeavesTheSetUnchangedAndUnmarked) {
    openSet();
    writeRegister({"ORNEK1", "ORNEK2", "ORNEK3", "YENI"});
    const QList<SETROW> before = host_->openSet().AFORMULSET;
    // The set must start unmarked, or the last check would say nothing about the cancelled add.
    ASSERT_FALSE(host_->openSet().LSETDEG);
    testsupport::ModalSteps steps({
        [](QWidget* w) {  // the add and remove dialog: "Formül ekle", then "İptal"
            auto* d = qobject_cast<FEKLE_CIKAR_DWIN*>(w);
            ASSERT_TRUE(d);
            // The click on the add button opens another modal dialog and returns only when that
            // one is closed. It is put off with a timer so that this step can end first and the
            // next step can meet the pick list. The click on cancel then runs after the pick list
            // is done.
            QTimer::singleShot(0, d, [d] {
                QTest::mouseClick(d->addButton(), Qt::LeftButton);
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            });
        },
        [](QWidget* w) {  // the pick list: YENI
            auto* d = qobject_cast<FEKLE_DWIND*>(w);
            ASSERT_TRUE(d);
            // YENI is the only registered code that is not in the set, so it is the first row. It
            // has no file, which does not matter here because the cancel comes before anything is
            // read.
            QTest::keyClick(d->list(), Qt::Key_Space);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        },
    });
    FEKLE_CIKAR(*host_);
    EXPECT_EQ(steps.met(), (QStringList{"FEKLE_CIKAR_DWIN", "FEKLE_DWIND"}));
    EXPECT_EQ(host_->openSet().AFORMULSET, before);
    EXPECT_FALSE(host_->openSet().LSETDEG) << "a cancelled add leaves nothing to save";
}

TEST_F(SetLifeCycleTest, AFailedRebuildLeavesTheSetAsItWas) {
    openSet();
    writeRegister({"ORNEK1", "ORNEK2", "ORNEK3", "ORNEK4", "BOZUK"});
    // The file exists but is not a table, so the formula can be picked and given an amount, and
    // fails only when the rebuild reads it.
    ASSERT_TRUE(testsupport::writeBytes(path("BOZUK.PKD"), "bu bir veri dosyası değil"));
    const QList<SETROW> before = host_->openSet().AFORMULSET;
    // A copy of the list that shares the objects. The comparison at the end therefore asks for the
    // very same objects, not for equal contents.
    const auto objects = host_->openSet().AFORMULOBJ;
    testsupport::ModalSteps steps({
        [](QWidget* w) {  // the add and remove dialog: "Formül ekle" (its pick list is the next step)
            auto* d = qobject_cast<FEKLE_CIKAR_DWIN*>(w);
            ASSERT_TRUE(d);
            // Put off for the same reason as in the cancelled add, but here OK follows the pick
            // list, so the rebuild really begins.
            QTimer::singleShot(0, d, [d] {
                QTest::mouseClick(d->addButton(), Qt::LeftButton);
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            });
        },
        [](QWidget* w) {  // the pick list: BOZUK, the first candidate
            auto* d = qobject_cast<FEKLE_DWIND*>(w);
            ASSERT_TRUE(d);
            QTest::keyClick(d->list(), Qt::Key_Space);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        },
        [](QWidget* w) {  // the amounts: retyped
            auto* d = qobject_cast<FPROD_IMP_WIND*>(w);
            ASSERT_TRUE(d);
            // Row 4 is the formula just added, after the three already in the set.
            testsupport::clickGridCell(d->BROWSER(), 2, 4);
            QTest::keyClicks(d->BROWSER(), "3");
            ASSERT_TRUE(d->BROWSER()->cellEditor());
            QTest::keyClick(d->BROWSER()->cellEditor(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        },
    });
    messages_.answer(platform::mb::IdNo);  // "Buna rağmen, devam edilsin mi?"
    FEKLE_CIKAR(*host_);
    EXPECT_EQ(steps.met(), (QStringList{"FEKLE_CIKAR_DWIN", "FEKLE_DWIND", "FPROD_IMP_WIND"}));
    // Only the last message is checked, since the unreadable file has been reported and asked
    // about before it.
    EXPECT_EQ(texts().last(), notEnoughReadText());
    // By now the dialogs had delivered four rows with new amounts. None of that may reach the open
    // set unless the whole rebuild succeeds.
    EXPECT_EQ(host_->openSet().AFORMULSET, before);
    EXPECT_EQ(host_->openSet().AFORMULOBJ, objects);
    EXPECT_TRUE(host_->openSet().OSETFILE);
    EXPECT_FALSE(host_->allFormulas.isNull());
}

TEST_F(SetLifeCycleTest, ChangedAmountsRebuildTheSet) {
    openSet();
    const auto objects = host_->openSet().AFORMULOBJ;
    // One step for each of the three calls of URETMIKDEG below: cancel, an unchanged amount, and a
    // changed one.
    testsupport::ModalSteps steps({
        [](QWidget* w) {
            auto* d = qobject_cast<FPROD_IMP_WIND*>(w);
            ASSERT_TRUE(d);
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        },
        [](QWidget* w) {  // the amount it has, typed again
            auto* d = qobject_cast<FPROD_IMP_WIND*>(w);
            ASSERT_TRUE(d);
            testsupport::clickGridCell(d->BROWSER(), 2, 3);
            // "3" is stored as "3.000", the text the row already had. Equal text after this
            // formatting counts as no change.
            QTest::keyClicks(d->BROWSER(), "3");
            ASSERT_TRUE(d->BROWSER()->cellEditor());
            QTest::keyClick(d->BROWSER()->cellEditor(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        },
        [](QWidget* w) {
            auto* d = qobject_cast<FPROD_IMP_WIND*>(w);
            ASSERT_TRUE(d);
            testsupport::clickGridCell(d->BROWSER(), 2, 3);
            QTest::keyClicks(d->BROWSER(), "8");
            ASSERT_TRUE(d->BROWSER()->cellEditor());
            QTest::keyClick(d->BROWSER()->cellEditor(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        },
    });
    URETMIKDEG(*host_);
    EXPECT_FALSE(host_->openSet().LSETDEG) << "cancelled";
    URETMIKDEG(*host_);
    EXPECT_EQ(host_->openSet().AFORMULSET[2].PAMOUNT, "3.000");
    EXPECT_FALSE(host_->openSet().LSETDEG) << "the same amounts: nothing new for the set file";
    URETMIKDEG(*host_);
    const MultiMixState& s = host_->openSet();
    EXPECT_EQ(s.AFORMULSET[2].PAMOUNT, "8.000");
    EXPECT_EQ(s.AFORMULSET[0].PAMOUNT, "1.000");
    EXPECT_TRUE(s.LSETDEG);
    // Amounts belong to the set and not to the formulas, so the rebuild keeps the objects and
    // reads no formula file again.
    EXPECT_EQ(s.AFORMULOBJ, objects);
    messages_.answer(platform::mb::IdYes);
    EXPECT_TRUE(FILECLOSE(*host_));
    // Only the set file has changed, so the question about the formulas does not come.
    EXPECT_EQ(texts(), QStringList{setChangedQuestion("SET.PCK")});
}

TEST_F(SetLifeCycleTest, LoadingGivesTheNextDerivedCodeAndStoringKeepsTheFilesIdentity) {
    struct Case {
        QList<int> codes;
        int next;
    };
    // The next code is one above the highest in use, but not below 101: {1, 2} gives 101, {1, 105,
    // 103} gives 106, and an empty list gives 101. The codes need not be in order.
    for (const Case& c : {Case{{1, 2}, 101}, Case{{1, 105, 103}, 106}, Case{{}, 101}}) {
        SFORMULAREAD f;
        for (int code : c.codes) f.ACFBMGIR.append(BMGIRROW::blank(code, "R"));
        // The counter must be set anew by putInto(). If the 500 survived, the next code would
        // depend on the formula loaded before.
        problemModel().NEKBMKOD = 500;  // left from another formula
        f.putInto(problemModel());
        EXPECT_EQ(nextDerivedCode(problemModel()), c.next);
    }
    openSet();
    // A copy, not a reference, because storing the working problem changes the object it comes
    // from.
    const platform::FileIdentity read = host_->openSet().AFORMULOBJ[1]->OFIDENTITY;
    ASSERT_TRUE(read.exists);
    GETSFORMULAARRS(host_->openSet(), problemModel(), 2);
    problemModel().AYMGIR[0].YMPRICE = "     55.000";
    problemModel().LYMDEG = true;
    RESETSFOBJECT(host_->openSet(), problemModel(), host_->shellWindow(), 2, "ORNEK2");
    // The identity describes the file as the set read it. If storing lost it, the write-back could
    // no longer tell its own file from one changed by another program.
    EXPECT_EQ(host_->openSet().AFORMULOBJ[1]->OFIDENTITY.bytes, read.bytes);
    EXPECT_TRUE(host_->openSet().AFORMULOBJ[1]->LFDEG);
    EXPECT_TRUE(host_->openSet().LFORMULDEG);
    // Written back, it asks nothing but the formulas' question: the file is as the set read it.
    messages_.answer(platform::mb::IdYes);
    EXPECT_TRUE(FILECLOSE(*host_));
    EXPECT_EQ(texts(), QStringList{formulasChangedQuestion()});
    EXPECT_EQ(filePrice("ORNEK2.PKD"), "55.000");
}

TEST_F(SetLifeCycleTest, KaydetWritesTheSetAndTheChangedFormulasAndTheCloseAsksNothingMore) {
    struct Case {
        const char* name;
        QString optimum;        // of the set solve before "Kaydet"
        QString savedOfFirst;  // the saved solution of formula 1's first feedstuff afterwards
    };
    const QList<Case> cases = {{"after a solve with an optimum", "E", "10.000"},
                               {"after a solve without one", "H", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->openSet() = MultiMixState{};
        host_ = std::make_unique<multimixtest::ShellHost>();
        // Both files have to go: openSet() creates the set file anew, and QFile::copy does not
        // overwrite. The other formula files keep what the previous case wrote, which is harmless
        // because only formula 1 is read back.
        for (const char* name : {"ORNEK1.PKD", "SET.PCK"}) QFile::remove(path(name));
        ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/ORNEK1.PKD"), path("ORNEK1.PKD")));
        openSet();
        // The saved amount before the command. It is the expected value when the solve found no
        // optimum, since the old solution must then survive.
        const QString savedBefore =
            SFORMULAREAD(problemModel(), nullptr, "ORNEK1.PKD", "X").ACFYMGIR[0].YMKCOZUM.trimmed();
        MultiMixState& s = host_->openSet();
        // A stand-in for the set solve's split: formula i takes 10 x i % of its first feedstuff.
        setSetSolutionLoader([&s](MultiMixState&, ProblemModel& working, int position) {
            s.AFORMULOBJ[position - 1]->putInto(working);
            for (YMGIRROW& row : working.AYMGIR) row.YMACOZUM = B11();
            working.AYMGIR[0].YMACOZUM = (QString::number(10 * position) + ".000").rightJustified(11);
            return true;
        });
        s.NMBSOLVES = 1;
        // With "E" the split solution is taken into the formulas; with "H" only the edited price
        // is written. For formula 1 that means a saved amount of 10.000 in the first case and the
        // earlier amount in the second.
        s.CMBOPTIMUM = c.optimum;
        s.AFORMULSET[0].PAMOUNT = "9.000";
        s.LSETDEG = true;
        changeFormulaOne("77.000");

        EXPECT_TRUE(saveSetAndFormulas(*host_));
        EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
        // Success is told in the status line only; a message box would show up in texts().
        EXPECT_EQ(host_->statuses.value(host_->statuses.size() - 1), setSavedText());
        EXPECT_EQ(filePrice("ORNEK1.PKD"), "77.000");
        const SFORMULAREAD back(problemModel(), nullptr, "ORNEK1.PKD", "X");
        EXPECT_EQ(back.ACFYMGIR[0].YMKCOZUM.trimmed(), c.savedOfFirst.isEmpty() ? savedBefore : c.savedOfFirst)
            << "a solve without an optimum is no plan to keep";
        EXPECT_FALSE(s.LSETDEG);
        EXPECT_FALSE(s.LFORMULDEG);
        // Saving puts the active formula away, so no later close can put an outdated working
        // problem back over the saved one.
        EXPECT_EQ(s.NAKTFORMUL, 0);
        EXPECT_TRUE(problemModel().AYMGIR.isEmpty()) << "no formula is left loaded";
        EXPECT_TRUE(s.OSETFILE) << "the set stays open";
        EXPECT_TRUE(FILECLOSE(*host_));
        // Both marks are off after the save, and so the close finds no reason to ask.
        EXPECT_TRUE(texts().isEmpty()) << "nothing left to ask: " << texts().join('|').toStdString();
        // The lambda refers to this case's open set, which the next case replaces.
        setSetSolutionLoader(nullptr);
    }
}

// Another program puts its own version of one of Kaydet's files in place while Kaydet builds its copies
// (just before the locks under which they all take their places): that file's question, as when it is
// saved alone. A formula: Yes writes ours, No saves ours under another name (the set and the other formula
// are written with them). The set file: Yes writes ours, No saves the set into a file of another name.
// Cancel, of either, writes nothing at all: every edit stays for a later save.
TEST_F(SetLifeCycleTest, KaydetAsksAboutAFileReplacedWhileItsCopiesWereBuilt) {
    struct Case {
        QString replaced;  // the file another program replaces
        int answer;
        bool saved;                // Kaydet's answer
        QString set;               // the set file's first amount afterwards ("theirs": the other program's)
        QString first, second;     // the first prices of ORNEK1 and ORNEK2 afterwards
        bool formulasChanged;      // LFORMULDEG afterwards
    };
    const QString ours1 = "77.000", ours2 = "88.000";
    // For ORNEK2.PKD answered with No, the set gets 9.000 and ORNEK1 our price, while ORNEK2 keeps
    // the other program's contents. With Cancel, the set keeps 1.000 and ORNEK1 its old price: a
    // refusal over one file holds back the others too.
    const QList<Case> cases = {
        {"ORNEK2.PKD", platform::mb::IdYes, true, "9.000", ours1, ours2, false},
        {"ORNEK2.PKD", platform::mb::IdNo, true, "9.000", ours1, "theirs", false},
        {"ORNEK2.PKD", platform::mb::IdCancel, false, "1.000", "old", "theirs", true},
        {"SET.PCK", platform::mb::IdYes, true, "9.000", ours1, ours2, false},
        {"SET.PCK", platform::mb::IdNo, true, "theirs", ours1, ours2, false},
        {"SET.PCK", platform::mb::IdCancel, false, "theirs", "old", "old", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.replaced + " " + QString::number(c.answer)).toStdString());
        host_->openSet() = MultiMixState{};
        host_ = std::make_unique<multimixtest::ShellHost>();
        // Includes the two files that the answer No creates under new names, so that no case finds
        // those of an earlier one.
        for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "SET.PCK", "YENI.PCK", "ORNEK2B.PKD"})
            QFile::remove(path(name));
        for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD"})
            ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + name, path(name)));
        openSet();
        // The old prices are read before any edit; they are what "old" in the table is compared
        // with.
        const QString oldFirst = filePrice("ORNEK1.PKD"), oldSecond = filePrice("ORNEK2.PKD");
        MultiMixState& s = host_->openSet();
        s.AFORMULSET[0].PAMOUNT = "9.000";
        s.LSETDEG = true;
        changeFormulaOne(ours1);
        s.AFORMULOBJ[1]->ACFYMGIR[0].YMPRICE = ours2.rightJustified(11);
        s.AFORMULOBJ[1]->LFYMDEG = s.AFORMULOBJ[1]->LFDEG = true;

        // The other program's version: another formula's file, or a set file of one row.
        const QByteArray theirs = c.replaced == "SET.PCK" ? [&] {
            const QString other = path("THEIRS.PCK");
            EXPECT_TRUE(CREATE_MB_DATAFILE(other));
            platform::DbfTable table;
            EXPECT_TRUE(table.open(other));
            table.goTop();
            table.fieldPut("KNAME", "Z");
            table.fieldPut("PAMOUNT", "5");
            table.fieldPut("DFPAN", "Z.PKD");
            table.close();
            const QByteArray bytes = testsupport::readBytes(other);
            QFile::remove(other);
            return bytes;
        }() : testsupport::readBytes(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/ORNEK4.PKD"));
        // filePrice() reads from the data folder, so the foreign formula is placed there briefly
        // to learn its price. For the set file there is no such price, and the string stays null.
        const QString theirPrice = c.replaced == "SET.PCK" ? QString() : [&] {
            const QString other = path("THEIRS.PKD");
            testsupport::writeBytes(other, theirs);
            const QString price = filePrice("THEIRS.PKD");
            QFile::remove(other);
            return price;
        }();
        int locks = 0;
        setSetSaveProbe([&](const QString& step) {
            // Only the first lock triggers the replacement. After the question the save may take
            // its locks again; replacing the file each time would raise the same question again
            // and use up the answers.
            if (step == "lock" && locks++ == 0) { ASSERT_TRUE(testsupport::writeBytes(path(c.replaced), theirs)); }
        });
        testsupport::ScriptedFileDialogs dialogs;
        // The answer is queued in every case but used only after No, which asks for another file
        // name. The count of requests below checks this.
        dialogs.answer(path(c.replaced == "SET.PCK" ? "YENI.PCK" : "ORNEK2B.PKD"));
        messages_.answer(c.answer);
        const bool saved = saveSetAndFormulas(*host_);
        // The probe refers to locals of this case and must not outlast them.
        setSetSaveProbe(nullptr);

        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(texts(), QStringList{c.replaced == "SET.PCK" ? setChangedElsewhereText("SET.PCK")
                                                               : PDBFUPDATE::changedElsewhereText("ORNEK2.PKD")});
        EXPECT_EQ(dialogs.requests.size(), c.answer == platform::mb::IdNo ? 1 : 0);
        // The path is taken before the file is let go, since it cannot be asked for afterwards.
        const QString openSetFile = s.OSETFILE ? s.OSETFILE->path() : QString();
        s.OSETFILE.reset();  // let go, so that the files can be read
        const QStringList rows = [&] {
            platform::DbfTable table;
            // Exclusive access fails while the open set still holds the file, hence the release
            // above. A file that cannot be opened gives an empty list, and the comparison below
            // fails on it.
            if (!table.open(path("SET.PCK"), platform::DbfShare::Exclusive, platform::DbfAccess::ReadOnly))
                return QStringList();
            table.goTop();
            return QStringList{table.fieldGet("KNAME").toString().trimmed(),
                               table.fieldGet("PAMOUNT").toString().trimmed()};
        }();
        // The foreign file holds the amount as it was put in, "5", without the three decimals of
        // our own rows.
        EXPECT_EQ(rows.value(1), c.set == "theirs" ? "5" : c.set);
        // Translates a price into the words of the table. A price that matches none of them is
        // returned as it is, so a failed check shows the actual value.
        const auto price = [&](const QString& file, const QString& ours, const QString& old) {
            const QString now = filePrice(file);
            return now == ours ? ours : now == old ? QString("old") : now == theirPrice ? QString("theirs") : now;
        };
        EXPECT_EQ(price("ORNEK1.PKD", ours1, oldFirst), c.first);
        EXPECT_EQ(price("ORNEK2.PKD", ours2, oldSecond), c.second);
        // After Cancel the formulas remain marked, so the edits can still be saved later.
        EXPECT_EQ(s.LFORMULDEG, c.formulasChanged);
        if (c.answer == platform::mb::IdNo && c.replaced == "SET.PCK") {
            EXPECT_EQ(openSetFile, path("YENI.PCK")) << "the work goes on in the new set file";
            EXPECT_FALSE(s.LSETDEG);
        }
        if (c.answer == platform::mb::IdNo && c.replaced == "ORNEK2.PKD") { EXPECT_EQ(filePrice("ORNEK2B.PKD"), ours2); }
        // No working copy or journal may be left in the data folder, whichever way the question
        // was answered.
        EXPECT_EQ(QDir(programState().CDATADIR).entryList({"*.tmp*", "*gunlugu"}, QDir::Files | QDir::Hidden),
                  QStringList{});
        setSetSolutionLoader(nullptr);
    }
}

// Kaydet's files keep what the single saves keep: a formula file that is a symbolic link into another
// folder stays a link and the file it leads to gets the new contents, and every file keeps its permission
// bits.
TEST_F(SetLifeCycleTest, KaydetKeepsTheLinksAndPermissionBitsOfItsFiles) {
    const QString elsewhere = QDir(dir_.path()).filePath("baska");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Moved and linked before the set is opened, so that the set reads the formula through the
    // link from the start.
    ASSERT_TRUE(QFile::rename(path("ORNEK1.PKD"), elsewhere + "/ORNEK1.PKD"));
    ASSERT_TRUE(QFile::link(elsewhere + "/ORNEK1.PKD", path("ORNEK1.PKD")));
    openSet();
    // Set after openSet(), which creates the set file. The three modes differ from each other, so
    // a file given a default mode or another file's mode would be noticed.
    s_chmod(elsewhere + "/ORNEK1.PKD", 0640);
    s_chmod(path("ORNEK2.PKD"), 0604);
    s_chmod(path("SET.PCK"), 0660);
    MultiMixState& s = host_->openSet();
    s.AFORMULSET[0].PAMOUNT = "9.000";
    s.LSETDEG = true;
    changeFormulaOne("77.000");
    s.AFORMULOBJ[1]->ACFYMGIR[0].YMPRICE = "     88.000";
    s.AFORMULOBJ[1]->LFYMDEG = s.AFORMULOBJ[1]->LFDEG = true;

    EXPECT_TRUE(saveSetAndFormulas(*host_));
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    // Replacing the link itself by a regular file would also give the right price, so the link has
    // to be checked on its own.
    EXPECT_TRUE(QFileInfo(path("ORNEK1.PKD")).isSymLink());
    EXPECT_EQ(filePrice("ORNEK1.PKD"), "77.000");
    EXPECT_EQ(filePrice("ORNEK2.PKD"), "88.000");
    EXPECT_EQ(s_mode(elsewhere + "/ORNEK1.PKD"), 0640u);
    EXPECT_EQ(s_mode(path("ORNEK2.PKD")), 0604u);
    EXPECT_EQ(s_mode(path("SET.PCK")), 0660u);
    // The folder of the link's target must hold nothing but the formula file: no working copy may
    // stay there either.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{"ORNEK1.PKD"});
    EXPECT_EQ(QDir(programState().CDATADIR).entryList({"*.tmp*", "*gunlugu"}, QDir::Files | QDir::Hidden),
              QStringList{});
}

TEST_F(SetLifeCycleTest, TypedSharedLimitsAreAskedAboutBeforeTheyGo) {
    openSet();
    MultiMixState& s = host_->openSet();
    ASSERT_FALSE(s.ATUMYM.isEmpty());
    // Neither the set nor a formula is marked as changed, so the question that follows can only be
    // about this limit.
    s.ATUMYM[1].YMULIMIT = "      5.000";
    // No: the set stays open with its limit and its window.
    messages_.answer(platform::mb::IdNo);
    // Unlike No to the questions about saving, No here stops the close.
    EXPECT_FALSE(FILECLOSE(*host_));
    ASSERT_EQ(texts(), QStringList{sharedLimitsLostQuestion()});
    EXPECT_EQ(messages_.shown[0].caption, "Uyarı...");
    EXPECT_TRUE(s.OSETFILE);
    EXPECT_EQ(s.ATUMYM.value(1).YMULIMIT, "      5.000");
    EXPECT_FALSE(host_->allFormulas.isNull());

    // A rebuild drops them too: No leaves the set as it was, before anything is read.
    const auto objects = s.AFORMULOBJ;
    testsupport::ModalSteps steps({[](QWidget* w) {
        auto* d = qobject_cast<FPROD_IMP_WIND*>(w);
        ASSERT_TRUE(d);
        // Row 3 is ORNEK3. Its amount goes from 3.000 to 8.000, so there is a real change that
        // calls for a rebuild.
        testsupport::clickGridCell(d->BROWSER(), 2, 3);
        QTest::keyClicks(d->BROWSER(), "8");
        ASSERT_TRUE(d->BROWSER()->cellEditor());
        QTest::keyClick(d->BROWSER()->cellEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    }});
    messages_.shown.clear();
    messages_.answer(platform::mb::IdNo);
    // The amounts dialog comes first and the question about the limits after its OK. No therefore
    // throws away the amount just typed along with the rebuild.
    URETMIKDEG(*host_);
    EXPECT_EQ(texts(), QStringList{sharedLimitsLostQuestion()});
    EXPECT_EQ(s.AFORMULSET[2].PAMOUNT, "3.000");
    // The same objects in the same order: the refused rebuild did not replace any of them.
    EXPECT_EQ(s.AFORMULOBJ, objects);
    EXPECT_EQ(s.ATUMYM.value(1).YMULIMIT, "      5.000");
    EXPECT_FALSE(host_->allFormulas.isNull());

    // Yes: the set closes.
    messages_.shown.clear();
    messages_.answer(platform::mb::IdYes);
    EXPECT_TRUE(FILECLOSE(*host_));
    EXPECT_EQ(texts(), QStringList{sharedLimitsLostQuestion()});
    EXPECT_FALSE(host_->openSet().OSETFILE);
}

TEST_F(SetLifeCycleTest, ExitQuestion) {
    openSet();
    // Nothing in the set has changed, so the exit question is the only one expected.
    messages_.answer(platform::mb::IdNo);
    EXPECT_FALSE(QUERYCLOSE(*host_));
    QCoreApplication::processEvents();
    EXPECT_EQ(texts(), QStringList{exitQuestion()});
    EXPECT_FALSE(host_->allFormulas.isNull()) << "the windows stay open";
    EXPECT_TRUE(host_->openSet().OSETFILE);
    messages_.answer(platform::mb::IdYes);
    // A confirmed exit closes the open set as well, so its file is let go before the program ends.
    EXPECT_TRUE(QUERYCLOSE(*host_));
    EXPECT_FALSE(host_->openSet().OSETFILE);
}

}  // namespace

}  // namespace set_life_cycle_test
}  // namespace
