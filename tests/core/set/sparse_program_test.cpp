// The program is held sparse (rows of non-zeros, the augmented matrix block by block); what it stands
// for is the dense program, a value in every cell of the matrix texts. For every shipped example (single formulas) and the fixture's
// sets: every LP row that comes from the problem's matrix equals that matrix's row read densely from its
// texts (the model's matrix, or the augmented matrix written out with its "0.0000" cells), over the
// columns the program kept and with the row's sign as entered; and the kernel's matrix made straight from
// the sparse rows equals the one made from the same rows written out in full.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QHash>
#include <cmath>
#include <string>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "core/set/augmentation.h"
#include "core/set/mb_optimizer.h"
#include "core/set/multimix_state.h"
#include "core/solver/lp_builder.h"
#include "core/text/number_text.h"
#include "platform/dbf/dbf_table.h"
#include "tests/fixtures/set/set_fixture.h"

namespace {
namespace sparse_program_test {

namespace {

using namespace multimix;

double cellValue(const QString& text) { return text.trimmed().isEmpty() ? 0.0 : numberTextValue(text); }

bool sameMatrix(const simplex::SparseMatrix& a, const simplex::SparseMatrix& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols() || a.nonZeros() != b.nonZeros()) return false;
    for (int j = 0; j < a.cols(); ++j) {
        if (a.colEnd(j) - a.colBegin(j) != b.colEnd(j) - b.colBegin(j)) return false;
        for (int p = a.colBegin(j), q = b.colBegin(j); p < a.colEnd(j); ++p, ++q)
            if (a.colRow()[p] != b.colRow()[q] || a.colValue()[p] != b.colValue()[q]) return false;
    }
    return true;
}

// The kernel's matrix from the sparse rows and from the rows written out over every column.
void expectSameKernelMatrix(const LinearProgram& lp, const std::string& what) {
    std::vector<std::vector<double>> dense;
    for (const LpRow& row : lp.AMATRIX) dense.push_back(row.dense(lp.cols()));
    for (const LpRow& row : lp.AMATRIX) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            const LpRow::Entry& e = row.entries()[k];
            ASSERT_TRUE(e.col >= 0 && e.col < lp.cols() && e.value != 0.0) << what;
            if (k > 0) { ASSERT_LT(row.entries()[k - 1].col, e.col) << what << ": columns ascending"; }
        }
    }
    EXPECT_TRUE(sameMatrix(lp.kernelProblem().A, simplex::SparseMatrix::fromDenseRows(dense))) << what;
}

// A row of the program as entered (its sign undone) over the feedstuff columns.
std::vector<double> enteredRow(const LinearProgram& lp, int l) {
    std::vector<double> row = lp.AMATRIX[l].dense(lp.NYMCOLS);
    if (lp.AROWSIGN[l] < 0)
        for (double& v : row) v = v == 0.0 ? 0.0 : -v;
    return row;
}

bool isDerivedRow(const QString& name) {
    return name.contains(QLatin1Char('/')) || name.endsWith(QStringLiteral("_Grp")) || name.endsWith(QStringLiteral("_Kmb"));
}

}  // namespace

TEST(MultiMixSparseProgram, ShippedExamplesRowsAreTheModelsDenseRows) {
    int checked = 0;
    for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD", "ORNEK4.PKD", "ORNEK5.PKD"}) {
        resetProblemModel();
        platform::DbfTable table;
        ASSERT_TRUE(table.open(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name), platform::DbfShare::Shared,
                               platform::DbfAccess::ReadOnly))
            << name;
        APRODIZOLUSTUR reader(problemModel(), table);
        ASSERT_EQ(reader.RESULT, 1) << name;
        const ProblemModel& m = problemModel();
        LpBuilder builder(m);
        if (builder.build() != LpBuildStop::None) continue;
        const LinearProgram& lp = builder.program();
        // The model's columns the program kept: named, in stock and priced, in table order.
        std::vector<int> kept;
        for (int j = 0; j < m.AYMGIR.size(); ++j) {
            const YMGIRROW& row = m.AYMGIR[j];
            const bool stock = j < m.AYMSTOK.size() ? m.AYMSTOK[j] : true;
            if (!row.YMNAME.trimmed().isEmpty() && stock && !row.YMPRICE.trimmed().isEmpty()) kept.push_back(j);
        }
        ASSERT_EQ(static_cast<int>(kept.size()), lp.NYMCOLS) << name;
        QHash<int, int> modelRowOfCode;
        for (int i = 0; i < m.ABMGIR.size(); ++i)
            if (!m.ABMGIR[i].BMNAME.trimmed().isEmpty()) modelRowOfCode.insert(m.ABMGIR[i].BMKOD, i);
        for (int l = 0; l < lp.rows() && l < static_cast<int>(lp.ABMKODYED.size()); ++l) {
            const int i = modelRowOfCode.value(lp.ABMKODYED[l], -1);
            if (i < 0 || isDerivedRow(m.ABMGIR[i].BMNAME.trimmed())) continue;
            std::vector<double> expected;
            for (int j : kept) expected.push_back(j < m.AMATRIS[i].size() ? cellValue(m.AMATRIS[i][j]) : 0.0);
            EXPECT_EQ(enteredRow(lp, l), expected) << name << " row " << l;
            ++checked;
        }
        expectSameKernelMatrix(lp, name);
    }
    resetProblemModel();
    EXPECT_GT(checked, 20);
}

TEST(MultiMixSparseProgram, FixtureSetsRowsAreTheAugmentedMatrixWrittenOut) {
    const struct {
        int formulas;
        std::uint32_t seed;
    } sets[] = {{2, 11}, {5, 1005}, {10, 1010}, {20, 1020}};
    for (const auto& c : sets) {
        MultiMixState state;
        setfixture::randomSet(c.formulas, c.seed).install(state);
        const MultiMixState& s = state;
        const SetProgram p = MB_ROPTIMIZER::MODEL(s);
        const LinearProgram& lp = p.lp;
        const std::string what = std::to_string(c.formulas) + " formulas";
        // The augmented columns of the program's columns, in order: each formula's priced, in-stock rows.
        std::vector<int> columns;
        for (const SETROW& set : s.AFORMULSET)
            for (int k = 0; k < s.AMBYMGIR.size(); ++k)
                if (formulaCodeOfRow(s.AMBYMNAMES[k]) == set.KNAME && !s.AMBYMGIR[k].YMPRICE.trimmed().isEmpty() && s.AMBYMSTOK[k])
                    columns.push_back(k);
        ASSERT_EQ(static_cast<int>(columns.size()), lp.NYMCOLS) << what;
        // Row id (formula, n) -> augmented row.
        QHash<int, int> augmentedRowOfId;
        for (int f = 0; f < s.AFORMULSET.size(); ++f) {
            int n = 0;
            for (int r = 0; r < s.AMBBMGIR.size(); ++r)
                if (formulaCodeOfRow(s.AMBBMNAMES[r]) == s.AFORMULSET[f].KNAME) augmentedRowOfId.insert(setRowId(f + 1, ++n), r);
        }
        int checked = 0;
        for (int l = 0; l < static_cast<int>(lp.ABMKODYED.size()); ++l) {
            const int r = augmentedRowOfId.value(lp.ABMKODYED[l], -1);
            if (r < 0 || isDerivedRow(s.AMBBMNAMES[r])) continue;
            const QStringList cells = s.AMBMATRIS[r];  // the dense row, "0.0000" outside the block
            ASSERT_EQ(cells.size(), s.AMBYMGIR.size()) << what;
            std::vector<double> expected;
            for (int k : columns) expected.push_back(cellValue(cells[k]));
            EXPECT_EQ(enteredRow(lp, l), expected) << what << " row " << l;
            ++checked;
        }
        EXPECT_GT(checked, 20 * c.formulas) << what;
        // The stock rows: 1 in every column of their raw material.
        for (int j = 0; j < p.coupling.size(); ++j) {
            std::vector<double> expected;
            for (int col = 0; col < lp.NYMCOLS; ++col) expected.push_back(lp.AYMKODU[col] == p.coupling.codes[j] ? 1.0 : 0.0);
            EXPECT_EQ(p.coupling.coefficients[j].dense(lp.NYMCOLS), expected) << what << " stock row " << j;
        }
        expectSameKernelMatrix(lp, what);
    }
}

TEST(MultiMixSparseProgram, TheAugmentedMatrixKeepsEachFormulasOwnCells) {
    MultiMixState state;
    setfixture::randomSet(6, 66).install(state);
    const MultiMixState& s = state;
    ASSERT_EQ(s.AMBMATRIS.blocks().size(), static_cast<std::size_t>(s.AFORMULOBJ.size()));
    for (std::size_t f = 0; f < s.AMBMATRIS.blocks().size(); ++f)
        EXPECT_TRUE(s.AMBMATRIS.blocks()[f].rows.isSharedWith(s.AFORMULOBJ[static_cast<int>(f)]->ACFMATRIX))
            << "formula " << f << "'s block is its own list, not a copy";
    // Cells outside the blocks read "0.0000", inside the formula's own text.
    const AugmentedMatrix::Block& second = s.AMBMATRIS.blocks()[1];
    EXPECT_EQ(s.AMBMATRIS.cell(second.firstRow, 0), QStringLiteral("0.0000"));
    EXPECT_EQ(s.AMBMATRIS.cell(second.firstRow, second.firstColumn + 1), second.rows[0][1]);
    EXPECT_EQ(s.AMBMATRIS.cell(second.firstRow, s.AMBMATRIS.columnCount()), QString()) << "outside the matrix";
}

}  // namespace sparse_program_test
}  // namespace
