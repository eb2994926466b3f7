#pragma once
// The start-up switch of the program's run, read once at start and given to the shell the start-up
// makes: show the start logo (settings value PKlogo "1"). The menu item that toggles the setting counts
// from the next start, so the switch stays as it was read.

namespace multimix {

struct StartSwitches {
    bool LSPLASH = false;
};

}  // namespace multimix
