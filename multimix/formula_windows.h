#pragma once
// The windows of the active formula, registered with the shell's window factory by class name
// (child_windows.h). The program's start calls registerFormulaWindows() once.
namespace multimix {

void registerFormulaWindows();

}  // namespace multimix
