#pragma once
// BBM_GIR_WIN of the multi-mix program, "Besin Maddesi Verileri Giriş": the nutrient window over the
// active formula of the open set, opened (or raised) by the shell's BM_GIRIS. It is the single-mix nutrient
// window (editing/nutrient_window.h) as an ordinary MDI child, with the grid and row commands of the
// multi-mix program (multimix/nutrient_commands.h): 13 columns without the limit-icon column, limits
// rounded to the row's display decimals (read from the nutrient definitions once), no check between the
// fixed level and the limits, the program's group and combination dialogs, help topic "Tekli Formül
// Verileri" and the program's About box.
#include <QString>

#include "editing/nutrient_window.h"
#include "multimix/nutrient_commands.h"

namespace multimix {

class BBM_GIR_WIN : public ::BBM_GIR_WIN {
    Q_OBJECT
public:
    // Menu item "&Çözüm...", enabled when the formula has the data to be solved.
    static constexpr int kSolveItem = 29229;

    explicit BBM_GIR_WIN(EditingHost& host, QWidget* parent = nullptr);
    ~BBM_GIR_WIN() override;

    NutrientCommands& commands() { return commands_; }

public slots:
    void BESMADEKLE() { commands_.BESMADEKLE(); }
    void SINBMSIL() { commands_.SINBMSIL(); }
    void GETAOFDECS() { commands_.GETAOFDECS(); }

protected:
    QString contextHelpTopic() const override { return QStringLiteral("Tekli Formül Verileri"); }

private:
    NutrientCommands commands_;
};

}  // namespace multimix
