// The report-parameter dialog, driven with real clicks and keys offscreen: the type and format buttons
// as a state machine, the mixer capacity's normalisation, units, names with commas, and what confirming
// and cancelling do to the stored parameters and their changed flag; its modal run for the report road.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/results/report_parameters.h"
#include "frame/report_parameters_dialog.h"

#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"

namespace {
namespace report_parameters_dialog_test {

namespace {

// Pads on the left to the eleven columns in which the capacity field shows a normalised value:
// "12.50" gets six blanks in front. A longer text would pass through uncut.
QString b11(const QString& text) { return text.rightJustified(11, QLatin1Char(' ')); }

// Each test starts from the same eight parameters in the global problem model. What a test wants
// changed there has to be set before open(), because the dialog takes its initial fields from the
// model at that moment.
class ShellReportDialog : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        // The position decides the meaning: 1 is the mixer capacity, 2 the money unit, 3 the
        // weight unit, 4 to 6 the names edited in SLE_SKADI, SLE_KYADI and SLE_HAZIR. The dialog
        // passes 0 and 7 through unedited. The names are padded to 40 columns, so the tests can
        // tell a list left untouched from one written back trimmed.
        problemModel().APARMS = {QStringLiteral("K"),
                                 QStringLiteral("1000.00"),
                                 QStringLiteral("TL"),
                                 QStringLiteral("Ton"),
                                 QStringLiteral("Öztürk Yem").leftJustified(40),
                                 QStringLiteral("Yumurta Tavuğu").leftJustified(40),
                                 QStringLiteral("Ayşe Çelik").leftJustified(40),
                                 QStringLiteral("     12.345")};
        // Taken after the fill and independent of later changes to the model, so a test can
        // compare against it to prove that nothing was written.
        stored = problemModel().APARMS;
    }
    // The model is global to the process, so changed parameters or a set flag would otherwise
    // reach the next test.
    void TearDown() override { resetProblemModel(); }

    // Shown without a modal loop, so the call returns at once and the test itself sends the clicks
    // and keys. The caller owns the dialog and can still read RESULT() and the exported fields
    // after it has closed.
    std::unique_ptr<KYPARMGIR_WIN> open() {
        auto dialog = std::make_unique<KYPARMGIR_WIN>(problemModel(), nullptr, KYPARMGIR_INITIALFIELDS(problemModel()));
        dialog->show();
        return dialog;
    }

    // Sends real mouse events instead of calling the button's own click slot, so a disabled button
    // ignores them. The case PdfWhileFullIsDisabled depends on this.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

    // Replaces an edit's text as the user does: select all, type.
    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        // The old text is deleted by a key of its own and not left to the first typed character.
        // An empty text has no such character, and a refused one would leave the selection
        // standing: "xyz" would then end as the old "1000.00" instead of an empty field.
        QTest::keyClick(edit, Qt::Key_Backspace);
        // One key event per character, so that letters beyond ASCII are typed as well.
        for (const QChar ch : text) {
            // The line edit inserts the event's text, so the unknown key code does not matter.
            // sendEvent delivers before it returns, which lets both events live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &release);
        }
    }

    // The edit loses the focus to another control.
    static void leave(QLineEdit* edit) {
        // The event goes straight to the field and no other control receives the focus. This runs
        // what the field does on being left without depending on the tab order.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }

    // The parameters as SetUp left them, the reference for "nothing was written".
    QStringList stored;
    // Collects the message boxes in shown and the tones in tones. Tests that count them clear it
    // after opening the dialog, so that just their own input is counted.
    testsupport::RecordedMessages messages;
};

// A unit missing from the list falls back to the first item on the screen, but this alone must not
// count as a change. The full report is the initial type, and with it the text format is checked
// while both format buttons are disabled.
TEST_F(ShellReportDialog, OpensOnTheStoredValuesWithAFullTextReport) {
    problemModel().APARMS[2] = QStringLiteral("DM");  // a unit no list holds
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Rapor Verileri"));
    EXPECT_EQ(d->MIXCAPA()->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(d->GETPARBIR(), QStringLiteral("Krş")) << "an unknown unit shows the first item";
    EXPECT_EQ(d->GETAGIRBIR(), QStringLiteral("Ton"));
    EXPECT_EQ(d->CB_PARBIR()->count(), 4);
    EXPECT_FALSE(d->CB_PARBIR()->isEditable());
    // The field shows the name with its 40 column padding; the blanks are trimmed when the value
    // is exported on confirming.
    EXPECT_EQ(d->SLE_KYADI()->text(), stored[5]);
    EXPECT_TRUE(d->RB_DETAY()->isChecked());
    EXPECT_TRUE(d->RB_TEKST()->isChecked());
    EXPECT_FALSE(d->RB_TEKST()->isEnabled());
    EXPECT_FALSE(d->RB_PDF()->isEnabled());
    EXPECT_EQ(d->RB_PDF()->toolTip(), QStringLiteral("PDF formatında rapor  hazırla ve göster"));
    EXPECT_FALSE(d->valuesChanged()) << "filling the controls is no edit";
    EXPECT_FALSE(problemModel().LPARMCHANGED);
}

// ---- type and format buttons --------------------------------------------------------------------------

enum Btn { Detay, Ozet, Tekst, Pdf };

// One walk through the buttons: the clicks run in order on a freshly opened dialog, and the other
// members are what has to hold after the last one.
struct ClickCase {
    const char* name;
    std::vector<Btn> clicks;
    // 1 is the summary (RB_OZET), 2 the full report (RB_DETAY).
    unsigned short type;
    // 1 is PDF, 2 is text.
    unsigned short format;
    bool formatEnabled;
};
// PrintToStringParamName builds the test's name from this output, so each name must be unique and
// made of letters, digits or underscores.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ShellReportDialogButtons : public ShellReportDialog, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ShellReportDialogButtons, ClicksGiveTypeFormatAndEnabledFormatButtons) {
    const ClickCase c = GetParam();
    auto d = open();
    // Indexed by Btn, so the order here has to match the enumerators.
    QRadioButton* buttons[] = {d->RB_DETAY(), d->RB_OZET(), d->RB_TEKST(), d->RB_PDF()};
    for (Btn b : c.clicks) click(buttons[b]);
    // Read before confirming, while the dialog is still open; NRTIPI and NFORMAT are compared
    // after "Tamam" has closed it with result 1.
    EXPECT_EQ(d->RB_TEKST()->isEnabled(), c.formatEnabled);
    EXPECT_EQ(d->RB_PDF()->isEnabled(), c.formatEnabled);
    if (c.type == 1) { EXPECT_TRUE(d->RB_OZET()->isChecked()); }
    click(d->PBTAMAMButton());
    EXPECT_EQ(d->RESULT(), 1);
    EXPECT_EQ(d->NRTIPI, c.type);
    EXPECT_EQ(d->NFORMAT, c.format);
    EXPECT_FALSE(problemModel().LPARMCHANGED) << "the buttons are no change of the parameters";
}

// The format is reset by going to the full report and not by clicking the summary. Ozet, Pdf,
// Detay forces text (2, 2) and disables the format buttons; a further Ozet enables them again but
// stays on text, giving 1, 2. Ozet, Pdf, Ozet does not leave the summary, so PDF survives as 1, 1.
INSTANTIATE_TEST_SUITE_P(
    , ShellReportDialogButtons,
    ::testing::Values(ClickCase{"Nothing", {}, 2, 2, false}, ClickCase{"Summary", {Ozet}, 1, 2, true},
                      ClickCase{"SummaryPdf", {Ozet, Pdf}, 1, 1, true},
                      ClickCase{"SummaryPdfThenText", {Ozet, Pdf, Tekst}, 1, 2, true},
                      ClickCase{"SummaryPdfThenFull", {Ozet, Pdf, Detay}, 2, 2, false},
                      ClickCase{"FullSelectsTextAgain", {Ozet, Pdf, Detay, Ozet}, 1, 2, true},
                      ClickCase{"SummaryKeepsFormat", {Ozet, Pdf, Ozet}, 1, 1, true},
                      ClickCase{"PdfWhileFullIsDisabled", {Pdf}, 2, 2, false},
                      ClickCase{"FullTwice", {Detay, Detay}, 2, 2, false}),
    ::testing::PrintToStringParamName());

// ---- mixer capacity -----------------------------------------------------------------------------------

struct CapacityCase {
    const char* typed;
    // Without the padding, which the test adds through b11().
    const char* shown;
};
// The typed text as a name: "12,5" is 12comma5, "-40" minus40, "1.999" 1point999, "" empty.
void PrintTo(const CapacityCase& c, std::ostream* os) {
    // The signs are spelled out because a parameterised test's name may hold neither punctuation
    // nor be empty.
    std::string name;
    for (const char* p = c.typed; *p; ++p) {
        if (*p == ',') name += "comma";
        else if (*p == '.') name += "point";
        else if (*p == '-') name += "minus";
        else name += *p;
    }
    *os << (name.empty() ? "empty" : name);
}

class ShellReportDialogCapacity : public ShellReportDialog, public ::testing::WithParamInterface<CapacityCase> {};

// Two stages act on the text: the key filter while typing, then the normalisation on leaving.
// "-40" has already lost its minus when leave() turns it into "40.00", and "2a5b0" stands as "250"
// by then.
TEST_P(ShellReportDialogCapacity, LeavingTheFieldNormalisesTheTypedValue) {
    auto d = open();
    type(d->MIXCAPA(), QString::fromUtf8(GetParam().typed));
    leave(d->MIXCAPA());
    EXPECT_EQ(d->MIXCAPA()->text(), b11(QString::fromUtf8(GetParam().shown)));
}

// A comma counts as the decimal sign, and further decimals are cut, not rounded: "1.999" gives
// "1.99". An empty field, zero, or an amount that two decimals cut to zero, such as "0,004",
// becomes the default 1000.00.
INSTANTIATE_TEST_SUITE_P(, ShellReportDialogCapacity,
                         ::testing::Values(CapacityCase{"12,5", "12.50"}, CapacityCase{"", "1000.00"},
                                           CapacityCase{"2a5b0", "250.00"}, CapacityCase{"1.999", "1.99"},
                                           CapacityCase{"0", "1000.00"}, CapacityCase{"-40", "40.00"},
                                           CapacityCase{"0,004", "1000.00"}, CapacityCase{"00750", "750.00"}),
                         ::testing::PrintToStringParamName());

// Keys that are no part of a number sound the tone and leave the field as it was (its selection too); a
// blank is dropped without a tone; a paste keeps its number characters.
TEST_F(ShellReportDialog, CapacityRefusesKeysThatAreNoNumber) {
    // The expected text is the raw one, since the field is not left here: "1 5,5" loses its blank
    // but keeps the comma as "15,5". The tones count refused keys, so "xyz" gives three.
    const struct {
        const char* typed;
        const char* shown;
        int tones;
    } cases[] = {{"1000.00a", "1000.00", 1}, {"xyz", "", 3}, {"-12", "12", 1}, {"1 5,5", "15,5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto d = open();
        // Cleared after open(), because the recorder is shared by the passes of this loop.
        messages.clear();
        type(d->MIXCAPA(), QString::fromUtf8(c.typed));
        EXPECT_EQ(d->MIXCAPA()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(messages.tones.size(), c.tones);
        for (const auto& tone : messages.tones) EXPECT_EQ(tone.frequencyHz, 100);
    }
    // A refused key on the selected stored value replaces nothing.
    auto d = open();
    d->MIXCAPA()->setFocus();
    d->MIXCAPA()->selectAll();
    messages.clear();
    QTest::keyClicks(d->MIXCAPA(), QStringLiteral("w"));
    EXPECT_EQ(d->MIXCAPA()->text(), QStringLiteral("1000.00"));
    // The selection has to survive the refused key, since the next accepted input is meant to
    // replace the whole value. The paste below relies on it: "75" takes the place of "1000.00" and
    // is not added to it.
    EXPECT_EQ(d->MIXCAPA()->selectedText(), QStringLiteral("1000.00"));
    EXPECT_EQ(messages.tones.size(), 1);
    // A paste goes in with its number characters only.
    QApplication::clipboard()->setText(QStringLiteral("75kg"));
    ASSERT_TRUE(testsupport::pasteIntoField(d->MIXCAPA(), false));
    EXPECT_EQ(d->MIXCAPA()->text(), QStringLiteral("75"));
    // One tone came from the refused "w" above, so the paste adds a single one for "kg", not one
    // for each letter.
    EXPECT_EQ(messages.tones.size(), 2);
}

// Confirming a changed capacity, by Enter in the field and by the "Tamam" button: a text that is no
// number is refused with the error box and the dialog stays; a value the default 1000.00 replaces is
// shown in the field first, and the next confirmation takes it; a number is taken at once.
TEST_F(ShellReportDialog, ConfirmingRefusesAnUnreadableCapacityAndShowsTheDefault) {
    // A single "." has no digit, and "1,000.50" holds two decimal signs once its comma is read as
    // one, so both are refused. An empty text and "0" are readable but get replaced by the
    // default, which the user must see before it is taken.
    const struct {
        const char* typed;
        bool refused;      // the error box, the text kept
        const char* shown; // after the first confirmation; empty: the dialog closed
        const char* taken;
    } cases[] = {
        {".", true, ".", ""},
        {"1,000.50", true, "1,000.50", ""},
        {"", false, "    1000.00", "1000.00"},
        {"0", false, "    1000.00", "1000.00"},
        {"250", false, "", "250.00"},
    };
    for (const bool byEnter : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (byEnter ? ", Enter" : ", Tamam"));
            // A confirmed pass writes to the model ("250" stores 250.00 and sets the flag), so
            // both are put back before the next dialog reads them.
            problemModel().APARMS = stored;
            problemModel().LPARMCHANGED = false;
            auto d = open();
            messages.clear();
            type(d->MIXCAPA(), QString::fromUtf8(c.typed));
            // Kept as a lambda because the default cases confirm twice, and the second time must
            // go the same way as the first.
            const auto confirm = [&] {
                if (byEnter) QTest::keyClick(d->MIXCAPA(), Qt::Key_Return);
                else click(d->PBTAMAMButton());
            };
            confirm();
            // Tests the first character: an empty expected text means that the first confirmation
            // already closed the dialog.
            if (*c.shown == 0) {
                EXPECT_FALSE(d->isVisible());
                EXPECT_EQ(d->RESULT(), 1);
                EXPECT_EQ(d->CMCAPAX, QString::fromUtf8(c.taken));
                EXPECT_TRUE(messages.shown.isEmpty());
                continue;
            }
            EXPECT_TRUE(d->isVisible()) << "the dialog stays";
            EXPECT_EQ(d->MIXCAPA()->text(), QString::fromUtf8(c.shown));
            // A dialog that stays open must not have stored anything yet.
            EXPECT_EQ(problemModel().APARMS, stored);
            if (c.refused) {
                ASSERT_EQ(messages.shown.size(), 1);
                EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
                EXPECT_EQ(messages.shown[0].text, QStringLiteral("Uyumsuz veri girişi..."));
                continue;
            }
            EXPECT_TRUE(messages.shown.isEmpty());
            // The field now holds the padded default "    1000.00", which passes and is exported
            // without its blanks.
            confirm();
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(d->RESULT(), 1);
            EXPECT_EQ(d->CMCAPAX, QString::fromUtf8(c.taken));
        }
    }
}

// Had it been typed, "1,5" would become "1.50" on leaving. Filling the field on opening does not
// count as a change, so a stored text is not rewritten by merely passing through the field.
TEST_F(ShellReportDialog, CapacityIsLeftAloneUnlessItWasChanged) {
    problemModel().APARMS[1] = QStringLiteral("1,5");  // as an older file may hold it
    auto d = open();
    leave(d->MIXCAPA());
    EXPECT_EQ(d->MIXCAPA()->text(), QStringLiteral("1,5"));
}

// There is no leave() here, so the confirmation has to bring the value into its normal form
// itself. Field and export differ in form: the field shows the value padded to eleven columns,
// while CMCAPAX and the model get the bare "12.50".
TEST_F(ShellReportDialog, ConfirmingInsideTheCapacityFieldNormalisesItToo) {
    auto d = open();
    type(d->MIXCAPA(), QStringLiteral("12,5"));
    click(d->PBTAMAMButton());
    EXPECT_EQ(d->CMCAPAX, QStringLiteral("12.50"));
    EXPECT_TRUE(problemModel().LPARMCHANGED);
    EXPECT_EQ(problemModel().APARMS[1], QStringLiteral("12.50"));
}

// ---- confirming ---------------------------------------------------------------------------------------

TEST_F(ShellReportDialog, EditedValuesAreExportedAndStoredWithCommasAsBlanks) {
    auto d = open();
    // Each comma becomes one blank and the outer blanks are trimmed, but inner blanks are not
    // merged. The comma and the blank after "Öztürk" therefore leave two blanks, and ",, " in the
    // next name leaves three.
    type(d->SLE_SKADI(), QStringLiteral("  Öztürk, Yem,San. "));
    type(d->SLE_HAZIR(), QStringLiteral("Çelik,, A."));
    d->CB_PARBIR()->setFocus();
    QTest::keyClick(d->CB_PARBIR(), Qt::Key_Down);  // TL -> Cent, as the user chooses
    click(d->PBTAMAMButton());
    ASSERT_EQ(d->RESULT(), 1);
    EXPECT_EQ(d->CSKADIX, QStringLiteral("Öztürk  Yem San."));
    EXPECT_EQ(d->CHAZIRX, QStringLiteral("Çelik   A."));
    EXPECT_EQ(d->CKYADIX, QStringLiteral("Yumurta Tavuğu"));
    EXPECT_EQ(d->CPBIRIX, QStringLiteral("Cent"));
    EXPECT_EQ(d->CABIRIX, QStringLiteral("Ton"));
    EXPECT_EQ(d->CMCAPAX, QStringLiteral("1000.00"));
    EXPECT_TRUE(problemModel().LPARMCHANGED);
    // One real change writes the whole set of shown values. The untouched SLE_KYADI name is thus
    // stored as well, without its 40 column padding, while the first and last entries come back as
    // they were.
    const QStringList expected = {stored[0],          QStringLiteral("1000.00"), QStringLiteral("Cent"), QStringLiteral("Ton"),
                                  d->CSKADIX,         d->CKYADIX,                d->CHAZIRX,            stored[7]};
    EXPECT_EQ(problemModel().APARMS, expected);
}

// What counts is the value at confirmation, not whether keys were pressed. The comparison ignores
// the padding, as the retyped name has none, and it uses the normalised capacity, where "1000"
// equals "1000.00".
TEST_F(ShellReportDialog, ConfirmingWithoutARealChangeLeavesTheParametersAndTheFlag) {
    auto d = open();
    type(d->SLE_KYADI(), QStringLiteral("Başka"));
    type(d->SLE_KYADI(), QStringLiteral("Yumurta Tavuğu"));  // back to the stored value
    type(d->MIXCAPA(), QStringLiteral("1000"));              // the same amount, written differently
    click(d->PBTAMAMButton());
    EXPECT_EQ(d->RESULT(), 1);
    EXPECT_EQ(d->CKYADIX, QStringLiteral("Yumurta Tavuğu"));
    EXPECT_FALSE(problemModel().LPARMCHANGED);
    // The stored names still have their padding, which shows that the list was not written at all.
    EXPECT_EQ(problemModel().APARMS, stored);
}

// With the flag already set, confirming stores the shown values even without an edit. The unknown
// "DM" is then replaced by the fallback "Krş", and the names lose their padding.
TEST_F(ShellReportDialog, AFlagSetEarlierStoresTheShownValuesIncludingTheUnitFallback) {
    problemModel().APARMS[2] = QStringLiteral("DM");
    problemModel().LPARMCHANGED = true;  // for example by a solve taken into the model
    auto d = open();
    click(d->PBTAMAMButton());
    EXPECT_EQ(d->CPBIRIX, QStringLiteral("Krş"));
    EXPECT_TRUE(problemModel().LPARMCHANGED) << "the next save writes them";
    EXPECT_EQ(problemModel().APARMS[2], QStringLiteral("Krş"));
    EXPECT_EQ(problemModel().APARMS[4], QStringLiteral("Öztürk Yem"));
}

// ---- cancelling ---------------------------------------------------------------------------------------

struct CancelCase {
    // Becomes the test's name through PrintTo, so it follows the naming rule of ClickCase.
    const char* name;
    // Run with both states, since a cancel must neither set the flag nor clear one set before the
    // dialog opened.
    bool flagBefore;
    // Has to end the dialog, because the test reads RESULT() right after it.
    std::function<void(KYPARMGIR_WIN&)> cancel;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class ShellReportDialogCancel : public ShellReportDialog, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ShellReportDialogCancel, CancelKeepsParametersAndTheirFlag) {
    problemModel().LPARMCHANGED = GetParam().flagBefore;
    auto d = open();
    // Two edits are pending when the dialog is cancelled, so the test would notice a name or a
    // capacity written too early.
    type(d->SLE_SKADI(), QStringLiteral("Yeni Şirket"));
    type(d->MIXCAPA(), QStringLiteral("500"));
    GetParam().cancel(*d);
    EXPECT_EQ(d->RESULT(), 0);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(problemModel().APARMS, stored);
    EXPECT_EQ(problemModel().LPARMCHANGED, GetParam().flagBefore);
}

// The Escape cases send the key to an edit field, one of them with the key filter, so it has to
// get through the field to the dialog. Closing the window counts as a cancel too.
INSTANTIATE_TEST_SUITE_P(
    , ShellReportDialogCancel,
    ::testing::Values(
        CancelCase{"ButtonFlagClear", false, [](KYPARMGIR_WIN& d) { QTest::mouseClick(d.PBIPTALButton(), Qt::LeftButton); }},
        CancelCase{"ButtonFlagSet", true, [](KYPARMGIR_WIN& d) { QTest::mouseClick(d.PBIPTALButton(), Qt::LeftButton); }},
        CancelCase{"EscapeInCapacity", true, [](KYPARMGIR_WIN& d) { QTest::keyClick(d.MIXCAPA(), Qt::Key_Escape); }},
        CancelCase{"EscapeInName", true, [](KYPARMGIR_WIN& d) { QTest::keyClick(d.SLE_KYADI(), Qt::Key_Escape); }},
        CancelCase{"CloseBox", true, [](KYPARMGIR_WIN& d) { d.close(); }}),
    ::testing::PrintToStringParamName());

// ---- the modal run of the report road -----------------------------------------------------------------

// Runs `act` on the dialog once it is up as the application's modal window, for the life of the object.
[[nodiscard]] std::unique_ptr<testsupport::ModalSteps> whenModal(std::function<void(KYPARMGIR_WIN&)> act, bool* seen) {
    // The caller must hold the returned object until the modal run is over. The action is copied
    // into the step, but seen is kept as a pointer, so the flag has to outlive the object.
    return std::make_unique<testsupport::ModalSteps>(QList<testsupport::ModalSteps::Step>{[act, seen](QWidget* w) {
        auto* d = qobject_cast<KYPARMGIR_WIN*>(w);
        *seen = d != nullptr;
        // A failed assertion here leaves just this step and not the test that started it, which is
        // why callers check seen as well.
        ASSERT_NE(d, nullptr);
        act(*d);
    }});
}

TEST_F(ShellReportDialog, ServiceShowsTheDialogModallyAndHandsBackItsValues) {
    KyParmGirDialogService service;
    KYPARMGIR_FIELDS fields = KYPARMGIR_INITIALFIELDS(problemModel());
    bool seen = false;
    // Must exist before exec(), which returns only once the dialog is closed; the step runs from
    // inside that call.
    const auto driver = whenModal(
        [](KYPARMGIR_WIN& d) {
            QTest::mouseClick(d.RB_OZET(), Qt::LeftButton, {}, d.RB_OZET()->rect().center());
            QTest::mouseClick(d.RB_PDF(), Qt::LeftButton, {}, d.RB_PDF()->rect().center());
            QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton);
        },
        &seen);
    EXPECT_EQ(service.exec(nullptr, problemModel(), fields), 1);
    EXPECT_TRUE(seen);
    // The service writes the dialog's values into the struct passed by reference: summary and PDF,
    // both 1, as clicked above.
    EXPECT_EQ(fields.NRTIPI, 1);
    EXPECT_EQ(fields.NFORMAT, 1);
    EXPECT_EQ(fields.CPBIRIX, QStringLiteral("TL"));
    EXPECT_EQ(fields.CSKADIX, QStringLiteral("Öztürk Yem"));
}

// On a cancel the result is 0 and the caller's struct must come back equal to the copy taken
// before the call.
TEST_F(ShellReportDialog, ServiceAnswersZeroAndKeepsTheFieldsOnCancel) {
    KyParmGirDialogService service;
    KYPARMGIR_FIELDS fields = KYPARMGIR_INITIALFIELDS(problemModel());
    const KYPARMGIR_FIELDS before = fields;
    bool seen = false;
    const auto driver = whenModal([](KYPARMGIR_WIN& d) { QTest::mouseClick(d.PBIPTALButton(), Qt::LeftButton); }, &seen);
    EXPECT_EQ(service.exec(nullptr, problemModel(), fields), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(fields, before);
}

}  // namespace

}  // namespace report_parameters_dialog_test
}  // namespace
