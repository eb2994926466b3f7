// Tests of the matching dialog: its texts, the order of the candidates, every way it ends (with real
// clicks on the list and the buttons), Enter moving the focus, the matcher built on it, and the
// problem reader's matching run end to end through it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/name_matcher.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "frame/dialogs/cb_hsec.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "tests/common/active_window.h"
#include "tests/common/combo_pick.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace {
namespace dialogs_matching_test {

namespace {

// The click lands on the middle of the button through Qt's event delivery, so a hidden or disabled
// button would not answer as it would to a direct call of its slot.
void clickButton(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

using testsupport::pickByClick;

// Reads the entries from the combo itself, top row first, so the result can be compared with the
// sorted order and not just with the list that the caller passed in.
QStringList shownNames(const QComboBox* combo) {
    QStringList names;
    for (int i = 0; i < combo->count(); ++i) names.append(combo->itemText(i));
    return names;
}

// Runs each script on the next matching dialog that shows modally, in turn. Any dialog still open
// after its script (or without one) is cancelled, so no test waits on it.
class DialogScripts : public QObject {
public:
    using Script = std::function<void(CB_HSEC&)>;
    // A modal dialog blocks the test that opened it, so the scripts run from a timer, which keeps
    // firing inside the dialog's own event loop. The object must therefore exist before the call
    // that shows the dialog.
    explicit DialogScripts(QList<Script> scripts) : scripts_(std::move(scripts)) {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(5);
    }
    // Counts every matching dialog handled, also one for which no script was left. A test can so
    // notice a question too many.
    int seen = 0;
    QStringList captions;
    // Parents in the order the dialogs appeared, index for index with captions. They are only
    // compared as addresses.
    QList<QWidget*> owners;

private:
    // Handles a dialog once, on the first tick that finds it visible and modal. Ticks with no
    // dialog, with another kind of modal window or with the dialog already handled do nothing.
    void poll() {
        auto* dialog = qobject_cast<CB_HSEC*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == last_) return;
        // Set before the script runs: a script that processes events lets the timer fire again,
        // and the nested poll must see this dialog as handled, or it would run the next script on
        // it or cancel it halfway.
        last_ = dialog;
        ++seen;
        captions.append(dialog->windowTitle());
        owners.append(dialog->parentWidget());
        // The script leaves the list before it runs, so a nested poll or the next dialog finds the
        // following script at the front.
        if (!scripts_.isEmpty()) scripts_.takeFirst()(*dialog);
        if (dialog->isVisible()) dialog->PBIPTAL();
    }
    QList<Script> scripts_;
    QTimer timer_;
    // A QPointer turns null when its dialog is destroyed. A later dialog that happens to get the
    // same address is then still taken as new, where a plain pointer would make poll skip it and
    // the test would hang.
    QPointer<CB_HSEC> last_;
};

// A short double-click time for the lifetime of the object: a list that was just opened waits that
// long before it takes a click.
class ShortDoubleClick {
public:
    // The interval is a setting of the whole application, so the old value is kept and put back in
    // the destructor. Otherwise later tests in the same process would run with 100 ms.
    ShortDoubleClick() : saved_(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(100);
    }
    ~ShortDoubleClick() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(saved_); }

private:
    int saved_;
};

// Base for the tests that drive the dialog directly. Google Test builds a new fixture for each
// test, so the short double-click time is in force during the test body and is undone after it.
class DialogsMatching : public ::testing::Test {
protected:
    ShortDoubleClick shortDoubleClick_;

    // Shows a dialog without blocking, ready for input.
    static void showForInput(CB_HSEC& dialog) {
        // ASSERT_TRUE returns from the function it stands in without a value, which is why this
        // helper is void and takes the dialog by reference.
        ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
        // Key events of the tests are meant for the combo, so it gets the focus whatever widget
        // had it when the dialog opened.
        dialog.comboBox()->setFocus();
    }
};

// Positions count from 1 in this order: "arpa" is 2 and "Arpa" is 10, equal once capitalised, and
// both kinds of i occur in both cases.
const QStringList kCallerList = {"Soya",   "arpa",   "İnce kepek", "ilik",      "Irmik",
                                 "ıspanak", "Çavdar", "ZEYTIN",     "Öğütülmüş", "Arpa"};

}  // namespace

TEST_F(DialogsMatching, ShowsTheNameTheWarningAndNothingPicked) {
    QWidget owner;
    // The arguments come packed in one list: the name, then the candidates. Two further values, a
    // number and a text, follow them, and the checks below expect the name and the two candidates
    // to show as usual.
    CB_HSEC dialog(&owner, QVariantList{QStringLiteral("HAMPROTEIN"), QStringList{"HP", "KM"}, 42, "fazla"});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Eşleştirme Diyaloğu"));
    EXPECT_EQ(dialog.parentWidget(), &owner);
    EXPECT_TRUE(dialog.isModal());
    // The prompt text separates its lines with a carriage return, while the label must hold a line
    // feed in the same place. The two checks pin both forms.
    EXPECT_EQ(CB_HSEC::promptText(QStringLiteral("HAMPROTEIN")), QStringLiteral("HAMPROTEIN ->\rEşini Seçiniz:"));
    EXPECT_EQ(dialog.FT_BM_UN()->text(), QStringLiteral("HAMPROTEIN ->\nEşini Seçiniz:")) << "on two lines";
    EXPECT_TRUE(dialog.FT_BM_UN()->alignment() & Qt::AlignRight);
    EXPECT_EQ(dialog.FT_UYMSZ()->text(),
              QStringLiteral("\r\nMatris uyumsuzluğu olabilir!\r\nBu dosya için kaynağı <Veri Dosyası> olarak "
                             "işaretleyiniz..."));
    EXPECT_TRUE(dialog.comboBox()->isEditable());
    EXPECT_EQ(shownNames(dialog.comboBox()), QStringList({"HP", "KM"}));
    // QComboBox makes the first entry current when entries are added to an empty list, so no
    // selection is something the dialog has to bring about itself. With row 0 left current, Tamam
    // could accept a name nobody picked.
    EXPECT_EQ(dialog.comboBox()->currentIndex(), -1);
    EXPECT_TRUE(dialog.comboBox()->currentText().isEmpty());
    // Zero stands for no choice, which works because real positions start at 1.
    EXPECT_EQ(dialog.NSELECTED(), 0u);
    const struct {
        ICONPUSHBUTTON* button;
        QString tip;
    } buttons[] = {{dialog.PBTAMAMButton(), "Tamam"}, {dialog.PB_ATLAButton(), "Altla"},
                   {dialog.PBIPTALButton(), "İptal"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->toolTip(), b.tip);
        EXPECT_TRUE(b.button->iconUp().has_value() && !b.button->iconUp()->isNull()) << b.tip.toStdString();
    }
    EXPECT_FALSE(dialog.windowIcon().isNull());
}

TEST_F(DialogsMatching, CandidatesShowInTheOrderOfTheirTurkishCapitalsAndAnswerTheCallersPosition) {
    // Capitals compare in the code page's order: plain letters, then Ç, Ö, İ; equal capitals keep the
    // caller's order; a small dotted i stands among the İ names, a dotless ı among the I names.
    const QStringList expectedOrder = {"arpa",   "Arpa",   "Irmik",     "ıspanak", "Soya",
                                       "ZEYTIN", "Çavdar", "Öğütülmüş", "ilik",    "İnce kepek"};
    // Caller's positions, row for row with expectedOrder. Row 0 shows "arpa", second in
    // kCallerList, so 2; row 1 shows "Arpa", tenth, so 10; the last row shows "İnce kepek", third,
    // so 3.
    const QList<quint32> expectedPositions = {2, 10, 5, 6, 1, 8, 7, 9, 4, 3};

    QList<quint32> positions;
    QStringList names;
    // Each pair holds the caller's 1-based position first and the name second. The position
    // travels with the name through the sort, so two names that differ only in case can still be
    // told apart.
    for (const auto& pair : CB_HSEC::sortedPairs(kCallerList)) {
        positions.append(pair.first);
        names.append(pair.second);
    }
    EXPECT_EQ(names, expectedOrder);
    EXPECT_EQ(positions, expectedPositions);

    // Tamam closes the dialog, so each of the ten rows gets a dialog of its own. Trying them all
    // shows that the answer is the caller's position and not the row: row 4, "Soya", must answer
    // 1.
    for (int row = 0; row < expectedOrder.size(); ++row) {
        CB_HSEC dialog(nullptr, QStringLiteral("Arpa Kırığı"), kCallerList);
        ASSERT_EQ(shownNames(dialog.comboBox()), expectedOrder);
        showForInput(dialog);
        pickByClick(dialog.comboBox(), row);
        EXPECT_EQ(dialog.comboBox()->currentText(), expectedOrder[row]);
        clickButton(dialog.PBTAMAMButton());
        EXPECT_FALSE(dialog.isVisible()) << "row " << row;
        EXPECT_EQ(dialog.result(), CB_HSEC::Chosen) << "row " << row;
        EXPECT_EQ(dialog.NSELECTED(), expectedPositions[row]) << "row " << row;
        // Stops the test before the subtraction below: NSELECTED is unsigned, and 0 - 1 would wrap
        // to a huge index into kCallerList.
        ASSERT_GE(dialog.NSELECTED(), 1u);
        EXPECT_EQ(kCallerList[dialog.NSELECTED() - 1], expectedOrder[row]);
    }
}

// Each row of the table opens a fresh dialog, plays its steps and states how the dialog must stand
// afterwards. End codes are 1 for a choice, 2 for a skip and 0 for a cancel.
TEST_F(DialogsMatching, EveryWayOfEndingOrStayingOpen) {
    using Steps = std::function<void(CB_HSEC&)>;
    const struct {
        const char* what;
        QStringList candidates;
        Steps steps;
        bool open;         // still open after the steps
        int code;          // end code when closed
        // Caller's 1-based position, 0 unless the dialog ended with a choice. In the first case
        // KM, HP, ME show as HP, KM, ME, so row 0 is HP and the answer 2. In the cases that pick
        // row 1 and then skip or cancel, KM at position 1 must be forgotten again.
        quint32 selected;
    } cases[] = {
        {"picked and Tamam", {"KM", "HP", "ME"}, [](CB_HSEC& d) { pickByClick(d.comboBox(), 0); clickButton(d.PBTAMAMButton()); },
         false, 1, 2},
        {"Altla", {"KM", "HP"}, [](CB_HSEC& d) { clickButton(d.PB_ATLAButton()); }, false, 2, 0},
        {"picked, then Altla", {"KM", "HP"},
         [](CB_HSEC& d) { pickByClick(d.comboBox(), 1); clickButton(d.PB_ATLAButton()); }, false, 2, 0},
        {"İptal", {"KM", "HP"}, [](CB_HSEC& d) { clickButton(d.PBIPTALButton()); }, false, 0, 0},
        {"picked, then İptal", {"KM", "HP"},
         [](CB_HSEC& d) { pickByClick(d.comboBox(), 1); clickButton(d.PBIPTALButton()); }, false, 0, 0},
        {"Escape", {"KM", "HP"}, [](CB_HSEC& d) { QTest::keyClick(d.comboBox(), Qt::Key_Escape); }, false, 0, 0},
        {"close box", {"KM", "HP"}, [](CB_HSEC& d) { d.close(); }, false, 0, 0},
        {"Tamam with nothing picked", {"KM", "HP"}, [](CB_HSEC& d) { clickButton(d.PBTAMAMButton()); }, true, 0, 0},
        {"Tamam with a typed name that is no entry", {"KM", "HP"},
         [](CB_HSEC& d) {
             // "HPX" starts with the entry HP, so this fails if a matching beginning were enough
             // for Tamam.
             QTest::keyClicks(d.comboBox(), QStringLiteral("HPX"));
             clickButton(d.PBTAMAMButton());
         },
         true, 0, 0},
        {"Tamam with an entry picked and then edited", {"KM", "HP"},
         [](CB_HSEC& d) {
             pickByClick(d.comboBox(), 0);
             // An editable QComboBox keeps its current index while its text is edited, so the
             // index alone would still point to HP. The shown text has to decide, and it is no
             // entry any more.
             QTest::keyClick(d.comboBox(), Qt::Key_Backspace);
             clickButton(d.PBTAMAMButton());
         },
         true, 0, 0},
        {"Tamam with an entry typed out in full", {"KM", "HP", "HP2"},
         [](CB_HSEC& d) {
             // "HP" is an entry and also the beginning of "HP2". The full match must win: HP is
             // second in the caller's list, HP2 would answer 3.
             QTest::keyClicks(d.comboBox(), QStringLiteral("HP"));
             clickButton(d.PBTAMAMButton());
         },
         false, 1, 2},
        {"empty list: Tamam stays", {}, [](CB_HSEC& d) { clickButton(d.PBTAMAMButton()); }, true, 0, 0},
        {"empty list: Altla", {}, [](CB_HSEC& d) { clickButton(d.PB_ATLAButton()); }, false, 2, 0},
    };
    for (const auto& c : cases) {
        CB_HSEC dialog(nullptr, QStringLiteral("HAMPROTEIN"), c.candidates);
        showForInput(dialog);
        c.steps(dialog);
        // Lets events that the clicks and keys have posted take effect before the dialog's state
        // is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.isVisible(), c.open) << c.what;
        EXPECT_EQ(dialog.NSELECTED(), c.selected) << c.what;
        // A refused Tamam must leave the focus where the user can correct the choice. Cancelling
        // then closes the dialog so that it does not stay open into the next case; its end code is
        // not checked.
        if (c.open) {
            EXPECT_TRUE(dialog.comboBox()->hasFocus()) << c.what << ": the focus goes to the list";
            dialog.PBIPTAL();
        } else {
            EXPECT_EQ(dialog.result(), c.code) << c.what;
        }
        EXPECT_EQ(dialog.comboBox()->count(), c.candidates.size()) << c.what << ": typing adds no entry";
    }
}

TEST_F(DialogsMatching, EnterMovesTheFocusAndPressesAFocusedButton) {
    CB_HSEC dialog(nullptr, QStringLiteral("HAMPROTEIN"), {"KM", "HP"});
    showForInput(dialog);
    pickByClick(dialog.comboBox(), 0);  // "HP", second in the caller's list
    // Puts the focus back on the combo after the click on its list, so that Return starts from a
    // known place.
    dialog.comboBox()->setFocus();
    // Return in the combo only moves the focus to Tamam. If it accepted at once, the dialog would
    // be gone before the second key.
    QTest::keyClick(dialog.comboBox(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.PBTAMAMButton()->hasFocus());
    // The keypad's Enter is a key code of its own in Qt, apart from Return. The test uses one of
    // each, so both keys are covered.
    QTest::keyClick(dialog.PBTAMAMButton(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), CB_HSEC::Chosen);
    EXPECT_EQ(dialog.NSELECTED(), 2u);
}

// The matcher turns the dialog's 1-based position into a 0-based index. Soya, Arpa, Mısır show as
// Arpa, Mısır, Soya, so a click on row 0 gives position 2 in the dialog and index 1 in the answer,
// not Arpa's code 8. Without a choice the index is -1.
TEST_F(DialogsMatching, MatcherAnswersWithTheCallersZeroBasedPositionUnderTheCallersCaption) {
    QWidget owner;
    const struct {
        const char* what;
        DialogScripts::Script script;
        int result;
        int selected;
    } cases[] = {
        {"chosen", [](CB_HSEC& d) { pickByClick(d.comboBox(), 0); clickButton(d.PBTAMAMButton()); },
         NameMatchAnswer::Chosen, 1},
        {"skipped", [](CB_HSEC& d) { clickButton(d.PB_ATLAButton()); }, NameMatchAnswer::Skip, -1},
        {"cancelled", [](CB_HSEC& d) { clickButton(d.PBIPTALButton()); }, NameMatchAnswer::Cancel, -1},
        {"closed", [](CB_HSEC& d) { d.close(); }, NameMatchAnswer::Cancel, -1},
    };
    for (const auto& c : cases) {
        // Must stand before match, which does not return until its dialog has ended. Nothing but
        // the script's timer can end it here.
        DialogScripts scripts({c.script});
        CbHsecMatcher matcher;
        const NameMatchAnswer answer =
            matcher.match({&owner, QStringLiteral("Yem Maddelerini Eşleştir"), QStringLiteral("Mısır Kırığı"),
                           {"Soya", "Arpa", "Mısır"}, {7, 8, 9}});
        EXPECT_EQ(answer.result, c.result) << c.what;
        EXPECT_EQ(answer.selected, c.selected) << c.what;
        EXPECT_EQ(scripts.seen, 1) << c.what;
        EXPECT_EQ(scripts.captions, QStringList{QStringLiteral("Yem Maddelerini Eşleştir")}) << c.what;
        EXPECT_EQ(scripts.owners, QList<QWidget*>{&owner}) << c.what;
    }
}

namespace {

// Right for the 11-character columns of the tables below, which hold their numbers as text. The
// expected values go through the same function, so they compare equal character by character.
QString num(double value, int decimals) { return platform::formatFixed(value, 11, decimals); }

using Record = QMap<QString, QVariant>;

// A problem data file whose feedstuffs and nutrient rows partly lack a partner in the reference
// tables, read from the reference matrix with CB_HSEC answering the reader's questions.
class DialogsMatchingReader : public ::testing::Test {
protected:
    // Declared before the temporary folder and so destroyed after it, since members go in reverse
    // order.
    ScopedProgramFolders programFolders;
    // State left by an earlier test is dropped first, then the user root is pointed at the
    // temporary folder, and only then are the tables written there. The reader must find these
    // tables and no real ones.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        resetProblemModel();
        resetProgramState();
        resetOpenedTables();
        programFolders.userRoot(dir_.path());
        programFolders.referenceSource(true);
        makeReference();
        makeProblem();
    }
    void TearDown() override {
        // The model is shared by all tests. Its data file is let go while the temporary folder
        // still exists, as the fixture's members are destroyed only after TearDown.
        problemModel().ODATAFILE.reset();
        resetOpenedTables();
        resetProblemModel();
        resetProgramState();
    }

    // Reference nutrients KM, HP, AGIRLIK (columns in that order) and feedstuffs Soya, Arpa, Mısır.
    void makeReference() {
        // This table describes the nutrients, and its names are also the names of the content
        // columns in the reference matrix. The codes 2, 3, 1 differ from the column positions, so
        // code and position cannot be mixed up unnoticed.
        const QString descPath = dir_.filePath(QStringLiteral("PVNBMDESC.DBF"));
        ASSERT_TRUE(platform::DbfTable::create(
            descPath, {{"KOD", 'N', 3, 0}, {"ABRRE", 'C', 10, 0}, {"UNIT", 'C', 11, 0}, {"DECIM", 'N', 1, 0}}));
        {
            // The block ends the table object before the second table is made, so the description
            // is not still held open when the reader needs it.
            platform::DbfTable t;
            ASSERT_TRUE(t.open(descPath));
            const struct {
                int code;
                const char* name;
                const char* unit;
            } rows[] = {{2, "KM", "%"}, {3, "HP", "%"}, {1, "AGIRLIK", "Kg/Kg"}};
            for (const auto& r : rows) {
                ASSERT_TRUE(t.appendBlank());
                t.fieldPut("KOD", r.code);
                t.fieldPut("ABRRE", r.name);
                t.fieldPut("UNIT", r.unit);
                t.fieldPut("DECIM", 3);
            }
        }
        const QString refPath = dir_.filePath(QStringLiteral("PVNREFMAT.DBF"));
        ASSERT_TRUE(platform::DbfTable::create(refPath, {{"KOD", 'N', 5, 0},
                                                         {"YM_ADI", 'C', 25, 0},
                                                         {"FIATI", 'C', 11, 0},
                                                         {"STOKDA", 'L', 1, 0},
                                                         {"GRUBU", 'C', 11, 0},
                                                         {"KM", 'C', 11, 0},
                                                         {"HP", 'C', 11, 0},
                                                         {"AGIRLIK", 'C', 11, 0}}));
        // The empty file is created with DbfTable, but its rows are written through CRYPTDBSERVER.
        // A true status means that opening failed.
        CRYPTDBSERVER ref(refPath, false, false);
        ASSERT_FALSE(ref.status());
        const struct {
            int code;
            const char* name;
            double price, km, hp;
        } feeds[] = {{7, "Soya", 40, 90, 44}, {8, "Arpa", 12.5, 88, 11}, {9, "Mısır", 15, 87, 8.5}};
        // HP is 44, 11 and 8.5, different for each feedstuff, so the test can tell from a value
        // which feedstuff it was taken from. Fields not set here, such as GRUBU, stay blank.
        for (const auto& f : feeds) {
            ASSERT_TRUE(ref.APPEND());
            ref.FIELDPUT("KOD", f.code);
            ref.FIELDPUT("YM_ADI", f.name);
            ref.FIELDPUT("FIATI", num(f.price, 3));
            ref.FIELDPUT("STOKDA", true);
            ref.FIELDPUT("KM", num(f.km, 4));
            ref.FIELDPUT("HP", num(f.hp, 4));
            ref.FIELDPUT("AGIRLIK", num(1, 4));
        }
        ASSERT_TRUE(ref.commit());
    }

    // Feedstuffs Arpa and "Mısır Kırığı" (unknown); rows AGIRLIK, "HAM PROTEIN" (unknown), KM.
    void makeProblem() {
        path_ = dir_.filePath(QStringLiteral("TEST.PKD"));
        ASSERT_TRUE(platform::DbfTable::create(path_, dataFileFields()));
        platform::DbfTable t;
        ASSERT_TRUE(t.open(path_));
        // One cell for each of the two feedstuffs, all 1. The reference holds other HP values, so
        // a matched row shows whether its contents came from there or from this file.
        const QStringList cells = {num(1, 4), num(1, 4)};
        // The records carry two lists side by side: the YM fields name the feedstuffs, the BM
        // fields and the matrix text the nutrient rows. With two feedstuffs and three rows, the
        // third record has no feedstuff. The marker record closes the matrix, and the parameters
        // follow it.
        const QList<Record> records = {
            {{pkd::YMKOD, 8}, {pkd::YMADI, "Arpa"}, {pkd::YMFIAT, num(1, 3)}, {pkd::YMSTOKVY, true},
             {pkd::BMKOD, 1}, {pkd::BMADI, "AGIRLIK"}, {pkd::BMBIRIM, "Kg/Kg"}, {pkd::YMBMAT, matrixRowText(cells, 2)}},
            {{pkd::YMKOD, 5}, {pkd::YMADI, "Mısır Kırığı"}, {pkd::YMFIAT, num(2, 3)}, {pkd::YMSTOKVY, true},
             {pkd::BMKOD, 0}, {pkd::BMADI, "HAM PROTEIN"}, {pkd::BMBIRIM, "%"}, {pkd::YMBMAT, matrixRowText(cells, 2)}},
            {{pkd::BMKOD, 2}, {pkd::BMADI, "KM"}, {pkd::BMBIRIM, "%"}, {pkd::YMBMAT, matrixRowText(cells, 2)}},
            {{pkd::YMBMAT, PKDMARKER}},
            {{pkd::YMBMAT, parameterText({"K", "1000.00", "Krş", "Kg", QString(40, ' '), QString(40, ' '),
                                          QString(40, ' '), QString(11, ' ')})}},
        };
        for (const Record& r : records) {
            ASSERT_TRUE(t.appendBlank());
            for (auto it = r.begin(); it != r.end(); ++it) ASSERT_TRUE(t.fieldPut(it.key(), it.value())) << it.key().toStdString();
        }
    }

    // Opens the problem file, hands it to the model and runs the reader with the dialog as its
    // matcher. The open is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    int read() {
        auto server = std::make_shared<DBSERVERR>(path_, true, false);
        EXPECT_FALSE(server->status());
        problemModel().ODATAFILE = server;
        CbHsecMatcher matcher;
        // Declared after the matcher so that it ends first: the registered pointer never outlives
        // the object it points to.
        ScopedNameMatcher scope(&matcher);
        // The whole reading happens in the constructor, dialogs included, so the model must have
        // its data file and the matcher must be in place by now. RESULT is ready when the
        // constructor returns.
        APRODIZOLUSTUR reader(problemModel(), &owner_);
        problemModel().ODATAFILE.reset();
        return reader.RESULT;
    }

    ShortDoubleClick shortDoubleClick_;
    QTemporaryDir dir_;
    QString path_;
    QWidget owner_;
    // Collects the program's messages, so the test can check the cancel text.
    testsupport::RecordedMessages messages_;
};

}  // namespace

TEST_F(DialogsMatchingReader, UnknownNamesAreMatchedSkippedOrCancelledThroughTheDialog) {
    // The reader asks first about the nutrient row, then about the feedstuff. The reference columns
    // are KM, HP, AGIRLIK; the list shows AGIRLIK, HP, KM. The feedstuffs Soya, Arpa, Mısır show as
    // Arpa, Mısır, Soya.
    const auto pick = [](int row) {
        // The row is captured by value because the script runs long after pick has returned.
        return [row](CB_HSEC& d) {
            pickByClick(d.comboBox(), row);
            clickButton(d.PBTAMAMButton());
        };
    };
    const auto skip = [](CB_HSEC& d) { clickButton(d.PB_ATLAButton()); };
    const auto cancel = [](CB_HSEC& d) { clickButton(d.PBIPTALButton()); };
    const struct {
        const char* what;
        QList<DialogScripts::Script> scripts;
        int result;
        int dialogs;
        QStringList nutrients;
        QStringList feedstuffs;
        // HP contents of the feedstuffs that were kept: 11 for Arpa and 8.5 for Mısır, or 11 alone
        // when the second feedstuff is skipped. Empty means the row is not compared.
        QStringList hpRow;  // the matched nutrient's row, when it was matched
    } cases[] = {
        {"both matched", {pick(1), pick(1)}, 1, 2, {"AGIRLIK", "HP", "KM"}, {"Arpa", "Mısır"},
         {num(11, 4), num(8.5, 4)}},
        {"nutrient skipped, feedstuff matched", {skip, pick(2)}, 1, 2, {"AGIRLIK", "KM"}, {"Arpa", "Soya"}, {}},
        {"nutrient matched, feedstuff skipped", {pick(1), skip}, 1, 2, {"AGIRLIK", "HP", "KM"}, {"Arpa"},
         {num(11, 4)}},
        {"cancelled at the first question", {cancel}, 0, 1, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the model and the recorded messages of the case before
        // are cleared. The reference tables and the problem file are used again as they are.
        resetProblemModel();
        messages_.clear();
        DialogScripts scripts(c.scripts);
        ASSERT_EQ(read(), c.result);
        EXPECT_EQ(scripts.seen, c.dialogs);
        ASSERT_FALSE(scripts.captions.isEmpty());
        EXPECT_EQ(scripts.captions.first(), QStringLiteral("Besin Maddelerini Eşleştir"));
        // The nutrient question comes first. A run cancelled there has no second caption, hence
        // the condition before at(1).
        if (c.dialogs > 1) { EXPECT_EQ(scripts.captions.at(1), QStringLiteral("Yem Maddelerini Eşleştir")); }
        for (QWidget* owner : scripts.owners) EXPECT_EQ(owner, &owner_);
        if (c.result == 0) {
            // A cancel gives result 0 and exactly one message. The model's contents are not
            // checked after it.
            ASSERT_EQ(messages_.shown.size(), 1);
            EXPECT_EQ(messages_.shown[0].text, APRODIZOLUSTUR::cancelledText());
            continue;
        }
        const ProblemModel& m = problemModel();
        // Matched entries take the reference name: "HAM PROTEIN" becomes HP, and "Mısır Kırığı"
        // becomes Mısır or Soya, whichever was clicked. Skipped ones drop out, and the rest keep
        // the file's order.
        EXPECT_EQ(m.ABMNAMES, c.nutrients);
        EXPECT_EQ(m.AYMNAMES, c.feedstuffs);
        // Row 1 is HP only when the nutrient was matched. After a skip KM moves up into that
        // place, which is why that case leaves hpRow empty.
        if (!c.hpRow.isEmpty()) { EXPECT_EQ(m.AMATRIS[1], c.hpRow) << "the matched row takes the reference contents"; }
    }
}

}  // namespace dialogs_matching_test
}  // namespace
