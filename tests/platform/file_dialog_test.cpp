// Qt's own file dialog as both programs open it through the file-dialog service: its type column names
// folders and files in Turkish (the programs' own files by their extension), and the service hands back
// what the user chose in it (opened, saved and folder paths, the filter, a cancel).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "platform/file_dialog_service.h"
#include "tests/common/exact_paths.h"
#include "tests/common/modal_steps.h"
#include "tests/common/painted_text.h"
#include "tests/common/test_support.h"
#include "tests/common/whole_texts.h"
#include "tests/common/wait_until.h"

namespace {
namespace file_dialog_test {

namespace {

using platform::FileDialogRequest;

// A folder with a subfolder and files of the programs' own and of other kinds; the files hold bytes no
// type is recognised by, so that only their names tell.
struct Folder {
    QTemporaryDir dir;
    Folder() {
        QDir(dir.path()).mkdir(QStringLiteral("Data"));
        for (const char* name : {"ORNEK.PCK", "kis.pck", "ORNEK1.PKD", "RAPOR.QQQ", "BENIOKU"})
            testsupport::writeBytes(dir.filePath(QString::fromLatin1(name)), QByteArray("\x01\x02\x03\x04", 4));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// The text of the type column of `name` in the open dialog, once the dialog has read it ("" when it
// never does).
QString typeShown(QFileDialog* dialog, const QString& path) {
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!model) return {};
    QString type;
    testsupport::waitUntil([&] {
        type = model->index(path, 2).data().toString();
        return !type.isEmpty() && model->index(path, 2).isValid();
    });
    return type;
}

// Qt's dialog, not the desktop's: its filters match names in any letter case.
FileDialogRequest request(FileDialogRequest::Mode mode, const QString& directory, const QString& filter) {
    FileDialogRequest r;
    r.mode = mode;
    r.caption = QStringLiteral("Aç");
    r.directory = directory;
    r.filter = filter;
    r.caseInsensitiveFilters = true;
    return r;
}

}  // namespace

TEST(QtFileDialog, TheTypeColumnSpeaksTurkish) {
    Folder folder;
    // A text file: its type's Turkish name comes from the desktop's MIME database, here one of the test's
    // own, found before the system's.
    testsupport::writeBytes(folder.path("NOTLAR.TXT"), "merhaba\n");
    QTemporaryDir desktop;
    QDir(desktop.path()).mkpath(QStringLiteral("mime/text"));
    testsupport::writeBytes(desktop.filePath(QStringLiteral("mime/text/plain.xml")),
                            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<mime-type xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\" type=\"text/plain\">\n"
                            "  <comment>plain text document</comment>\n"
                            "  <comment xml:lang=\"tr\">deneme metin belgesi</comment>\n"
                            "</mime-type>\n");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(desktop.path()) + ":" + (dataDirs.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : dataDirs));
    QMap<QString, QString> shown;
    testsupport::ModalSteps steps({[&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        for (const char* name : {"Data", "ORNEK.PCK", "kis.pck", "ORNEK1.PKD", "RAPOR.QQQ", "BENIOKU", "NOTLAR.TXT"})
            shown.insert(QString::fromLatin1(name), typeShown(dialog, folder.path(name)));
        QTest::keyClick(dialog, Qt::Key_Escape);
    }});
    platform::QtFileDialogService service;
    const platform::FileDialogAnswer answer =
        service.chooseWithFilter(request(FileDialogRequest::Mode::OpenFile, folder.dir.path(), QStringLiteral("Tüm dosyalar (*)")));
    if (dataDirs.isEmpty())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", dataDirs);
    EXPECT_TRUE(answer.path.isEmpty());
    const QMap<QString, QString> expected{{"Data", "Klasör"},
                                          {"ORNEK.PCK", "Pelvan_Cok Veri Dosyası"},
                                          {"kis.pck", "Pelvan_Cok Veri Dosyası"},
                                          {"ORNEK1.PKD", "Ruduva_Rir Veri Dosyası"},
                                          {"RAPOR.QQQ", "QQQ dosyası"},
                                          {"BENIOKU", "Dosya"},
                                          {"NOTLAR.TXT", "deneme metin belgesi"}};
    EXPECT_EQ(shown, expected);
}

TEST(QtFileDialog, TheServiceHandsBackWhatWasChosen) {
    Folder folder;
    const QString filters = QStringLiteral("Set dosyaları (*.PCK);;Tüm dosyalar (*)");
    struct Case {
        const char* what;
        FileDialogRequest::Mode mode;
        QString selectedFilter;
        const char* typed;  // into the name field, then Enter; nullptr: Escape
        QString path, filter;
    };
    const Case cases[] = {
        {"an existing file opened", FileDialogRequest::Mode::OpenFile, {}, "kis.pck", folder.path("kis.pck"), "Set dosyaları (*.PCK)"},
        {"the second filter proposed", FileDialogRequest::Mode::OpenFile, "Tüm dosyalar (*)", "BENIOKU", folder.path("BENIOKU"),
         "Tüm dosyalar (*)"},
        {"a new file saved", FileDialogRequest::Mode::SaveFile, {}, "YENI.PCK", folder.path("YENI.PCK"), "Set dosyaları (*.PCK)"},
        {"cancelled: the proposed filter", FileDialogRequest::Mode::OpenFile, "Tüm dosyalar (*)", nullptr, {}, "Tüm dosyalar (*)"},
        {"a folder", FileDialogRequest::Mode::Directory, {}, "Data", folder.path("Data"), {}},
    };
    for (const Case& c : cases) {
        QString mode;
        testsupport::ModalSteps steps({[&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr) << c.what;
            mode = dialog->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save") : QStringLiteral("open");
            if (!c.typed) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr) << c.what;
            name->setFocus();
            QTest::keyClicks(name, QString::fromLatin1(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
        }});
        FileDialogRequest r = request(c.mode, folder.dir.path(), c.mode == FileDialogRequest::Mode::Directory ? QString() : filters);
        r.selectedFilter = c.selectedFilter;
        const platform::FileDialogAnswer answer = platform::QtFileDialogService().chooseWithFilter(r);
        EXPECT_EQ(answer.path, c.path) << c.what;
        EXPECT_EQ(answer.filter, c.filter) << c.what;
        EXPECT_EQ(mode, c.mode == FileDialogRequest::Mode::SaveFile ? "save" : "open") << c.what;
    }
}

// The data folder lies deep below the user's home ("<home>/Documents/Ruduva_Rir28 Veriler/Data"): at
// the size it opens with, the dialog shows it whole in its folder box ("Arama konumu"), as the box paints
// it in the font it has, for paths of every length around the usual one.
TEST(QtFileDialog, TheFolderBoxShowsTheDataFolderWholeAtTheOpeningSize) {
    const testsupport::ShortTemporaryDir root(QStringLiteral("fd"));
    ASSERT_TRUE(root.isValid());
    const QString below = QStringLiteral("/Documents/Ruduva_Rir28 Veriler/Data");
    // Homes of letters below the root: paths of 51 to 70 characters, as long as the usual data folder and
    // longer, the widths of their texts falling on fractions of a pixel of every size.
    for (int length = 51; length <= 70; ++length) {
        const QString folder = testsupport::folderOfLength(root.path() + QLatin1Char('/'), length, below, u'k');
        ASSERT_EQ(folder.size(), length);
        ASSERT_TRUE(testsupport::writeBytes(folder + QStringLiteral("/ORNEK1.PKD"), "x"));
        SCOPED_TRACE(folder.toStdString());
        QStringList cut;
        testsupport::ModalSteps steps({[&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            const auto* box = dialog->findChild<const QComboBox*>(QStringLiteral("lookInCombo"));
            ASSERT_NE(box, nullptr);
            testsupport::waitUntil([box, &folder] { return testsupport::paintedTexts(box).join(QString()) == folder; });
            cut = testsupport::cutFileDialogTexts(dialog);
            dialog->reject();
        }});
        platform::QtFileDialogService().choose(
            request(FileDialogRequest::Mode::OpenFile, folder, QStringLiteral("Ruduva_Rir Veri Dosyası (*.PKD)")));
        EXPECT_EQ(steps.left(), 0);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    }
}

// At a data folder of 96 characters (the folder box and the name of "Farklı Kaydet", which starts at the
// open file's full path, make the dialog grow to the width of its screen) each dialog stands whole on its
// screen, its frame and title bar too, once it has grown to its texts: "Aç...", "Farklı Kaydet" and the
// choice of a folder. The path is made 96 characters long below a temporary root directly below /tmp,
// whatever TMPDIR names.
TEST(QtFileDialog, EveryDialogOpensWholeOnTheScreenAtALongDataPath) {
    constexpr int kLength = 96;
    const testsupport::ShortTemporaryDir root(QStringLiteral("fd"));
    ASSERT_TRUE(root.isValid());
    const QString data =
        testsupport::folderOfLength(root.path() + QLatin1Char('/'), kLength, QStringLiteral("/Ruduva_Rir28 Veriler/Data"), u'k');
    ASSERT_EQ(data.size(), kLength);
    ASSERT_TRUE(testsupport::writeBytes(data + QStringLiteral("/ORNEK1.PKD"), "x"));

    struct Case {
        const char* what;
        FileDialogRequest::Mode mode;
        QString directory;
    };
    const Case cases[] = {
        {"Aç...", FileDialogRequest::Mode::OpenFile, data},
        {"Farklı Kaydet", FileDialogRequest::Mode::SaveFile, data + QStringLiteral("/ORNEK1.PKD")},
        {"a folder", FileDialogRequest::Mode::Directory, data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRect frame, available;
        testsupport::ModalSteps steps({[&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            // Grown to its texts: the size stays the same for a while.
            QSize last;
            testsupport::waitUntil([dialog, &last] {
                QTest::qWait(50);
                const bool still = dialog->size() == last;
                last = dialog->size();
                return still;
            });
            frame = dialog->frameGeometry();
            available = dialog->screen()->availableGeometry();
            dialog->reject();
        }});
        FileDialogRequest r = request(c.mode, c.directory,
                                      c.mode == FileDialogRequest::Mode::Directory ? QString()
                                                                                   : QStringLiteral("Ruduva_Rir Veri Dosyası (*.PKD)"));
        platform::QtFileDialogService().choose(r);
        EXPECT_EQ(steps.left(), 0);
        EXPECT_EQ(frame.width(), available.width()) << "grown to the screen's width by the long path";
        EXPECT_TRUE(available.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                               << frame.height() << " on a screen of " << available.width() << "x"
                                               << available.height();
    }
}

}  // namespace file_dialog_test
}  // namespace
