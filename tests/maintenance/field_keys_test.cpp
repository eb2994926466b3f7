// A key on a selected value in the one-feedstuff form of the maintenance application, each key of the
// table of tests/common/field_keys.h, in each kind of its fields: the price (a number field of a
// dialog), the name (a text field) and an actual value of its nutrient grid (a number cell). What the
// field holds after the key and after Tab, and what "Kaydet" then hands over to the matrix window:
// nothing where nothing changed (the form closes as "İptal" closes it), the typed character where one
// was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include "controls/icon_push_button.h"
#include "core/text/number_text.h"
#include "maintenance/feedstuff_form.h"
#include "reference_fixture.h"
#include "tests/common/active_window.h"
#include "tests/common/field_keys.h"
#include "tests/common/grid_clicks.h"
#include "tests/maintenance/feedstuff_form_driver.h"

namespace {
namespace field_keys_test {

namespace {

using maintenance::YM_YAZ_WIND;
using testsupport::FieldKey;

QString n11(const char* text) { return QString::fromLatin1(text).rightJustified(11); }

enum class Field { Price, Name, ActualValue };

class MaintenanceFieldKeys : public maintenancetest::ReferenceRootTest {
protected:
    void SetUp() override {
        maintenancetest::ReferenceRootTest::SetUp();
        const QList<platform::FieldSpec> fields = {{"KOD", 'N', 3, 0},    {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
                                                   {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0},  {"KM", 'C', 11, 0},
                                                   {"HP", 'C', 11, 0}};
        matrix_ = std::make_unique<platform::ArrayServer>(
            fields, QList<platform::ArrayServer::Row>{
                        {1, "Mısır", n11("9.500"), true, "Tahıl", n11("88.0000"), n11("8.5000")}});
        maintenance::feedstuffHandOver() = {};
    }
    void TearDown() override {
        form_.reset();
        maintenance::feedstuffHandOver() = {};
        maintenancetest::ReferenceRootTest::TearDown();
    }

    // The form over Mısır, the field's whole value selected in its line edit (the grid's: in the cell
    // editor that F2 opens on HP's actual value).
    QLineEdit* openOn(Field field) {
        form_ = std::make_unique<YM_YAZ_WIND>(nullptr, matrix_.get(), 1);
        EXPECT_TRUE(testsupport::openAsActiveDialog(form_.get()));
        QLineEdit* edit = nullptr;
        if (field == Field::ActualValue) {
            maintenancetest::enterToFormGrid(form_.get());
            QZY_BBROWSER* grid = form_->BROWSER();
            const QPoint at = grid->cellRect(6, maintenancetest::formRowOf(form_.get(), QStringLiteral("HP"))).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, at));
            QTest::keyClick(grid, Qt::Key_F2);
            edit = grid->cellEditor();
        } else {
            edit = field == Field::Price ? form_->FIATI() : form_->YM_ADI();
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->selectAll();
        }
        return edit;
    }
    QString actualHp() const {
        const platform::ArrayServer* s = form_->BROWSER()->server();
        return s->value(maintenancetest::formRowOf(form_.get(), QStringLiteral("HP")), 6).toString();
    }

    std::unique_ptr<platform::ArrayServer> matrix_;
    std::unique_ptr<YM_YAZ_WIND> form_;
};

class MaintenanceFieldKeysTable : public MaintenanceFieldKeys, public ::testing::WithParamInterface<FieldKey> {};

TEST_P(MaintenanceFieldKeysTable, AKeyOnASelectedValueAndWhatKaydetHandsOver) {
    const FieldKey& key = GetParam();
    const struct {
        const char* what;
        Field field;
        bool number;
        QString value;        // as the form shows it
        QString afterLeaving;  // when the key typed its character
    } fields[] = {
        {"price", Field::Price, true, n11("9.500"), n11("5.000")},
        {"name", Field::Name, false, QStringLiteral("Mısır"), QString::fromLatin1(key.text)},
        {"actual value", Field::ActualValue, true, QStringLiteral("8.5000"), n11("5.0000")},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        maintenance::feedstuffHandOver() = {};
        QLineEdit* edit = openOn(f.field);
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(edit->text(), f.value);
        testsupport::expectKeyOnSelectedText(edit, key, f.number, messages_);
        if (HasFatalFailure()) return;
        const bool types = key.in(f.number).types;

        QTest::keyClick(edit, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();  // the grid commits from the event queue
        const QString left = f.field == Field::ActualValue ? actualHp()
                             : f.field == Field::Price    ? form_->FIATI()->text()
                                                          : form_->YM_ADI()->text();
        EXPECT_EQ(left, types ? f.afterLeaving : f.field == Field::ActualValue ? n11("8.5000") : f.value);
        EXPECT_EQ(form_->changed(), types);

        QTest::mouseClick(form_->PBKAYDETButton(), Qt::LeftButton);
        EXPECT_FALSE(form_->isVisible()) << "Kaydet closes the form";
        EXPECT_TRUE(messages_.shown.isEmpty());
        const maintenance::FeedstuffHandOver& handed = maintenance::feedstuffHandOver();
        if (!types) {
            EXPECT_FALSE(handed.CYMYAZADI.has_value() || handed.CYMYAZFIAT.has_value() || handed.AYMYAZBM.has_value())
                << "nothing is handed over";
            continue;
        }
        ASSERT_TRUE(handed.CYMYAZFIAT.has_value() && handed.CYMYAZADI.has_value() && handed.AYMYAZBM.has_value());
        EXPECT_EQ(*handed.CYMYAZFIAT, f.field == Field::Price ? n11("5.000") : n11("9.500"));
        EXPECT_EQ(*handed.CYMYAZADI, f.field == Field::Name ? QString::fromLatin1(key.text) : QStringLiteral("Mısır"));
        QString handedHp;
        for (const maintenance::FeedstuffNutrientRow& row : *handed.AYMYAZBM)
            if (row.abbreviation.trimmed() == QStringLiteral("HP")) handedHp = row.actual;
        EXPECT_EQ(numberTextValue(handedHp), f.field == Field::ActualValue ? 5.0 : 8.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, MaintenanceFieldKeysTable, ::testing::ValuesIn(testsupport::kFieldKeys),
                         ::testing::PrintToStringParamName());

// A paste without a digit over the selected price (Ctrl+V, and the context menu's item): the filter would
// leave nothing of it, so the price stays as it was, selected, with the tone; "Kaydet" hands nothing over.
TEST_F(MaintenanceFieldKeys, APasteTheFilterTakesAllOutOfKeepsThePrice) {
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "context menu" : "Ctrl+V");
        maintenance::feedstuffHandOver() = {};
        QLineEdit* price = openOn(Field::Price);
        QApplication::clipboard()->setText(QStringLiteral("kg"));
        messages_.clear();
        ASSERT_TRUE(testsupport::pasteIntoField(price, byMenu));
        EXPECT_EQ(price->text(), n11("9.500"));
        EXPECT_EQ(price->selectedText(), n11("9.500"));
        EXPECT_EQ(messages_.tones.size(), 1);
        EXPECT_FALSE(form_->changed());
        QTest::mouseClick(form_->PBKAYDETButton(), Qt::LeftButton);
        EXPECT_FALSE(form_->isVisible());
        EXPECT_FALSE(maintenance::feedstuffHandOver().CYMYAZFIAT.has_value()) << "nothing is handed over";
    }
}

}  // namespace

}  // namespace field_keys_test
}  // namespace
