#pragma once
// What the start-up and its application loop need from the windows they drive: the
// application-selection dialog, the shell window and the user-table check. The program wires the real
// windows in; tests drive the loop with scripted ones.
#include <QString>
#include <functional>
#include <memory>

// What the application-selection dialog exports when it has closed.
struct ApplicationChoice {
    int result = 0;         // 0 leave the program, 1 formulation, 2 maintenance
    bool LOGONOK = false;   // the login of the chosen application succeeded
    QString LOGONID;        // user name of the successful login (Turkish upper case, trimmed)
};

// The application-selection and login dialog (`TOP_DLG_WIND`). Each pass creates one, shows it
// modally with the last user pre-selected and reads its exports after it has closed. No password is
// handed in: the dialog of the next pass pre-fills only the user.
class ApplicationSelection {
public:
    virtual ~ApplicationSelection() = default;
    virtual ApplicationChoice choose(const QString& lastUser) = 0;
};

// One shell window of a pass, in formulation (1) or maintenance (2) mode.
class ShellWindowHandle {
public:
    virtual ~ShellWindowHandle() = default;
    // Takes the position the user last saved (settings value PKScrPos).
    virtual void RESETSHELLPOSITION() = 0;
    virtual void show() = 0;
    // Opens a problem data file; flag "E" marks the file named on the command line.
    virtual void DOOPENFILE(const QString& file, const QString& flag) = 0;
    // Runs the application's events until the user has closed the window.
    virtual void runUntilClosed() = 0;
};

class ShellFactory {
public:
    virtual ~ShellFactory() = default;
    virtual std::unique_ptr<ShellWindowHandle> create(int mode) = 0;
};

// Checks done once at start, before the loop. Each may be left empty; the program fills them in.
struct StartupChecks {
    // Makes sure the user table and its index exist (`KONTPWDBF`); its answer is not looked at.
    std::function<bool()> userTable;
    // Makes sure the formula-code table and its index exist (`FKODDFKONTROL`).
    std::function<bool()> formulaCodeTable;
    // Undoes an interrupted write of the reference tables, then makes sure the reference matrix is
    // stored enciphered (`REFMATCRYPT`).
    std::function<void()> referenceMatrix;
};
