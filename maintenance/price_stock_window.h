#pragma once
// FIAT_STOK_YAZ_WIN, "Referans Matris Fiyat-Stok Durumu Yazımı": the prices and stock flags of every
// feedstuff of the reference matrix at once, modal over the matrix window. It works on a copy of the
// rows {KOD, YM_ADI, FIATI, STOKDA}; a price cell takes only ".,0123456789" while it is typed and is
// written with 3 decimals when the edit ends (a price typed back, "9,5" for "9.500", keeps the cell as it
// was and is no change); the stock flag toggles on a click, Space or Enter.
//
// Three roads close it: "Kaydet" (keeps the copy when something changed), "İptal" and the frame's
// close box or Escape (both ask whether to keep a changed copy; Escape or the close box of that
// question leaves the window open with the copy as it stands). After it has closed, RESULT() says
// whether the copy was kept and AYMYAZBM() holds its rows in matrix order; the matrix window writes the
// prices and stock flags back into its own rows (matrixtools::takePriceStockRows).
#include <QDialog>
#include <QList>
#include <QMap>
#include <QVariantList>

#include <cstddef>
#include <optional>

#include "core/gui/grid_subclasses.h"

class ICONPUSHBUTTON;
namespace platform {
class ArrayServer;
struct GridCellEdit;
class GridEditChange;
}  // namespace platform

class FIAT_STOK_YAZ_WIN : public QDialog, public FSTOKOwner {
    Q_OBJECT
public:
    static const QString CAPTION;   // "Referans Matris Fiyat-Stok Durumu Yazımı"
    static const QString QUESTION;  // the closing question of a changed copy

    // Owner, no second argument, the matrix rows and the current record number: the copy is made from
    // the rows in grid order and opens with the cursor on that record's row (on the first row when the
    // record is not among the rows).
    FIAT_STOK_YAZ_WIN(QWidget* owner, std::nullptr_t, const platform::ArrayServer* rows, int recNo);
    ~FIAT_STOK_YAZ_WIN() override;

    void POSTINIT(const platform::ArrayServer* rows, int recNo);

    // Buttons and closing
    void PBKAYDET();
    void PBIPTAL();
    void PBHSEC();
    void PBHKALDIR();
    // The closing question of a changed copy: false when it was left with Escape (the window stays).
    bool SONKONT();
    void DOKAYDET();
    void DOIPTAL();

    // Grid hooks
    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);
    void FSCHANGE(bool value) override { changed_ = value; }
    void setKeyNavigation(bool) override {}

    // The outcome, read by the matrix window after the window has closed.
    bool RESULT() const { return result_; }
    const std::optional<QList<QVariantList>>& AYMYAZBM() const { return handed_; }

    bool changed() const { return changed_; }
    FSTOK_BBROWSER* BROWSER() const { return grid_; }
    platform::ArrayServer* server() const;
    ICONPUSHBUTTON* button(const QString& name) const { return buttons_.value(name); }

public slots:
    // Escape and the close box: the closing question, then the end.
    void reject() override;

private:
    void build();
    void setAllStock(bool inStock);
    void finish(bool kept);

    FSTOK_BBROWSER* grid_ = nullptr;
    QMap<QString, ICONPUSHBUTTON*> buttons_;
    bool changed_ = false;
    bool typingGuard_ = false;
    bool result_ = false;
    bool finished_ = false;
    std::optional<QList<QVariantList>> handed_;
};
