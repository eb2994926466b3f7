#pragma once
// BM_HAYTUR_WIND, "Hayvan Türü Besin Maddesi Özellikleri": the editor of the applicability table
// PVNHTBMSPEC.DBF, which says for every nutrient (row) which animal types (flag columns "1".."50")
// it applies to. The window lives as the shell's only child, with its own menu, toolbar and keys.
//
// It edits an in-memory copy of the rows: an empty table shows one row per nutrient definition with
// every flag cleared (nothing is written until a flag changes and the user saves). A click on a flag
// cell, or Space or Enter on it, toggles the flag once; a click on a caption, or on a flag cell, shows
// the number and name of that column's animal type in the line below the grid. The save writes the copy
// as a new table through the reference-table writer; a failed save keeps the window and its changes.
#include <QList>
#include <QPointer>
#include <QStringList>

#include "core/gui/grid_subclasses.h"
#include "core/gui/menu_windows.h"
#include "core/tables/reference_tables.h"
#include "core/tables/reference_transaction.h"

class QLabel;
class QLineEdit;

namespace maintenance {

inline const QString kApplicabilityWindowClass = QStringLiteral("BM_HAYTUR_WIND");

// The window's menu HT_BMS_MENU with its toolbar and keys.
class HT_BMS_MENU : public MENU {
    Q_OBJECT
public:
    explicit HT_BMS_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class BM_HAYTUR_WIND : public _DATAWINDOW, public HTBMOwner {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Hayvan Türü Besin Maddesi Özellikleri"

    // Builds the window and reads the tables; isReady() is false when that failed (the user was told).
    explicit BM_HAYTUR_WIND(QWidget* owner);
    ~BM_HAYTUR_WIND() override;
    bool isReady() const { return ready_; }

    HTBM_BBROWSER* BROWSER() const { return browser_; }
    QLineEdit* SLE_HAYTUR() const { return line_; }
    QLabel* FIXEDTEXT1() const { return title_; }
    QLabel* FIXEDTEXT2() const { return hint_; }
    const QStringList& animalTypeNames() const { return names_; }
    bool changed() const { return changed_; }

    // HTBMOwner
    void HTBMCHANGE(bool value) override { changed_ = value; }
    void HTGOSTER() override;

    // The animal type of a grid column in the line (columns 1 to 3 leave it as it is).
    void CAPTIONCLICK(int column);
    // The tooltip of a column caption: the caption for columns 1 to 3, the animal type's name for a
    // flag column (nothing past the last type).
    QString CELLTOOLTIP(int column) const;

    bool HTLISTAL();
    bool CREATEDATAFILE();
    // Writes the rows; false (after an error box) when they could not be written.
    bool HTBMKAYDI();
    // The closing check; false when the question was left with Escape or its close button, or a save the
    // user asked for failed (the window stays open with its edits).
    bool SONKONT();

public slots:
    void KAYDET();
    void CIKIS();
    void GOTOP();
    void GOBOTTOM();
    void GONEXT();
    void GOPREVIOUS();
    void HELPINDEX();
    void HELPCONTENTS();
    void CONTEXTHELP();
    void HELPABOUT();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool POSTINIT();
    void setUpGrid(const QList<platform::DbfField>& fields, const reftables::TableRows& rows);
    void showAnimalType(int column);

    HTBM_BBROWSER* browser_ = nullptr;
    QLineEdit* line_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* hint_ = nullptr;
    QStringList names_;
    QList<platform::DbfField> fields_;
    bool changed_ = false;
    reftables::TableIdentities read_;  // the tables this window read, for the check of its save
    bool ready_ = false;
    bool closing_ = false;
    QPointer<QWidget> owner_;
};

}  // namespace maintenance
