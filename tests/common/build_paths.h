#pragma once

#include <QString>

// The folders and programs of this build that the test programs (and benchmarks) use at run time. Each
// program defines the ones it uses in one source generated for it (feedsuite_build_paths in
// cmake/FeedSuite.cmake), so that no compile line names a folder: a build of the same tree in another
// folder compiles every other unit to the same compile line and takes it from the compiler cache. A
// program that uses a name it does not define fails to link.
namespace buildpaths {

extern const char kSourceDir[];            // the source tree
extern const char kFixturesDir[];          // tests/fixtures of the source tree
extern const char kDefaultDataDir[];       // the default data as the build makes it (user-data)
extern const char kIconsDir[];             // the program icons drawn for the icon theme
extern const char kReferenceSourcesDir[];  // data/reference of the source tree
extern const char kFeedsuiteProgram[];     // the built single-mix program
extern const char kRuduvaRir28Program[];   // the same, for the multi-mix tests
extern const char kPelvanRiz10Program[];   // the built multi-mix program
extern const char kProblemFileChild[];     // the helper programs the tests start (tests/helpers, ...)
extern const char kSetFileChild[];
extern const char kSetSaveRunChild[];
extern const char kReferenceWriteChild[];
extern const char kUserTableHelper[];
extern const char kUpdateServerOwner[];

// The folder or program, with the given tail ("/data/help") appended.
inline QString path(const char* root, const char* tail = "") {
    return QString::fromUtf8(root) + QString::fromUtf8(tail);
}

}  // namespace buildpaths
