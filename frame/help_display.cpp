#include "frame/help_display.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "core/text/messages.h"
#include "platform/window_placement.h"

ShellHelpDisplay::ShellHelpDisplay(const QString& helpFile, QWidget* owner, const QString& title)
    : QWidget(owner, Qt::Window), helpFile_(helpFile), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HELPDISPLAY"));
    setWindowTitle(title.isEmpty() ? QFileInfo(helpFile).completeBaseName() : title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenLinks(true);
    browser_->setSearchPaths({bookFolder(helpFile)});
    resize(720, 560);
}

QString ShellHelpDisplay::bookFolder(const QString& helpFile) {
    const QFileInfo info(helpFile);
    return QDir(info.path()).filePath(QStringLiteral("help/") + info.completeBaseName());
}

QString ShellHelpDisplay::pageOf(const QString& keyword) {
    if (keyword.compare(QLatin1String("HelpIndex"), Qt::CaseInsensitive) == 0) return QStringLiteral("index.html");
    if (keyword.compare(QLatin1String("HelpContents"), Qt::CaseInsensitive) == 0) return QStringLiteral("contents.html");
    return keyword + QStringLiteral(".html");
}

bool ShellHelpDisplay::showKeyword(const QString& keyword) {
    const QString page = QDir(bookFolder(helpFile_)).filePath(pageOf(keyword));
    if (!QFileInfo(page).isFile()) {
        ERRMESS(parentWidget(), {}, QStringLiteral("Yardım dosyası bulunamadı: ") + QDir::toNativeSeparators(page));
        return false;
    }
    currentPage_ = page;
    browser_->setSource(QUrl::fromLocalFile(page));
    const bool placeNow = !isVisible();
    if (placeNow) placeInsideScreen();
    QWidget::show();
    // The window system's frame is known only once it has shown the window: a frame that leaves the
    // screen then moves back in. Moved before that, while a window manager takes the window over, it
    // races with the manager's own placement.
    if (placeNow) platform::placeWhenExposed(*this, [this] { placeInsideScreen(); });
    raise();
    activateWindow();
    return true;
}

// First shown: centred over the owner's window; any time it comes up again: where it was. Either way
// the whole window, frame included, stands inside the available area of the owner's screen, made
// smaller when it does not fit.
void ShellHelpDisplay::placeInsideScreen() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : this->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // Before the window has a frame of its own, its owner's frame stands for it.
    const QSize frameExtra = isVisible() ? frame.size() - size()
                             : owner      ? owner->frameGeometry().size() - owner->size()
                                          : QSize(0, 0);
    resize(size().boundedTo(area.size() - frameExtra));
    QRect placed(frame.topLeft(), size() + frameExtra);
    if (!placed_) {
        placed.moveCenter(owner ? owner->frameGeometry().center() : area.center());
        placed_ = true;
    }
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
    if (placed.topLeft() != frame.topLeft()) move(placed.topLeft());
}
