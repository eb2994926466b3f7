#pragma once
// BM_EDIT_WIN, "Besin Maddesi Tanımları Yazımı": the editor of the nutrient definitions
// (PVNBMDESC.DBF), a modal dialog with a read-only grid of one row per nutrient, five image buttons and
// a context menu. A nutrient is changed through BM_EKLE_DLG (double click, Enter, context menu).
//
// Beside the grid the window keeps the applicability copy (OHTBMSERVER, the rows of PVNHTBMSPEC.DBF):
// row n of the copy carries the flags of the nutrient in grid row n, and every add, insert and delete
// acts on both at the grid's own position, so the copy cannot drift from the grid. Nothing is written
// before the save road (PBKAYDET: "Kaydet ve çık", or Yes to the closing question), which writes the
// definitions, the applicability copy and, when the abbreviations changed, the restructured matrix as
// one set (maintenance/reference_writes.h). A failed save keeps the window open with its edits.
#include <QDialog>
#include <QMap>
#include <QPointer>

#include "core/gui/grid_subclasses.h"
#include "core/gui/menu_base.h"
#include "core/tables/reference_tables.h"
#include "core/tables/reference_transaction.h"

namespace platform {
class ArrayServer;
}
class ICONPUSHBUTTON;

class BM_EDIT_WIN : public QDialog, public BM2Owner, public MenuCommandTarget {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Besin Maddesi Tanımları Yazımı"

    // Opens on the tables of the user data root (creating a missing one empty). When the definitions
    // or the applicability copy cannot be had (the user has been told), the window is not ready and
    // exec() ends at once.
    explicit BM_EDIT_WIN(QWidget* owner = nullptr);
    ~BM_EDIT_WIN() override;

    bool ready() const { return ready_; }
    int exec() override;

    // Opening
    bool BM_CREATEDATAFILE();
    bool GETHTBMSERVER();
    bool CREATEDATAFILE_HTBS();

    // Commands
    void PBEKLE();
    bool BMEKLE();
    void PBGIR();
    bool INSBLNKRECORD();
    void PBSIL();
    bool DODELETE();
    void BOSKAYSIL();
    void BMEDIT();
    bool SONKONT();  // false: the window stays (Escape at the question, or the save failed)
    void PBIPTAL();
    // The save road: true when saved (the window then closes); false when nothing had changed or the
    // save failed (the user has been told; the window stays with its edits).
    bool PBKAYDET();
    void DALERTCOLLECT();

    static bool ALANSEEK(platform::ArrayServer& server, const QString& text);
    static int MASCAN(const QList<QVariantList>& rows, const QString& text);

    // The applicability copy, as steps of the grid's own operations
    void BMEKLE_HTBS(int position);
    void INSBLNKRECORD_HTBS();
    void SILHTBMSERVREC(int position);
    void DEGAKTARTO_HTBS();
    // The applicability table to write: the copy's fields and rows.
    reftables::TableRows HTBSDBFKAYDET(QList<platform::DbfField>* fields) const;

    void BMCHANGE(bool value) override { bmChange_ = value; }
    void ALAN3DEG(bool value) override { alan3Deg_ = value; }
    bool dispatchMenuCommand(const QString& name, int id, MENU* from) override;

    // State, for the save road and the tests
    bool isBMCHANGE() const { return bmChange_; }
    bool isALAN3DEG() const { return alan3Deg_; }
    bool LBOSKAYIT() const { return blankRows_; }
    int NINSPOS() const { return insertPosition_; }
    const reftables::TableRows& OHTBMSERVER() const { return htbs_; }
    BM2_BBROWSER* grid() const { return grid_; }
    platform::ArrayServer* server() const;
    ICONPUSHBUTTON* button(const QString& name) const { return buttons_.value(name); }
    MENU* contextMenu() const { return menu_; }

public slots:
    void reject() override { PBIPTAL(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void postInit();
    void setUpGrid(std::unique_ptr<platform::ArrayServer> server);
    void suspendPass();
    void resumePass();
    bool isReservedRow() const;
    QVariantList blankCopyRow(int code) const;
    reftables::TableRows gridRows() const;  // the grid's rows, every field, in grid order
    void finish();

    BM2_BBROWSER* grid_ = nullptr;
    MENU* menu_ = nullptr;
    QMap<QString, ICONPUSHBUTTON*> buttons_;
    QList<platform::DbfField> htbsFields_;
    reftables::TableRows htbs_;
    reftables::TableIdentities read_;  // the tables this window read, for the check of its save
    bool ready_ = false;
    bool bmChange_ = false;
    bool alan3Deg_ = false;
    bool blankRows_ = false;
    int insertPosition_ = 0;
    bool finished_ = false;
    QPointer<QWidget> OALERT;
};
