// Builds the default reference tables from the CSV sources:
//   make_default_data <source folder> <output folder>
#include <QCoreApplication>
#include <QTextStream>

#include "data/tools/default_data.h"
#include "data/tools/default_examples.h"
#include "data/tools/default_set.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: make_default_data <source folder> <output folder>\n";
        return 2;
    }
    defaultdata::ReferenceData data;
    QString error;
    QList<defaultdata::ExampleProblem> examples;
    // The examples of the example set are stored solved: a set takes only formulas with a saved solution.
    QStringList solved;
    for (const defaultdata::ExampleSetRow& row : defaultdata::exampleSet()) solved.append(row.code);
    if (!defaultdata::readSources(args.at(1), &data, &error) || !defaultdata::readExamples(args.at(1), data, &examples, &error) ||
        !defaultdata::writeTables(data, args.at(2), &error) ||
        !defaultdata::writeExamples(data, examples, args.at(2) + QStringLiteral("/Data"), &error, solved) ||
        !defaultdata::writeExampleSet(args.at(2) + QStringLiteral("/Data"), &error)) {
        err << "make_default_data: " << error << "\n";
        return 1;
    }
    return 0;
}
