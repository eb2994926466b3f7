#pragma once
// A step of testsupport::ModalSteps in a choice dialog (BCHOICE or BMARKTOPBOT, or a subclass): records
// the dialog's title and list, clicks the named entries and then "Tamam" (or "İptal"), with real clicks.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>

#include "controls/icon_push_button.h"
#include "editing/choice_dialogs.h"
#include "platform/grid/array_server.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"

namespace editingtests {

inline testsupport::ModalSteps::Step chooseInList(const QStringList& names, QStringList* shown, bool cancel) {
    return [names, shown, cancel](QWidget* w) {
        platform::DataGrid* list = nullptr;
        ICONPUSHBUTTON* ok = nullptr;
        ICONPUSHBUTTON* no = nullptr;
        if (auto* single = qobject_cast<BCHOICE*>(w)) {
            list = single->BROWSER();
            ok = single->PBTAMAMButton();
            no = single->PBIPTALButton();
        } else if (auto* multiple = qobject_cast<BMARKTOPBOT*>(w)) {
            list = multiple->BROWSER();
            ok = multiple->PBTAMAMButton();
            no = multiple->PBIPTALButton();
        }
        ASSERT_NE(list, nullptr) << "a choice dialog";
        shown->clear();
        shown->append(w->windowTitle());
        for (int r = 1; r <= list->server()->recCount(); ++r)
            shown->append(list->server()->value(r, "NAME").toString().trimmed());
        for (const QString& name : names) {
            const int row = int(shown->indexOf(name));  // the caption stands first: row = index
            ASSERT_GT(row, 0) << name.toStdString();
            testsupport::clickGridCell(list, 3, row);
        }
        QTest::mouseClick(cancel ? no : ok, Qt::LeftButton);
    };
}

}  // namespace editingtests
