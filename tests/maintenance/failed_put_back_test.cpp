// A save of the nutrient definitions whose second rename fails and whose put-back fails too (the answers
// of a share that drops): the window's box says what the next start does; the next start does it and
// says so, or, while the put-back's cause is still there, says what it cannot put back; a save again in
// the same window puts the old tables back first and ends whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

#include "controls/icon_push_button.h"
#include "maintenance/nutrient_definition_dialog.h"
#include "maintenance/nutrient_definitions_window.h"
#include "maintenance_harness.h"
#include "platform/system_error.h"
#include "reference_fixture.h"
#include "tests/common/active_window.h"
#include "tests/common/modal_steps.h"
#include "tests/common/program_folders.h"

namespace {
namespace failed_put_back_test {

using maintenancetest::Snapshot;

// What happens between the failed save and the next start.
enum class Then { CauseGone, CauseStays, SavedAgain };

void PrintTo(Then then, std::ostream* os) {
    const char* names[] = {"CauseGone", "CauseStays", "SavedAgain"};
    *os << names[int(then)];
}

// The renames of the transaction fail as the steps named say, for as long as the object lives.
class RenameFaults {
public:
    explicit RenameFaults(QStringList steps) { set(std::move(steps)); }
    ~RenameFaults() { reftables::setTransactionRenameFault({}); }
    RenameFaults(const RenameFaults&) = delete;
    RenameFaults& operator=(const RenameFaults&) = delete;
    void set(QStringList steps) {
        reftables::setTransactionRenameFault([steps = std::move(steps)](const QString& step) { return steps.contains(step) ? EIO : 0; });
    }
};

struct Box {
    QString caption;
    QString text;
    bool operator==(const Box&) const = default;
};
void PrintTo(const Box& box, std::ostream* os) { *os << box.caption.toStdString() << " " << box.text.toStdString(); }

QList<Box> boxes(const testsupport::RecordedMessages& messages) {
    QList<Box> out;
    for (const auto& shown : messages.shown) out.append({shown.caption, shown.text});
    return out;
}

class FailedPutBack : public ::testing::TestWithParam<Then> {
protected:
    // A start of the program left at its selection dialog: the boxes of the start, and the tables there.
    QList<Box> start(Snapshot* atDialog) {
        run_.messages.clear();
        run_.thenInSelectionDialog([&](TOP_DLG_WIND* dialog) {
            *atDialog = maintenancetest::snapshot(run_.env.userRoot());
            QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton);
        });
        EXPECT_EQ(run_.start(), 0);
        return boxes(run_.messages);
    }

    maintenancetest::ProgramRun run_;
};

TEST_P(FailedPutBack, TheBoxSaysWhatTheNextStartDoesAndTheStartDoesItAndSaysSo) {
    const Then then = GetParam();
    const QString root = run_.env.userRoot();
    maintenancetest::installDefaultTables(root);
    const Snapshot before = maintenancetest::snapshot(root);
    const QString transaction = reftables::ReferenceTransaction::userRootFolder(root);
    const QString kept = QDir::toNativeSeparators(transaction + QStringLiteral("/eski"));
    const QString io = platform::systemErrorText(EIO);
    const QString putBack = QStringLiteral("put back ") + reftables::kNutrients;
    RenameFaults faults({QStringLiteral("replaced ") + reftables::kApplicability, putBack});

    Snapshot saved = before;
    {
        ScopedProgramFolders folders;
        folders.userRoot(root);
        folders.dataDir(root + QStringLiteral("/Data"));
        BM_EDIT_WIN window;
        ASSERT_TRUE(testsupport::showAsActiveWindow(&window));
        // Enter on a nutrient opens its definition: a new name typed, "Tamam".
        window.server()->goTo(3);
        window.grid()->setFocus();
        {
            testsupport::ModalSteps steps({[](QWidget* w) {
                auto* dialog = qobject_cast<BM_EKLE_DLG*>(w);
                ASSERT_NE(dialog, nullptr);
                dialog->SLE_BMADI()->selectAll();
                QTest::keyClicks(dialog->SLE_BMADI(), QStringLiteral("Deneme Besin"));
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            }});
            QTest::keyClick(window.grid(), Qt::Key_Return);
            EXPECT_EQ(steps.left(), 0);
        }
        ASSERT_TRUE(window.isBMCHANGE());
        run_.messages.clear();
        QTest::mouseClick(window.button(QStringLiteral("PBKAYDET")), Qt::LeftButton);
        EXPECT_EQ(boxes(run_.messages),
                  (QList<Box>{{QStringLiteral("Bilgi..."),
                               reftables::kApplicability + QStringLiteral(" dosyası değiştirilemedi: ") + io +
                                   QStringLiteral("\n\nEski tablolar geri konamadı; şu klasörde duruyorlar: ") + kept +
                                   QStringLiteral("\n\n") + reftables::kNutrients + QStringLiteral(": ") + io +
                                   QStringLiteral("\n\nProgramın bir sonraki açılışı eski tabloları yerlerine geri koyar ve "
                                                  "bunu bildirir; ondan önce bu tablolara yapılacak bir kayıt da önce "
                                                  "onları geri koyar.")}}));
        EXPECT_TRUE(window.isVisible()) << "the window stays with its edit";
        // The definitions are the new ones, the applicability the old: the set is mixed until it is put back.
        const Snapshot mixed = maintenancetest::snapshot(root);
        for (const QString& table : reftables::kTables)
            EXPECT_EQ(mixed.value(table) == before.value(table), table != reftables::kNutrients) << table.toStdString();
        ASSERT_TRUE(QFileInfo::exists(transaction + QStringLiteral("/JOURNAL")));

        run_.messages.clear();
        if (then == Then::SavedAgain) {
            faults.set({});
            QTest::mouseClick(window.button(QStringLiteral("PBKAYDET")), Qt::LeftButton);
            EXPECT_TRUE(run_.messages.shown.isEmpty());
            EXPECT_FALSE(window.isVisible()) << "the save closes the window";
            saved = maintenancetest::snapshot(root);
            for (const QString& table : reftables::kTables)
                EXPECT_EQ(saved.value(table) == before.value(table),
                          table != reftables::kNutrients && table != reftables::kApplicability)
                    << table.toStdString();
            EXPECT_FALSE(QFileInfo::exists(transaction));
        } else {
            run_.messages.answer(platform::mb::IdNo);  // "Besin maddesi tanımları değişti. ..."
            QTest::mouseClick(window.button(QStringLiteral("PBIPTAL")), Qt::LeftButton);
            EXPECT_FALSE(window.isVisible());
            faults.set(then == Then::CauseStays ? QStringList{putBack} : QStringList{});
        }
    }

    const Box told{QStringLiteral("Uyarı..."),
                   QStringLiteral("Yarım kalmış bir referans tablosu yazımı geri alındı: ") + reftables::kNutrients +
                       QStringLiteral(" ve ") + reftables::kApplicability +
                       QStringLiteral(" o yazımdan önceki hallerine döndü; o yazımın değişiklikleri tablolarda yok.\n\nKlasör: ") +
                       QDir::toNativeSeparators(root)};
    Snapshot atDialog;
    if (then == Then::CauseStays) {
        EXPECT_EQ(start(&atDialog),
                  (QList<Box>{{QStringLiteral("Hata..."),
                               QStringLiteral("Yarım kalmış bir referans tablosu yazımı geri alınamadı.\n\nEski tablolar şu "
                                              "klasörde duruyor: ") +
                                   kept + QStringLiteral("\n\n") + reftables::kNutrients + QStringLiteral(": ") + io}}));
        EXPECT_NE(atDialog, before);
        EXPECT_TRUE(QFileInfo::exists(transaction + QStringLiteral("/JOURNAL"))) << "kept for the next start";
        faults.set({});
    }
    EXPECT_EQ(start(&atDialog), then == Then::SavedAgain ? QList<Box>{} : QList<Box>{told});
    EXPECT_EQ(atDialog, saved) << "byte for byte";
    EXPECT_FALSE(QFileInfo::exists(transaction));
    // Nothing is left to tell.
    EXPECT_EQ(start(&atDialog), QList<Box>{});
    EXPECT_EQ(atDialog, saved);
}

INSTANTIATE_TEST_SUITE_P(Roads, FailedPutBack, ::testing::Values(Then::CauseGone, Then::CauseStays, Then::SavedAgain),
                         ::testing::PrintToStringParamName());

}  // namespace failed_put_back_test
}  // namespace
