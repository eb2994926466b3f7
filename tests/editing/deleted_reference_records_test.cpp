// Records marked deleted in the reference tables are no feedstuffs or nutrients: the add-feedstuff and
// add-nutrient dialogs list none of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <memory>

#include "tests/common/working_problem.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/add_nutrient_dialog.h"
#include "platform/dbf/dbf_table.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/editing/shipped_reference.h"

namespace {
namespace deleted_reference_records_test {

namespace {

// Marks one feedstuff and one nutrient deleted in the reference tables, then opens both add
// dialogs and checks that these names are gone and the lists are one entry shorter. The marking
// opens each table exclusively, so it comes before either dialog is created. The feedstuff list is
// read after a group has been picked by key, the nutrient list after an example problem has been
// loaded.
class EditingDeletedReferenceRecords : public editingtests::ShippedReferenceTest {
protected:
    // Marks deleted the record of the table whose text field `field` reads `value`; false when none does.
    bool markDeleted(const char* table, const char* field, const QString& value) {
        platform::DbfTable t;
        // A table that cannot be opened for exclusive writing gives false as well, so the ASSERT
        // on the call stops the test before a dialog is judged against unchanged data.
        if (!t.open(rootFile(table), platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite)) return false;
        const int pos = t.fieldPos(QString::fromLatin1(field));
        for (t.goTop(); !t.eof(); t.skip()) {
            // The text is trimmed before comparing, so blanks around the stored value do not
            // matter. Only the first match is marked; the loop ends there.
            if (t.textGet(pos).trimmed() != value) continue;
            return t.deleteRecord() && t.commit();
        }
        return false;
    }
    testsupport::RecordedMessages messages;
};

TEST_F(EditingDeletedReferenceRecords, AddDialogsListNoDeletedRecord) {
    ASSERT_TRUE(markDeleted("PVNREFMAT.DBF", "YM_ADI", QStringLiteral("Arpa")));
    ASSERT_TRUE(markDeleted("PVNBMDESC.DBF", "ABRRE", QStringLiteral("HP")));
    {
        // The inner block destroys this dialog before the example is loaded and the next one
        // opens.
        DATADLGSENSITIVESEARCH dialog(problemModel());
        ASSERT_TRUE(dialog.ready());
        ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
        QComboBox* groups = dialog.CBGROUPS();
        groups->setFocus(Qt::TabFocusReason);
        QTest::keyClick(groups, Qt::Key_Down);  // "HEPSİ"
        QCoreApplication::processEvents();
        ASSERT_EQ(groups->currentIndex(), 1);
        platform::ArrayServer& list = *dialog.BROWSER()->server();
        QStringList names;
        // Visible positions are translated to record numbers by recNoAt, because the rows on show
        // need not be the server's records 1, 2, 3 and so on. The nutrient list below is read
        // straight by record number.
        for (int p = 1; p <= list.visibleCount(); ++p) names.append(list.value(list.recNoAt(p), "YMNAME").toString().trimmed());
        EXPECT_EQ(names.size(), 30) << "31 shipped, one deleted";
        EXPECT_FALSE(names.contains(QStringLiteral("Arpa")));
        EXPECT_TRUE(names.contains(QStringLiteral("Buğday")));
    }
    ASSERT_TRUE(loadExample("ORNEK1.PKD"));
    BBESMADEKLE_DLG dialog(problemModel());
    ASSERT_TRUE(dialog.ready());
    ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
    platform::ArrayServer& list = *dialog.BROWSER()->server();
    QStringList names;
    for (int rec = 1; rec <= list.recCount(); ++rec) names.append(list.value(rec, "BMNAME").toString().trimmed());
    EXPECT_EQ(names.size(), 17) << "18 shipped, one deleted";
    EXPECT_FALSE(names.contains(QStringLiteral("HP")));
    EXPECT_TRUE(names.contains(QStringLiteral("KM")));
    // Neither dialog may report the deleted records to the user; they are left out silently.
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace

}  // namespace deleted_reference_records_test
}  // namespace
