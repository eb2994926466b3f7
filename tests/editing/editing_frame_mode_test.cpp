// The two frame modes of the editing windows: a frame of the host's client area (caption in the host's,
// system close ignored) and an ordinary MDI child (own caption bar, maximised, host caption untouched,
// system close accepted through the window's commit).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "editing/editing_frame.h"
#include "tests/editing/editing_host_fake.h"

namespace {
namespace editing_frame_mode_test {

namespace {

class ProbeWindow : public EditingWindow {
public:
    ProbeWindow(EditingHost& host, FrameMode mode, int* commits)
        : EditingWindow(host, QStringLiteral("PROBE_WIN"), QStringLiteral("Deneme Penceresi")), commits_(commits) {
        setFrameMode(mode);
    }
    void SONKONT2() override {}
    void SONKONT() override { ++*commits_; }

protected:
    QString contextHelpTopic() const override { return QStringLiteral("Deneme"); }

private:
    int* commits_;
};

TEST(EditingFrameMode, HostFrameAndOrdinaryMdiChild) {
    for (const auto mode : {EditingWindow::FrameMode::HostFrame, EditingWindow::FrameMode::MdiChild}) {
        const bool mdi = mode == EditingWindow::FrameMode::MdiChild;
        SCOPED_TRACE(mdi ? "MDI child" : "host frame");
        editingtests::FakeHost host;
        const QString hostCaption = host.caption;
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        int commits = 0;
        QPointer<ProbeWindow> window = new ProbeWindow(host, mode, &commits);
        QMdiSubWindow* sub = area.addSubWindow(window);
        window->show();
        QCoreApplication::processEvents();

        EXPECT_EQ(bool(sub->windowFlags() & Qt::FramelessWindowHint), !mdi);
        EXPECT_EQ(sub->isMaximized(), mdi);
        EXPECT_EQ(host.caption, mdi ? hostCaption : EditingWindow::programCaptionPrefix() + "Deneme Penceresi");

        // A close from the window system (the subwindow's system menu, Ctrl+F4).
        const bool closed = sub->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(closed, mdi);
        EXPECT_EQ(commits, mdi ? 1 : 0);
        EXPECT_EQ(host.deleted.size(), mdi ? 1 : 0);
        if (!mdi) {
            // The window's own "Kapat" still closes it.
            window->CLOSE();
            QCoreApplication::processEvents();
            EXPECT_EQ(commits, 1);
        }
    }
}

}  // namespace

}  // namespace editing_frame_mode_test
}  // namespace
