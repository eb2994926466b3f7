#pragma once
// MBM_WIND of the multi-mix program, the macro-nutrient value dialog of the matrix window: the editing
// dialog with the confirm rule ChangedValue (result 1 only for an edited, non-zero value that differs
// as text from the value passed in; CTXTVAL then the trimmed text), the prompt FT_MBM_ADI in
// "Microsoft Sans Serif" 9, the tooltip "Makro BM yeni değer girişi" on the edit, no window icon, and
// Enter in the edit pressing "Tamam" instead of moving the focus on.
#include "editing/mbm_wind.h"

namespace multimix {

class MM_MBM_WIND : public ::MBM_WIND {
    Q_OBJECT
public:
    MM_MBM_WIND(QWidget* owner, const QString& prompt, const QString& value);
    // The argument list {prompt text, value text}.
    MM_MBM_WIND(QWidget* owner, const QVariantList& arguments);

    QLabel* FT_MBM_ADI() const { return FIXEDTEXT1(); }

protected:
    void enterPressed() override;
};

}  // namespace multimix
