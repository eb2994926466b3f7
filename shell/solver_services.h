#pragma once
// The services a solve needs from the program, installed once at start before any window opens:
// the standard result steps of the solver (window road and report road) and the report-parameter
// dialog KYPARMGIR_WIN that the report road asks. Calling it again changes nothing.
//
// The single-mix program calls it from main() before the application loop starts:
//   installSolverServices();
void installSolverServices();
