// The application loop's decisions: which passes create a shell, in which mode, whether the command-line
// file is opened (exactly once, in the first formulation pass) and which user the next pass pre-fills.
#include <gtest/gtest.h>

#include <QStringList>
#include <deque>

#include "core/program_state.h"
#include "frame/startup_interfaces.h"
#include "shell/shell_startup.h"

namespace {
namespace startup_loop_test {

namespace {

// Records what happens to the shells, in order, as short texts.
struct Journal {
    // Entries read "id:what" and come from both the factory and the shells, so this one list shows
    // how creation, calls and destruction of several shells interleave.
    QStringList events;
};

// Plays the user at the selection step: answers come from a fixed script, and the names offered
// for pre-filling are kept for comparison.
class ScriptedSelection : public ApplicationSelection {
public:
    explicit ScriptedSelection(std::deque<ApplicationChoice> script) : script_(std::move(script)) {}
    ApplicationChoice choose(const QString& lastUser) override {
        // Recorded before the script is consulted, so a call past the end of the script still
        // leaves an extra entry and makes the comparison fail.
        prefilled.append(lastUser);
        // Calling front() on an empty deque is undefined behaviour, so a used-up script answers
        // with a default choice.
        if (script_.empty()) return {};
        ApplicationChoice c = script_.front();
        script_.pop_front();
        return c;
    }
    QStringList prefilled;

private:
    std::deque<ApplicationChoice> script_;
};

// Holds the journal by reference, so the journal has to outlive every shell. The destructor logs
// too, which lets the tests see when the loop lets go of a shell and not just which calls it
// makes.
class RecordingShell : public ShellWindowHandle {
public:
    RecordingShell(Journal& journal, int id) : journal_(journal), id_(id) {}
    ~RecordingShell() override { log(QStringLiteral("destroy")); }
    void RESETSHELLPOSITION() override { log(QStringLiteral("position")); }
    void show() override { log(QStringLiteral("show")); }
    void DOOPENFILE(const QString& file, const QString& flag) override { log(QStringLiteral("open ") + file + QLatin1Char(' ') + flag); }
    void runUntilClosed() override { log(QStringLiteral("run")); }

private:
    void log(const QString& what) { journal_.events.append(QString::number(id_) + QLatin1Char(':') + what); }
    Journal& journal_;
    int id_;
};

// Numbers the shells in order of creation. The counter goes up before it is used, so the first
// shell has id 1 and a fresh factory starts again from there.
class RecordingFactory : public ShellFactory {
public:
    explicit RecordingFactory(Journal& journal) : journal_(journal) {}
    std::unique_ptr<ShellWindowHandle> create(int mode) override {
        ++created_;
        journal_.events.append(QString::number(created_) + QStringLiteral(":create mode ") + QString::number(mode));
        // Ownership goes to the caller with the unique_ptr, so the place of "destroy" in the
        // journal is decided by the loop and not by this factory.
        return std::make_unique<RecordingShell>(journal_, created_);
    }

private:
    Journal& journal_;
    int created_ = 0;
};

// The user names hold Turkish letters, so the literal has to be read as UTF-8; a Latin-1
// conversion would split such a letter into two characters.
ApplicationChoice ok(int result, const char* user) { return {result, true, QString::fromUtf8(user)}; }
// An application was picked but the login did not succeed: the result can be 1 or 2 while the
// second member is false, unlike kLeave, whose result is 0.
ApplicationChoice failed(int result) { return {result, false, QString()}; }
const ApplicationChoice kLeave{0, false, QString()};

// The events of one pass that shows a shell without opening anything.
QStringList plainPass(int id, int mode) {
    // The order is part of the expectation: the shell is positioned before it is shown and runs
    // last. "destroy" is left out here, and the table adds it where the shell has to be gone.
    const QString n = QString::number(id);
    return {n + QStringLiteral(":create mode ") + QString::number(mode), n + QStringLiteral(":position"),
            n + QStringLiteral(":show"), n + QStringLiteral(":run")};
}

// Mode is fixed at 1 because the table expects a file to be opened in formulation passes alone.
// The open entry sits between show and run, so the file must be loaded while the window is already
// visible but before its loop starts.
QStringList openingPass(int id, const QString& file) {
    const QString n = QString::number(id);
    return {n + QStringLiteral(":create mode 1"), n + QStringLiteral(":position"), n + QStringLiteral(":show"),
            n + QStringLiteral(":open ") + file + QStringLiteral(" E"), n + QStringLiteral(":run")};
}

// One row of the decision table: script and pending are the input, the other members after the
// label are what must be seen once the loop has returned.
struct LoopCase {
    const char* label;
    std::deque<ApplicationChoice> script;
    QString pending;
    QStringList events;
    // One entry for each time the selection is asked, including the last time, which ends the
    // loop. Two shells followed by leaving therefore give three entries.
    QStringList prefilled;
    QString lastUser;
};

TEST(StartupLoop, DecisionTable) {
    const QString file = QStringLiteral("/data/problems/ORNEK1.PKD");
    // In the row with maintenance first, shell 1 runs in mode 2 and opens nothing, shell 2 in mode
    // 1 opens the file, and shell 3, again in mode 1, opens nothing because the file has been used
    // up.
    const LoopCase cases[] = {
        {"leave at once", {kLeave}, file, {}, {""}, ""},
        {"failed formulation login ends the program", {failed(1)}, file, {}, {""}, ""},
        {"failed maintenance login ends the program", {failed(2)}, file, {}, {""}, ""},
        {"result out of range leaves", {ok(3, "ALİ")}, file, {}, {""}, ""},
        {"formulation opens the pending file",
         {ok(1, "ALİ"), kLeave},
         file,
         openingPass(1, file) + QStringList{"1:destroy"},
         {"", "ALİ"},
         "ALİ"},
        {"formulation without a pending file opens nothing",
         {ok(1, "ALİ"), kLeave},
         QString(),
         plainPass(1, 1) + QStringList{"1:destroy"},
         {"", "ALİ"},
         "ALİ"},
        {"maintenance keeps the file pending for a later formulation pass",
         {ok(2, "VELİ"), ok(1, "VELİ"), ok(1, "AYŞE"), kLeave},
         file,
         plainPass(1, 2) + QStringList{"1:destroy"} + openingPass(2, file) + QStringList{"2:destroy"} + plainPass(3, 1) +
             QStringList{"3:destroy"},
         {"", "VELİ", "VELİ", "AYŞE"},
         "AYŞE"},
        {"maintenance only never opens the file",
         {ok(2, "VELİ"), ok(2, "VELİ"), kLeave},
         file,
         plainPass(1, 2) + QStringList{"1:destroy"} + plainPass(2, 2) + QStringList{"2:destroy"},
         {"", "VELİ", "VELİ"},
         "VELİ"},
        {"a failed login after a shell ran destroys that shell and keeps the last user",
         {ok(1, "ALİ"), failed(1)},
         QString(),
         plainPass(1, 1) + QStringList{"1:destroy"},
         {"", "ALİ"},
         "ALİ"},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Every row expects an empty first pre-fill, so the last user stored by the row before has
        // to be cleared first.
        resetProgramState();
        // Declared ahead of the factory that refers to it, so it is destroyed after it.
        Journal journal;
        ScriptedSelection selection(c.script);
        RecordingFactory factory(journal);
        startup::runApplicationLoop(selection, factory, c.pending);
        EXPECT_EQ(journal.events, c.events);
        EXPECT_EQ(selection.prefilled, c.prefilled);
        // A login that fails must not change the stored user: it stays empty if nobody logged in
        // before, and otherwise keeps the name from the earlier pass.
        EXPECT_EQ(programState().CLASTUSER, c.lastUser);
    }
    resetProgramState();
}

// The first list entry is the program itself, so the file is the second one. Surrounding quotes
// are dropped, further files are ignored, and a missing or empty argument gives an empty text.
// Relative paths are resolved against the start folder and cleaned: "../ORNEK4.PKD" from
// "/home/u/work" becomes "/home/u/ORNEK4.PKD".
TEST(StartupLoop, CommandLineFileIsFirstArgumentMadeAbsolute) {
    const struct {
        QStringList arguments;
        const char* startFolder;
        const char* file;
    } cases[] = {
        {{"/opt/feedsuite/bin/Ruduva_Rir28"}, "/home/u", ""},
        {{"Ruduva_Rir28", ""}, "/home/u", ""},
        {{"Ruduva_Rir28", "/srv/problems/ORNEK1.PKD"}, "/home/u", "/srv/problems/ORNEK1.PKD"},
        {{"Ruduva_Rir28", "\"/srv/my problems/ORNEK 2.PKD\""}, "/home/u", "/srv/my problems/ORNEK 2.PKD"},
        {{"Ruduva_Rir28", "problems/ORNEK3.PKD"}, "/home/u", "/home/u/problems/ORNEK3.PKD"},
        {{"Ruduva_Rir28", "../ORNEK4.PKD"}, "/home/u/work", "/home/u/ORNEK4.PKD"},
        {{"Ruduva_Rir28", "/srv/a.PKD", "/srv/b.PKD"}, "/home/u", "/srv/a.PKD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(GETCOMANDLINE(c.arguments, QString::fromLatin1(c.startFolder)), QString::fromUtf8(c.file));
    }
}

}  // namespace

}  // namespace startup_loop_test
}  // namespace
