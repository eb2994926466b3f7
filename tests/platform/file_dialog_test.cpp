// Qt's own file dialog as both programs open it through the file-dialog service: its type column names
// folders and files in Turkish (the programs' own files by their extension), the service hands back
// what the user chose in it (opened, saved and folder paths, the filter, a cancel), and each dialog
// opens whole on its screen, placed only once the window system shows it.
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
#include <QWindow>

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

// The moves and resizes asked of a file dialog (not the window system's own) while it is shown and the
// window system has not shown it yet: meanwhile a window manager is taking the window over, and a
// geometry asked of it races with the manager's placement (the first "Farklı Kaydet" of a session, grown
// to its texts at once, opened under Openbox at the screen's top left corner, its title bar above it).
// Besides, the size the dialog was shown at.
class PlacementsBeforeExposure : public QObject {
public:
    PlacementsBeforeExposure() { qApp->installEventFilter(this); }
    ~PlacementsBeforeExposure() override { qApp->removeEventFilter(this); }
    QStringList asked;
    QSize shown;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* dialog = qobject_cast<const QFileDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) shown = dialog->size();
        if (!dialog || event->spontaneous() || (event->type() != QEvent::Move && event->type() != QEvent::Resize))
            return false;
        const QWindow* handle = dialog->windowHandle();
        if (handle && handle->isVisible() && !handle->isExposed())
            asked << (event->type() == QEvent::Move ? QStringLiteral("moved to %1,%2").arg(dialog->x()).arg(dialog->y())
                                                    : QStringLiteral("resized to %1x%2").arg(dialog->width()).arg(dialog->height()));
        return false;
    }
};

// One opening of a file dialog through the service, until it has grown to its texts (its size stays the
// same for a while): the frame it then has, what its screen offers windows, its size when shown and
// grown, and what was asked of it before the window system showed it.
struct Opening {
    QRect frame, available;
    QSize shown, grown;
    QStringList placedEarly;
    int stepsLeft = 0;
};

Opening openGrown(const FileDialogRequest& r) {
    Opening opening;
    PlacementsBeforeExposure early;
    testsupport::ModalSteps steps({[&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        QSize last;
        testsupport::waitUntil([dialog, &last] {
            QTest::qWait(50);
            const bool still = dialog->size() == last;
            last = dialog->size();
            return still;
        });
        opening.grown = dialog->size();
        opening.frame = dialog->frameGeometry();
        opening.available = dialog->screen()->availableGeometry();
        dialog->reject();
    }});
    platform::QtFileDialogService().choose(r);
    opening.shown = early.shown;
    opening.placedEarly = early.asked;
    opening.stepsLeft = steps.left();
    return opening;
}

// The three dialogs at a data folder holding ORNEK1.PKD: "Aç...", "Farklı Kaydet" (which starts at the
// open file's full path) and the choice of a folder.
struct Dialog {
    const char* what;
    FileDialogRequest::Mode mode;
};
constexpr Dialog kDialogs[] = {
    {"Farklı Kaydet", FileDialogRequest::Mode::SaveFile},
    {"Aç...", FileDialogRequest::Mode::OpenFile},
    {"a folder", FileDialogRequest::Mode::Directory},
};

FileDialogRequest atDataFolder(FileDialogRequest::Mode mode, const QString& data) {
    if (mode == FileDialogRequest::Mode::Directory) return request(mode, data, QString());
    return request(mode, mode == FileDialogRequest::Mode::SaveFile ? data + QStringLiteral("/ORNEK1.PKD") : data,
                   QStringLiteral("Ruduva_Rir Veri Dosyası (*.PKD)"));
}

std::string frameText(const Opening& o) {
    return QStringLiteral("frame %1,%2 %3x%4 on a screen of %5x%6")
        .arg(o.frame.x()).arg(o.frame.y()).arg(o.frame.width()).arg(o.frame.height())
        .arg(o.available.width()).arg(o.available.height()).toStdString();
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

// At the usual data folder, and at one of 96 characters (the folder box and the name of "Farklı Kaydet",
// which starts at the open file's full path, make the dialog grow, at the long one to the width of its
// screen), each dialog, "Aç...", "Farklı Kaydet" and the choice of a folder, stands whole on its screen,
// its frame and title bar too, once it has grown to its texts, over an owner of the sizes the programs'
// main windows take (their opening size, none, larger than the screen); and nothing moves or resizes it
// before the window system shows it. The first opening is the first file dialog of the process when the
// case runs in one of its own. The paths are made below a temporary root directly below /tmp, whatever
// TMPDIR names.
TEST(QtFileDialog, EveryDialogOpensWholeOnTheScreenPlacedOnlyOnceShown) {
    const testsupport::ShortTemporaryDir root(QStringLiteral("fd"));
    ASSERT_TRUE(root.isValid());
    for (const int length : {60, 96}) {
        const QString data = testsupport::folderOfLength(root.path() + QLatin1Char('/'), length,
                                                         QStringLiteral("/Documents/Ruduva_Rir28 Veriler/Data"), u'k');
        ASSERT_EQ(data.size(), length);
        ASSERT_TRUE(testsupport::writeBytes(data + QStringLiteral("/ORNEK1.PKD"), "x"));
        for (const QSize ownerSize : {QSize(914, 533), QSize(), QSize(1270, 980)}) {
            QWidget owner;
            if (ownerSize.isValid()) {
                owner.resize(ownerSize);
                owner.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
            }
            for (const Dialog& d : kDialogs) {
                SCOPED_TRACE(std::string(d.what) + " at a data folder of " + std::to_string(length) + " characters" +
                             (ownerSize.isValid() ? " over an owner of " + std::to_string(ownerSize.width()) + "x" +
                                                        std::to_string(ownerSize.height())
                                                  : std::string(" without an owner")));
                FileDialogRequest r = atDataFolder(d.mode, data);
                r.owner = ownerSize.isValid() ? &owner : nullptr;
                const Opening o = openGrown(r);
                EXPECT_EQ(o.stepsLeft, 0);
                EXPECT_EQ(o.placedEarly, QStringList()) << "placed before the window system showed it";
                EXPECT_GT(o.grown.width(), o.shown.width()) << "grown to its texts";
                if (length == 96) {
                    EXPECT_EQ(o.frame.width(), o.available.width()) << "grown to the screen's width by the long path";
                }
                EXPECT_TRUE(o.available.contains(o.frame)) << frameText(o);
            }
        }
    }
}

}  // namespace file_dialog_test
}  // namespace
