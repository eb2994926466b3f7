#pragma once
// A temporary user root holding the reference tables as the program ships them (PVNREFMAT.DBF
// enciphered as the start-up leaves it, PVNBMDESC.DBF), for the tests of the add dialogs.
#include <QFile>
#include "tests/common/build_paths.h"
#include <QString>
#include <QTest>
#include <utility>

#include <gtest/gtest.h>

#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/table_openers.h"
#include "platform/dbf/dbf_table.h"
#include "platform/grid/data_grid.h"
#include "platform/message_service.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"

namespace editingtests {

class ShippedReferenceTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        testsupport::TempUserRootTest::SetUp();
        for (const char* table : {"PVNREFMAT.DBF", "PVNBMDESC.DBF"})
            ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/") + QLatin1String(table), rootFile(table)));
        REFMATCRYPT();
    }

    QString rootFile(const char* name) const { return programState().CUSERROOT + QLatin1Char('/') + QLatin1String(name); }
    // Reads an example problem of the shipped data into the problem model; false when it is not read.
    static bool loadExample(const char* name) {
        platform::DbfTable table;
        if (!table.open(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name),
                        platform::DbfShare::Shared, platform::DbfAccess::ReadOnly))
            return false;
        APRODIZOLUSTUR reader(problemModel(), table);
        return reader.RESULT == 1;
    }

    static bool tablesClosed() { return !openedTables().OREFMAT && !openedTables().OBMDESC; }

    // A left click on a data cell of the grid (column and row from 1).
    static void clickCell(platform::DataGrid* grid, int column, int row) {
        const QPoint at = grid->cellRect(column, row).center();
        QWidget* target = grid->childAt(at);
        if (!target) target = grid;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, at));
    }

    // The closing question was asked exactly once with that text, or nothing was shown.
    static void expectClosingQuestion(const testsupport::RecordedMessages& messages, bool asked, const QString& text,
                                      const char* what) {
        if (!asked) {
            EXPECT_TRUE(messages.shown.isEmpty()) << what;
            return;
        }
        ASSERT_EQ(messages.shown.size(), 1) << what;
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı...")) << what;
        EXPECT_EQ(messages.shown[0].text, text) << what;
        EXPECT_EQ(messages.shown[0].kind, platform::mb::YesNo | platform::mb::IconQuestion | platform::mb::EscapeCancels) << what;
    }

    // Without the table the dialog is never ready: the opener's message, both tables closed again,
    // exec() ends at once with 0.
    template <typename Dialog, typename... Args>
    void expectNotReadyWithout(const char* table, testsupport::RecordedMessages& messages, Args&&... args) {
        messages.clear();
        ASSERT_TRUE(QFile::remove(rootFile(table)));
        Dialog failed(std::forward<Args>(args)...);
        EXPECT_FALSE(failed.ready());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QLatin1String(table) + QStringLiteral(" dosyası yok..!"));
        EXPECT_TRUE(tablesClosed()) << "the table opened just before is closed again";
        EXPECT_EQ(failed.exec(), 0);
        EXPECT_EQ(failed.NRESULT, 0u);
    }
};

}  // namespace editingtests
