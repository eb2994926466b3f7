// Tests of the column arithmetic dialog: the operand columns offered for a table, the classification
// of typed and picked operands with the dialog closing or staying open (typed and clicked for real),
// the normalisation when the focus leaves the operand, cancelling, and the refused division by 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "controls/icon_push_button.h"
#include "platform/dbf/dbf_table.h"
#include "shell/dialogs/colon_maths.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"

namespace {
namespace dialogs_column_maths_test {

namespace {

// The five names that are not refused keep this order in the combo box, so STOKDA comes first and
// KM second; the test that picks with the Down key counts on that. KOD, YM_ADI, FIATI and GRUBU
// are the ones the dialog does not accept as operands.
const QStringList kTableFields = {"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU", "KM", "HP", "VITA1", "VITD3"};

// A failed ASSERT in here only leaves this helper, not the test that called it. The operand must
// hold the focus at the start, because the tests depend on what happens when the focus leaves it.
void showForInput(COLONMATHS& dialog) {
    ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
    dialog.CBVALAP()->setFocus();
}

// Clears the field with Ctrl+A and Delete before typing, so a second call replaces an already
// normalised text such as "     2.0000" instead of adding to it.
void typeOperand(COLONMATHS& d, const QString& text) {
    QTest::keyClick(d.CBVALAP(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d.CBVALAP(), Qt::Key_Delete);
    QTest::keyClicks(d.CBVALAP(), text);
}

// Any character other than '+', '-' and '*' yields the division button, so a mistyped operator in
// a case table would press "/" without complaint.
QPushButton* button(COLONMATHS& d, QChar op) {
    switch (op.unicode()) {
    case '+': return d.PBARTIButton();
    case '-': return d.PBEKSIButton();
    case '*': return d.PBCARPIButton();
    default: return d.PBBOLUButton();
    }
}

class DialogsColumnMaths : public ::testing::Test {
protected:
    // Built anew for each test but shared by the cases looped over inside one test, so a test that
    // expects messages has to clear it between cases.
    testsupport::RecordedMessages messages_;
};

}  // namespace

TEST_F(DialogsColumnMaths, OffersEveryColumnButTheFourDescriptiveOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("PVNREFMAT.DBF"));
    QList<platform::DbfField> fields;
    // STOKDA is made a logical column while the rest are character columns. It is still expected
    // in the offered list below, so a column's type does not shut it out.
    for (const QString& name : kTableFields) fields.append({name, name == "STOKDA" ? 'L' : 'C', name == "STOKDA" ? 1 : 11, 0});
    ASSERT_TRUE(platform::DbfTable::create(path, fields));
    platform::DbfTable table;
    ASSERT_TRUE(table.open(path));

    QWidget owner;
    COLONMATHS dialog(&owner, QVariant(), table);
    const QStringList offered = {"STOKDA", "KM", "HP", "VITA1", "VITD3"};
    EXPECT_EQ(dialog.fieldNames(), offered);
    // The combo box is read entry by entry as well, since fieldNames() alone would not show that
    // the same columns, in the same order, reached the user's list.
    QStringList inList;
    for (int i = 0; i < dialog.CBVALAP()->count(); ++i) inList.append(dialog.CBVALAP()->itemText(i));
    EXPECT_EQ(inList, offered);
    EXPECT_EQ(dialog.CBVALAP()->currentText(), QString());
    EXPECT_TRUE(dialog.CBVALAP()->isEditable());

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kolon Aritmetiği"));
    EXPECT_EQ(dialog.whatsThis(), QStringLiteral("Şeçili kolona dört işlem uygulanır."));
    EXPECT_EQ(dialog.FIXEDTEXT1()->text(), QStringLiteral("Seçili kolona uygulanacak değer:"));
    EXPECT_EQ(dialog.parentWidget(), &owner);
    EXPECT_TRUE(dialog.isModal());
    // The subtraction button is captioned "--", although the operator it leaves in COPERAT is a
    // single "-".
    const struct {
        QPushButton* button;
        const char* caption;
        const char* tip;
    } buttons[] = {{dialog.PBARTIButton(), "+", "Artı"},
                   {dialog.PBEKSIButton(), "--", "Eksi"},
                   {dialog.PBCARPIButton(), "*", "Çarpı"},
                   {dialog.PBBOLUButton(), "/", "Bölü"},
                   {dialog.PBIPTALButton(), "", "İptal"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption)) << b.tip;
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.tip));
    }
    // Enter in a QDialog presses the default button, which here would cancel. The tests that press
    // Enter in the operand therefore also prove that the key is taken there and moves the focus
    // instead.
    EXPECT_TRUE(dialog.PBIPTALButton()->isDefault());
    EXPECT_EQ(dialog.COPERAT, QString());
    EXPECT_EQ(dialog.CVALUEX, QString());
    EXPECT_EQ(dialog.CVTYPE, QStringLiteral("U"));
}

TEST_F(DialogsColumnMaths, OperandKindDecidesWhetherTheDialogCloses) {
    // Read together, the rows give the meaning of CVTYPE: "N" is a plain number, "A" an allowed
    // column, "L" a mixed text turned into a number, and "U" nothing usable. Only "N" and "A"
    // close with an operator set. "1.2.3" counts as a number and loses its second point and what
    // follows, giving 1.2300. Column names are case-sensitive: "vita1" is no column but a mixed
    // text whose digit gives 1.0000.
    const struct {
        const char* operand;
        char op;
        bool closes;
        // Stays empty when the dialog stays open, and also when a blank operand closes it. A
        // closed dialog alone therefore does not mean there is an operation to apply.
        QString coperat;
        // The value without padding: the field shows "     2.0000", eleven characters wide with
        // four decimals, while CVALUEX holds "2.0000".
        QString cvaluex;
        QString cvtype;
        QString shown;  // the operand's text afterwards (when the dialog stays open)
    } cases[] = {
        {"2", '*', true, "*", "2.0000", "N", ""},
        {"1.2.3", '+', true, "+", "1.2300", "N", ""},
        {"0", '*', true, "*", "0.0000", "N", ""},
        {"VITA1", '/', true, "/", "VITA1", "A", ""},
        {"  KM  ", '-', true, "-", "KM", "A", ""},
        {"", '+', true, "", "", "U", ""},
        {"   ", '-', true, "", "", "U", ""},
        // A mixed text is made a number as the click takes the focus away; the focus comes back and
        // the click does not go on, so the user sees the number first.
        {"12abc", '-', false, "", "", "L", "    12.0000"},
        // A minus sign keeps a number mixed, also after it was written as a number.
        {"-1", '+', false, "", "", "L", "    -1.0000"},
        {"12,5", '+', false, "", "", "L", "    12.5000"},
        {"abc", '+', false, "", "", "U", "abc"},
        {"vita1", '+', false, "", "", "L", "     1.0000"},
        {"KOD", '+', false, "", "", "U", "KOD"},
        {"YM_ADI", '*', false, "", "", "U", "YM_ADI"},
        {"FIATI", '*', false, "", "", "U", "FIATI"},
        {"GRUBU", '/', false, "", "", "U", "GRUBU"},
    };
    // Each case gets its own dialog, so no classification or text carries over from the case
    // before.
    for (const auto& c : cases) {
        const QString what = QStringLiteral("\"%1\" %2").arg(QString::fromUtf8(c.operand)).arg(QChar(c.op));
        COLONMATHS dialog(nullptr, kTableFields);
        showForInput(dialog);
        typeOperand(dialog, QString::fromUtf8(c.operand));
        // The press moves the focus before the button reports its click, so the operand is
        // normalised first and the operation looks at the result.
        QTest::mouseClick(button(dialog, QChar(c.op)), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(!dialog.isVisible(), c.closes) << what.toStdString();
        EXPECT_EQ(dialog.COPERAT, c.coperat) << what.toStdString();
        EXPECT_EQ(dialog.CVALUEX, c.cvaluex) << what.toStdString();
        EXPECT_EQ(dialog.CVTYPE, c.cvtype) << what.toStdString();
        if (!c.closes) {
            EXPECT_EQ(dialog.CBVALAP()->currentText(), c.shown) << what.toStdString();
            EXPECT_TRUE(dialog.CBVALAP()->hasFocus()) << what.toStdString() << ": the focus is back on the operand";
            dialog.PBIPTAL();
        }
        // Refused operands such as "abc" or "KOD" keep the dialog open silently. The record is not
        // cleared in this loop, so one stray message would fail the later cases too.
        EXPECT_TRUE(messages_.shown.isEmpty()) << what.toStdString();
    }
}

TEST_F(DialogsColumnMaths, LeavingTheOperandNormalisesNumbersAndMixedTexts) {
    // "3.75" and "3,75" end as the same text, but the comma makes the second one mixed, so it is
    // classed "L" and the focus returns for the user to check it.
    const struct {
        const char* operand;
        QString shown;
        QString cvtype;
        // True for the "L" rows only. An unusable text such as "abc" lets the focus go here and is
        // held back only when an operation is pressed.
        bool focusBack;
    } cases[] = {
        {"2", "     2.0000", "N", false},
        {"3.75", "     3.7500", "N", false},
        {"3,75", "     3.7500", "L", true},
        {"12abc", "    12.0000", "L", true},
        {"-1", "    -1.0000", "L", true},
        {"VITD3", "VITD3", "A", false},
        {"abc", "abc", "U", false},
    };
    // Enter moves the focus on as Tab does.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        for (const auto& c : cases) {
            COLONMATHS dialog(nullptr, kTableFields);
            showForInput(dialog);
            typeOperand(dialog, QString::fromUtf8(c.operand));
            QTest::keyClick(dialog.CBVALAP(), key);
            QCoreApplication::processEvents();
            // With Enter this also shows that the key did not reach the default button, which
            // would have cancelled the dialog.
            EXPECT_TRUE(dialog.isVisible()) << c.operand << " key " << key;
            EXPECT_EQ(dialog.CBVALAP()->currentText(), c.shown) << c.operand << " key " << key;
            EXPECT_EQ(dialog.CVTYPE, c.cvtype) << c.operand << " key " << key;
            EXPECT_EQ(dialog.CBVALAP()->hasFocus(), c.focusBack) << c.operand << " key " << key;
            // The "+" button is next after the operand, which is why pressing Enter twice adds.
            if (!c.focusBack) { EXPECT_TRUE(dialog.PBARTIButton()->hasFocus()) << c.operand << " key " << key; }
            dialog.PBIPTAL();
        }
    }
}

TEST_F(DialogsColumnMaths, EnterTwiceTakesANumberWithTheFirstOperation) {
    COLONMATHS dialog(nullptr, kTableFields);
    showForInput(dialog);
    typeOperand(dialog, QStringLiteral("2"));
    QTest::keyClick(dialog.CBVALAP(), Qt::Key_Return);
    // The first Enter has written "     2.0000" and moved the focus to "+", so this one goes to
    // whichever widget now has the focus and presses that button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.COPERAT, QStringLiteral("+"));
    EXPECT_EQ(dialog.CVALUEX, QStringLiteral("2.0000"));
    EXPECT_EQ(dialog.CVTYPE, QStringLiteral("N"));
}

TEST_F(DialogsColumnMaths, AMixedTextBecomesANumberThatASecondPressTakes) {
    // A mouse press takes the focus from the operand before the click, whereas click() fires the
    // button without moving the focus. Both must lead to the same result, so the normalisation
    // cannot depend on the focus change alone.
    const struct {
        const char* what;
        std::function<void(COLONMATHS&)> press;
    } presses[] = {
        {"mouse", [](COLONMATHS& d) { QTest::mouseClick(d.PBEKSIButton(), Qt::LeftButton); }},
        {"button pressed with the focus still in the operand", [](COLONMATHS& d) { d.PBEKSIButton()->click(); }},
    };
    for (const auto& p : presses) {
        COLONMATHS dialog(nullptr, kTableFields);
        showForInput(dialog);
        typeOperand(dialog, QStringLiteral("12abc"));
        p.press(dialog);
        QCoreApplication::processEvents();
        ASSERT_TRUE(dialog.isVisible()) << p.what;
        EXPECT_EQ(dialog.CBVALAP()->currentText(), QStringLiteral("    12.0000")) << p.what;
        EXPECT_TRUE(dialog.CBVALAP()->hasFocus()) << p.what;
        // The field now holds "    12.0000", which has no foreign characters left, so the same
        // press finds a plain number and the type goes from "L" to "N".
        p.press(dialog);
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible()) << p.what;
        EXPECT_EQ(dialog.COPERAT, QStringLiteral("-")) << p.what;
        EXPECT_EQ(dialog.CVALUEX, QStringLiteral("12.0000")) << p.what;
        EXPECT_EQ(dialog.CVTYPE, QStringLiteral("N")) << p.what;
    }
}

TEST_F(DialogsColumnMaths, APickedColumnIsTakenAsItIs) {
    COLONMATHS dialog(nullptr, kTableFields);
    showForInput(dialog);
    QTest::keyClick(dialog.CBVALAP(), Qt::Key_Down);  // the first column of the list
    // The list starts with no entry chosen: the first Down gives STOKDA, this one KM.
    QTest::keyClick(dialog.CBVALAP(), Qt::Key_Down);
    ASSERT_EQ(dialog.CBVALAP()->currentText(), QStringLiteral("KM"));
    QTest::mouseClick(dialog.PBCARPIButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.COPERAT, QStringLiteral("*"));
    EXPECT_EQ(dialog.CVALUEX, QStringLiteral("KM"));
    EXPECT_EQ(dialog.CVTYPE, QStringLiteral("A"));
}

// The operand must be classified again after each change. If the "N" of the first entry survived,
// the letters would pass as a number.
TEST_F(DialogsColumnMaths, LettersAfterANumberAreRefused) {
    COLONMATHS dialog(nullptr, kTableFields);
    showForInput(dialog);
    typeOperand(dialog, QStringLiteral("2"));
    QTest::keyClick(dialog.CBVALAP(), Qt::Key_Tab);
    ASSERT_EQ(dialog.CVTYPE, QStringLiteral("N"));
    // Tab has moved the focus to "+", so it must come back for the new text to be left, and
    // judged, a second time.
    dialog.CBVALAP()->setFocus();
    typeOperand(dialog, QStringLiteral("abc"));
    QTest::mouseClick(dialog.PBARTIButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.CVTYPE, QStringLiteral("U"));
    EXPECT_EQ(dialog.COPERAT, QString());
}

TEST_F(DialogsColumnMaths, CancelClearsTheChoiceWhicheverWayItComes) {
    const struct {
        const char* what;
        std::function<void(COLONMATHS&)> cancel;
    } cases[] = {
        {"İptal", [](COLONMATHS& d) { QTest::mouseClick(d.PBIPTALButton(), Qt::LeftButton); }},
        {"Escape in the operand", [](COLONMATHS& d) {
             // The Tab before this has put the focus on a button, so it is set back for Escape to
             // come from the operand.
             d.CBVALAP()->setFocus();
             QTest::keyClick(d.CBVALAP(), Qt::Key_Escape);
         }},
        {"close box", [](COLONMATHS& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        COLONMATHS dialog(nullptr, kTableFields);
        showForInput(dialog);
        typeOperand(dialog, QStringLiteral("2"));
        // Leaving the field makes the type "N" first; without that, the "U" expected after
        // cancelling would be there from the start and prove nothing.
        QTest::keyClick(dialog.CBVALAP(), Qt::Key_Tab);
        ASSERT_EQ(dialog.CVTYPE, QStringLiteral("N")) << c.what;
        c.cancel(dialog);
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible()) << c.what;
        // 0 is QDialog::Rejected, so a caller that looks at the result sees a cancel by each of
        // the three ways.
        EXPECT_EQ(dialog.result(), 0) << c.what;
        EXPECT_EQ(dialog.COPERAT, QString()) << c.what;
        EXPECT_EQ(dialog.CVALUEX, QString()) << c.what;
        EXPECT_EQ(dialog.CVTYPE, QStringLiteral("U")) << c.what;
    }
}

TEST_F(DialogsColumnMaths, DivisionByTheConstantZeroIsRefusedWithAWarning) {
    // Zero is recognised by value, not spelling: "000.000" and a lone "." are refused like "0",
    // while 0.0001, the smallest step four decimals can show, passes. Adding or subtracting 0 is
    // allowed, and so is dividing by a column.
    const struct {
        const char* operand;
        char op;
        bool refused;
    } cases[] = {
        {"0", '/', true},
        {"000.000", '/', true},
        {".", '/', true},
        {"0.0001", '/', false},
        {"0", '+', false},
        {"0", '-', false},
        {"VITA1", '/', false},
    };
    for (const auto& c : cases) {
        // The record lasts for the whole test, so without this the second refused case would find
        // two messages where one is expected.
        messages_.clear();
        COLONMATHS dialog(nullptr, kTableFields);
        showForInput(dialog);
        typeOperand(dialog, QString::fromUtf8(c.operand));
        QTest::mouseClick(button(dialog, QChar(c.op)), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.isVisible(), c.refused) << c.operand << " " << c.op;
        if (c.refused) {
            // Must stop the test on failure, because the lines below index the first message.
            ASSERT_EQ(messages_.shown.size(), 1) << c.operand;
            EXPECT_EQ(messages_.shown[0].text, COLONMATHS::ZERODIVISIONTEXT);
            EXPECT_EQ(messages_.shown[0].caption, QStringLiteral("Uyarı..."));
            EXPECT_EQ(messages_.shown[0].kind, 48);
            EXPECT_EQ(messages_.shown[0].owner, &dialog);
            EXPECT_EQ(dialog.COPERAT, QString()) << c.operand;
            EXPECT_TRUE(dialog.CBVALAP()->hasFocus()) << c.operand;
            dialog.PBIPTAL();
        } else {
            EXPECT_TRUE(messages_.shown.isEmpty()) << c.operand << " " << c.op;
            EXPECT_EQ(dialog.COPERAT, QString(QChar(c.op))) << c.operand;
        }
    }
}

}  // namespace dialogs_column_maths_test
}  // namespace
