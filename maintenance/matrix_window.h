#pragma once
// RM_EDIT_WINDOW, the editor of the reference matrix PVNREFMAT.DBF: it reads the whole table into an
// in-memory copy, closes the table and shows the copy in a read-only grid. Commands change the copy
// only; the save writes the copy, in grid order, as a new table through the reference-table writer.
// Closing by any road runs the closing check (save question, then the backup question once the matrix
// was saved). A failed save keeps the window open with its edits.
#include <QList>
#include <QPointer>
#include <QVariantList>

#include <functional>

#include "core/gui/grid_subclasses.h"
#include "core/gui/menu_windows.h"
#include "core/tables/reference_transaction.h"

class QLineEdit;
class QPushButton;
class SSHELLWINDOW;

namespace maintenance {

inline const QString kMatrixWindowClass = QStringLiteral("RM_EDIT_WINDOW");

// The window's menu, toolbar and keys.
class STANDARDSHELLMENU : public DCMENU {
    Q_OBJECT
public:
    explicit STANDARDSHELLMENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class DW_CONT_MENU : public MENU {
    Q_OBJECT
public:
    explicit DW_CONT_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

// One nutrient definition as the window uses it: {KOD, NAME, ABRRE, UNIT}, values as read.
struct MatrixNutrient {
    int kod = 0;
    QString name;
    QString abbreviation;
    QString unit;
};

class RM_EDIT_WINDOW : public _DATAWINDOW, public RMCHANGEOwner {
    Q_OBJECT
public:
    // Builds the window and reads the matrix; isReady() is false when that failed (the user was told).
    explicit RM_EDIT_WINDOW(QWidget* owner);
    ~RM_EDIT_WINDOW() override;
    bool isReady() const { return ready_; }

    // The close-time backup question after a save; YEDKLNSINMI unless another one is installed.
    static void setBackupQuestion(std::function<void(QWidget* owner)> question);

    RMAT_BBROWSER* BROWSER() const { return browser_; }
    QLineEdit* SLE_ARA() const { return search_; }
    QPushButton* PBARAButton() const { return searchButton_; }
    const QList<MatrixNutrient>& ABMDATA() const { return nutrients_; }
    bool LRMCHANGE() const { return changed_; }
    bool LRMSAVED() const { return saved_; }
    void RMCHANGE(bool value) override { changed_ = value; }
    int NSECREC() const { return marked_; }
    // Header tooltip of a grid column (1-based).
    QString headerToolTip(int column) const;

    // The closing check; false when the question was left with Escape or its close button, or a save the
    // user asked for failed (the window stays open with its edits).
    bool SONKONT();

public slots:
    void GOTOP();
    void GOBOTTOM();
    void GONEXT();
    void GOPREVIOUS();
    void KAYDET();
    bool RMATRIXKAYDI();
    void PBARA();
    void YMSEC();
    void YMKAYDIR();
    void YMDELETE();
    void BOSKAYSIL();
    void YM_EKLE();
    void INSBLNKYM();
    void RMEDIT();
    void HAKKINDA();
    void HELPCONTENTS();
    void HELPINDEX();
    void CONTEXTHELP();
    void WIN_HESMAK();
    void CLOSE();
    // Tools on the rows (matrix_window_tools.cpp): the prices-and-stock window, column arithmetic,
    // nutrient linking, the anion-cation difference and the electrolyte balance.
    void FISTOEDIT();
    void COLMATHBM();
    void BMBAGLA();
    void DCAD_CALC();
    void ED_CALC();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter, after the base handling, edits the current feedstuff in its form (the grid leaves Enter
    // to the window).
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool POSTINIT();
    bool GETBMDATA();
    bool CREATEDATAFILE();
    void setUpGrid(const QList<platform::FieldSpec>& fields, const QList<QVariantList>& rows);
    void setMoveItems(bool enabled);
    // A double click on a cell of the grid: the price and stock columns open the prices and stock
    // window, any other column the one-feedstuff form; the code column never becomes current, so a
    // double click there acts on the current column.
    void CELLDOUBLECLICK();
    void openPricesAndStock();
    // A row for a new feedstuff (the first nameless one, or a new one); true when a row was appended.
    bool addFeedstuffRow();
    bool insertBlankRow();
    void warnFull();
    void showHelp(const QString& keyword);
    SSHELLWINDOW* ownerShell() const;
    void balanceCommand(bool dcad);

    RMAT_BBROWSER* browser_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QList<MatrixNutrient> nutrients_;
    QList<platform::FieldSpec> fields_;
    bool changed_ = false;
    bool saved_ = false;
    reftables::TableIdentities read_;  // the tables this window read, for the check of its save
    bool ready_ = false;
    bool closing_ = false;
    bool captionTaken_ = false;
    int marked_ = 0;
    QString shellCaption_;
    QPointer<QWidget> owner_;
};

}  // namespace maintenance
