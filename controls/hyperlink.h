#pragma once
// VEXHYPERLINK: a text link. The caption is drawn in blue (0, 0, 255) with an underlined font of the
// link's own, on one line, "&" as it stands; the pointer is a pointing hand over the link. A left-button
// release runs ACTION when it is set; else it calls the owner's slot named by the link's objectName
// (the hyperlabel), when the owner (the parent widget) has one; else it opens the caption.
//
// Opening parses the text as a URL: http, https and mailto addresses open, and so do existing documents
// given as a path or a file URL; executable files and anything else are refused and nothing happens.
// The opener is injectable (QDesktopServices::openUrl unless replaced).
#include <QLabel>
#include <QUrl>

#include <functional>

#include "controls/custom_text_control.h"

class VEXHYPERLINK : public QLabel, public VEXCUSTOMTEXTCNTRL {
    Q_OBJECT
public:
    using Opener = std::function<bool(const QUrl&)>;

    explicit VEXHYPERLINK(QWidget* owner = nullptr, const QString& caption = QString());

    // True: the link is resized to its text at each paint.
    bool AUTOSIZE() const { return autoSize_; }
    void AUTOSIZE(bool on) { autoSize_ = on; }
    // True: the background is not filled.
    bool TRANSPARENT() const { return transparent_; }
    void TRANSPARENT(bool on);
    QString ACTION() const { return action_; }
    void ACTION(const QString& action) { action_ = action; }

    // The URL a text opens as, or an empty URL when it is refused.
    static QUrl openableUrl(const QString& text);
    // Replaces the opener (nullptr restores the desktop's); answers the one in place before.
    static Opener setOpener(Opener opener);
    // Opens the text through the opener when openableUrl accepts it; a refused text opens nothing.
    static void openTarget(const QString& text);

protected:
    QString controlText() const override { return text(); }
    void setControlText(const QString& text) override { setText(text); }
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void DRAW(QPainter& painter) override;

private:
    QString action_;
    bool autoSize_ = true;
    bool transparent_ = false;
};
