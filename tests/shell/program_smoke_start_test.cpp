// The built single-mix program started as the scripts' smoke start does: in a child process, offscreen,
// with its settings, documents and runtime folders in a temporary place. It prepares the user data root
// from the program folder, ends at its first dialog with exit code 0, and fails with the text of an error
// box when it is not installed.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/common/test_support.h"

namespace {
namespace program_smoke_start_test {

namespace {

// The -1 default lies outside the codes the tests expect (0 and 3), so a run without a normal exit
// cannot pass for either one.
struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QString errors;
};

// GoogleTest builds a new fixture object for each test, so no settings or user data carry over
// from one test to the next.
class ProgramSmokeStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"config", "system-config", "Documents", "runtime", "home", "program"})
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        // The XDG base directory rules want the runtime folder open to its owner alone (mode
        // 0700), and Qt prints a warning to stderr, which the tests read, when the mode differs.
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString userRoot() const { return path("Documents/Ruduva_Rir28 Veriler"); }

    // The program folder with the default data, as the install lays it out.
    void installProgramFolder() {
        const QString source = buildpaths::path(buildpaths::kDefaultDataDir);
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = path("program/user-data/") + QDir(source).relativeFilePath(file);
            // QFile::copy does not create missing folders, so the target's parent is made first; a
            // source file Data/X lands at program/user-data/Data/X.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
        }
        // The doubled backslashes are C++ escapes, so the section is written with single ones.
        // PKpath has to name the temporary program folder, whose place changes with each run.
        ASSERT_TRUE(testsupport::writeBytes(
            path("system-config/HKEY_LOCAL_MACHINE.ini"),
            "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=" + QFile::encodeName(path("program")) + "\nPKrmdo=1\n"));
    }

    ProgramRun run() {
        // The child inherits the caller's whole environment; the inserts below replace single
        // variables, so anything not listed still comes from the machine running the test.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FEEDSUITE_SMOKE_START", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("FEEDSUITE_CONFIG_DIR", path("config"));
        env.insert("FEEDSUITE_SYSTEM_CONFIG_DIR", path("system-config"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DOCUMENTS_DIR", path("Documents"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("HOME", path("home"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setStandardInputFile(QProcess::nullDevice());
        program.start(buildpaths::path(buildpaths::kFeedsuiteProgram), {});
        ProgramRun r;
        // The wait is in milliseconds, two minutes here. It also returns false when the program
        // could not be started, so callers check finished before they trust exitCode.
        r.finished = program.waitForFinished(120000);
        if (!r.finished) {
            program.kill();
            program.waitForFinished(5000);
        }
        // After a crash or a kill exitCode() has no meaning, so those endings are reported as -1.
        r.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        r.errors = QString::fromLocal8Bit(program.readAllStandardError());
        return r;
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(ProgramSmokeStart, InstalledProgramPreparesTheUserDataAndEndsAtTheSelectionDialog) {
    installProgramFolder();
    const ProgramRun r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("first dialog shown: \"Ruduva_Rir 2.8 - Uygulama Seçim Diyalogu\"")))
        << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains(QStringLiteral("error box"))) << r.errors.toStdString();
    for (const char* file : {"PVNREFMAT.DBF", "PVNBMDESC.DBF", "PVNHATUKOD.DBF", "PVNHTBMSPEC.DBF", "Data/ORNEK1.PKD"})
        EXPECT_TRUE(QFileInfo(userRoot() + QLatin1Char('/') + QLatin1String(file)).isFile()) << file;
}

// installProgramFolder is left out on purpose: SetUp has made an empty program folder, but no
// system settings point to it and it holds no default data.
TEST_F(ProgramSmokeStart, ProgramWithoutItsFolderFailsWithTheErrorText) {
    const ProgramRun r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 3) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("error box"))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Program tam kurulu değil!"))) << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains(QStringLiteral("first dialog shown"))) << r.errors.toStdString();
}

}  // namespace program_smoke_start_test
}  // namespace
