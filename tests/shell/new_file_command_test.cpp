// The shell's "Yeni..." command end to end on a real shell over the shipped reference tables: the
// dialog creates and registers the file, the shell opens it with the nutrient rows of the chosen
// animal type; a cancelled dialog leaves the open problem and the code list as they were.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "platform/dbf/dbf_table.h"
#include "shell/new_file_command.h"
#include "shell/new_problem_file.h"
#include "shell/shell_window.h"
#include "tests/common/modal_steps.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/user_data_root.h"

namespace {
namespace new_file_command_test {

namespace {

// The shipped tables are copied from here into the test's own folder, so a test that changes a
// table leaves the originals alone.
const QString kDefaultData = buildpaths::path(buildpaths::kDefaultDataDir);

class NewFileCommandTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function alone, so the failure has
        // to be asked for before going on.
        if (HasFatalFailure()) return;
        for (const char* table : shellfixtures::kReferenceTables) {
            const QString name = QString::fromLatin1(table);
            // QFile::copy() does not overwrite, so this also fails when a table of that name is
            // already in the folder.
            ASSERT_TRUE(QFile::copy(kDefaultData + QLatin1Char('/') + name, dir_.filePath(name))) << table;
        }
        // Runs after the tables are in place and has to succeed before a test builds its shell.
        ASSERT_TRUE(FKODDFKONTROL());
    }

    // Ties the new-file feature to a shell at two points: the filling of a new problem for its
    // animal type, and the extension that installs the command.
    static ShellHooks hooks() {
        ShellHooks h;
        h.fillNewProblem = fillNewProblemForAnimalType;
        h.extensions.push_back(installNewFileCommand);
        return h;
    }

    // Answers the next new-file dialog with an animal-type index, a code and a file name, for the life of
    // the object.
    [[nodiscard]] static std::unique_ptr<testsupport::ModalSteps> answerDialog(int animalIndex, const QString& code,
                                                                               const QString& file, bool confirm) {
        // The step runs later, from inside the dialog's modal loop, so the lambda copies its
        // arguments. The caller has to keep the returned object in a variable until the command
        // has returned.
        return std::make_unique<testsupport::ModalSteps>(QList<testsupport::ModalSteps::Step>{[=](QWidget* w) {
            auto* dialog = qobject_cast<YENIDOSYADLG*>(w);
            ASSERT_NE(dialog, nullptr);
            // Index 0 is the prompt and stands for no animal type; 1 is the first type.
            dialog->CB_HTURU()->setCurrentIndex(animalIndex);
            dialog->SLE_KYKODU()->setText(code);
            dialog->SLE_DADI()->setText(file);
            if (confirm)
                dialog->PBTAMAMButton()->click();
            else
                dialog->PBIPTALButton()->click();
        }});
    }

    // Names in the rows are padded to a fixed width, so they are trimmed for comparison.
    static QStringList nutrientNames() {
        QStringList names;
        for (const BMGIRROW& row : problemModel().ABMGIR) names << row.BMNAME.trimmed();
        return names;
    }

    testsupport::RecordedMessages messages_;
};

TEST_F(NewFileCommandTest, NewFileIsCreatedRegisteredAndOpenedWithTheAnimalTypesNutrients) {
    SSHELLWINDOW shell(problemModel(), 1, hooks());
    // Has to exist before runCommand(), which does not return until the dialog is closed.
    const auto answer = answerDialog(1, QStringLiteral("BR1"), QStringLiteral("tavuk"), true);
    ASSERT_TRUE(shell.runCommand(QStringLiteral("YENIDOSYAGIR")));

    // The typed "tavuk" is stored in capitals with .PKD added.
    const QString path = programState().CDATADIR + QStringLiteral("/TAVUK.PKD");
    EXPECT_TRUE(QFileInfo::exists(path));
    // Canonical paths make two spellings of one file equal. They are empty for a missing file,
    // which is why the file's existence is checked first.
    EXPECT_EQ(QFileInfo(problemModel().CPROBFILE).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    bool listed = false;
    for (const auto& entry : shell.AFKODLIST()) listed = listed || entry.first == QStringLiteral("BR1");
    EXPECT_TRUE(listed) << "the shell's formula-code list holds the new code";

    const QStringList names = nutrientNames();
    // Two reserved rows and at least one of the animal type; fatal, as the names are read by index
    // below.
    ASSERT_GE(names.size(), 3) << "the first animal type has applicable nutrients besides the reserved rows";
    EXPECT_EQ(names.at(0), QStringLiteral("AGIRLIK"));
    EXPECT_EQ(names.at(1), QStringLiteral("KM"));
    // The set drops duplicates, so equal sizes mean that no name comes twice.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << "each nutrient once";
    // Back at 0, the value for no type, once the new file has been filled.
    EXPECT_EQ(newAnimalType(shell), 0) << "the chosen type is used once";
}

TEST_F(NewFileCommandTest, NewFileWithoutAnimalTypeStartsWithoutNutrients) {
    SSHELLWINDOW shell(problemModel(), 1, hooks());
    const auto answer = answerDialog(0, QStringLiteral("BOS"), QStringLiteral("bos"), true);
    ASSERT_TRUE(shell.runCommand(QStringLiteral("YENIDOSYAGIR")));
    EXPECT_TRUE(QFileInfo::exists(programState().CDATADIR + QStringLiteral("/BOS.PKD")));
    EXPECT_FALSE(problemModel().CPROBFILE.isEmpty());
    // Without a type even the reserved rows AGIRLIK and KM are left out.
    EXPECT_EQ(nutrientNames(), QStringList());
}

TEST_F(NewFileCommandTest, CancelledDialogCreatesAndRegistersNothing) {
    SSHELLWINDOW shell(problemModel(), 1, hooks());
    const auto before = shell.AFKODLIST().size();
    // The entries are valid, so the button is the one thing that keeps the file from being made.
    const auto answer = answerDialog(1, QStringLiteral("X1"), QStringLiteral("vazgec"), false);
    // Cancelling is not a failure of the command: it still reports true.
    ASSERT_TRUE(shell.runCommand(QStringLiteral("YENIDOSYAGIR")));
    EXPECT_FALSE(QFileInfo::exists(programState().CDATADIR + QStringLiteral("/VAZGEC.PKD")));
    EXPECT_EQ(shell.AFKODLIST().size(), before);
    EXPECT_TRUE(problemModel().CPROBFILE.isEmpty());
}

}  // namespace

}  // namespace new_file_command_test
}  // namespace
