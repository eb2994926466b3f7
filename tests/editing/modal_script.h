#pragma once
// Scripts the modal dialogs that a command opens: a poller looks for the active modal dialog of the
// wanted type and acts on it with real clicks, once per dialog that opens, until its script is done.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "controls/icon_push_button.h"
#include "editing/choice_dialogs.h"
#include "platform/grid/array_server.h"
#include "platform/grid/data_grid.h"
#include "tests/common/grid_clicks.h"

namespace editingtests {

// A left click on a data cell of a grid (column and row from 1).
using testsupport::clickGridCell;

// Acts on each of the next `count` modal dialogs of type T that open (each a different one), however
// long they take to come, within the case that asked: once another case runs, it is gone.
template <typename T>
void whenModal(std::function<void(T*)> act, int count = 1) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    const ::testing::TestInfo* const owner = ::testing::UnitTest::GetInstance()->current_test_info();
    auto last = std::make_shared<QPointer<T>>();
    auto left = std::make_shared<int>(count);
    QObject::connect(timer, &QTimer::timeout, [timer, owner, last, left, act] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != owner) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || dialog == *last || !dialog->isVisible()) return;
        *last = dialog;
        if (--*left == 0) {
            timer->stop();
            timer->deleteLater();
        }
        act(dialog);
    });
    timer->start();
}

// Chooses in the next single-choice dialogs, one name per dialog, by a click on its row and "Tamam";
// an empty name cancels that dialog with "İptal". `lists` receives the names each dialog offered.
inline void chooseInChoiceDialogs(const QStringList& names, std::shared_ptr<QList<QStringList>> lists = {}) {
    auto step = std::make_shared<int>(0);
    whenModal<BCHOICE>(
        [names, step, lists](BCHOICE* dialog) {
            const QString wanted = names.value((*step)++);
            platform::DataGrid* grid = dialog->BROWSER();
            platform::ArrayServer* server = grid->server();
            QStringList offered;
            int row = 0;
            for (int r = 1; server && r <= server->visibleCount(); ++r) {
                const QString name = server->value(server->recNoAt(r), server->fieldCount()).toString().trimmed();
                offered.append(name);
                if (row == 0 && name == wanted) row = r;
            }
            if (lists) lists->append(offered);
            if (row > 0) {
                // Rows below the visible part are scrolled into view first, as a user would.
                static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(row - 1, 2));
                QApplication::processEvents();
                clickGridCell(grid, 3, row);
            }
            QTest::mouseClick(row > 0 ? dialog->PBTAMAMButton() : dialog->PBIPTALButton(), Qt::LeftButton);
        },
        int(names.size()));
}

}  // namespace editingtests
