// The program's folders and settings: read-only to their readers, changed by the start-up's writer and
// the two named writers only; the tests' folder fixture puts back the state it found.
#include <gtest/gtest.h>

#include <type_traits>

#include "core/program_state.h"
#include "tests/common/program_folders.h"

namespace {
namespace program_state_test {

static_assert(std::is_const_v<std::remove_reference_t<decltype(programState())>>,
              "the program state is read-only after start");

TEST(ProgramState, NamedWritersChangeTheirValueOnlyAndTestFoldersPutTheStateBack)
{
    ScopedProgramFolders outer;
    outer.programDir(QStringLiteral("/opt/feedsuite")).userRoot(QStringLiteral("/home/u/Veriler"));
    outer.dataDir(QStringLiteral("/home/u/Veriler/Data")).referenceSource(true).lastUser(QStringLiteral("KMWB"));
    const ProgramState before = programState();
    {
        ScopedProgramFolders inner;
        inner.userRoot(QStringLiteral("/tmp/kok")).dataDir(QStringLiteral("/tmp/kok/Data"));
        EXPECT_EQ(programState().CUSERROOT, QStringLiteral("/tmp/kok"));
        EXPECT_EQ(programState().CPROGDIR, before.CPROGDIR) << "a setter changes its own value only";

        ProgramState expected = programState();
        setReferenceMatrixSource(false);
        expected.LREFMATSOURCE = false;
        EXPECT_EQ(programState(), expected);
        setLastUser(QStringLiteral("AHMET"));
        expected.CLASTUSER = QStringLiteral("AHMET");
        EXPECT_EQ(programState(), expected);
    }
    EXPECT_EQ(programState(), before);
}

}  // namespace program_state_test
}  // namespace
