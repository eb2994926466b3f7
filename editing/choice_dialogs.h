#pragma once
// The two choice dialogs of the problem editors and the maintenance application: BCHOICE picks one
// name of a list, BMARKTOPBOT any number of them. Both take {caption, list of names} as their extra
// value, show the names in a read-only grid with a check mark per row and hand back list positions
// (1-based), never names. The caller shows the dialog modally and reads NSELECTED / ANSELECTED after
// it has closed; "İptal" and the close box leave the result at 0 or an empty list.
//
//   BCHOICE dialog(this, nullptr, nullptr, {QStringLiteral("Bölünen Seçimi"), names});
//   dialog.exec();
//   if (dialog.NSELECTED() == 0) return;
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <cstddef>
#include <memory>

#include "core/gui/grid_subclasses.h"

class QLabel;
class ICONPUSHBUTTON;

namespace platform {
class ArrayServer;
class GridCheckColumn;
}  // namespace platform

// Caption of both dialogs until the caller's caption is set.
inline const QString CHOICEDEFAULTCAPTION = QStringLiteral("DataDialog Caption");
// The note under the grid.
inline const QString CHOICENOTE = QStringLiteral("Tek tıklama veya boşluk tuşu ile seçim");

class BCHOICE : public QDialog {
    Q_OBJECT
public:
    // Owner, control identifier (none), data server (when given it is handed to the grid, and the list
    // of the extra value then takes its place) and the extra value {caption, list of names}.
    BCHOICE(QWidget* owner, std::nullptr_t controlId, std::unique_ptr<platform::ArrayServer> server,
            const QVariantList& extra);

    // The chosen list position, 0 for none.
    quint32 NSELECTED() const { return nSelected_; }

    void POSTINIT();
    void PBTAMAM();
    void PBIPTAL();
    void USE(std::unique_ptr<platform::ArrayServer> server);
    // Record number (= list position) of the first checked row, 0 when none is checked.
    quint32 GETSELECTED() const;
    // Space: the single-choice rule on the current row, while the grid has the focus.
    void CHKSELECT();

    CHOICE_BBROWSER* BROWSER() const { return grid_; }
    platform::GridCheckColumn* OCHECKCOL() const { return checkColumn_; }
    ICONPUSHBUTTON* PBTAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }
    QLabel* FT_ACIKLAMA() const { return note_; }

public slots:
    // The close box and Escape count as "İptal".
    void reject() override { PBIPTAL(); }

private:
    void build();

    QVariantList extra_;
    quint32 nSelected_ = 0;
    CHOICE_BBROWSER* grid_ = nullptr;
    platform::GridCheckColumn* checkColumn_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
    QLabel* note_ = nullptr;
};

class BMARKTOPBOT : public QDialog {
    Q_OBJECT
public:
    BMARKTOPBOT(QWidget* owner, std::nullptr_t controlId, std::unique_ptr<platform::ArrayServer> server,
                const QVariantList& extra);

    // The positions of the marked rows in list order; empty for none.
    const QList<quint32>& ANSELECTED() const { return anSelected_; }

    void PBTAMAM();
    void PBIPTAL();
    void POSTINIT();
    void USE(std::unique_ptr<platform::ArrayServer> server);
    void PBHKALDIR();
    void PBHSEC();
    // Space: toggles the current row's mark, while the grid has the focus.
    void CHKSELECT();

    MTBOT_BBROWSER* BROWSER() const { return grid_; }
    ICONPUSHBUTTON* PBHSECButton() const { return markAll_; }
    ICONPUSHBUTTON* PBHKALDIRButton() const { return clearAll_; }
    ICONPUSHBUTTON* PBTAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }
    QLabel* FT_ACIKLAMA() const { return note_; }

public slots:
    void reject() override { PBIPTAL(); }

protected:
    // What a marked row adds to ANSELECTED: its record number, which is its position in the list.
    virtual quint32 markedRowNumber(const platform::ArrayServer& server, int recNo) const;

private:
    void build();
    void setAllMarks(bool on);

    QVariantList extra_;
    QList<quint32> anSelected_;
    MTBOT_BBROWSER* grid_ = nullptr;
    ICONPUSHBUTTON* markAll_ = nullptr;
    ICONPUSHBUTTON* clearAll_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
    QLabel* note_ = nullptr;
};
