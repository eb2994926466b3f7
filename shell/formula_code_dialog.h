#pragma once
// KOD_GIR_WIN, "Dışarıdan Alınan Formüllere Kod Girişi": a grid of the problem files of the data
// folder that have no formula code yet, in which the user types codes; on confirmation one row per
// coded file is added to PVNFEEDKOD.DBF. RESULT is 1 when rows were written, 0 otherwise.
//
// A code is refused ("Bu karma yem kodu mevcut!") when the table or another row of the grid already
// holds it, compared trimmed in Turkish capitals; a typed "_" becomes "-". The file-name field is as
// wide as the table's DATA_FNAME, so a long file name reaches the table whole.
//
// How the shell uses it ("Kod &Ekle"):
//     const int selected = OCB()->currentIndex();
//     runFormulaCodeEntry(this, [&] { REFILLCB(); OCB()->setCurrentIndex(selected); });
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "core/gui/grid_subclasses.h"

namespace platform {
class ArrayServer;
struct GridCellEdit;
class GridEditChange;
}  // namespace platform
class ICONPUSHBUTTON;

class KOD_GIR_WIN : public QDialog, public GIRDEGOwner {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Dışarıdan Alınan Formüllere Kod Girişi"

    // Lists the files without a code. When the formula-code table cannot be opened (the opener has told
    // the user) the dialog is not ready: RESULT stays 0 and exec() ends at once. A server given here is
    // shown instead of the listing.
    explicit KOD_GIR_WIN(QWidget* owner = nullptr, std::unique_ptr<platform::ArrayServer> server = nullptr);

    long RESULT = 0;
    bool ready() const { return ready_; }
    bool edited() const { return girdeg_; }

    int exec() override;

    void USE(std::unique_ptr<platform::ArrayServer> server);
    // TRUE when the formula-code table holds the code (trimmed, in Turkish capitals).
    static bool ISKODEXIST(const QString& code);
    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);
    void GIRDEG(bool value) override { girdeg_ = value; }
    void PBTAMAM();
    void PBIPTAL();
    // The closing question of typed codes; false when it was left with Escape (the dialog stays).
    bool SONKONT();
    void BOSDON();

    KGIR_BBROWSER* grid() const { return grid_; }
    platform::ArrayServer* server() const;
    ICONPUSHBUTTON* PBTAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }

    // Grid rows for the files of the folder that no table row with a code names: {15 blanks, name}.
    static QList<QVariantList> uncodedFiles(const QString& folder, const QStringList& registeredNames);

public slots:
    // The close box and Escape: the closing question, then the end.
    void reject() override { PBIPTAL(); }

private:
    void build();
    void opening(std::unique_ptr<platform::ArrayServer> server);
    bool confirm();
    void finish(int result);
    bool takenInGrid(const QString& code, int exceptRecNo) const;

    KGIR_BBROWSER* grid_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
    bool ready_ = false;
    bool girdeg_ = false;
    bool finished_ = false;
};

// The "Kod &Ekle" command: shows the dialog modally over the owner and, when it wrote rows, calls
// `refresh` (the shell rebuilds its formula-code list and combo box). Answers the dialog's RESULT.
long runFormulaCodeEntry(QWidget* owner, const std::function<void()>& refresh);
