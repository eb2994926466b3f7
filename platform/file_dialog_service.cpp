#include "platform/file_dialog_service.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QMutex>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

#include "platform/window_placement.h"

namespace platform {
namespace {
FileDialogService* g_fileDialogs = nullptr;

// The Turkish comment of a MIME type in the desktop's shared MIME database ("" when it has none).
QString turkishMimeComment(const QString& name) {
    static QMutex mutex;
    static QHash<QString, QString> known;
    const QMutexLocker lock(&mutex);
    if (const auto it = known.constFind(name); it != known.constEnd()) return *it;
    QString comment;
    const QString path =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime/") + name + QStringLiteral(".xml"));
    if (QFile file(path); !path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        while (comment.isEmpty() && xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("mime-type")) continue;  // its children follow
            if (xml.name() == QLatin1String("comment") &&
                xml.attributes().value(QLatin1String("xml:lang")) == QLatin1String("tr"))
                comment = xml.readElementText().trimmed();
            else
                xml.skipCurrentElement();
        }
    }
    known.insert(name, comment);
    return comment;
}

class TurkishFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override { return fileTypeText(info); }
};

// Whether the box is the dialog's folder box ("Arama konumu"): its items are folders (their URLs beside
// them), and it shows the whole path of the folder it looks in, shortened in the middle when it lacks room.
bool isFolderBox(const QComboBox& combo) {
    return combo.itemData(combo.currentIndex(), Qt::UserRole + 1).metaType().id() == QMetaType::QUrl;
}

// The style option a combo box paints itself with (QComboBox::initStyleOption is the box's own).
struct ComboPaintOption : QComboBox {
    static QStyleOptionComboBox of(const QComboBox& combo) {
        QStyleOptionComboBox option;
        (combo.*&ComboPaintOption::initStyleOption)(&option);
        return option;
    }
};

// The room a combo box of the dialog lacks to show its text whole (the folder it looks in, the file
// type), in pixels; 0 when it shows it whole. Measured as the box paints: with its own style option, the
// text laid out in its font at the box's resolution (a fraction of a pixel too wide is too wide), and for
// the folder box by the very test with which it shortens its path.
int missingRoom(const QComboBox& combo) {
    if (!combo.isVisible() || combo.isEditable()) return 0;
    const QStyleOptionComboBox option = ComboPaintOption::of(combo);
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const bool folderBox = isFolderBox(combo);
    const QString text = option.currentText;
    // The folder box keeps the room of its icon whether it shows one or not; another box draws its text
    // a pixel in from each side of its field, after the icon it shows.
    const int room = folderBox ? field.width() - option.iconSize.width() - 4
                               : field.width() - 2 - (option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4);
    int missing = int(std::ceil(QFontMetricsF(combo.font(), &combo).horizontalAdvance(text))) - room;
    if (folderBox && option.fontMetrics.elidedText(text, Qt::ElideMiddle, room) != text) missing = std::max(missing, 1);
    return std::max(0, missing);
}

// A window moved, where it reaches beyond the screen it stands on, so that its frame and title bar lie
// within what the screen offers windows (its top left kept where the window is larger than that).
void keepDialogFrameOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const int x = std::max(available.left(), std::min(frame.x(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.y(), available.bottom() + 1 - frame.height()));
    if (x != frame.x() || y != frame.y()) window.move(x, y);  // a window's position is its frame's
}

// The detail view of Qt's dialog opens with columns a fixed number of characters wide, which cut the
// type "Ruduva_Rir Veri Dosyası", longer sizes and the dates, and its folder box cuts a folder deep
// below the home folder, as the data folder is. Each time the rows of a folder come in, every column
// takes the width of its caption and texts, and the dialog grows, as far as its screen allows (its frame
// included), until the columns stand side by side in view and the boxes show their texts whole; a dialog
// grown past the screen's edge is moved back onto it, whole. It grows only once the window system shows
// it (platform::placeWhenExposed): a dialog grown at once, while the window manager was taking it over,
// opened with its title bar above the screen.
void fitToTexts(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || !view->model()) return;
    auto* refit = new QTimer(&dialog);
    refit->setSingleShot(true);
    refit->setInterval(0);
    QObject::connect(refit, &QTimer::timeout, &dialog, [&dialog, view, refit] {
        if (platform::awaitsExposure(dialog)) {
            platform::placeWhenExposed(dialog, [refit] { refit->start(); });
            return;
        }
        QHeaderView* header = view->header();
        const QAbstractItemView* items = view;  // its measure of a column's texts is public
        int columns = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c)) continue;
            const int needs = std::max(items->sizeHintForColumn(c), header->sectionSizeHint(c));
            header->resizeSection(c, needs);
            columns += needs;
        }
        int missing = columns - view->viewport()->width();
        for (const QComboBox* combo : dialog.findChildren<const QComboBox*>()) missing = std::max(missing, missingRoom(*combo));
        if (missing <= 0) return;
        int width = dialog.width() + missing;
        if (const QScreen* screen = dialog.screen())
            width = std::min(width, screen->availableGeometry().width() - (dialog.frameGeometry().width() - dialog.width()));
        if (width <= dialog.width()) return;
        dialog.resize(width, dialog.height());
        keepDialogFrameOnScreen(dialog);
        refit->start();  // once more with the view's new width
    });
    const auto later = [refit] { refit->start(); };
    const QAbstractItemModel* model = view->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, refit, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, refit, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, refit, later);
    QObject::connect(model, &QAbstractItemModel::modelReset, refit, later);
    if (const auto* files = qobject_cast<const QFileSystemModel*>(model))
        QObject::connect(files, &QFileSystemModel::directoryLoaded, refit, later);
    refit->start();
}

}  // namespace

QString fileTypeText(const QFileInfo& info) {
    if (info.isDir()) return QStringLiteral("Klasör");
    const QString suffix = info.suffix().toUpper();
    if (suffix == QLatin1String("PKD")) return QStringLiteral("Ruduva_Rir Veri Dosyası");
    if (suffix == QLatin1String("PCK")) return QStringLiteral("Pelvan_Cok Veri Dosyası");
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
    if (mime.isValid() && !mime.isDefault())
        if (const QString comment = turkishMimeComment(mime.name()); !comment.isEmpty()) return comment;
    return suffix.isEmpty() ? QStringLiteral("Dosya") : suffix + QStringLiteral(" dosyası");
}

QString FileDialogService::openFile(QWidget* owner, const QString& caption, const QString& directory,
                                    const QString& filter) {
    return choose({FileDialogRequest::Mode::OpenFile, owner, caption, directory, filter, QString(), true, false});
}

QString FileDialogService::saveFile(QWidget* owner, const QString& caption, const QString& directory,
                                    const QString& filter) {
    return choose({FileDialogRequest::Mode::SaveFile, owner, caption, directory, filter, QString(), true, false});
}

QString FileDialogService::directory(QWidget* owner, const QString& caption, const QString& start) {
    return choose({FileDialogRequest::Mode::Directory, owner, caption, start, QString(), QString(), true, false});
}

FileDialogService& FileDialogService::current() {
    static QtFileDialogService qtService;
    return g_fileDialogs ? *g_fileDialogs : qtService;
}

void FileDialogService::install(FileDialogService* service) { g_fileDialogs = service; }

FileDialogAnswer FileDialogService::chooseWithFilter(const FileDialogRequest& request) {
    return {choose(request), request.selectedFilter};
}

QString QtFileDialogService::choose(const FileDialogRequest& r) { return chooseWithFilter(r).path; }

FileDialogAnswer QtFileDialogService::chooseWithFilter(const FileDialogRequest& r) {
    QFileDialog dialog(r.owner, r.caption, r.directory, r.filter);
    QFileDialog::Options options;
    if (!r.confirmOverwrite) options |= QFileDialog::DontConfirmOverwrite;
    // Qt's own dialog matches the patterns without regard to case; a desktop's native one may not.
    if (r.caseInsensitiveFilters) options |= QFileDialog::DontUseNativeDialog;
    switch (r.mode) {
    case FileDialogRequest::Mode::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogRequest::Mode::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogRequest::Mode::Directory:
        dialog.setFileMode(QFileDialog::Directory);
        options = QFileDialog::ShowDirsOnly;
        break;
    }
    dialog.setOptions(options);
    TurkishFileTypes types;
    dialog.setIconProvider(&types);
    if (r.mode != FileDialogRequest::Mode::Directory && !r.selectedFilter.isEmpty())
        dialog.selectNameFilter(r.selectedFilter);
    fitToTexts(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {QString(), r.mode == FileDialogRequest::Mode::Directory ? QString() : r.selectedFilter};
    const QString path = dialog.selectedFiles().constFirst();
    return {path, r.mode == FileDialogRequest::Mode::Directory ? QString() : dialog.selectedNameFilter()};
}

QString ScriptedFileDialogService::choose(const FileDialogRequest& request) { return chooseWithFilter(request).path; }

FileDialogAnswer ScriptedFileDialogService::chooseWithFilter(const FileDialogRequest& request) {
    requests.append(request);
    if (answers_.empty()) return {QString(), request.selectedFilter};
    FileDialogAnswer a = answers_.front();
    answers_.pop_front();
    if (a.filter.isEmpty()) a.filter = request.selectedFilter;
    return a;
}

ScopedFileDialogService::ScopedFileDialogService(FileDialogService* service) : previous_(g_fileDialogs) {
    g_fileDialogs = service;
}

ScopedFileDialogService::~ScopedFileDialogService() { g_fileDialogs = previous_; }

}  // namespace platform
