#pragma once
// A test program's cases run in a child process, and the process the runner started (ctest, a test
// group, a shell) only waits for it and tells how the run ended. A case may end the process itself: an
// exit() or _exit() in the code it runs, with any status, after a failure or not. Its status alone would
// then pass the run when it is 0, though the case's result, and those of the cases after it, were never
// known. So the child notes in memory it shares with the waiting process the case it begins and, once
// the cases have run, that their run is complete and what it returned; the waiting process passes a run
// only when it is complete and its process ended with what the run returned, and otherwise says which
// case was running and fails. A child that ends on a signal is told by name, and the waiting process
// then ends on the same signal (without a core file of its own), so that the runner shows a crash as a
// crash. The child ends with the waiting process (PR_SET_PDEATHSIG), as when ctest kills a test on its
// time limit.
//
// ctest's test of one case (cmake/TestGroups.cmake) sets FEEDSUITE_SKIP_STATUS to the status it takes for
// a skipped test (SKIP_RETURN_CODE): the run must then run exactly one case, and ends with that status
// only when it is complete, its process ended with 0, the run returned 0 and its one case was skipped.
// Whatever a case prints, and however it ends its process, it cannot end the run so otherwise: an end
// that would give that status gives 1. The variable is taken out of the environment before the cases
// run, so that the programs they start do not see it.
//
// Under a debugger the cases run in the child: "set follow-fork-mode child" in gdb.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace whole_run {

// What the child tells the waiting process.
struct Note {
    pid_t child = 0;              // the process that runs the cases (not one it forks)
    std::atomic<bool> complete{false};
    int returned = 0;             // what the run of the cases returned, once complete
    int ran = 0;                  // the cases it ran and, of them, those skipped, once complete
    int skipped = 0;
    char current[1024] = {};      // "Suite.Case" of the case last begun
};

class CaseNotes : public ::testing::EmptyTestEventListener {
public:
    explicit CaseNotes(Note* note) : note_(note) {}
    void OnTestStart(const ::testing::TestInfo& test) override {
        if (getpid() != note_->child) return;
        std::snprintf(note_->current, sizeof note_->current, "%s.%s", test.test_suite_name(), test.name());
    }

private:
    Note* note_;
};

// The status the waiting process ends with, for a run that ended with <status> as the child told it; a
// status of ctest's test of one case (skipStatus, 0 for none) as the header says.
inline int statusOfRun(const Note& note, int status, int skipStatus, const char* program) {
    if (skipStatus == 0) return status;
    if (status == 0 && note.ran != 1) {
        std::fprintf(stderr, "%s: %d cases ran where ctest's test of one case expects one\n", program, note.ran);
        return 1;
    }
    if (status == 0 && note.skipped == 1) return skipStatus;
    return status == skipStatus ? 1 : status;
}

// The waiting process's end, as the child's told: a status, or the child's signal raised again.
[[noreturn]] inline void endAs(const Note& note, int waitStatus, const char* program, int skipStatus) {
    const bool complete = note.complete;
    const char* const where = complete ? " after their run was complete" : note.current[0] ? ", in " : ", before any case began";
    const char* const during = complete ? "" : note.current;
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        std::fprintf(stderr, "%s: the process of the cases ended on signal %d (%s)%s%s\n", program, signal,
                     strsignal(signal), where, during);
        std::fflush(nullptr);
        prctl(PR_SET_DUMPABLE, 0);  // the child's core file, if any, is the one to read
        std::signal(signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        std::raise(signal);
        _exit(128 + signal);
    }
    const int status = WEXITSTATUS(waitStatus);
    if (!complete) {
        std::fprintf(stderr,
                     "%s: the process of the cases ended with status %d before their run was complete%s%s: a case "
                     "that ends its process fails, whatever the status\n",
                     program, status, where, during);
        std::fflush(nullptr);
        _exit(statusOfRun(note, status != 0 ? status : 1, skipStatus, program));
    }
    const int ended = statusOfRun(note, status != 0 ? status : note.returned, skipStatus, program);
    std::fflush(nullptr);
    _exit(ended);
}

}  // namespace whole_run

// Runs runCases() (GoogleTest set up and RUN_ALL_TESTS(), returning what that returned) in a child
// process. In the child it returns what runCases() returned, for main() to return; the waiting process
// never returns from it: it ends as the header explains.
template <class RunCases>
int runCasesToTheirEnd(const char* program, RunCases&& runCases) {
    void* shared = mmap(nullptr, sizeof(whole_run::Note), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("test program: shared memory for the run of the cases");
        return 2;
    }
    auto* note = new (shared) whole_run::Note;
    const char* const skipValue = std::getenv("FEEDSUITE_SKIP_STATUS");
    const int skipStatus = skipValue ? std::atoi(skipValue) : 0;
    if (skipValue && (skipStatus < 1 || skipStatus > 255)) {
        std::fprintf(stderr, "test program: FEEDSUITE_SKIP_STATUS=%s is no status from 1 to 255\n", skipValue);
        return 2;
    }
    unsetenv("FEEDSUITE_SKIP_STATUS");
    std::fflush(nullptr);
    const pid_t waiting = getpid();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("test program: fork for the run of the cases");
        return 2;
    }
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != waiting) _exit(1);  // the waiting process is already gone
        note->child = getpid();
        ::testing::UnitTest::GetInstance()->listeners().Append(new whole_run::CaseNotes(note));
        const int returned = std::forward<RunCases>(runCases)();
        if (getpid() == note->child) {  // not a process a case forked that came back here
            note->returned = returned;
            note->ran = ::testing::UnitTest::GetInstance()->test_to_run_count();
            note->skipped = ::testing::UnitTest::GetInstance()->skipped_test_count();
            note->complete = true;
        }
        return returned;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("test program: waiting for the run of the cases");
            _exit(2);
        }
    }
    whole_run::endAs(*note, status, program, skipStatus);
}

}  // namespace testsupport
