/*
 * Gives grid windows in the MDI shell their caption tooltips, frame, closing sequence and help.
 * The frame and close helpers cast the window's parent to QMdiSubWindow to learn whether it sits
 * in the shell, and shell calls depend on the owner being an SSHELLWINDOW. closeShellChild()
 * starts a close and acceptShellChildClose() decides it, using the caller's closing flag.
 */
#include "maintenance/grid_child_frame.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QToolTip>

#include "platform/grid/data_grid.h"
#include "shell/shell_window.h"

namespace maintenance {

namespace {

class HeaderToolTips : public QObject {
public:
    HeaderToolTips(platform::DataGrid* grid, std::function<QString(int)> text) : QObject(grid), text_(std::move(text)) {
        // Tooltip events of a header arrive at its viewport, so the filter sits there and
        // eventFilter() finds the header as the viewport's parent.
        grid->horizontalHeader()->viewport()->installEventFilter(this);
        grid->frozenView()->horizontalHeader()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        auto* header = qobject_cast<QHeaderView*>(watched->parent());
        if (!header) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        // Past the last column the index is -1 and the text stays empty; the first column, index
        // 0, is asked for as 1.
        const int logical = header->logicalIndexAt(help->pos());
        const QString text = logical >= 0 ? text_(logical + 1) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, header);
        // Consumes the event, so the header does not show a tooltip of its own.
        return true;
    }

private:
    std::function<QString(int)> text_;
};

}  // namespace

void installHeaderToolTips(platform::DataGrid* grid, std::function<QString(int column)> text) {
    // Not leaked: the filter is a child of the grid and is deleted with it.
    new HeaderToolTips(grid, std::move(text));
}

bool frameAsShellChild(QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!sub || sub->property("framedAsShellChild").toBool()) return false;
    sub->setProperty("framedAsShellChild", true);
    sub->setWindowFlags(Qt::FramelessWindowHint);
    // Has to follow setWindowFlags(), which hides the widget.
    sub->showMaximized();
    return true;
}

void closeShellChild(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

void acceptShellChildClose(QWidget* window, QCloseEvent* event, bool* closing, bool ready,
                           const std::function<bool()>& check, platform::DataGrid* grid, QWidget* owner) {
    if (*closing || !ready) {
        event->accept();
        return;
    }
    // The flag is set only after the check agrees, so a refused close asks again next time, while
    // a close event repeated during teardown takes the early accept above.
    if (!check()) {
        event->ignore();
        return;
    }
    *closing = true;
    if (grid->server()) grid->server()->close();
    if (auto* shell = qobject_cast<SSHELLWINDOW*>(owner)) shell->DELETECHILD(window);
    event->accept();
}

void showShellHelp(QWidget* owner, const QString& keyword) {
    if (auto* shell = qobject_cast<SSHELLWINDOW*>(owner))
        if (ShellHelpDisplay* help = shell->helpDisplay()) help->showKeyword(keyword);
}

}  // namespace maintenance
