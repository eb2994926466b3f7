#pragma once
// The program's folders and settings for a test, set the way the start-up sets them (through
// startProgramState(), core/program_state.h) instead of by hand: each setter changes one value of the
// state as it stands. The state from before the object was made comes back when it goes, so a test (or
// a fixture holding one as a member) leaves the state as it found it.
#include <QString>

#include "core/program_state.h"

namespace testsupport {

class ScopedProgramFolders {
public:
    ScopedProgramFolders() : saved_(programState()) {}
    ~ScopedProgramFolders() { startProgramState(saved_); }
    ScopedProgramFolders(const ScopedProgramFolders&) = delete;
    ScopedProgramFolders& operator=(const ScopedProgramFolders&) = delete;

    ScopedProgramFolders& programDir(const QString& folder) { return change(&ProgramState::CPROGDIR, folder); }
    ScopedProgramFolders& userRoot(const QString& folder) { return change(&ProgramState::CUSERROOT, folder); }
    ScopedProgramFolders& dataDir(const QString& folder) { return change(&ProgramState::CDATADIR, folder); }
    ScopedProgramFolders& referenceSource(bool reference) { return change(&ProgramState::LREFMATSOURCE, reference); }
    ScopedProgramFolders& lastUser(const QString& name) { return change(&ProgramState::CLASTUSER, name); }

private:
    template <typename T>
    ScopedProgramFolders& change(T ProgramState::*field, const T& value) {
        ProgramState state = programState();
        state.*field = value;
        startProgramState(state);
        return *this;
    }

    ProgramState saved_;
};

}  // namespace testsupport

using testsupport::ScopedProgramFolders;
