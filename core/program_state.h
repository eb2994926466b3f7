#pragma once
// Program-wide state of folders, settings and the last report. Plain data with the names the rest of
// the code base knows them by; one accessor; tests reset it with resetProgramState().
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
    QString CLASTREPORT;      // path of the last report file (text or PDF)
    QString CLASTREPORTTEXT;  // text of the last text report
    int NSOLVERTICKS = 0;     // iteration ticks of the solver's progress, counted across solves
    bool LSOLVING = false;    // a solve is running (no second one may start)
};

ProgramState& programState();
void resetProgramState();
