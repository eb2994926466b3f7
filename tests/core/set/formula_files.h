/*
 * Turns a formula given as plain values into a problem data file the program can read. A test
 * fills a Formula; writeFormula copies it into the one shared problem model, has PDBFUPDATE write
 * that model into a newly created table, and empties the model again. Whatever a test had in the
 * working problem is lost on the way, so a working problem of its own has to be set up after the
 * call.
 */
#pragma once
// Formula files for the multi-mix tests: a problem written by the program's own writer into a problem
// data file inside the data folder, with the working problem model left empty afterwards.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <vector>

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "tests/fixtures/problems/problem_rows.h"

namespace formulafiles {

using problemrows::num;

struct Feed {
    QString name;
    QString price;
    QString fix{}, low{}, up{};
    bool stock = true;
    int code = 0;
    QString saved{};  // saved solution
};

struct Row {
    int code;
    QString name;
    QString unit;
    QString fix, low, up;
    // One value per feed, in the order of the feeds; writeFormula itself does not check the count.
    std::vector<double> cells;
    QString saved{};
};

struct Formula {
    std::vector<Feed> feeds;
    std::vector<Row> rows;
    QStringList parameters;  // empty: the defaults
};

// Writes the formula into CDATADIR/fileName; the model is empty afterwards.
inline void writeFormula(const QString& fileName, const Formula& f) {
    const QString path = programState().CDATADIR + QLatin1Char('/') + fileName;
    QString error;
    // A failing ASSERT leaves only this function, which must therefore return void; the calling
    // test runs on with the failure recorded.
    ASSERT_TRUE(createProblemDataFile(path, &error)) << error.toStdString();
    resetProblemModel();
    ProblemModel& m = problemModel();
    int code = 1;
    for (const Feed& feed : f.feeds) {
        // A feed with code 0 gets its position counted from 1. The counter also moves past feeds
        // with a code of their own, so codes 0, 9, 0 are written as 1, 9, 3.
        YMGIRROW row = YMGIRROW::blank(feed.code ? feed.code : code, feed.name);
        ++code;
        row.YMPRICE = problemrows::cellText(feed.price);
        row.YMFIX = problemrows::cellText(feed.fix);
        row.YMLLIMIT = problemrows::cellText(feed.low);
        row.YMULIMIT = problemrows::cellText(feed.up);
        row.YMKCOZUM = problemrows::cellText(feed.saved);
        m.AYMGIR.append(row);
        m.AYMNAMES.append(feed.name);
        m.AYMSTOK.append(feed.stock);
    }
    for (const Row& r : f.rows) {
        BMGIRROW row = BMGIRROW::blank(r.code, r.name, r.unit);
        row.BMFIX = problemrows::cellText(r.fix);
        row.BMLLIMIT = problemrows::cellText(r.low);
        row.BMULIMIT = problemrows::cellText(r.up);
        row.BMKCOZUM = problemrows::cellText(r.saved);
        m.ABMGIR.append(row);
        m.ABMNAMES.append(r.name);
        m.ABMUNITS.append(r.unit);
        QStringList cells;
        for (double v : r.cells) cells.append(platform::formatFixed(v, 11, 4));
        m.AMATRIS.append(cells);
    }
    m.APARMS = f.parameters.isEmpty() ? defaultParameters() : f.parameters;
    // The lists were filled directly, so each part is flagged here by hand for the writer.
    m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
    {
        // The scope ends the writer and the exclusive hold on the file, so a test can open it
        // right after the call.
        platform::DbfTable table;
        ASSERT_TRUE(table.open(path, platform::DbfShare::Exclusive));
        PDBFUPDATE writer(problemModel(), table, [&table] { return table.appendBlank(); });
        ASSERT_TRUE(writer.RESULT) << writer.ERRORTEXT.toStdString();
    }
    resetProblemModel();
}

}  // namespace formulafiles
