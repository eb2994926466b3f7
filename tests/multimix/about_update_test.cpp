// The About box of the multi-mix program, and the update window as its shell opens it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "multimix/about_box.h"
#include "multimix/main_menu.h"
#include "multimix/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "update/ftp_window.h"

namespace {
namespace about_update_test {

namespace {

// The dialog is built but not shown here, so these checks read what its constructor alone sets up.
// How the box looks once painted is left to the next test.
TEST(MultiMixAbout, TextsFontsAndBoxesAsTheProgramShowsThem) {
    multimix::PCKHAKKINDA about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Hakkında..."));
    EXPECT_EQ(multimix::PCKHAKKINDA::description(), QStringLiteral("Pelvan_Cok 1.1 hakkında..."));
    EXPECT_FALSE(about.windowIcon().isNull());
    struct Text {
        int number;
        const char* text;
        const char* family;  // "" for the dialog's font
        int points;
        bool bold, italic, underline;
    };
    // Texts are compared exactly, so the leading space of 100 and the double space inside 107
    // count. The text of 106 is three lines of one space each.
    const Text texts[] = {
        {100, " Pelvan_Cok S 1.1", "Arial", 14, true, false, false},
        {101, "EN DÜŞÜK MALİYETLİ COKLU KARMA", "Arial", 10, true, false, false},
        {107, "YEM  FORMÜLÜ HAZIRLAMA PROGRAMI", "Arial", 10, true, false, false},
        {102, "Pelvan_Cok Geliştirme Ekibi", "Times New Roman", 11, false, true, true},
        {108, "Kullanım Şartları:", "", 8, false, false, false},
        {106, " \n \n ", "", 8, false, false, false},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.number);
        QLabel* label = about.textControl(t.number);
        // The pointer is dereferenced from here on, so a missing control ends the whole test. The
        // trace above names its number in the failure.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(t.text));
        const QFont font = label->font();
        // The first character of family decides: for "" the label must follow the dialog's own
        // family, whatever that is on the machine running the test.
        EXPECT_EQ(font.family(), *t.family ? QString::fromUtf8(t.family) : about.font().family());
        EXPECT_EQ(font.pointSize(), t.points);
        EXPECT_EQ(font.bold(), t.bold);
        EXPECT_EQ(font.italic(), t.italic);
        EXPECT_EQ(font.underline(), t.underline);
    }
    // These three are checked for presence alone, so a change of their wording does not fail the
    // test.
    for (int number : {103, 104, 105}) EXPECT_NE(about.textControl(number), nullptr);
    // The product line and the terms of use: black on one brush, raised and sunken.
    for (int number : {100, 106}) {
        // No null check is needed, because 100 and 106 are both in the table above, where a
        // missing label has already ended the test.
        QLabel* box = about.textControl(number);
        // Without this flag the label would not fill itself with its Window colour, and the
        // palette check below would say nothing about what is seen.
        EXPECT_TRUE(box->autoFillBackground());
        EXPECT_EQ(box->palette().color(QPalette::Window), multimix::PCKHAKKINDA::boxColour());
        EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    EXPECT_EQ(about.textControl(100)->frameShadow(), QFrame::Raised);
    EXPECT_EQ(about.textControl(106)->frameShadow(), QFrame::Sunken);
    // The button shows only its picture.
    ICONPUSHBUTTON* ok = about.okButton();
    EXPECT_TRUE(ok->text().isEmpty());
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Tamam"));
    // Reading through an empty optional is undefined, so this has to stop the test before the
    // resource name is looked at.
    ASSERT_TRUE(ok->iconUp().has_value());
    EXPECT_EQ(ok->iconUp()->resourceName(), QStringLiteral("PVNOK2"));
}

TEST(MultiMixAbout, TamamEndsWithOneAndTheBoxIsPainted) {
    multimix::PCKHAKKINDA about;
    ASSERT_TRUE(testsupport::openAsActiveDialog(&about));
    // The terms box is painted in its brush under the three blank lines.
    QLabel* terms = about.textControl(106);
    const QImage picture = about.grab().toImage();
    // The label's geometry is in its parent's coordinates. It serves as a pixel of the dialog's
    // picture as long as the label is a direct child and one logical pixel is one image pixel.
    const QPoint inside = terms->geometry().center();
    EXPECT_EQ(picture.pixelColor(inside), multimix::PCKHAKKINDA::boxColour());
    // Starts at -1, which is neither Rejected (0) nor Accepted (1), so a click that finishes
    // nothing fails the check below.
    int result = -1;
    QObject::connect(&about, &QDialog::finished, [&](int r) { result = r; });
    QTest::mouseClick(about.okButton(), Qt::LeftButton);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(about.isVisible());
}

// The update window of the multi-mix program proposes its own pair, on its own background, whatever
// else lies in the program folder.
TEST(MultiMixUpdate, AlwaysTheMultiMixPair) {
    for (bool singleMixBeside : {false, true}) {
        SCOPED_TRACE(singleMixBeside);
        // A new folder for each round keeps the second program's file out of the round that must
        // not have it.
        QTemporaryDir programs;
        ASSERT_TRUE(testsupport::writeBytes(programs.filePath(QStringLiteral("Pelvan_Riz10")), "program"));
        if (singleMixBeside) { ASSERT_TRUE(testsupport::writeBytes(programs.filePath(QStringLiteral("Ruduva_Rir28")), "program")); }
        const update::UpdateVariant variant = update::multiMixVariant(programs.path());
        // The expected values do not depend on singleMixBeside, and that is the point of running
        // both rounds.
        EXPECT_EQ(variant.PROGFILE, QStringLiteral("Pelvan_Riz10"));
        EXPECT_EQ(variant.SETUPFILE, QStringLiteral("PVN_Dod28-setup-MB.exe"));
        EXPECT_EQ(variant.background, QColor(174, 174, 255));
    }
}

// "Programı Güncelle" opens the window modal and centred over the shell, with the child windows left
// open.
TEST(MultiMixUpdate, ShellOpensTheWindowModalCentredChildrenStay) {
    testsupport::RecordedMessages messages;
    resetProgramState();
    multimix::MM_SSHELLWINDOW shell(problemModel());
    shell.resize(900, 640);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    auto* child = new QWidget;
    child->setObjectName(QStringLiteral("OALL_ING_WIN"));
    // The checks after the update window has closed find this child by its object name through
    // GETDWINDOW and count it in the MDI area.
    shell.ADDCHILD(child);
    shell.addChildWindow(child);

    QString setup, program;
    QColor background;
    bool modal = false;
    QPoint centre;
    int children = -1;
    // Has to exist before the command is chosen, since the step runs while chooseCommand is still
    // waiting on the modal window. It copies what it sees into locals for checking afterwards, and
    // its Escape lets the command return.
    testsupport::ModalSteps steps({[&](QWidget* dialog) {
        auto* window = qobject_cast<update::FTPWIN*>(dialog);
        ASSERT_NE(window, nullptr);
        setup = window->SETUPFILE;
        program = window->PROGFILE;
        background = window->palette().color(QPalette::Window);
        modal = window->isModal();
        centre = window->frameGeometry().center();
        children = int(shell.mdiArea()->subWindowList().size());
        QTest::keyClick(window, Qt::Key_Escape);
    }});
    ASSERT_TRUE(shell.menu()->chooseCommand(multimix::mainmenu::kUpdate));

    EXPECT_EQ(steps.met().size(), 1);
    EXPECT_EQ(setup, QStringLiteral("PVN_Dod28-setup-MB.exe"));
    EXPECT_EQ(program, QStringLiteral("Pelvan_Riz10"));
    EXPECT_EQ(background, QColor(174, 174, 255));
    EXPECT_TRUE(modal);
    // manhattanLength adds the horizontal and vertical distances, so 2 pixels across and 2 down
    // still pass while 3 and 2 do not. The slack absorbs the rounding of centres to whole pixels.
    EXPECT_LE((centre - shell.frameGeometry().center()).manhattanLength(), 4);
    EXPECT_EQ(children, 1);
    EXPECT_EQ(shell.GETDWINDOW(QStringLiteral("OALL_ING_WIN")), child);
    EXPECT_EQ(shell.mdiArea()->subWindowList().size(), 1);
}

}  // namespace

}  // namespace about_update_test
}  // namespace
