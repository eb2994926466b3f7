// The number fields of the multi-mix program's dialogs, driven by real keys and clicks: a key that is no
// part of a number sounds the tone and is not shown; a text that is no number ("1.2.3") is refused by
// "Tamam" with the error box, the dialog staying open and handing nothing back; a number is taken.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>

#include "controls/icon_push_button.h"
#include "multimix/mbm_dialog.h"
#include "core/set/multimix_state.h"
#include "multimix/price_dialogs.h"
#include "multimix/production_amounts.h"
#include "platform/grid/data_grid.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/number_field_check.h"
#include "tests/common/test_support.h"

namespace {
namespace number_fields_test {

namespace {

using namespace multimix;

const QString kMismatch = QStringLiteral("Uyumsuz veri girişi...");

struct FieldCase {
    std::string name;
    // The dialog, made and not shown, with its other fields filled so that "Tamam" can take them.
    std::function<std::unique_ptr<QDialog>()> make;
    std::function<QLineEdit*(QDialog&)> field;
    std::function<QAbstractButton*(QDialog&)> ok;
    // What the dialog hands back, as text.
    std::function<QString(QDialog&)> taken;
    QString number;    // typed, then confirmed
    QString expected;  // taken after that
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

template <class D>
D& as(QDialog& d) {
    return static_cast<D&>(d);
}

FieldCase rangeCase(const std::string& name, QLineEdit* (HMFIYAT_ARALIGI_WIN::*field)() const,
                    double HMFIYAT_ARALIGI_WIN::*value) {
    return {name,
            [] {
                auto d = std::make_unique<HMFIYAT_ARALIGI_WIN>(nullptr, QVariantList{101, QStringLiteral("Arpa"),
                                                                                     QStringLiteral("10.00")});
                d->SLE_SFIYAT()->setText(QStringLiteral("20.00"));
                d->SLE_AARALIGI()->setText(QStringLiteral("1.00"));
                return std::unique_ptr<QDialog>(std::move(d));
            },
            [field](QDialog& d) { return (as<HMFIYAT_ARALIGI_WIN>(d).*field)(); },
            [](QDialog& d) { return as<HMFIYAT_ARALIGI_WIN>(d).PB_TAMAMButton(); },
            [value](QDialog& d) { return QString::number(as<HMFIYAT_ARALIGI_WIN>(d).*value); },
            QStringLiteral("12,5"),
            QStringLiteral("12.5")};
}

class MultiMixNumberFields : public ::testing::TestWithParam<FieldCase> {
protected:
    testsupport::RecordedMessages messages;
};

TEST_P(MultiMixNumberFields, RefuseWhatIsNoNumberAndTakeANumber) {
    const FieldCase& c = GetParam();
    const std::unique_ptr<QDialog> d = c.make();
    ASSERT_TRUE(testsupport::openAsActiveDialog(d.get()));
    QDialog* dialog = d.get();
    testsupport::checkNumberField(*d,
                                  {c.field(*d), c.ok(*d), [&c, dialog] { return c.taken(*dialog); }, c.number,
                                   c.expected},
                                  messages);
}

INSTANTIATE_TEST_SUITE_P(
    , MultiMixNumberFields,
    ::testing::Values(
        rangeCase("price_range_start", &HMFIYAT_ARALIGI_WIN::SLE_BFIYATI, &HMFIYAT_ARALIGI_WIN::NBASLA),
        rangeCase("price_range_end", &HMFIYAT_ARALIGI_WIN::SLE_SFIYAT, &HMFIYAT_ARALIGI_WIN::NSON),
        rangeCase("price_range_step", &HMFIYAT_ARALIGI_WIN::SLE_AARALIGI, &HMFIYAT_ARALIGI_WIN::NAARA),
        FieldCase{"similar_raw_material_price",
                  [] {
                      auto d = std::make_unique<BEN_HM_DLG>(nullptr, QVariantList{101, QStringLiteral("Arpa")});
                      d->SLE_BYM_ADI()->setText(QStringLiteral("Arpa 2"));
                      return std::unique_ptr<QDialog>(std::move(d));
                  },
                  [](QDialog& d) { return as<BEN_HM_DLG>(d).SLE_BYMFIATI(); },
                  [](QDialog& d) { return as<BEN_HM_DLG>(d).PB_TAMAMButton(); },
                  [](QDialog& d) { return as<BEN_HM_DLG>(d).SBYMFIYATI; }, QStringLiteral("12,5"),
                  QStringLiteral("12.500")},
        FieldCase{"macro_nutrient_value",
                  [] {
                      return std::unique_ptr<QDialog>(std::make_unique<multimix::MM_MBM_WIND>(
                          nullptr, QStringLiteral("Arpa->KM Değerini Giriniz:"), QStringLiteral("88.0000")));
                  },
                  [](QDialog& d) { return as<multimix::MM_MBM_WIND>(d).MBM_EDIT(); },
                  [](QDialog& d) { return as<multimix::MM_MBM_WIND>(d).PBTAMAMButton(); },
                  [](QDialog& d) { return as<multimix::MM_MBM_WIND>(d).CTXTVAL; }, QStringLiteral("90,5"),
                  QStringLiteral("90.5000")}),
    ::testing::PrintToStringParamName());

// The production amounts' grid: a letter sounds the tone and leaves the amount; an amount that is no
// number is refused with the error box, whether Enter or a click on "Tamam" ends its edit, and the
// dialog stays open with the amount as it was; a number is taken.
TEST(MultiMixProductionAmounts, RefuseWhatIsNoNumberAndTakeANumber) {
    testsupport::RecordedMessages messages;
    MultiMixState set;
    set.AFORMULSET = {{"BR10", "2.500", "BR10.PKD"}, {"YUM", "4.000", "YUM.PKD"}};
    FPROD_IMP_WIND d(nullptr, set.AFORMULSET, std::nullopt);
    ASSERT_TRUE(testsupport::openAsActiveDialog(&d));
    platform::DataGrid* grid = d.BROWSER();
    const platform::ArrayServer& server = *grid->server();
    const auto amount = [&server](int rec) { return server.value(rec, "IVALUE").toString().trimmed(); };

    testsupport::clickGridCell(grid, 2, 1);
    QTest::keyClicks(grid, QStringLiteral("w"));
    ASSERT_EQ(messages.tones.size(), 1);
    if (QLineEdit* editor = grid->cellEditor()) {
        EXPECT_EQ(editor->text().trimmed(), QStringLiteral("2.500"));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(amount(1), QStringLiteral("2.500"));
    EXPECT_TRUE(messages.shown.isEmpty());

    for (const bool byOk : {false, true}) {
        SCOPED_TRACE(byOk ? "Tamam" : "Enter");
        messages.clear();
        testsupport::clickGridCell(grid, 2, 1);
        QTest::keyClicks(grid, QStringLiteral("1"));
        QLineEdit* editor = grid->cellEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral(".2.3"));
        EXPECT_TRUE(messages.tones.isEmpty());
        if (byOk) QTest::mouseClick(d.okButton(), Qt::LeftButton);
        else QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
        EXPECT_EQ(messages.shown[0].text, kMismatch);
        EXPECT_EQ(amount(1), QStringLiteral("2.500"));
        EXPECT_TRUE(d.isVisible()) << "the dialog stays";
        EXPECT_TRUE(d.AKPQUANT.isEmpty());
    }

    messages.clear();
    testsupport::clickGridCell(grid, 2, 2);
    QTest::keyClicks(grid, QStringLiteral("7"));
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.AKPQUANT, (QList<FormulaAmount>{{"BR10", "2.500"}, {"YUM", "7.000"}}));
}

}  // namespace

}  // namespace number_fields_test
}  // namespace
