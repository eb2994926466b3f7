/*
 * Draws a text link and opens its target on a left-button release. Targets pass through
 * openTarget, which asks openableUrl for a URL and hands an accepted one to the opener shared by
 * all links.
 */
#include "controls/hyperlink.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace {

// An empty function here means the desktop's own opener.
VEXHYPERLINK::Opener& opener() {
    static VEXHYPERLINK::Opener current;
    return current;
}

}  // namespace

VEXHYPERLINK::VEXHYPERLINK(QWidget* owner, const QString& caption) : QLabel(caption, owner), VEXCUSTOMTEXTCNTRL(this) {
    QFont underlined = font();  // a copy: the owner's font stays as it is
    underlined.setUnderline(true);
    FONT(underlined);
    TEXTCOLOR(QColor(0, 0, 255));
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    // A child added to a parent that is already visible stays hidden until it is shown.
    if (owner) show();
    UPDATE();
}

void VEXHYPERLINK::TRANSPARENT(bool on) {
    transparent_ = on;
    UPDATE();
}

VEXHYPERLINK::Opener VEXHYPERLINK::setOpener(Opener replacement) {
    Opener previous = opener();
    opener() = std::move(replacement);
    return previous;
}

// A text without a scheme is taken as a path, so a bare host name opens only when a file of that
// name exists. A relative path is looked up from the current directory, and folders are refused.
QUrl VEXHYPERLINK::openableUrl(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const QUrl url(t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        return url.host().isEmpty() ? QUrl() : url;
    }
    if (url.isValid() && scheme == QLatin1String("mailto")) return url.path().isEmpty() ? QUrl() : url;
    QString path;
    if (url.isValid() && scheme == QLatin1String("file")) path = url.toLocalFile();
    else if (scheme.isEmpty() || t.startsWith(QLatin1Char('/'))) path = t;
    else return {};
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.isExecutable()) return {};
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

void VEXHYPERLINK::openTarget(const QString& text) {
    const QUrl url = openableUrl(text);
    if (url.isEmpty()) return;
    if (opener()) opener()(url);
    else QDesktopServices::openUrl(url);
}

void VEXHYPERLINK::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // A set action ends the handling here even when its text is refused; neither the owner's slot
    // nor the caption is tried.
    if (!action_.isEmpty()) {
        openTarget(action_);
        return;
    }
    if (callOwnerMethod()) return;
    openTarget(CAPTION());
}

void VEXHYPERLINK::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DRAW(painter);
}

void VEXHYPERLINK::DRAW(QPainter& painter) {
    const QString caption = CAPTION();
    const QFontMetrics metrics(FONT());
    if (autoSize_) {
        const QSize wanted(metrics.horizontalAdvance(caption), metrics.height());
        // Resizing only on a difference keeps a paint from causing the next one without end.
        if (size() != wanted) resize(wanted);
    }
    const QBrush background = setColors(painter);
    if (!transparent_) painter.fillRect(rect(), background.color());
    painter.setFont(FONT());
    // The point given is the baseline, so the ascent puts the top of the text at the widget's
    // upper edge.
    painter.drawText(QPoint(0, metrics.ascent()), caption);
}
