#pragma once
// MBM_WIND, the macro-nutrient value dialog: one new number for the content of a macro nutrient in one
// feedstuff. The edit takes only "-.,0123456789" as typed (any other key sounds the error tone and is
// not shown); a text that is no number ("1.2.3", "-") is refused by "Tamam" with the error box
// "Uyumsuz veri girişi..." and left as typed when the focus moves on. Any other value is normalised to
// a number field with 4 decimals (SDAYA) when the edit loses the focus after a change, and also when
// "Tamam" confirms a change that was not normalised yet, so the caller always receives a normalised
// text after a change. CTXTVAL holds the caller's value until
// "Tamam" takes the edit's text; "İptal", Escape and the close box leave it as it was.
//
// Confirm rule: AsTyped (the default) takes whatever the edit holds and ends with 1; ChangedValue ends
// with 1 only when the text was edited after the dialog was filled and, trimmed, is a non-zero number
// that differs as text from the value passed in (CTXTVAL then takes the trimmed text), else with 0.
#include <QVariantList>

#include "core/gui/control_subclasses.h"
#include "core/gui/enter_moves_focus_dialog.h"

class QLabel;
class ICONPUSHBUTTON;

class MBM_WIND : public EnterMovesFocusDialog, public PBIPTALOwner {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Makro BM Yeni Değer Girişi"

    enum class ConfirmRule { AsTyped, ChangedValue };

    MBM_WIND(QWidget* owner, const QString& prompt, const QString& value);
    // The argument list {prompt text, value text}; a missing entry counts as empty.
    MBM_WIND(QWidget* owner, const QVariantList& arguments);

    // The prompt the callers show: the feedstuff's name, "->", the nutrient's name and
    // " Değerini Giriniz:", names trimmed.
    static QString promptText(const QString& feedstuff, const QString& nutrient);

    QString CTXTVAL;

    void setConfirmRule(ConfirmRule rule) { rule_ = rule; }
    ConfirmRule confirmRule() const { return rule_; }
    // Whether the edit's text was changed after the dialog was filled.
    bool edited() const { return edited_; }

    void POSTINIT();
    // Normalises the edit's text when it was changed since the last normalisation.
    void EDITFOCUSCHANGE();
    void PBTAMAM();
    void PBIPTAL() override;

    QLabel* FIXEDTEXT1() const { return prompt_; }
    QZSLE* MBM_EDIT() const { return edit_; }
    ICONPUSHBUTTON* PBTAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }

public slots:
    void reject() override { PBIPTAL(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    QString prompt_text_;
    QString value_;
    QLabel* prompt_ = nullptr;
    QZSLE* edit_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
    ConfirmRule rule_ = ConfirmRule::AsTyped;
    bool edited_ = false;
};
