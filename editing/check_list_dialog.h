#pragma once
// Base of the two add dialogs ("Yem Maddesi Ekle", "Besin Maddesi Ekleme Diyaloğu"): a check list over the
// reference tables and the endings they share.
//
// - "Ekle" (PBEKLE): when a mark changed since the dialog opened (CHKDEG) and a row is marked, the marked
//   rows' values go to addMarked(); NRESULT is 1 when it answers true. The tables close, the dialog ends.
// - "İptal", the close box and Escape (PBIPTAL): with a mark changed and a row marked the user is asked
//   (caption "Uyarı...", Yes/No) whether to add; Yes adds as "Ekle" would. The tables close, the dialog
//   ends.
// The dialog's result code is NRESULT. A dialog whose tables could not be opened is not ready: exec()
// ends at once with 0.
#include <QDialog>
#include <QList>
#include <QString>

#include "core/gui/grid_subclasses.h"

namespace platform {
class DataGrid;
}

class CheckListAddDialog : public QDialog, public CHKDEGOwner {
    Q_OBJECT
public:
    ~CheckListAddDialog() override;

    quint32 NRESULT = 0;  // 1 when the addition was carried out
    QList<int> ACHOSEN;   // values of the marked rows in list order, gathered by "Ekle"

    bool ready() const { return ready_; }
    bool chkdeg() const { return chkdeg_; }
    int exec() override;

    void CHKDEG(bool value) override { chkdeg_ = value; }
    void PBEKLE();
    void PBIPTAL();
    void SONKONT();
    void SERVERCLOSE();
    // At least one row of the list is marked.
    bool anyRowMarked() const;

public slots:
    void reject() override { PBIPTAL(); }

protected:
    // The question of the closing check; the mark field and the whole-number field of the list server
    // whose values go to addMarked().
    CheckListAddDialog(QWidget* owner, const QString& question, const QString& markField, const QString& valueField);

    // The addition of the marked values; true when it was carried out.
    virtual bool addMarked() = 0;
    // The list grid, set by the subclass once it is built.
    platform::DataGrid* list_ = nullptr;
    bool ready_ = false;

private:
    void gatherAndAdd();
    void finish();

    QString question_;
    QString markField_;
    QString valueField_;
    bool chkdeg_ = false;
    bool finished_ = false;
};
