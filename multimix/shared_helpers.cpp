/*
 * Gives the set code a message forwarder, the sizes of nested lists, comparisons of doubles at n
 * decimals and one shared solver UI object.
 */
#include "multimix/shared_helpers.h"

#include <cmath>

#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "frame/dialogs/act_alert.h"

namespace multimix {

void MESS(const QString& text) { ::MESS(text); }

QList<int> ADIMENS(const QVariantList& array) {
    QList<int> dims;
    if (array.isEmpty()) return dims;
    QVariant x = array;
    while (x.metaType().id() == QMetaType::QVariantList) {
        const QVariantList level = x.toList();
        dims.append(static_cast<int>(level.size()));
        // An empty level counts as 0 and ends the walk, as first() needs an element.
        if (level.isEmpty()) break;
        // Only the first element is followed, so {{1, 2, 3}, {4}} gives 2, 3.
        x = level.first();
    }
    return dims;
}

namespace {

// |a - b| at n decimals and one unit of the n-th decimal, both rounded to n decimals.
std::pair<double, double> differenceAndUnit(double a, double b, int n) {
    return {MROUND(std::fabs(a - b), n), MROUND(std::pow(10.0, -n), n)};
}

}  // namespace

bool FLOWER(double a, double b, int n) {
    const auto [d, unit] = differenceAndUnit(a, b, n);
    return d < unit;
}

bool FGREATER(double a, double b, int n) {
    const auto [d, unit] = differenceAndUnit(a, b, n);
    return d > unit;
}

bool FEQUAL(double a, double b, int n) {
    // With n = 2, 1.004 and 1.0 differ by 0.00, under the unit 0.01: equal.
    const auto [d, unit] = differenceAndUnit(a, b, n);
    return d < unit;
}

ShellSolverUi& multiMixSolverUi() {
    // Built on the first call; later callers share the same object and its state.
    static ShellSolverUi ui(ACTALERTCAPTION, false, true);
    return ui;
}

}  // namespace multimix
