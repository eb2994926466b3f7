#pragma once
// MEKO_ANAL_WIND, "Marjinal Ekonomik Analiz Sonuçları": the result of one marginal economic analysis
// (AMEATABLO, AMEAADIM, CMEAYMADI of multimix_state.h) in a read-only grid: code, name and price of every
// raw material, then one column EANALk per trial price whose three-line caption holds the trial price,
// the cost of the analysed raw material and the set's cost; a cell that differs from EANAL1 is drawn in
// standard colour 4; the footers hold "#" and each step's total tons. A line under the grid says which
// unit each caption line is in: the raw material's cost is tons x trial price, without the price factor
// that turns the set's cost into money. An ordinary MDI child of the shell; each analysis opens a window
// of its own. Menu MEKO_ANAL_MENU (F1, toolbar), context menu MEKO_ANAL_CON_MENU.
#include <QList>
#include <QStringList>

#include "core/gui/grid_subclasses.h"
#include "core/gui/menu_base.h"
#include "editing/editing_frame.h"

class GridFooter;
class QLabel;

namespace multimix {

struct MultiMixState;

namespace marginalmenu {
inline constexpr int kWindow = 22838, kClose = 22839, kHelp = 22840, kHelpIndex = 22841, kHelpContents = 22842,
                     kHelpUsing = 22843, kAbout = 22845;
inline constexpr int kcEdit = 5461, kcClose = 5462;
}  // namespace marginalmenu

class MEKO_ANAL_MENU : public MENU {
    Q_OBJECT
public:
    explicit MEKO_ANAL_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class MEKO_ANAL_CON_MENU : public MENU {
    Q_OBJECT
public:
    explicit MEKO_ANAL_CON_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class MEKO_ANAL_WIND : public EditingWindow {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Marjinal Ekonomik Analiz Sonuçları"

    // `set`: the open set whose last marginal analysis (AMEATABLO, the summary rows AMEAADIM, CMEAYMADI)
    // the window shows.
    MEKO_ANAL_WIND(EditingHost& host, const MultiMixState& set, QWidget* parent = nullptr);
    ~MEKO_ANAL_WIND() override;

    platform::DataGrid* BROWSER() const { return grid_; }
    GridFooter* footer() const { return footer_; }
    QLabel* unitsLine() const { return units_; }
    QList<QStringList> steps() const { return steps_; }
    // Hands a server to the grid.
    void USE(std::unique_ptr<platform::ArrayServer> server);

    // The field structure {YMKOD N 3, YMNAME C 25, YMPRICE C 11, EANAL1 ... C 11}.
    static QList<platform::FieldSpec> structure(int steps);
    // The caption of column EANALk from its summary row: price, cost, set cost on three lines.
    static QString stepCaption(const QStringList& step);
    // The line under the grid: the unit of each caption line for the raw material `name`, the set's price
    // unit ("Krş/Kg") and its currency ("TL").
    static QString unitsText(const QString& name, const QString& priceUnit, const QString& currency);

public slots:
    void SONKONT2() override {}
    void SONKONT() override {}
    void HELPINDEX() { host().showHelpTopic(QStringLiteral("HelpIndex")); }
    void HELPCOMMANDS() { host().showHelpTopic(QStringLiteral("HelpContents")); }
    void HELPUSINGHELP() { CONTEXTHELP(); }

protected:
    QString contextHelpTopic() const override { return CAPTION; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void POSTINIT(const MultiMixState& set);
    void RESIZE();

    QList<QStringList> steps_;
    platform::DataGrid* grid_ = nullptr;
    GridFooter* footer_ = nullptr;
    QLabel* units_ = nullptr;
};

}  // namespace multimix
