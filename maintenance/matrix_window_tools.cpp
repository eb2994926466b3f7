// The tools of the reference-matrix window on its in-memory rows: the prices-and-stock window, column
// arithmetic, nutrient linking, the anion-cation difference and the electrolyte balance. The rules are
// in matrix_tools.*; here the dialogs are shown, the questions asked and the planned cells written in
// one pass with repainting and notifications suspended.
#include "core/text/messages.h"
#include "editing/choice_dialogs.h"
#include "editing/mbm_wind.h"
#include "maintenance/editor_tables.h"
#include "maintenance/matrix_tools.h"
#include "maintenance/matrix_window.h"
#include "maintenance/price_stock_window.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"
#include "shell/dialogs/colon_maths.h"

namespace maintenance {

namespace {

// Shows why a plan was refused; true when it was.
bool showRefusal(QWidget* owner, const matrixtools::ToolPlan& plan) {
    // The return value tells the caller to stop. A silent refusal also returns true, so the
    // command ends without a box.
    switch (plan.refusal) {
    case matrixtools::ToolPlan::Refusal::None: return false;
    case matrixtools::ToolPlan::Refusal::Warning: UYARI(owner, plan.message); break;
    case matrixtools::ToolPlan::Refusal::Information: inform(owner, QStringLiteral("Uyarı..."), plan.message); break;
    case matrixtools::ToolPlan::Refusal::Silent: break;
    }
    return true;
}

}  // namespace

// The row and column are read before the dialog opens, because the prices window works on the same
// server and may move its pointer. Both are restored afterwards, so the user returns to the cell
// they left.
void RM_EDIT_WINDOW::FISTOEDIT() {
    platform::ArrayServer* server = browser_->server();
    if (!server) return;
    const int column = browser_->currentColumnNo();
    const int recNo = server->recNo();
    FIAT_STOK_YAZ_WIN window(this, nullptr, server, recNo);
    window.exec();
    // Without a result the rows are left as they are and just the pointer is put back, so changed_
    // is not touched.
    if (!window.RESULT()) {
        server->goTo(recNo);
        return;
    }
    browser_->suspendUpdate();
    server->suspendNotifications();
    // The null test comes first because the rows are dereferenced in the same condition. changed_
    // is raised only when takePriceStockRows reports true, so confirming without an effect does
    // not mark the matrix as edited.
    if (window.AYMYAZBM() && matrixtools::takePriceStockRows(*server, *window.AYMYAZBM())) changed_ = true;
    server->goTo(recNo);
    server->resumeNotifications();
    browser_->setCurrentColumnNo(column);
    browser_->restoreUpdate();
    browser_->refresh();
    browser_->setFocus();
}

void RM_EDIT_WINDOW::COLMATHBM() {
    platform::ArrayServer* server = browser_->server();
    if (!server) return;
    const platform::GridColumn* current = browser_->gridColumn(browser_->currentColumnNo());
    // The grid column is matched to its server field by name, so the two may be ordered
    // differently. With no current column the field is 0, and arithmeticColumn decides on that as
    // well.
    const int field = current ? server->fieldPos(current->name) : 0;
    if (!matrixtools::arithmeticColumn(*server, field)) {
        UYARI(this, matrixtools::kNotNumericColumn);
        return;
    }
    QStringList names;
    for (const platform::FieldSpec& f : server->fields()) names.append(f.name);
    COLONMATHS dialog(this, names);
    dialog.exec();
    const QString op = dialog.COPERAT;
    const QString kind = dialog.CVTYPE;
    const QString operand = dialog.CVALUEX.trimmed();
    // The dialog's result code is not used. A missing operator, or a kind other than N or A, ends
    // the command before anything is planned.
    if (op.isEmpty() || (kind != QLatin1String("N") && kind != QLatin1String("A"))) return;
    // The new cells are worked out in full before the question is asked, so a refusal or a "no"
    // leaves the rows untouched.
    const matrixtools::ToolPlan plan = matrixtools::planColumnArithmetic(*server, field, op, kind, operand);
    if (showRefusal(this, plan)) return;
    if (askYesNo(this, matrixtools::arithmeticQuestion(server->fieldName(field), op, kind, operand)) !=
        platform::mb::IdYes)
        return;
    // Repainting stops before the notifications and starts again after them, so the grid never
    // draws a half-written column.
    browser_->suspendUpdate();
    server->suspendNotifications();
    matrixtools::applyChanges(*server, plan.changes);
    server->goTop();
    server->resumeNotifications();
    browser_->restoreUpdate();
    browser_->refresh();
    browser_->setFocus();
    changed_ = true;
}

void RM_EDIT_WINDOW::BMBAGLA() {
    platform::ArrayServer* server = browser_->server();
    // The macro value is read from and planned for the current row, so a pointer past the last row
    // ends the command.
    if (!server || server->eof()) return;
    const int recNo = server->recNo();
    QStringList names = matrixtools::linkCandidates(*server);

    BCHOICE choice(this, nullptr, nullptr, {QStringLiteral("Makro BM Seçimi"), names});
    choice.exec();
    const int chosen = int(choice.NSELECTED());
    // Choices count from 1, so 3 means names.at(2). Anything below 1 or beyond the list counts as
    // no choice.
    if (chosen < 1 || chosen > names.size()) return;
    const QString macro = names.at(chosen - 1);
    const QString oldText = server->value(recNo, macro).toString();
    if (const QString why = matrixtools::macroRefusal(oldText); !why.isEmpty()) {
        UYARI(this, why);
        return;
    }

    MBM_WIND value(this, MBM_WIND::promptText(server->value(recNo, matrixtools::kNameField).toString(), macro), oldText);
    value.exec();
    const QString newText = value.CTXTVAL;
    // A value that cannot be taken is refused before the linked nutrients are asked for.
    if (showRefusal(this, matrixtools::planLinking(*server, recNo, macro, newText, {}))) return;

    // The macro itself leaves the list so that it cannot be linked to itself. Positions marked
    // next refer to the shortened list: with A, B, C, D and B chosen, position 2 now means C.
    names.removeAt(chosen - 1);
    BMARKTOPBOT marks(this, nullptr, nullptr, {QStringLiteral("Bağlı BM'lerin Seçimi"), names});
    marks.exec();
    QStringList linked;
    for (quint32 position : marks.ANSELECTED())
        if (position >= 1 && position <= quint32(names.size())) linked.append(names.at(int(position) - 1));
    if (linked.isEmpty()) return;

    // Planned again with the chosen nutrients, since the first plan had an empty list and served
    // only to test the value.
    const matrixtools::ToolPlan plan = matrixtools::planLinking(*server, recNo, macro, newText, linked);
    if (showRefusal(this, plan)) return;
    if (askYesNo(this, QStringLiteral("Referans Matrisi bir satır boyunca değiştirmek üzeresiniz...\n\n"
                                      "Yaptığınız işlemden emin misiniz?")) != platform::mb::IdYes)
        return;
    // The change stays within one row, so the pointer is not moved here, unlike in the column
    // commands.
    browser_->suspendUpdate();
    server->suspendNotifications();
    matrixtools::applyChanges(*server, plan.changes);
    server->resumeNotifications();
    browser_->restoreUpdate();
    browser_->refresh();
    changed_ = true;
}

// Both balance commands run through here and differ only in the kind, which selects the plan and
// the question.
void RM_EDIT_WINDOW::balanceCommand(bool dcad) {
    platform::ArrayServer* server = browser_->server();
    if (!server) return;
    const matrixtools::Balance kind = dcad ? matrixtools::Balance::Dcad : matrixtools::Balance::Ed;
    // Units by the definition that names the column, as the captions take them.
    QMap<QString, QString> units;
    // When two definitions share an abbreviation the first one's unit is kept. Both texts are
    // trimmed, so padded table values still match the column names.
    for (const MatrixNutrient& n : nutrients_)
        if (!units.contains(n.abbreviation.trimmed())) units.insert(n.abbreviation.trimmed(), n.unit.trimmed());
    // The columns the matrix lacks are told before anything is asked.
    const matrixtools::ToolPlan plan = matrixtools::planBalance(*server, kind, units);
    if (showRefusal(this, plan)) return;
    if (askYesNo(this, matrixtools::balanceQuestion(kind)) != platform::mb::IdYes) return;
    browser_->suspendUpdate();
    server->suspendNotifications();
    matrixtools::applyChanges(*server, plan.changes);
    // The pointer goes to the first row while notifications are still off, so the grid follows it
    // once, at the refresh.
    server->goTop();
    server->resumeNotifications();
    browser_->restoreUpdate();
    browser_->refresh();
    setFocus();
    changed_ = true;
}

void RM_EDIT_WINDOW::DCAD_CALC() { balanceCommand(true); }
void RM_EDIT_WINDOW::ED_CALC() { balanceCommand(false); }

}  // namespace maintenance
