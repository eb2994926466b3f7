// The two report-data dialogs of the multi-mix reports, driven with real clicks and keys offscreen:
// KYPARMGIR_WIN in its multi-mix form (no unit lists, the set's units) and MB_RAPVERI_DLG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/results/report_parameters.h"
#include "core/set/multimix_state.h"
#include "frame/report_parameters_dialog.h"
#include "multimix/report_data_dialog.h"
#include "tests/common/test_support.h"

namespace {
namespace report_dialogs_test {

using namespace multimix;

namespace {

// The click passes through the widget's own mouse handling, so a disabled button ignores it. Cases
// that click RB_PDF must therefore click RB_OZET first.
void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

// Replaces an edit's text as the user does: select all, then one key per character.
void type(QLineEdit* edit, const QString& text) {
    // With an empty text the loop below runs zero times, and select all plus Backspace alone
    // leaves the field empty. The "names cleared" case relies on that.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar ch : text) {
        // The character travels as the event's text under Key_unknown, because QTest::keyClicks
        // works from Latin-1 characters and letters such as "Ş" or "ğ" are not among them.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        // sendEvent delivers at once, so the event may live on the stack and the field has taken
        // the character before the next one is sent.
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &release);
    }
}

// Sends the focus-out event straight to the field, so its check on leaving runs without the
// offscreen window having to be active. The real focus does not move.
void leave(QLineEdit* edit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// findChildren searches the whole widget tree, and group box titles are added because they are not
// QLabels. The order is not the screen order, so callers only ask whether a text is contained.
QStringList labelTexts(const QWidget* w) {
    QStringList texts;
    for (const QLabel* l : w->findChildren<QLabel*>()) texts.append(l->text());
    for (const QGroupBox* g : w->findChildren<QGroupBox*>()) texts.append(g->title());
    return texts;
}

// The formula's stored units are TL and Ton while the set's are Krş and Kg, so a test can tell
// from a result which of the two the dialog used. The problem model is global and is reset around
// each test; the set is a fresh member.
class MultiMixReportDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        // By position: 1 is the mixer capacity, 2 and 3 the price and weight units, 4 to 6 the
        // company, feed and preparer names padded to 40 characters, and 7 the saved cost.
        problemModel().APARMS = {QStringLiteral("K"),
                                 QStringLiteral("    2000.00"),
                                 QStringLiteral("TL"),
                                 QStringLiteral("Ton"),
                                 QStringLiteral("Öztürk Yem").leftJustified(40),
                                 QStringLiteral("Yumurta Tavuğu").leftJustified(40),
                                 QStringLiteral("Ayşe Çelik").leftJustified(40),
                                 QStringLiteral("     12.345")};
        // Taken after the model is filled, as the yardstick for "nothing changed" and as the
        // starting point that the outcome cases restore.
        stored = problemModel().APARMS;
        // The blanks around the names and after the units are deliberate: the tests check where
        // they are shown and where they are trimmed off.
        set_.AMBPARMS = {QStringLiteral("  Kuzey Yem A.Ş. "), QStringLiteral(" Mehmet Öz "), QStringLiteral("Krş  "),
                                    QStringLiteral("Kg ")};
    }
    void TearDown() override {
        resetProblemModel();
    }

    // The dialog works on the global model and takes its initial fields from it here, so a test
    // has to set APARMS before calling this. It is shown and not executed, which lets the test go
    // on clicking; the caller owns it.
    std::unique_ptr<KYPARMGIR_WIN> openParameters() const {
        const QStringList& units = set_.AMBPARMS;
        auto dialog = std::make_unique<KYPARMGIR_WIN>(problemModel(), nullptr, KYPARMGIR_INITIALFIELDS(problemModel()),
                                                      KyParmGirVariant::multiMix(units.value(2), units.value(3)));
        dialog->show();
        return dialog;
    }

    QStringList stored;
    testsupport::RecordedMessages messages;
    MultiMixState set_;  // the open set of the test
};

TEST_F(MultiMixReportDialogs, ParameterDialogHasNoUnitListsAndOpensOnAFullTextReport) {
    auto d = openParameters();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Rapor Verileri Girişi"));
    EXPECT_EQ(d->CB_PARBIR(), nullptr);
    EXPECT_EQ(d->CB_AGRBIR(), nullptr);
    EXPECT_TRUE(d->findChildren<QComboBox*>().isEmpty());
    const QStringList labels = labelTexts(d.get());
    for (const char* text : {"Mikser kapasitesi..:", "Şirket adı...:", "Karma      yem adı.....:", "Hazırlayan.:", "Tipi:", "Fotmatı:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(labels.contains(QStringLiteral("Para birimi..:")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Ağırlık birimi:")));
    // The edits show the stored texts with their padding; the blanks come off only in the result
    // fields after "Tamam".
    EXPECT_EQ(d->MIXCAPA()->text(), stored[1]);
    EXPECT_EQ(d->SLE_SKADI()->text(), stored[4]);
    EXPECT_EQ(d->SLE_KYADI()->text(), stored[5]);
    EXPECT_EQ(d->SLE_HAZIR()->text(), stored[6]);
    EXPECT_TRUE(d->RB_DETAY()->isChecked());
    EXPECT_TRUE(d->RB_TEKST()->isChecked());
    // A full report exists only as text, so while RB_DETAY is checked the format is fixed and both
    // format buttons are disabled.
    EXPECT_FALSE(d->RB_TEKST()->isEnabled());
    EXPECT_FALSE(d->RB_PDF()->isEnabled());
    // The type and format groups stand below the edits.
    EXPECT_GT(d->RBG_RTIPI()->geometry().top(), d->SLE_HAZIR()->geometry().bottom());
    EXPECT_GT(d->RBG_FOMATI()->geometry().top(), d->SLE_HAZIR()->geometry().bottom());
}

// The expected numbers are 1 for a summary and 2 for a full report in type, and 1 for PDF and 2
// for text in format.
struct ParameterCase {
    const char* name;
    std::function<void(KYPARMGIR_WIN*)> act;
    unsigned short type;
    unsigned short format;
};

TEST_F(MultiMixReportDialogs, ParameterDialogOutcomes) {
    // The last case goes back from a PDF summary to the full report: the format must fall back to
    // text by itself, giving 2 and 2 although PDF was clicked.
    const std::vector<ParameterCase> cases = {
        {"confirmed at once", [](KYPARMGIR_WIN*) {}, 2, 2},
        {"summary as PDF", [](KYPARMGIR_WIN* d) { click(d->RB_OZET()); click(d->RB_PDF()); }, 1, 1},
        {"summary as text", [](KYPARMGIR_WIN* d) { click(d->RB_OZET()); click(d->RB_TEKST()); }, 1, 2},
        {"full after PDF", [](KYPARMGIR_WIN* d) { click(d->RB_OZET()); click(d->RB_PDF()); click(d->RB_DETAY()); }, 2, 2},
    };
    for (const ParameterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The model outlives each pass, so both the parameters and the flag are set back before
        // the next dialog reads them.
        problemModel().APARMS = stored;
        problemModel().LPARMCHANGED = false;
        auto d = openParameters();
        c.act(d.get());
        click(d->PBTAMAMButton());
        EXPECT_EQ(d->RESULT(), 1);
        EXPECT_EQ(d->NRTIPI, c.type);
        EXPECT_EQ(d->NFORMAT, c.format);
        // The set's units, without their trailing blanks, whatever the formula stored.
        EXPECT_EQ(d->CPBIRIX, QStringLiteral("Krş"));
        EXPECT_EQ(d->CABIRIX, QStringLiteral("Kg"));
        EXPECT_EQ(d->CMCAPAX, QStringLiteral("2000.00"));
        EXPECT_EQ(d->CSKADIX, QStringLiteral("Öztürk Yem"));
        // Nothing was edited: the formula's parameters stay.
        EXPECT_FALSE(problemModel().LPARMCHANGED);
        EXPECT_EQ(problemModel().APARMS, stored);
    }
}

TEST_F(MultiMixReportDialogs, ParameterDialogStoresEditsWithTheSetsUnits) {
    auto d = openParameters();
    // The comma must come out as a blank, both in the result field and in the stored parameter.
    type(d->SLE_SKADI(), QStringLiteral("Kuzey,Güney Yem"));
    type(d->MIXCAPA(), QStringLiteral("0"));
    // The zero is replaced when the field is left, not while typing, and the new text is padded to
    // 11 characters like the stored one.
    leave(d->MIXCAPA());
    EXPECT_EQ(d->MIXCAPA()->text(), QStringLiteral("    1000.00")) << "a mixer taking nothing becomes 1000";
    click(d->PBTAMAMButton());
    EXPECT_EQ(d->CSKADIX, QStringLiteral("Kuzey Güney Yem"));
    EXPECT_EQ(d->CMCAPAX, QStringLiteral("1000.00"));
    EXPECT_TRUE(problemModel().LPARMCHANGED);
    const QStringList& p = problemModel().APARMS;
    EXPECT_EQ(p.value(1).trimmed(), QStringLiteral("1000.00"));
    // The formula held TL and Ton; confirming an edited dialog overwrites them with the set's
    // units.
    EXPECT_EQ(p.value(2).trimmed(), QStringLiteral("Krş"));
    EXPECT_EQ(p.value(3).trimmed(), QStringLiteral("Kg"));
    EXPECT_EQ(p.value(4).trimmed(), QStringLiteral("Kuzey Güney Yem"));
    EXPECT_EQ(p.value(7), stored.value(7)) << "the saved cost is not the dialog's";
}

TEST_F(MultiMixReportDialogs, ParameterDialogCancelLeavesTheChangedFlag) {
    // Both starting values are tried, since a cancel that simply cleared the flag would pass with
    // false and fail with true.
    for (const bool before : {false, true}) {
        problemModel().LPARMCHANGED = before;
        auto d = openParameters();
        type(d->SLE_HAZIR(), QStringLiteral("Başka Biri"));
        // The line edit leaves Escape unhandled, so the key travels on to the dialog and cancels
        // it.
        QTest::keyClick(d->MIXCAPA(), Qt::Key_Escape);
        EXPECT_EQ(d->RESULT(), 0);
        EXPECT_EQ(problemModel().LPARMCHANGED, before);
        EXPECT_EQ(problemModel().APARMS, stored);
    }
}

std::unique_ptr<MB_RAPVERI_DLG> openSetDialog(const QStringList& parms) {
    auto dialog = std::make_unique<MB_RAPVERI_DLG>(nullptr, parms);
    dialog->show();
    return dialog;
}

// The names appear with their outer blanks exactly as the set holds them. Trimming happens on
// confirming, which SetDialogOutcomes checks.
TEST_F(MultiMixReportDialogs, SetDialogOpensOnTextWithTheSetsNames) {
    auto d = openSetDialog(set_.AMBPARMS);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Tüm Formüller-Rapor Verileri "));
    const QStringList labels = labelTexts(d.get());
    for (const char* text : {"Rapor formatı:", "Şirket/Kişi Adı:", "Hazırlayan:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(d->RB_TEKST()->isChecked());
    EXPECT_FALSE(d->RB_PDF()->isChecked());
    EXPECT_EQ(d->SLE_SKADI()->text(), QStringLiteral("  Kuzey Yem A.Ş. "));
    EXPECT_EQ(d->SLE_HAZIRLAYAN()->text(), QStringLiteral(" Mehmet Öz "));
    EXPECT_EQ(d->focusWidget(), d->SLE_SKADI());
    EXPECT_EQ(d->PB_TAMAMButton()->toolTip(), QStringLiteral("Tamam"));
    EXPECT_EQ(d->PB_IPTALButton()->toolTip(), QStringLiteral("İptal"));
}

// The company and preparer are the expected results after trimming; a cancelled dialog must give
// two empty texts and no format.
struct SetDialogCase {
    const char* name;
    std::function<void(MB_RAPVERI_DLG*)> act;
    int result;
    SetReportFormat format;
    const char* company;
    const char* preparer;
};

TEST_F(MultiMixReportDialogs, SetDialogOutcomes) {
    const std::vector<SetDialogCase> cases = {
        {"confirmed at once", [](MB_RAPVERI_DLG* d) { click(d->PB_TAMAMButton()); }, 1, SetReportFormat::Text,
         "Kuzey Yem A.Ş.", "Mehmet Öz"},
        {"PDF", [](MB_RAPVERI_DLG* d) { click(d->RB_PDF()); click(d->PB_TAMAMButton()); }, 1, SetReportFormat::Pdf,
         "Kuzey Yem A.Ş.", "Mehmet Öz"},
        {"names cleared", [](MB_RAPVERI_DLG* d) {
             type(d->SLE_SKADI(), QString());
             type(d->SLE_HAZIRLAYAN(), QString());
             click(d->PB_TAMAMButton());
         },
         1, SetReportFormat::Text, "", ""},
        {"names typed", [](MB_RAPVERI_DLG* d) {
             // Only the company is typed, so the preparer still has to come from the set. "  Şahin
             // Çiftliği " must lose its outer blanks.
             type(d->SLE_SKADI(), QStringLiteral("  Şahin Çiftliği "));
             click(d->PB_TAMAMButton());
         },
         1, SetReportFormat::Text, "Şahin Çiftliği", "Mehmet Öz"},
        {"cancelled", [](MB_RAPVERI_DLG* d) { click(d->RB_PDF()); click(d->PB_IPTALButton()); }, 0, SetReportFormat::None, "",
         ""},
        {"escape", [](MB_RAPVERI_DLG* d) { QTest::keyClick(d->SLE_SKADI(), Qt::Key_Escape); }, 0, SetReportFormat::None, "",
         ""},
    };
    const QStringList parms = set_.AMBPARMS;
    for (const SetDialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = openSetDialog(set_.AMBPARMS);
        c.act(d.get());
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->RESULT(), c.result);
        // The "cancelled" case clicks PDF before "İptal", so None here shows that the choice is
        // dropped and not merely left at its default.
        EXPECT_EQ(d->IFORMAT, c.format);
        EXPECT_EQ(d->SSKADI, QString::fromUtf8(c.company));
        EXPECT_EQ(d->SHAZIR, QString::fromUtf8(c.preparer));
        // What was typed is not kept: the next opening shows the set's values again.
        EXPECT_EQ(set_.AMBPARMS, parms);
    }
}

}  // namespace

}  // namespace report_dialogs_test
}  // namespace
