#pragma once
// Program-wide folders and settings (and the open problem file's folder and path). Plain data with the
// names the rest of the code base knows them by; one accessor; tests reset it with resetProgramState().
// The last report lives with the report writers (lastReport(), core/text/file_functions.h), the solver's
// tick count and running flag in the solver driver.
#include <QString>

struct ProgramState {
    QString CPROGDIR;         // program folder (settings value PKpath)
    QString CPROGDRIVE;       // kept for callers that join it with a path; empty on Linux
    QString CUSERROOT;        // user data root: documents folder + "/<program> Veriler"
    QString CDATADIR;         // CUSERROOT + "/Data"
    QString CURDIR;           // folder of the open problem file
    QString CPROBFILE;        // full path of the open problem data file; empty when none is open
    bool LREFMATSOURCE = false;  // matrix contents and prices from the reference matrix (PKrmdo == "1")
    QString CLASTUSER;        // last user name entered at login
};

ProgramState& programState();
void resetProgramState();
