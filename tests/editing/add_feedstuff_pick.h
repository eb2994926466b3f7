#pragma once
// Drives the open add-feedstuff dialog by keys and clicks: every group ("HEPSİ" chosen with the Down
// key), the first listed feedstuff that the problem does not hold marked by a click, then "Ekle".
// Answers the name marked, empty when there was none.
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "core/problem/problem_model.h"
#include "editing/add_feedstuff_dialog.h"
#include "platform/grid/array_server.h"

namespace editingtests {

inline QString addFirstNewFeedstuff(DATADLGSENSITIVESEARCH* dialog) {
    QComboBox* groups = dialog->CBGROUPS();
    groups->setFocus(Qt::TabFocusReason);
    const int all = groups->findText(DATADLGSENSITIVESEARCH::ALLITEM);
    while (groups->currentIndex() < all) QTest::keyClick(groups, Qt::Key_Down);
    QCoreApplication::processEvents();
    platform::DataGrid* list = dialog->BROWSER();
    QString added;
    for (int r = 1; r <= list->server()->visibleCount() && added.isEmpty(); ++r) {
        const QString name = list->server()->value(list->server()->recNoAt(r), "YMNAME").toString().trimmed();
        if (problemModel().AYMNAMES.contains(name)) continue;
        const QPoint at = list->cellRect(3, r).center();
        QWidget* target = list->childAt(at);
        if (!target) target = list;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(list, at));
        added = name;
    }
    QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);
    return added;
}

}  // namespace editingtests
