// Qt's own texts in Turkish, whatever the system's language: the standard buttons of a message box, the
// buttons of a file dialog and the context menu of a text field, read from the widgets themselves.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "platform/qt_translation.h"

namespace {
namespace qt_translation_test {

namespace {

// Installs the translation for one test and takes it away afterwards, so other tests see Qt as usual.
class QtTranslationTest : public ::testing::Test {
protected:
    // A failed assertion here makes the test body be skipped, but TearDown still runs, then with a
    // null translator.
    void SetUp() override {
        translator = platform::installQtTurkishTranslation();
        ASSERT_NE(translator, nullptr) << "qtbase_tr.qm is not in " << platform::qtTranslationsFolder().toStdString()
                                       << " (Debian package qt6-translations-l10n)";
    }
    void TearDown() override {
        // The application keeps only a pointer to an installed translator, so it is taken out
        // before the object is deleted. The test for null covers a failed SetUp; deleting null
        // does nothing.
        if (translator) QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QTranslator* translator = nullptr;
};

}  // namespace

TEST_F(QtTranslationTest, MessageBoxStandardButtonsAreTurkish) {
    // The box is built after SetUp, so its button texts are looked up with the translation already
    // installed.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Uyarı..."), QStringLiteral("Soru"),
                    QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Retry);
    const struct {
        QMessageBox::StandardButton button;
        QString english;
    } cases[] = {{QMessageBox::Ok, "OK"},
                 {QMessageBox::Yes, "&Yes"},
                 {QMessageBox::No, "&No"},
                 {QMessageBox::Cancel, "Cancel"},
                 {QMessageBox::Retry, "Retry"}};
    // Catches a button left in Qt's English source text, whatever the Turkish word is. Retry is
    // checked only here; the other four are also compared with exact words below.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english.toStdString());
        ASSERT_NE(box.button(c.button), nullptr);
        const QString text = box.button(c.button)->text();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_NE(text, c.english);
    }
    // The ampersand marks the keyboard mnemonic and may stand anywhere in the text, so it is
    // dropped: "&Tamam" and "Tamam" both pass.
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove('&'), QStringLiteral("Tamam"));
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Evet"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), QStringLiteral("Hayır"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), QStringLiteral("İptal"));
}

TEST_F(QtTranslationTest, FileDialogAndTextFieldMenuAreTurkish) {
    QFileDialog dialog(nullptr, QStringLiteral("Aç..."));
    // A native dialog would have no Qt button box to find, so the widget version is chosen before
    // looking for its children.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("İptal"));
    ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text().remove('&'), QStringLiteral("Aç"));

    QLineEdit edit;
    // The caller owns the menu that Qt creates here, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // An action's text may carry its shortcut after a tab: "&Kopyala\tCtrl+C" becomes "Kopyala",
    // which the checks below can match whole.
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text().remove('&').section('\t', 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Kopyala"))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Yapıştır"))) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Copy")));
}

}  // namespace qt_translation_test
}  // namespace
