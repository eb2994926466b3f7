/*
 * Reads example problems from a CSV source and writes each as a problem file of its own.
 * readExamples resolves feedstuffs and nutrients to positions in the reference data, so the same
 * ReferenceData must be passed on to writeExamples. For each example that function creates a work
 * file, fills a fresh model through loadExampleIntoModel, solves it if asked to, stores it and
 * then moves the file into place. Messages raised on the way are collected and count as failures.
 */
#include "data/tools/default_examples.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <cerrno>

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/problem/problem_writer.h"
#include "core/results/report_road.h"
#include "core/results/solution_values.h"
#include "core/solver/optimizer_revized.h"
#include "platform/atomic_write.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"
#include "platform/system_error.h"

namespace defaultdata {

namespace {

// A limit text of the problem tables: 11 characters, right-aligned; blank for none.
bool limitText(const QString& source, QString* text) {
    // An empty source means no limit and gives a blank text, whereas 0 is a real limit and gives
    // "0.0000" with leading blanks.
    if (source.isEmpty()) {
        *text = B11();
        return true;
    }
    // Negative limits are refused together with texts that aren't numbers. 12.5 becomes "12.5000"
    // behind four blanks.
    const std::optional<double> value = platform::parseFixed(source);
    if (!value || *value < 0) return false;
    *text = matrixText(*value);
    return true;
}

}  // namespace

// Gathers consecutive lines of the same code into one example. The AD line is optional and may
// stand anywhere in its block; without it the feed name stays empty. After a failure *examples may
// hold the examples read so far.
bool readExamples(const QString& folder, const ReferenceData& data, QList<ExampleProblem>* examples, QString* error) {
    examples->clear();
    QFile file(folder + QStringLiteral("/examples.csv"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("examples.csv: ") + file.errorString();
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QStringList lines = QString(decoder(file.readAll())).split(QLatin1Char('\n'));
    bool header = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty()) continue;
        const QString where = QStringLiteral("examples.csv:") + QString::number(i + 1) + QStringLiteral(": ");
        QStringList f = splitCsvLine(line);
        for (QString& s : f) s = s.trimmed();
        if (header) {
            header = false;
            // The header must match as a whole, including the order, because fields are taken by
            // position from here on.
            if (f != QStringList{"ORNEK", "KIND", "NAME", "SABIT", "ALT", "UST"}) {
                *error = where + QStringLiteral("header must be ORNEK,KIND,NAME,SABIT,ALT,UST");
                return false;
            }
            continue;
        }
        if (f.size() != 6) {
            *error = where + QStringLiteral("6 fields expected");
            return false;
        }
        const QString code = f.at(0);
        // The code becomes the name of the example's file, so a path separator or a dot in it is
        // refused.
        if (code.isEmpty() || code.size() > 15 || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('.'))) {
            *error = where + QStringLiteral("bad example code ") + code;
            return false;
        }
        // A change of code opens a new example. Finding that code among the earlier ones means its
        // block was already closed: the order A, B, A fails at the third line.
        if (examples->isEmpty() || examples->last().code != code) {
            for (const ExampleProblem& e : *examples) {
                if (e.code == code) {
                    *error = where + code + QStringLiteral(" is split over separate blocks");
                    return false;
                }
            }
            examples->append(ExampleProblem{code, QString(), {}, {}});
        }
        // Taken only after the append above, which may move the list's elements and would leave an
        // earlier reference dangling.
        ExampleProblem& example = examples->last();
        const QString kind = f.at(1);
        const QString name = f.at(2);
        if (kind == QLatin1String("AD")) {
            // 40 is the width to which loadExampleIntoModel pads the name. That padding doesn't
            // cut, so a longer name has to be stopped here.
            if (name.contains(QLatin1Char(',')) || name.size() > 40) {
                *error = where + QStringLiteral("feed name longer than 40 or with a comma");
                return false;
            }
            example.feedName = name;
            // Leaves before the limits are parsed, so whatever the last three fields of an AD line
            // hold is ignored.
            continue;
        }
        ExampleItem item;
        if (!limitText(f.at(3), &item.fixed) || !limitText(f.at(4), &item.lower) || !limitText(f.at(5), &item.upper)) {
            *error = where + QStringLiteral("a limit is not a number");
            return false;
        }
        if (kind == QLatin1String("YM")) {
            // -1 marks a name not found. The search runs to the end of the list, so among
            // feedstuffs of the same name the last one is taken.
            item.reference = -1;
            for (int k = 0; k < data.feedstuffs.size(); ++k)
                if (data.feedstuffs.at(k).name == name) item.reference = k;
            if (item.reference < 0 || name.size() > 25) {
                *error = where + QStringLiteral("feedstuff ") + name +
                         QStringLiteral(" is not in feedstuffs.csv or longer than 25 characters");
                return false;
            }
            example.feedstuffs.append(item);
        } else if (kind == QLatin1String("BM")) {
            item.reference = -1;
            for (int k = 0; k < data.nutrients.size(); ++k)
                if (data.nutrients.at(k).abbreviation == name) item.reference = k;
            if (item.reference < 0) {
                *error = where + QStringLiteral("nutrient ") + name + QStringLiteral(" is not in nutrients.csv");
                return false;
            }
            example.nutrients.append(item);
        } else {
            *error = where + QStringLiteral("kind must be AD, YM or BM");
            return false;
        }
    }
    // The counts can be checked only now, since a block's end isn't known while its lines are
    // being read.
    for (const ExampleProblem& e : *examples) {
        if (e.feedstuffs.size() < 2 || e.nutrients.size() < 2 || e.feedstuffs.size() > MAXYMCOUNT) {
            *error = QStringLiteral("examples.csv: ") + e.code + QStringLiteral(" needs 2 to ") +
                     QString::number(MAXYMCOUNT) + QStringLiteral(" feedstuffs and at least 2 nutrient rows");
            return false;
        }
    }
    return true;
}

// Lays the example out as a matrix with a row per nutrient and a column per feedstuff, both in the
// order of the source lines. The feedstuff lists and the nutrient lists grow in step, so an index
// means the same item in each list of its group.
void loadExampleIntoModel(ProblemModel& m, const ReferenceData& data, const ExampleProblem& example) {
    m = ProblemModel();
    for (const ExampleItem& item : example.feedstuffs) {
        const Feedstuff& feed = data.feedstuffs.at(item.reference);
        // The reference is an index from 0, while the code stored in the row counts from 1, as KOD
        // does in the reference tables.
        YMGIRROW row = YMGIRROW::blank(item.reference + 1, feed.name);
        row.YMPRICE = matrixText(platform::parseFixed(feed.price).value_or(0));
        row.YMFIX = item.fixed;
        row.YMLLIMIT = item.lower;
        row.YMULIMIT = item.upper;
        m.AYMGIR.append(row);
        m.AYMNAMES.append(feed.name);
        m.AYMSTOK.append(feed.inStock);
    }
    for (const ExampleItem& item : example.nutrients) {
        const Nutrient& n = data.nutrients.at(item.reference);
        BMGIRROW row = BMGIRROW::blank(item.reference + 1, n.abbreviation, n.unit);
        row.BMFIX = item.fixed;
        row.BMLLIMIT = item.lower;
        row.BMULIMIT = item.upper;
        m.ABMGIR.append(row);
        m.ABMNAMES.append(n.abbreviation);
        m.ABMUNITS.append(n.unit);
        QStringList cells;
        for (const ExampleItem& feed : example.feedstuffs) {
            // item is the nutrient and feed the feedstuff: with three feedstuffs and two nutrients
            // the model gets two rows of three cells. A missing value becomes a blank cell of full
            // width, not a zero.
            const QString value = data.feedstuffs.at(feed.reference).values.at(item.reference);
            cells.append(value.isEmpty() ? B11() : value);
        }
        m.AMATRIS.append(cells);
    }
    m.APARMS = defaultParameters();
    m.APARMS[5] = example.feedName.leftJustified(40);
    m.LYMDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
}

namespace {

// Solves the example in the problem model and takes the optimum into its result columns, so that the
// writer stores it as the file's saved solution.
bool solveExample(ProblemModel& model, QString* error) {
    ScopedResultSteps steps;
    {
        OPTIMIZER_REVIZED solver(model, nullptr, true);
        // Both conditions must hold, a result other than 0 and the optimum flag; otherwise the
        // example isn't stored as solved.
        if (solver.RESULT() == 0 || !solver._LOPTI) {
            *error = QStringLiteral("no optimum");
            return false;
        }
    }
    // Runs after the block above has destroyed the solver, so it works from what the solver left
    // in the model.
    DOCOZAKTAR(model);
    return true;
}

}  // namespace

// A failure ends the run: examples already finished stay in place, and the file of the failing one
// isn't replaced. From the creation of the work file onwards, the error exits remove it before
// returning.
bool writeExamples(const ReferenceData& data, const QList<ExampleProblem>& examples, const QString& folder, QString* error,
                   const QStringList& solvedExamples) {
    if (!QDir().mkpath(folder)) {
        *error = folder + QStringLiteral(": cannot be made");
        return false;
    }
    // Collects messages in a list instead of leaving them to a user. It is declared before the
    // scope that installs it, so it outlives that scope.
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(&messages);
    for (const ExampleProblem& example : examples) {
        const QString path = folder + QLatin1Char('/') + example.code + PKDEXTENSION;
        // Built in a work file of its own beside the example, which takes its place when complete.
        const QString temporary = platform::createUniquelyNamedFile(path + QStringLiteral(".new"));
        if (temporary.isEmpty()) {
            *error = path + QStringLiteral(".new: ") + platform::systemErrorText(errno);
            return false;
        }
        if (!createProblemDataFile(temporary, error)) {
            *error = temporary + QStringLiteral(": ") + *error;
            QFile::remove(temporary);
            return false;
        }
        // Each example is built, solved and written in a problem model of its own.
        ProblemModel model;
        loadExampleIntoModel(model, data, example);
        // An example not named in solvedExamples is written without a solution, since && then
        // skips the solver.
        if (solvedExamples.contains(example.code) && !solveExample(model, error)) {
            *error = path + QStringLiteral(": ") + *error;
            QFile::remove(temporary);
            return false;
        }
        bool written = false;
        {
            // The block ends the lives of the writer and the table, so nothing holds the work file
            // open when it is moved.
            platform::DbfTable table;
            if (!table.open(temporary, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite)) {
                *error = temporary + QStringLiteral(": ") + table.status().description;
                QFile::remove(temporary);
                return false;
            }
            // The writer gets its new records through this callback, which refers to the local
            // table and is valid only inside the block.
            PDBFUPDATE writer(model, table, [&table] { return table.appendBlank(); });
            written = writer.RESULT;
            if (!written) *error = path + QStringLiteral(": ") + writer.ERRORTEXT;
            table.close();
        }
        // A message counts as a failure even if the writer reported success, and its text then
        // replaces the writer's. As any message ends the run here, the list is empty when the next
        // example starts.
        if (!written || !messages.shown.isEmpty()) {
            if (!messages.shown.isEmpty()) *error = path + QStringLiteral(": ") + messages.shown.first().text;
            QFile::remove(temporary);
            return false;
        }
        // A new example gets the bits of every new file, a replaced one keeps its own.
        if (!platform::replaceKeepingMode(temporary, path).ok()) {
            *error = path + QStringLiteral(": cannot be replaced");
            QFile::remove(temporary);
            return false;
        }
    }
    return true;
}

}  // namespace defaultdata
