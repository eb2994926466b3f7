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
// Under a debugger the cases run in the child: "set follow-fork-mode child" in gdb.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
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

// The waiting process's end, as the child's told: a status, or the child's signal raised again.
[[noreturn]] inline void endAs(const Note& note, int waitStatus, const char* program) {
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
        _exit(status != 0 ? status : 1);
    }
    std::fflush(nullptr);
    _exit(status != 0 ? status : note.returned);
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
    whole_run::endAs(*note, status, program);
}

}  // namespace testsupport
