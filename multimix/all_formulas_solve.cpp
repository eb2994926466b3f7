// The set solve of the all-formulas window and what it shows.
#include "core/text/number_text.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/amounts_dialog.h"
#include "multimix/augmented_rebuild.h"
#include "multimix/grid_footer.h"
#include "multimix/mb_optimizer.h"
#include "multimix/set_solution.h"
#include "multimix/set_opening.h"

namespace multimix {

void OALL_ING_WIN::PBCOZUM_MB() {
    MultiMixState& s = multiMixState();
    s.NMBPREVTONS = s.NMBTONS;
    s.NMBPREVCOST = s.NMBCOST;
    if (edited()) SONKONT2();
    // A formula's rows or matrix changed: the augmented problem again, new raw materials into the grid.
    if (const int added = rebuildAugmentedProblem(this); added > 0 && grid_->server()) {
        platform::ArrayServer* server = grid_->server();
        for (qsizetype t = s.ATUMYM.size() - added; t < s.ATUMYM.size(); ++t) {
            if (!server->append()) break;
            const platform::ArrayServer::Row values = tumym::toRow(s.ATUMYM[t]);
            for (int f = 1; f <= values.size(); ++f) server->fieldPut(f, values[f - 1]);
        }
        server->goTop();
        grid_->refresh();
    }
    QList<SOLENTRY> columns, rows, stock;
    bool optimum = false;
    {
        MB_ROPTIMIZER optimizer(this, true);
        if (optimizer.RESULT() == 0) return;
        optimum = optimizer._LOPTI;
        columns = optimizer._AAUTOYM;
        rows = optimizer._AAUTOBM;
        stock = optimizer._AAUTOYMMB;
    }
    s.LFORMULDEG = true;
    s.AMBYMSOL = columns;
    s.AMBBMSOL = rows;
    s.AMBFSOL = stock;
    s.CMBOPTIMUM = optimum ? QStringLiteral("E") : QStringLiteral("H");
    COZDURUM();
    ADDSOLUTION();
    MALIYETVEFARKLARI();
    // The shell's menu items of an open set, "&Çözüm Raporu Al" now among them.
    if (auto* shell = dynamic_cast<SetShell*>(&host())) shell->MB_MI_ENABLE();
    if (menu()) menu()->ENABLEITEM(allformulasmenu::kDistribution);
    if (contextMenu()) contextMenu()->ENABLEITEM(allformulasmenu::kcDistribution);
    // Closing the window or the next solve copies the grid, solution included, into ATUMYM.
    GIRDEG(true);
    MB_DOCOZAKTAR();
}

void OALL_ING_WIN::ADDSOLUTION() {
    platform::ArrayServer* server = grid_->server();
    if (!server) return;
    const int column = grid_->currentColumnNo();
    const int record = server->recNo();
    QList<TUMYMROW> rows;
    for (const platform::ArrayServer::Row& row : server->rows()) rows.append(tumym::fromRow(row));
    addSolutionRows(rows);
    for (int r = 0; r < rows.size(); ++r) {
        const platform::ArrayServer::Row values = tumym::toRow(rows[r]);
        for (int f = 7; f <= tumym::FIELDS.size(); ++f)
            if (server->value(r + 1, f) != values[f - 1]) server->putValue(r + 1, f, values[f - 1]);
    }
    server->goTo(record);
    writeSolutionFooters();
    grid_->setCurrentColumnNo(column);
    grid_->refresh();
    grid_->setFocus();
}

void OALL_ING_WIN::writeSolutionFooters() {
    const MultiMixState& s = multiMixState();
    footer_->setText(QStringLiteral("YMACOZUM"), tumym::footerNumber(s.NMBTONS, 3));
    if (s.NMBSOLVES > 1) {
        footer_->setText(QStringLiteral("YMOCOZUM"), tumym::footerNumber(s.NMBPREVTONS, 3));
        footer_->setText(QStringLiteral("YMCFARKI"), tumym::footerNumber(s.NMBTONSDIFF, 3));
    }
    footer_->setText(QStringLiteral("YMKCFARKI"), tumym::footerNumber(s.NMBSAVEDTONSDIFF, 3));
    footer_->setText(QStringLiteral("YMPRICE"), QStringLiteral("#").rightJustified(11, QLatin1Char(' ')));
    footer_->setText(QStringLiteral("YMTONMAL"), tumym::footerNumber(s.NMBCOST, 2));
    footer_->setText(QStringLiteral("YMCKCMFARKI"), tumym::footerNumber(s.NMBCOSTDIFF, 2));
    footer_->update();
}

void OALL_ING_WIN::CMFRMLREDGLM() {
    platform::ArrayServer* server = grid_->server();
    if (!server || server->eof()) return;
    const int code = static_cast<int>(server->fieldGet(QStringLiteral("YMKOD")).toDouble());
    MB_SYM_FMIKT_DLG dialog(this, formulaAmounts(code), QString::number(code),
                            server->fieldGet(QStringLiteral("YMNAME")).toString());
    dialog.exec();
}

}  // namespace multimix
