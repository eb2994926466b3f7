#include "editing/check_list_dialog.h"

#include "core/tables/reference_reader.h"
#include "editing/check_list.h"
#include "platform/grid/array_server.h"
#include "platform/grid/data_grid.h"
#include "platform/message_service.h"

CheckListAddDialog::CheckListAddDialog(QWidget* owner, const QString& question, const QString& markField,
                                       const QString& valueField)
    : QDialog(owner), question_(question), markField_(markField), valueField_(valueField) {}

CheckListAddDialog::~CheckListAddDialog() {
    if (ready_ && !finished_) SERVERCLOSE();
}

int CheckListAddDialog::exec() {
    if (!ready_) return 0;
    return QDialog::exec();
}

bool CheckListAddDialog::anyRowMarked() const {
    const platform::ArrayServer* s = list_ ? list_->server() : nullptr;
    return s && anyMarked(*s, markField_);
}

void CheckListAddDialog::gatherAndAdd() {
    NRESULT = 0;
    if (chkdeg_) {
        ACHOSEN.clear();
        if (platform::ArrayServer* s = list_ ? list_->server() : nullptr) {
            s->commit();
            ACHOSEN = markedValues(*s, markField_, valueField_);
        }
        if (!ACHOSEN.isEmpty() && addMarked()) NRESULT = 1;
    }
    CHKDEG(false);
}

void CheckListAddDialog::PBEKLE() {
    gatherAndAdd();
    SERVERCLOSE();
    finish();
}

void CheckListAddDialog::SONKONT() {
    NRESULT = 0;
    if (chkdeg_ && anyRowMarked()) {
        const int answer = platform::MessageService::current().show(
            {this, QStringLiteral("Uyarı..."), question_, platform::mb::YesNo | platform::mb::IconQuestion});
        if (answer == platform::mb::IdYes) gatherAndAdd();
    }
    SERVERCLOSE();
}

void CheckListAddDialog::PBIPTAL() {
    SONKONT();
    finish();
}

void CheckListAddDialog::SERVERCLOSE() {
    closeReferenceTables();
    if (platform::ArrayServer* s = list_ ? list_->server() : nullptr) s->close();
}

void CheckListAddDialog::finish() {
    finished_ = true;
    done(int(NRESULT));
}
