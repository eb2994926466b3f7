#pragma once
// A tab bar whose tabs can each be barred from being chosen by a mouse click. It swallows every key
// press, so the keyboard can neither move between tabs nor get round a barred tab, and the mouse wheel,
// which would do the same.
#include <QTabBar>
#include <QVector>

class XTABCONTROL : public QTabBar {
    Q_OBJECT
public:
    XTABCONTROL(QWidget* owner, int id, const QPoint& origin = {}, const QSize& size = {});

    // Appends a tab that may be chosen; answers its index.
    int APPENDTAB(const QString& caption, const QIcon& icon = QIcon());
    // Bars or frees the tab of that 0-based index. Tabs not added through APPENDTAB, and indexes
    // outside the list, count as allowed and are left alone.
    XTABCONTROL* PREVENTSELECTION(int index);
    XTABCONTROL* ALLOWSELECTION(int index);
    bool isSelectionAllowed(int index) const;

    int controlId() const { return id_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* event) override;
#endif

private:
    bool clickBarred(const QPoint& position) const;

    int id_;
    QVector<bool> allowed_;  // one per appended tab, in the order of appending
};
