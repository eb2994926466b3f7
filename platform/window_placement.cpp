/*
 * Computes where a window goes inside its owner and moves it there, and can hold a placement back
 * until the window system first shows the window. The arithmetic works on sizes alone, with y
 * upward; QZMOVEWINDOW picks the canvas, has the result turned to y downward, moves the window and
 * reads its position back. placeWhenExposed is a separate path: it runs a placement at once or
 * leaves it with an ExposureWait child of the window, and QZMOVEWINDOW does not go through it by
 * itself.
 */
#include "platform/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The offset term of a corner placement: |d| but at most the free space.
int clampOffset(std::optional<int> d, int free) {
    // A missing offset returns before the minimum is taken, which matters when the window is
    // larger than the canvas: with free at -20, no offset gives 0 but an offset of 5 gives -20.
    if (!d) return 0;
    return std::min(std::abs(*d), free);
}

// Halving rounded toward minus infinity.
int halfDown(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// The placements asked of a shown window before its first exposure; a child of the window, so that they
// go with it.
class ExposureWait : public QObject {
public:
    ExposureWait(QWidget& window, QWindow& handle) : QObject(&window), handle_(&handle) { handle.installEventFilter(this); }

    void add(std::function<void()> place) { waiting_.push_back(std::move(place)); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the exposure has been handled (the window painted where the window system put it).
        if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed() && !queued_) {
            // Further Expose events may come before run(); a second queued call must not be made,
            // since run() deletes the object.
            queued_ = true;
            QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Cut loose from the window first, the object survives a placement that deletes the window, so
    // the delete at the end stays its one deletion.
    void run() {
        if (handle_) handle_->removeEventFilter(this);
        setParent(nullptr);  // a placement asked from here waits no more
        const std::vector<std::function<void()>> waiting = std::move(waiting_);
        for (const auto& place : waiting) place();
        delete this;
    }

    QPointer<QWindow> handle_;
    std::vector<std::function<void()>> waiting_;
    bool queued_ = false;
};

}  // namespace

bool awaitsExposure(const QWidget& widget) {
    const QWidget* window = widget.window();
    const QWindow* handle = window->windowHandle();
    return window->isVisible() && handle && handle->isVisible() && !handle->isExposed();
}

void placeWhenExposed(QWidget& widget, std::function<void()> place) {
    QWidget* window = widget.window();
    if (!awaitsExposure(*window)) {
        place();
        return;
    }
    ExposureWait* wait = nullptr;
    for (QObject* child : window->children())  // (qobject_cast needs a meta-object of its own)
        if ((wait = dynamic_cast<ExposureWait*>(child))) break;
    // Placements waiting for the same window share one ExposureWait and so run in the order they
    // were asked.
    if (!wait) wait = new ExposureWait(*window, *window->windowHandle());
    wait->add(std::move(place));
}

QPoint placementOrigin(QSize canvas, QSize window, std::optional<int> mode, std::optional<int> dx,
                       std::optional<int> dy) {
    const int fx = canvas.width() - window.width();
    const int fy = canvas.height() - window.height();
    switch (mode.value_or(0)) {
    case 1: return {clampOffset(dx, fx), fy - clampOffset(dy, fy)};
    case 2: return {fx - clampOffset(dx, fx), fy - clampOffset(dy, fy)};
    case 3: return {halfDown(fx), halfDown(fy)};
    case 4: return {fx - clampOffset(dx, fx), clampOffset(dy, fy)};
    case 5: return {clampOffset(dx, fx), clampOffset(dy, fy)};
    default: {
        // With fy 70 and dy -5, y is 60 - 5 = 55, which leaves 15 above the window; a dy of 5
        // leaves y at 60.
        const int y = (fy * 6) / 7 + (dy && *dy < 0 ? *dy : 0);  // C++ division truncates toward zero
        return {halfDown(fx) + clampOffset(dx, fx), y};
    }
    }
}

QPoint placementTopLeft(QSize canvas, QSize window, std::optional<int> mode, std::optional<int> dx,
                        std::optional<int> dy) {
    const QPoint o = placementOrigin(canvas, window, mode, dx, dy);
    // A canvas 100 high, a window 30 high and an origin of 60 give a top of 10.
    return {o.x(), canvas.height() - o.y() - window.height()};
}

}  // namespace platform

QPoint QZMOVEWINDOW(QWidget* window, std::optional<int> mode, std::optional<int> dx, std::optional<int> dy) {
    if (!window) return {};
    QRect canvas;  // in the coordinates that window->move() takes
    QSize size;
    if (!window->isWindow() && window->parentWidget()) {
        canvas = window->parentWidget()->contentsRect();
        size = window->size();
    } else {
        QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (owner) {
            canvas = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        } else {
            const QScreen* screen = QGuiApplication::primaryScreen();
            canvas = screen ? screen->geometry() : QRect();
        }
        // move() places a top-level window by its frame, so the frame is measured here, not the
        // client area.
        size = window->frameGeometry().size();
    }
    const QPoint topLeft = platform::placementTopLeft(canvas.size(), size, mode, dx, dy);
    window->move(canvas.topLeft() + topLeft);
    // Read back after the move, so the answer is the position Qt reports, not the one asked for.
    const QPoint now = (window->isWindow() ? window->frameGeometry().topLeft() : window->pos()) - canvas.topLeft();
    return {now.x(), canvas.height() - now.y() - size.height()};
}

QSize FULLWINSIZE() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

QString GETCOMANDLINEFILE(const QStringList& arguments) {
    if (arguments.size() < 2) return {};
    QString file = arguments.at(1);
    // Quotes go before the trimming, so blanks just inside them are dropped too.
    file.remove(QLatin1Char('"'));
    return file.trimmed();
}
