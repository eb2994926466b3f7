/*
 * Matches the class name exactly, case included, and constructs that window over the host with the
 * given parent. An unmatched name gives nullptr, so a caller has to test the result before using
 * it.
 */
#include "editing/editing_windows.h"

#include "editing/active_matrix_window.h"
#include "editing/feedstuff_window.h"
#include "editing/nutrient_window.h"
#include "editing/working_window.h"

QWidget* createEditingWindow(EditingHost& host, const QString& className, QWidget* parent) {
    if (className == QLatin1String("BYM_GIR_WIN")) return new BYM_GIR_WIN(host, parent);
    if (className == QLatin1String("BBM_GIR_WIN")) return new BBM_GIR_WIN(host, parent);
    if (className == QLatin1String("BAMAT_GIR_WIN")) return new BAMAT_GIR_WIN(host, parent);
    if (className == QLatin1String("SPLIT_SCREEN_WIND")) return new SPLIT_SCREEN_WIND(host, parent);
    return nullptr;
}
