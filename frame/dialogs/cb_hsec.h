#pragma once
// CB_HSEC, the matching dialog: which of the candidate names is the partner of a name that has none
// of the same spelling? The candidates are offered in the order of their Turkish capitals; the
// answer is the position in the caller's own list. End codes: 1 "Tamam" with a picked name
// (NSELECTED = its 1-based position in the caller's list), 2 "Altla" (skip this name), 0 "İptal"
// (stop the matching; also the close box and Escape). "Tamam" with nothing picked only puts the focus
// on the list.
//
// CbHsecMatcher answers the problem reader's name questions with this dialog.
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantList>

#include "core/gui/enter_moves_focus_dialog.h"
#include "core/problem/name_matcher.h"

class QComboBox;
class QLabel;
class ICONPUSHBUTTON;

class CB_HSEC : public EnterMovesFocusDialog {
    Q_OBJECT
public:
    static const QString CAPTION;       // "Eşleştirme Diyaloğu"
    static const QString WARNINGTEXT;   // the note about the matrix and the "<Veri Dosyası>" source

    enum EndCode { Cancelled = 0, Chosen = 1, Skipped = 2 };

    CB_HSEC(QWidget* owner, const QString& name, const QStringList& candidates);
    // The argument list {name to be matched, list of candidate names, ...}; further entries are
    // ignored, a missing or malformed entry counts as empty.
    CB_HSEC(QWidget* owner, const QVariantList& arguments);

    // Position (1-based) in the caller's list of the name picked with "Tamam"; 0 otherwise.
    quint32 NSELECTED() const { return nSelected_; }

    // The text beside the list: the name, " ->", a carriage return and "Eşini Seçiniz:" (shown on two
    // lines).
    static QString promptText(const QString& name);
    // The candidates with their 1-based positions in the caller's list, in the order shown.
    static QList<QPair<quint32, QString>> sortedPairs(const QStringList& candidates);

    void POSTINIT();
    void PBTAMAM();
    void PBIPTAL();
    void PB_ATLA();

    QComboBox* comboBox() const { return combo_; }
    QLabel* FT_BM_UN() const { return prompt_; }
    QLabel* FT_UYMSZ() const { return warning_; }
    ICONPUSHBUTTON* PBTAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PB_ATLAButton() const { return skip_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }

public slots:
    // The close box and Escape cancel.
    void reject() override { PBIPTAL(); }

private:
    void build();
    int pickedPosition() const;

    QString name_;
    QStringList candidates_;
    QList<QPair<quint32, QString>> pairs_;
    quint32 nSelected_ = 0;

    QComboBox* combo_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLabel* warning_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* skip_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

// The reader's name questions, answered by CB_HSEC shown modally over the request's owner.
class CbHsecMatcher : public NameMatcher {
public:
    NameMatchAnswer match(const NameMatchRequest& request) override;
};
