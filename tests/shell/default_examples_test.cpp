// The example problem files of the default data: each reads back through the problem reader, on the
// file road and on the reference road, and solves to an optimum that meets every limit it sets.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "core/program_state.h"
#include "core/solver/optimizer_revized.h"
#include "core/tables/crypt_server.h"
#include "core/tables/table_openers.h"
#include "data/tools/default_data.h"
#include "data/tools/default_examples.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace {
namespace default_examples_test {

namespace {

// Reads each example file into the one global problem model, solves it, and recomputes cost,
// shares and nutrient levels to hold them against the limits that were read. readProblem fills the
// model and expectOptimumMeetsLimits takes it from there, so the model is reset before each read
// and must stay as read until the solve. The reference test reads each problem twice, once per
// source of prices and contents, and demands equal results. The last test needs no model: it feeds
// faulty examples.csv text to readExamples.
const QString kSources = buildpaths::path(buildpaths::kReferenceSourcesDir);
const QString kBuilt = buildpaths::path(buildpaths::kDefaultDataDir);
const QStringList kCodes{"ORNEK1", "ORNEK2", "ORNEK3", "ORNEK4", "ORNEK5"};

// No value means no limit, while 0 is a limit like any other: the callers test whether a number is
// present, not whether it is non-zero.
std::optional<double> number(const QString& text) { return platform::parseFixed(text); }

// Solves the problem in the model and checks the optimum against the model's own limits, row by row.
void expectOptimumMeetsLimits(const QString& code) {
    SCOPED_TRACE(code.toStdString());
    // Must be a copy made before the solver gets the global model, so that the checks cannot
    // follow changes made to it while solving.
    const ProblemModel model = problemModel();  // the limits and contents as read
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
    const SolverSolution& s = solver.solution();
    ASSERT_TRUE(s.optimal) << "no optimum";
    EXPECT_TRUE(solver._LOPTI);

    // Share of every feedstuff of the model (0 for those that are no column).
    std::vector<double> share(model.AYMGIR.size(), 0.0);
    for (int c = 0; c < s.NYMCOLS; ++c) {
        // The solver's columns may be fewer than the model's feedstuffs and are matched by name.
        // An unknown name gives -1, which must be caught before it is used as an index.
        const int j = model.AYMNAMES.indexOf(s.AYMADI.at(c).trimmed());
        ASSERT_GE(j, 0) << s.AYMADI.at(c).toStdString();
        share[j] = s.share.at(c);
    }
    double total = 0.0;
    double cost = 0.0;
    for (int j = 0; j < model.AYMGIR.size(); ++j) {
        SCOPED_TRACE(model.AYMNAMES.at(j).toStdString());
        const YMGIRROW& row = model.AYMGIR.at(j);
        EXPECT_GE(share[j], -1e-9);
        total += share[j];
        cost += share[j] * number(row.YMPRICE).value_or(0);
        // Shares are fractions of 1 but limits are percentages: a share of 0.25 is compared with a
        // limit as 25.
        if (const auto fixed = number(row.YMFIX)) { EXPECT_NEAR(share[j] * 100, *fixed, 1e-6); }
        if (const auto lower = number(row.YMLLIMIT)) { EXPECT_GE(share[j] * 100, *lower - 1e-6); }
        if (const auto upper = number(row.YMULIMIT)) { EXPECT_LE(share[j] * 100, *upper + 1e-6); }
    }
    EXPECT_NEAR(total, 1.0, 1e-7);
    EXPECT_GT(cost, 0.0);
    EXPECT_NEAR(s.cost, cost, 1e-6 * std::max(1.0, cost));

    int limited = 0;
    for (int i = 0; i < model.ABMGIR.size(); ++i) {
        const BMGIRROW& row = model.ABMGIR.at(i);
        SCOPED_TRACE(model.ABMNAMES.at(i).toStdString());
        double level = 0.0;
        // A nutrient's level is the sum of share times content over the feedstuffs, a blank
        // content counting as 0: 0.6 of a feedstuff with 8.5 and 0.4 of one with 44 give 5.1 +
        // 17.6 = 22.7.
        for (int j = 0; j < model.AYMGIR.size(); ++j) level += share[j] * number(model.AMATRIS.at(i).at(j)).value_or(0);
        // Grows with levels above 1, so a level of 2800 is allowed 0.0028, and stays at 1e-6 below
        // that.
        const double tolerance = 1e-6 * std::max(1.0, std::abs(level));
        // The counter takes limits, not rows: a nutrient with both a lower and an upper limit adds
        // two.
        if (const auto fixed = number(row.BMFIX)) { EXPECT_NEAR(level, *fixed, tolerance); ++limited; }
        if (const auto lower = number(row.BMLLIMIT)) { EXPECT_GE(level, *lower - tolerance); ++limited; }
        if (const auto upper = number(row.BMULIMIT)) { EXPECT_LE(level, *upper + tolerance); ++limited; }
    }
    EXPECT_GE(limited, 5) << "an example sets real nutrient limits";
}

bool readProblem(const QString& path) {
    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return false;
    // The constructor does the reading and fills the global model; RESULT tells how it went, 1
    // being taken as success.
    APRODIZOLUSTUR reader(problemModel(), table);
    return reader.RESULT == 1;
}

class StartupDefaultExamples : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        resetProblemModel();
        resetProgramState();
        resetOpenedTables();
    }
    void TearDown() override {
        resetOpenedTables();
        resetProblemModel();
        resetProgramState();
    }
};

TEST_F(StartupDefaultExamples, FileRoadReadsAndSolves) {
    testsupport::RecordedMessages messages;
    for (const QString& code : kCodes) {
        resetProblemModel();
        ASSERT_TRUE(readProblem(kBuilt + QStringLiteral("/Data/") + code + QStringLiteral(".PKD"))) << code.toStdString();
        EXPECT_TRUE(problemModel().APARMS.value(5).trimmed().size() > 0) << "the feed name is set";
        expectOptimumMeetsLimits(code);
    }
    for (const auto& m : messages.shown) ADD_FAILURE() << m.text.toStdString();
}

// With the reference matrix as the source (the default of a new installation) prices and contents come
// from the enciphered reference tables of the user data root, matched by code.
TEST_F(StartupDefaultExamples, ReferenceRoadReadsAndSolves) {
    testsupport::RecordedMessages messages;
    QTemporaryDir root;
    for (const QString& table : QStringList{"PVNREFMAT.DBF", "PVNBMDESC.DBF", "PVNHATUKOD.DBF", "PVNHTBMSPEC.DBF"})
        ASSERT_TRUE(QFile::copy(kBuilt + QLatin1Char('/') + table, root.path() + QLatin1Char('/') + table));
    programFolders.userRoot(root.path());
    programFolders.dataDir(root.path() + QStringLiteral("/Data"));
    // Comes after the tables are copied and the folders set, and before the reference source is
    // switched on and read.
    REFMATCRYPT();
    ASSERT_TRUE(messages.shown.isEmpty());
    programFolders.referenceSource(true);
    for (const QString& code : kCodes) {
        resetProblemModel();
        ASSERT_TRUE(readProblem(kBuilt + QStringLiteral("/Data/") + code + QStringLiteral(".PKD"))) << code.toStdString();
        const ProblemModel read = problemModel();
        // The same problem as on the file road: the file holds what the reference tables hold.
        resetProblemModel();
        programFolders.referenceSource(false);
        ASSERT_TRUE(readProblem(kBuilt + QStringLiteral("/Data/") + code + QStringLiteral(".PKD")));
        // Back on before the next code is read; otherwise the loop would compare the file road
        // with itself.
        programFolders.referenceSource(true);
        EXPECT_EQ(read.AMATRIS, problemModel().AMATRIS) << code.toStdString();
        EXPECT_EQ(read.AYMGIR, problemModel().AYMGIR) << code.toStdString();
        // The global model now holds the file-road problem, so the reference-road one is put back
        // for the solve.
        problemModel() = read;
        expectOptimumMeetsLimits(code);
    }
    for (const auto& m : messages.shown) ADD_FAILURE() << m.text.toStdString();
}

TEST_F(StartupDefaultExamples, FaultyExampleSourcesAreRefused) {
    defaultdata::ReferenceData data;
    QString error;
    ASSERT_TRUE(defaultdata::readSources(kSources, &data, &error)) << error.toStdString();
    // Each text is the whole examples.csv, and names are looked up in the real reference data, so
    // Mısır is known while Kum and PROT are not. A code may not return after another has begun:
    // X1, X2, X1 is refused as split.
    const struct {
        const char* label;
        QByteArray content;
        const char* errorPart;
    } cases[] = {
        {"unknown feedstuff", "ORNEK,KIND,NAME,SABIT,ALT,UST\nX1,YM,Kum,,,\n", "Kum"},
        {"unknown nutrient", "ORNEK,KIND,NAME,SABIT,ALT,UST\nX1,BM,PROT,,1,\n", "PROT"},
        {"limit not a number", "ORNEK,KIND,NAME,SABIT,ALT,UST\nX1,YM,Mısır,,on,\n", "examples.csv:2"},
        {"unknown kind", "ORNEK,KIND,NAME,SABIT,ALT,UST\nX1,ZZ,Mısır,,,\n", "kind"},
        {"feed name with a comma", "ORNEK,KIND,NAME,SABIT,ALT,UST\nX1,AD,\"Yem, özel\",,,\n", "comma"},
        {"too small a problem", "ORNEK,KIND,NAME,SABIT,ALT,UST\nX1,YM,Mısır,,,\nX1,BM,AGIRLIK,1,,\n", "X1 needs"},
        {"example split in two blocks",
         "ORNEK,KIND,NAME,SABIT,ALT,UST\nX1,YM,Mısır,,,\nX2,YM,Mısır,,,\nX1,YM,Arpa,,,\n", "X1 is split"},
        {"code with a path", "ORNEK,KIND,NAME,SABIT,ALT,UST\n../X1,YM,Mısır,,,\n", "bad example code"},
        {"wrong header", "A,B\n", "header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        ASSERT_TRUE(testsupport::writeBytes(dir.path() + QStringLiteral("/examples.csv"), c.content));
        QList<defaultdata::ExampleProblem> examples;
        EXPECT_FALSE(defaultdata::readExamples(dir.path(), data, &examples, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << error.toStdString();
    }
}

}  // namespace

}  // namespace default_examples_test
}  // namespace
