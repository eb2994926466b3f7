#pragma once
// The two small dialogs behind the "<O.O>" button of the group and combination window:
//
// - GRUP_BELIR_DLG "Grup Yem Maddeleri Seçimi": a check list of the open problem's feedstuffs in which
//   the user checks the members of a group (at least two); answers their record numbers.
// - KOMB_BELIR_DLG "Kombinasyon Belirleme Diyalogu": two rows in which the user picks the two
//   feedstuffs of a combination from the problem's feedstuff names and gives each a whole-number
//   multiplier ("Kat"); answers the two rows. A feedstuff is the entry chosen in the list, so two
//   feedstuffs that share a name stay apart and may form a pair; the same entry twice is undone.
//
// Both take the matrix row of the constraint being changed (1-based; a number beyond the matrix means
// none) and pre-fill from its cells; both answer RESULT 1 only for a changed selection that was kept and
// ask on "İptal" or the close box whether to keep a changed, complete selection (Escape or the close
// button of that question leaves the dialog open with the selection). Neither touches the
// problem model. Record number i of their lists is feedstuff i of the problem (matrix column i).
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantList>

#include <cstddef>
#include <memory>

#include "core/gui/grid_subclasses.h"

struct ProblemModel;
class QLabel;
class ICONPUSHBUTTON;

namespace platform {
class ArrayServer;
}

// One feedstuff of the open problem as the group and combination dialogs list it: code from the
// feedstuff table, name from the name list, in matrix-column order. As many as the name list has.
struct GroupFeedstuff {
    int code = 0;
    QString name;
};
QList<GroupFeedstuff> groupFeedstuffs(const ProblemModel& problem);

// Texts of the two dialogs.
inline const QString GRUPBELIRCAPTION = QStringLiteral("Grup Yem Maddeleri Seçimi");
inline const QString GRUPBELIRNOTE = QStringLiteral("Tek tıklama ve boşluk tuşu ile seçim");
QString groupTooFewMessage();
inline const QString GRUPSONKONTQUESTION = QStringLiteral("Yeni seçim yapıldı, kaydedecek misiniz?");
inline const QString KOMBBELIRCAPTION = QStringLiteral("Kombinasyon Belirleme Diyalogu");
inline const QString KOMBSONKONTQUESTION = QStringLiteral("Yeni değişiklik yapıldı, kaydedecek misiniz?");
inline const QString KOMBNOTE = QStringLiteral("Not: Unutulmamalıdır ki kombinasyon pahalı bir uygulamadır.");
// The six steps shown in the pair dialog.
QString combinationStepsText();
// "1. Yem maddesi seçimi Yapılmadı!..." and its three twins: row 1 or 2, feedstuff or multiplier.
QString pairMissingMessage(int row, bool multiplier);
// A multiplier that is no whole number of at least 1.
inline const QString MULTIPLIERMESSAGE = QStringLiteral("Kat, 1 veya daha büyük bir tam sayı olmalıdır!");

// ---- group members ------------------------------------------------------------------------------

class GRUP_BELIR_DLG : public QDialog, public CHKDEGOwner {
    Q_OBJECT
public:
    // The working problem whose feedstuffs and matrix it shows, owner (the group and combination
    // window), control id and server (none), the matrix row to pre-check from.
    GRUP_BELIR_DLG(const ProblemModel& problem, QWidget* owner, std::nullptr_t controlId, std::nullptr_t server,
                   int matrixRow);

    int RESULT() const { return result_; }
    bool LGRPBDEG() const { return changed_; }
    // Record numbers of the checked rows, ascending; empty when not kept.
    const QList<int>& ANSELECTED() const { return selected_; }

    void CHKDEG(bool value) override { changed_ = value; }
    void DOIPTAL();
    int GETTOTSELNO() const;
    void DOKAYDET();
    void GSELECTED(int matrixRow);
    void PBIPTAL();
    // The closing question; false when it was left with Escape or its close button (the dialog stays).
    bool SONKONT();
    void CHKSELECT();
    void USE(std::unique_ptr<platform::ArrayServer> server);
    void POSTINIT();
    void PBKAYDET();

    GRPBELIRLE_BBROWSER* BROWSER() const { return grid_; }
    ICONPUSHBUTTON* PBKAYDETButton() const { return save_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }
    QLabel* FT_ACIKLAMA() const { return note_; }

public slots:
    // The close box and Escape: as "İptal".
    void reject() override { PBIPTAL(); }

private:
    void closeServer();

    const ProblemModel& problem_;
    int matrixRow_;
    int result_ = 0;
    bool changed_ = false;
    QList<int> selected_;
    GRPBELIRLE_BBROWSER* grid_ = nullptr;
    ICONPUSHBUTTON* save_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
    QLabel* note_ = nullptr;
};

// ---- combination pair ---------------------------------------------------------------------------

// The form: controls, caption, icon.
class _KOMB_BELIR_DLG : public QDialog {
    Q_OBJECT
public:
    // The grid tells gridOwner of its changes.
    _KOMB_BELIR_DLG(QWidget* owner, std::nullptr_t controlId, std::nullptr_t server, GIRDEGOwner* gridOwner = nullptr);

    YK_DLG_BBROWSER* BROWSER() const { return grid_; }
    ICONPUSHBUTTON* PBTAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }
    QLabel* FT_ACIKLAMA() const { return steps_; }
    QLabel* FT_ACIKBASLIK() const { return stepsTitle_; }
    QLabel* FIXEDTEXT2() const { return note_; }

protected:
    YK_DLG_BBROWSER* grid_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
    QLabel* steps_ = nullptr;
    QLabel* stepsTitle_ = nullptr;
    QLabel* note_ = nullptr;
};

class KOMB_BELIR_DLG : public _KOMB_BELIR_DLG, public GIRDEGOwner {
    Q_OBJECT
public:
    // Over the working problem `problem` (its feedstuffs and matrix); `stepsText`: the help text under
    // "Uygulama:" (lines joined by CR LF).
    KOMB_BELIR_DLG(const ProblemModel& problem, QWidget* owner, std::nullptr_t controlId, std::nullptr_t server,
                   int matrixRow, const QString& stepsText = combinationStepsText());

    int RESULT() const { return result_; }
    bool LDLGDEG() const { return changed_; }
    // The two rows {YMKOD, INGNAME, AGRKAT, YMSIRA} when kept, the first feedstuff first; YMSIRA is the
    // feedstuff's matrix column (1-based), which tells apart feedstuffs of one name. Empty otherwise.
    const QList<QVariantList>& AKMBDATA() const { return pair_; }

    void GIRDEG(bool value) override { changed_ = value; }
    void DOIPTAL();
    // The closing question; false when it was left with Escape or its close button (the dialog stays).
    bool SONKONT();
    void PBTAMAM();
    void PBIPTAL();
    void DOKAYDET();
    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);
    void USE(std::unique_ptr<platform::ArrayServer> server);
    void POSTINIT();
    // Whether the dialog could set itself up (it ends at once when its list server is missing).
    bool ready() const { return grid_->server() != nullptr; }

public slots:
    void reject() override { PBIPTAL(); }

private:
    bool rowComplete(int recNo, bool* missingMultiplier = nullptr) const;
    void closeServer();
    void reopenMultiplier(int recNo, const QString& typed);

    const ProblemModel& problem_;
    int matrixRow_;
    QString stepsText_;
    int result_ = 0;
    bool changed_ = false;
    QList<QVariantList> pair_;
    QStringList names_;
    QList<int> codes_;
};
