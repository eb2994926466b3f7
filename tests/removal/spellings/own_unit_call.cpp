// A primitive of the tree called in the unit that defines it, by a call that needs no relocation: compiled with
// -fno-semantic-interposition (tests/removal/CMakeLists.txt), the compiler calls a local alias of it.
#include "platform/atomic_write.h"

namespace platform {

// In the primitive's place (kept out of line, as a primitive of any size may be).
__attribute__((noinline)) bool removeOwnFile(const OwnFile& made) { return !made; }

}  // namespace platform

bool dropInOwnUnit(const platform::OwnFile& made) {
    return platform::removeOwnFile(made);  // road
}
