#pragma once
// The example set Data/ORNEK.PCK of the default data: the solved examples ORNEK1..3 with their
// production amounts, so that the multi-mix program opens a set at once.
#include <QList>
#include <QString>

namespace defaultdata {

struct ExampleSetRow {
    QString code;
    QString amount;  // tons
};
QList<ExampleSetRow> exampleSet();
inline QString exampleSetDescription() { return QStringLiteral("Örnek set"); }

// Writes <folder>/ORNEK.PCK (beside a temporary name, then renamed over it).
bool writeExampleSet(const QString& folder, QString* error);

}  // namespace defaultdata
