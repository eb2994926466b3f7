#include "tests/common/row_printers.h"

#include <gtest/gtest-printers.h>

#include <ostream>

#include "controls/vex_bitmap_button.h"
#include "core/problem/group_combination_rows.h"
#include "core/problem/macro_link.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/results/report_parameters.h"
#include "core/set/augmented_matrix.h"
#include "core/set/marginal_analysis.h"
#include "core/set/multimix_state.h"
#include "core/set/set_solution.h"
#include "core/solver/lp_builder.h"
#include "core/solver/simplex/kernel_types.h"
#include "editing/problem_view_rows.h"
#include "multimix/check_list_dialogs.h"
#include "platform/ascii_bytes.h"
#include "platform/dbf/dbf_table.h"

using testprint::Fields;

// The field of `row` by its name, so that the printed name is the member's own.
#define FIELD(name) (#name, row.name)

void PrintTo(const ProgramState& row, std::ostream* os) {
    Fields(os, "ProgramState") FIELD(CPROGDIR) FIELD(CUSERROOT) FIELD(CDATADIR) FIELD(LREFMATSOURCE) FIELD(CLASTUSER);
}

void PrintTo(const BMDESCENTRY& row, std::ostream* os) { Fields(os, "BMDESCENTRY") FIELD(KOD) FIELD(ABRRE) FIELD(DECIM); }

void PrintTo(const BMGIRROW& row, std::ostream* os) {
    Fields(os, "BMGIRROW") FIELD(BMKOD) FIELD(BMNAME) FIELD(BMUNIT) FIELD(BMFIX) FIELD(BMLLIMIT) FIELD(BMULIMIT)
        FIELD(BMACOZUM) FIELD(BMSPRICE) FIELD(BMKMYYUZ) FIELD(BMOCOZUM) FIELD(BMCFARKI) FIELD(BMKCOZUM) FIELD(BMKCFARKI);
}

void PrintTo(const CombinationPair& row, std::ostream* os) {
    Fields(os, "CombinationPair") FIELD(first) FIELD(firstMultiplier) FIELD(second) FIELD(secondMultiplier);
}

void PrintTo(const KYPARMGIR_FIELDS& row, std::ostream* os) {
    Fields(os, "KYPARMGIR_FIELDS") FIELD(CMCAPAX) FIELD(CABIRIX) FIELD(CPBIRIX) FIELD(CSKADIX) FIELD(CKYADIX)
        FIELD(CHAZIRX) FIELD(NRTIPI) FIELD(NFORMAT);
}

void PrintTo(const LimitLists& row, std::ostream* os) { Fields(os, "LimitLists") FIELD(fixed) FIELD(lower) FIELD(upper); }

void PrintTo(const LpRow& row, std::ostream* os) { Fields(os, "LpRow")("entries", row.entries()); }

void PrintTo(const PKDFIELD& row, std::ostream* os) {
    Fields(os, "PKDFIELD") FIELD(name) FIELD(type) FIELD(width) FIELD(decimals);
}

void PrintTo(const SOLENTRY& row, std::ostream* os) { Fields(os, "SOLENTRY") FIELD(value) FIELD(price); }

void PrintTo(const YMGIRROW& row, std::ostream* os) {
    Fields(os, "YMGIRROW") FIELD(YMKOD) FIELD(YMNAME) FIELD(YMPRICE) FIELD(YMFIX) FIELD(YMLLIMIT) FIELD(YMULIMIT)
        FIELD(YMACOZUM) FIELD(YMAZFIAT) FIELD(YMOCOZUM) FIELD(YMCFARKI) FIELD(YMKCOZUM) FIELD(YMKCFARKI);
}

void PrintTo(const ContributionRow& row, std::ostream* os) {
    Fields(os, "ContributionRow") FIELD(position) FIELD(NUM) FIELD(YMNAME) FIELD(YMCOZM) FIELD(KRATIO);
}

void PrintTo(const NutrientContentRow& row, std::ostream* os) {
    Fields(os, "NutrientContentRow") FIELD(position) FIELD(NUM) FIELD(BMNAME) FIELD(BMUNIT) FIELD(BMISVAL) FIELD(BMDMVAL);
}

namespace bitmapbutton {
void PrintTo(const ImageChoice& row, std::ostream* os) { Fields(os, "bitmapbutton::ImageChoice") FIELD(index) FIELD(greyed); }
}  // namespace bitmapbutton

namespace macrolink {
void PrintTo(const LinkedCell& row, std::ostream* os) { Fields(os, "macrolink::LinkedCell") FIELD(key) FIELD(text); }
}  // namespace macrolink

namespace multimix {

// The matrix as the dense rows it reads as (what its comparison compares).
void PrintTo(const AugmentedMatrix& matrix, std::ostream* os) {
    Fields(os, "multimix::AugmentedMatrix")("rows", matrix.toList());
}

void PrintTo(const ChosenFormula& row, std::ostream* os) {
    Fields(os, "multimix::ChosenFormula") FIELD(item) FIELD(code) FIELD(file);
}

void PrintTo(const FormulaAmount& row, std::ostream* os) { Fields(os, "multimix::FormulaAmount") FIELD(code) FIELD(amount); }

void PrintTo(const FormulaFile& row, std::ostream* os) { Fields(os, "multimix::FormulaFile") FIELD(code) FIELD(file); }

void PrintTo(const FormulaPrice& row, std::ostream* os) { Fields(os, "multimix::FormulaPrice") FIELD(code) FIELD(price); }

void PrintTo(const HMSONUCROW& row, std::ostream* os) {
    Fields(os, "multimix::HMSONUCROW") FIELD(code) FIELD(name) FIELD(price) FIELD(tons);
}

void PrintTo(const MEAROW& row, std::ostream* os) {
    Fields(os, "multimix::MEAROW") FIELD(YMKOD) FIELD(YMNAME) FIELD(YMPRICE) FIELD(EANAL);
}

void PrintTo(const RawMaterialPurchase& row, std::ostream* os) {
    Fields(os, "multimix::RawMaterialPurchase") FIELD(tons) FIELD(cost);
}

void PrintTo(const SETROW& row, std::ostream* os) { Fields(os, "multimix::SETROW") FIELD(KNAME) FIELD(PAMOUNT) FIELD(DFPAN); }

void PrintTo(const TUMYMROW& row, std::ostream* os) {
    Fields(os, "multimix::TUMYMROW") FIELD(YMKOD) FIELD(YMNAME) FIELD(YMPRICE) FIELD(YMFIX) FIELD(YMLLIMIT)
        FIELD(YMULIMIT) FIELD(YMACOZUM) FIELD(YMAZFIAT) FIELD(YMOCOZUM) FIELD(YMCFARKI) FIELD(YMKCOZUM)
        FIELD(YMKCFARKI) FIELD(YMTONMAL) FIELD(YMKTONMAL) FIELD(YMCKCMFARKI);
}

}  // namespace multimix

namespace platform {

void PrintTo(const DbfField& row, std::ostream* os) {
    Fields(os, "platform::DbfField") FIELD(name) FIELD(type) FIELD(width) FIELD(decimals);
}

void PrintTo(const ShortBytesKey& row, std::ostream* os) {
    Fields(os, "platform::ShortBytesKey") FIELD(first) FIELD(second) FIELD(size);
}

}  // namespace platform

namespace simplex {
void PrintTo(const RowEntry& row, std::ostream* os) { Fields(os, "simplex::RowEntry") FIELD(col) FIELD(value); }
}  // namespace simplex
