#pragma once
// The program's folders and settings: plain data with the names the rest of the code base knows them
// by, read through programState() and read-only for everyone after start. Who writes what:
// - the start-up fills the whole state once, through startProgramState() (STARTPATHCONT,
//   frame/app_startup.h, which both programs' start-ups call); tests set it through their folder
//   fixture (tests/common/program_folders.h), which uses the same writer;
// - the two settings the user changes while a program runs have one writer each: the reference-matrix
//   source (the shells' data-source command) setReferenceMatrixSource(), the last login setLastUser()
//   (the two programs' logins). What is saved to the settings store the callers save, as before.
// The open problem file's folder and path (CURDIR, CPROBFILE) are the working problem's
// (core/problem/problem_model.h), the last report lives with the report writers (lastReport(),
// core/text/file_functions.h), the solver's tick count and running flag in the solver driver.
#include <QString>

struct ProgramState {
    QString CPROGDIR;         // program folder (settings value PKpath)
    QString CPROGDRIVE;       // kept for callers that join it with a path; empty on Linux
    QString CUSERROOT;        // user data root: documents folder + "/<program> Veriler"
    QString CDATADIR;         // CUSERROOT + "/Data"
    bool LREFMATSOURCE = false;  // matrix contents and prices from the reference matrix (PKrmdo == "1")
    QString CLASTUSER;        // last user name entered at login

    bool operator==(const ProgramState&) const = default;
};

const ProgramState& programState();

// The start-up's writer: the folders and settings as the start-up read them, all at once.
void startProgramState(const ProgramState& state);
// The reference-matrix source the user switched to (LREFMATSOURCE).
void setReferenceMatrixSource(bool reference);
// The user name the login accepted (CLASTUSER).
void setLastUser(const QString& name);

// Back to the state before start (everything empty, LREFMATSOURCE false); for tests.
void resetProgramState();
