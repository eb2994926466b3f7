#pragma once
// HAY_TUR_KOD_WIND, "Hayvan Türleri Kod ve Ad Girişi": the editor of the animal types (PVNHATUKOD.DBF),
// a modal dialog with a grid of code and name, five image buttons and a context menu.
//
// The window edits a copy of the rows. Every row operation keeps KOD equal to the row's position, and
// every change of positions (deletion, insertion, the removal of unnamed rows when the window closes
// after an insertion) moves the flag columns of a copy of the applicability table with the types, so
// that each type keeps its own flags. The copy is loaded when the window opens; a save writes the types
// and, when its columns moved, the copy as one set of the reference tables: both new or both as before.
// A failed save keeps the window open with its edits.
//
// At most 50 types: adding or inserting beyond that is refused with a warning.
#include <QDialog>
#include <QMap>

#include "core/gui/grid_subclasses.h"
#include "core/gui/menu_base.h"
#include "core/tables/reference_transaction.h"
#include "maintenance/animal_types.h"

namespace platform {
class ArrayServer;
struct GridCellEdit;
class GridEditChange;
}  // namespace platform
class ICONPUSHBUTTON;

class HAY_TUR_KOD_WIND : public QDialog, public HTKCHANGEOwner, public MenuCommandTarget {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Hayvan Türleri Kod ve Ad Girişi"

    // Opens on the tables of the user data root: creates a missing animal-type table, reads it and
    // loads the applicability copy. When the table cannot be had (the user has been told) the window is
    // not ready and exec() ends at once.
    explicit HAY_TUR_KOD_WIND(QWidget* owner = nullptr);
    ~HAY_TUR_KOD_WIND() override;

    bool ready() const { return ready_; }
    int exec() override;

    // Opening and saving
    bool CREATEDATAFILE();
    bool KAYDET();
    // The closing check: asks, removes unnamed rows after an insertion, saves on Yes. False when the
    // question was left with Escape or its close button (nothing removed) or the save failed: the window
    // then stays.
    bool SONKONT();

    // Commands
    void PBKAYDET();
    void PBCIKIS();
    bool PBYENI();
    void PBSIL();
    void PBINS();
    void BOSKAYSIL();

    // Row operations (positions: the affected row, and the row count before the operation)
    bool HTDELETE(quint32& position, quint32& count);
    bool DODELETE();
    bool INSBLNKREC(quint32& position, quint32& count);
    bool DOBOSKAYSIL(quint32& position, quint32& count);

    // The applicability copy
    bool GETBMSTOARRAY();
    void DELHTBSWARRASWELL(quint32 position, quint32 count);
    void INSHTBSWARRASWELL(quint32 position, quint32 count);

    // Grid hooks
    void EDITCHANGE(platform::GridEditChange& change);
    bool CELLEDIT(platform::GridCellEdit& edit);
    void HTKCHANGE(bool value) override { changed_ = value; }

    bool dispatchMenuCommand(const QString& name, int id, MENU* from) override;

    // State, for the shell and the tests
    bool changed() const { return changed_; }
    bool LHTBSCHANGED() const { return htbsChanged_; }
    bool LBOSKAYIT() const { return blankInserted_; }
    const reftables::TableRows& AHTBS() const { return htbs_.rows; }
    bool applicabilityLoaded() const { return htbsLoaded_; }
    int applicabilityLoads() const { return htbsLoads_; }
    HTK_BBROWSER* grid() const { return grid_; }
    platform::ArrayServer* server() const;
    ICONPUSHBUTTON* button(const QString& name) const { return buttons_.value(name); }
    MENU* contextMenu() const { return menu_; }

public slots:
    // Escape and the close box: the closing check, then the end (unless a save failed).
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void postInit();
    void setUpGrid(std::unique_ptr<platform::ArrayServer> server);
    void suspendPass();
    void resumePass(bool focus = true);
    bool refuseBeyondLimit();
    int firstUnnamedRow() const;
    void renumberFrom(int recNo);
    void finish();

    HTK_BBROWSER* grid_ = nullptr;
    MENU* menu_ = nullptr;
    QMap<QString, ICONPUSHBUTTON*> buttons_;
    maintenance::ApplicabilityCopy htbs_;
    bool htbsLoaded_ = false;
    int htbsLoads_ = 0;
    reftables::TableIdentities read_;  // the tables this window read, for the check of its save
    bool ready_ = false;
    bool changed_ = false;
    bool htbsChanged_ = false;
    bool blankInserted_ = false;
    bool finished_ = false;
};

// The shell's HTKODEDITWIN: the window, modal over the owner.
void runAnimalTypesWindow(QWidget* owner);
