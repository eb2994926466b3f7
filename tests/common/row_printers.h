#pragma once
// Printers of the project's rows and of the other small structures the tests compare whole, so that a
// failing comparison prints "TYPE{FIELD: value, ...}" field by field instead of a dump of bytes
// (row_printers.cpp). GoogleTest finds each by argument-dependent lookup, so each is declared in the
// namespace of its type. A type compared in a test is given one here.
#include <iosfwd>

struct BMDESCENTRY;
struct BMGIRROW;
struct CombinationPair;
struct KYPARMGIR_FIELDS;
struct LimitLists;
class LpRow;
struct PKDFIELD;
struct SOLENTRY;
struct YMGIRROW;
struct ContributionRow;
struct NutrientContentRow;
struct ProgramState;
void PrintTo(const BMDESCENTRY& row, std::ostream* os);
void PrintTo(const BMGIRROW& row, std::ostream* os);
void PrintTo(const CombinationPair& row, std::ostream* os);
void PrintTo(const KYPARMGIR_FIELDS& row, std::ostream* os);
void PrintTo(const LimitLists& row, std::ostream* os);
void PrintTo(const LpRow& row, std::ostream* os);
void PrintTo(const PKDFIELD& row, std::ostream* os);
void PrintTo(const SOLENTRY& row, std::ostream* os);
void PrintTo(const YMGIRROW& row, std::ostream* os);
void PrintTo(const ContributionRow& row, std::ostream* os);
void PrintTo(const NutrientContentRow& row, std::ostream* os);
void PrintTo(const ProgramState& row, std::ostream* os);

namespace bitmapbutton {
struct ImageChoice;
void PrintTo(const ImageChoice& row, std::ostream* os);
}  // namespace bitmapbutton

namespace macrolink {
struct LinkedCell;
void PrintTo(const LinkedCell& row, std::ostream* os);
}  // namespace macrolink

namespace multimix {
class AugmentedMatrix;
struct ChosenFormula;
struct FormulaAmount;
struct FormulaFile;
struct FormulaPrice;
struct HMSONUCROW;
struct MEAROW;
struct RawMaterialPurchase;
struct SETROW;
struct TUMYMROW;
void PrintTo(const AugmentedMatrix& matrix, std::ostream* os);
void PrintTo(const ChosenFormula& row, std::ostream* os);
void PrintTo(const FormulaAmount& row, std::ostream* os);
void PrintTo(const FormulaFile& row, std::ostream* os);
void PrintTo(const FormulaPrice& row, std::ostream* os);
void PrintTo(const HMSONUCROW& row, std::ostream* os);
void PrintTo(const MEAROW& row, std::ostream* os);
void PrintTo(const RawMaterialPurchase& row, std::ostream* os);
void PrintTo(const SETROW& row, std::ostream* os);
void PrintTo(const TUMYMROW& row, std::ostream* os);
}  // namespace multimix

namespace platform {
struct DbfField;
struct ShortBytesKey;
void PrintTo(const DbfField& row, std::ostream* os);
void PrintTo(const ShortBytesKey& row, std::ostream* os);
}  // namespace platform

namespace simplex {
struct RowEntry;
void PrintTo(const RowEntry& row, std::ostream* os);
}  // namespace simplex
