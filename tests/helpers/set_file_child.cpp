// A second program for the crash tests of the multi-mix saves:
//
//   set_file_child <data folder> set <file.PCK> [--kill <step>]
//       opens the set file as the set's file, gives the set three rows and saves it ("Kay&det");
//   set_file_child <data folder> formula <file.PKD> <price> [--kill <step>]
//       reads the formula, sets the first feedstuff's price, adds a feedstuff and writes it back;
//   set_file_child <data folder> kaydet|kapat <file.PCK> <price> [--kill-at <n>]
//       opens the set file and reads its formulas as the set does, gives every formula's first
//       feedstuff the price and every row the amount "<row>.500", and runs "Kay&det" (the set file with
//       its changed formulas), or closes the set answering Yes to its questions; each step of the save,
//       of the set file's and of the formulas', is printed as "STEP <n> <name>" (counted from 1) before
//       it is taken; with --formulas-only the rows keep their amounts, so that the save writes the formulas
//       alone, not the set file; with --again <price> the first "Kay&det" is followed, in the same session, by a
//       second one (its steps counted anew after a line "AGAIN", --kill-at counting them) that gives every
//       formula's first feedstuff that price, the faults of the first save gone (--again-fault "<step>=<errno>":
//       the second save's, as --fault); --again-road says what that second save writes: "kaydet" (the set with its
//       formulas, as above), "set" (the set file alone, every row's amount "<row>.750", the formulas' prices as
//       they were), "formula" (the second formula alone, written back) or "formulas" (the formulas alone, as a close
//       answered "Hayır" for the set and "Evet" for the formulas writes them); with --open the set is opened as
//       the program opens it (the journals of the data folder taken up and told first), and --price-of
//       <code>=<price> gives that formula another price.
//
// --kill ends the process with SIGKILL just before the named step of the save, --kill-at before the
// n-th step; --hold-fault makes every hold of a work file fail as on a file system without the locks;
// --fault "<step>=<errno>" (any number of them) has the rename of that step of a save of several files ("rename
// F2.PKD", "put back F1.PKD") fail with that error number;
// --noreplace-refused makes the file system refuse RENAME_NOREPLACE as a network mount does, --no-hard-links
// refuse hard links too (a save then keeps each old file as a copy). Boxes are
// printed on standard output ("BOX <text>") and answered No (--answer yes|no|cancel: so). Prints "SAVED" and exits 0
// after a save; 1 otherwise. --start-when <file>: prints "READY" once the file is read and changed, and
// saves as soon as <file> exists (so that several programs save at one moment).
#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "core/problem/problem_model.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/tables/group_save.h"
#include "core/tables/table_server.h"
#include "core/tables/work_files.h"
#include "multimix/set_building.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_opening.h"
#include "multimix/set_save_group.h"
#include "multimix/set_saving.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"
#include "platform/no_replace_rename.h"
#include "tests/common/program_folders.h"

namespace {

class PrintingMessages : public platform::MessageService {
public:
    int answer = platform::mb::IdNo;
    int show(const platform::MessageBoxRequest& request) override {
        QString text = request.text;
        text.replace(QLatin1Char('\n'), QLatin1Char('|')).remove(QLatin1Char('\r'));
        std::printf("BOX %s\n", text.toUtf8().constData());
        std::fflush(stdout);
        return answer;
    }
    void tone(int, int) override {}
};

// A shell without windows.
class BareShell : public multimix::SetShell {
public:
    QWidget* shellWindow() override { return nullptr; }
    void setShellCaption(const QString&) override {}
    void CLOSECHILDREN() override {}
    void MB_MI_ENABLE() override {}
    void MB_MI_DISABLE() override {}
    void closeAllFormulasWindow() override {}
    void openAllFormulasWindow() override {}
    multimix::MultiMixState& openSet() override { return set; }
    ProblemModel& workingProblem() override { return working; }

    multimix::MultiMixState set;
    ProblemModel working;
};

}  // namespace

int main(int argc, char** argv) {
    ScopedProgramFolders programFolders;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: set_file_child <data folder> set|formula <file> [price] [--kill step]\n");
        return 2;
    }
    PrintingMessages messages;
    const qsizetype answerAt = args.indexOf(QStringLiteral("--answer"));
    const QString answer = answerAt > 0 && answerAt + 1 < args.size() ? args[answerAt + 1] : QString();
    if (answer == QLatin1String("yes")) messages.answer = platform::mb::IdYes;
    if (answer == QLatin1String("cancel")) messages.answer = platform::mb::IdCancel;
    platform::MessageService::install(&messages);
    if (args.contains(QStringLiteral("--hold-fault"))) setWorkFileHoldFault(ENOLCK);
    const auto faultsOf = [&args](const QString& flag) {
        QMap<QString, int> faults;
        for (qsizetype i = args.indexOf(flag); i >= 0 && i + 1 < args.size(); i = args.indexOf(flag, i + 2))
            faults.insert(args[i + 1].section(QLatin1Char('='), 0, 0), args[i + 1].section(QLatin1Char('='), 1).toInt());
        return faults;
    };
    const QMap<QString, int> faults = faultsOf(QStringLiteral("--fault"));
    if (!faults.isEmpty()) setGroupSaveFault([faults](const QString& step) { return faults.value(step); });
    if (args.contains(QStringLiteral("--noreplace-refused")))
        platform::setNoReplaceRefusal(EINVAL, args.contains(QStringLiteral("--no-hard-links")) ? EPERM : 0);
    programFolders.dataDir(args[1]);
    programFolders.referenceSource(false);
    const QString kind = args[2];
    const QString file = args[3];
    const qsizetype kill = args.indexOf(QStringLiteral("--kill"));
    const QString killAt = kill > 0 && kill + 1 < args.size() ? args[kill + 1] : QString();
    const auto probe = [killAt](const QString& step) {
        if (step == killAt) std::raise(SIGKILL);
    };
    const qsizetype startAt = args.indexOf(QStringLiteral("--start-when"));
    const auto waitForStart = [&] {
        if (startAt < 0 || startAt + 1 >= args.size()) return;
        std::printf("READY\n");
        std::fflush(stdout);
        while (!QFileInfo::exists(args[startAt + 1])) ::usleep(200);
    };

    if (kind == QLatin1String("kaydet") || kind == QLatin1String("kapat")) {
        BareShell shell;
        multimix::MultiMixState& s = shell.openSet();
        if (args.contains(QStringLiteral("--open"))) {
            if (!multimix::DOOPENFILE(shell, file) || !s.OSETFILE) return 1;
            s.AFORMULOBJ.clear();
        } else {
            if (!multimix::DATAFOPEN(shell, file)) return 1;
            multimix::READSETDATA(s, *s.OSETFILE, nullptr);
        }
        const QMap<QString, int> pricesOf = faultsOf(QStringLiteral("--price-of"));
        const QString price = platform::formatFixed(args.value(4).toDouble(), 11, 3);
        const bool formulasOnly = args.contains(QStringLiteral("--formulas-only"));
        for (int i = 0; i < s.AFORMULSET.size(); ++i) {
            multimix::SETROW& row = s.AFORMULSET[i];
            auto formula = std::make_shared<multimix::SFORMULAREAD>(shell.working, nullptr, row.DFPAN, row.KNAME);
            if (formula->RESULT != 1 || formula->ACFYMGIR.isEmpty()) return 1;
            formula->ACFYMGIR[0].YMPRICE =
                pricesOf.contains(row.KNAME.trimmed()) ? platform::formatFixed(pricesOf[row.KNAME.trimmed()], 11, 3) : price;
            formula->LFYMDEG = formula->LFDEG = true;
            s.AFORMULOBJ.append(formula);
            if (!formulasOnly) row.PAMOUNT = QStringLiteral("%1.500").arg(i + 1);
        }
        s.LSETDEG = !formulasOnly;
        s.LFORMULDEG = true;
        const qsizetype killAt = args.indexOf(QStringLiteral("--kill-at"));
        const int stopAt = killAt > 0 && killAt + 1 < args.size() ? args[killAt + 1].toInt() : 0;
        const qsizetype again = args.indexOf(QStringLiteral("--again"));
        int count = 0;
        bool armed = again < 0;  // with --again, only the second save is killed
        const auto countedStep = [stopAt, &count, &armed](const QString& step) {
            std::printf("STEP %d %s\n", ++count, step.toUtf8().constData());
            std::fflush(stdout);
            if (armed && count == stopAt) std::raise(SIGKILL);
        };
        multimix::setSetSaveProbe(countedStep);
        PDBFUPDATE::setSaveProbe(countedStep);
        if (kind == QLatin1String("kapat")) messages.answer = platform::mb::IdYes;
        bool saved = kind == QLatin1String("kaydet") ? multimix::saveSetAndFormulas(shell)
                                                      : multimix::closeSetWithQuestions(shell);
        if (again > 0 && again + 1 < args.size()) {
            const QMap<QString, int> againFaults = faultsOf(QStringLiteral("--again-fault"));
            setGroupSaveFault(againFaults.isEmpty() ? std::function<int(const QString&)>()
                                                    : [againFaults](const QString& step) { return againFaults.value(step); });
            const QString againPrice = platform::formatFixed(args[again + 1].toDouble(), 11, 3);
            const qsizetype roadAt = args.indexOf(QStringLiteral("--again-road"));
            const QString road = roadAt > 0 && roadAt + 1 < args.size() ? args[roadAt + 1] : QStringLiteral("kaydet");
            if (road == QLatin1String("set")) {
                for (int i = 0; i < s.AFORMULSET.size(); ++i) s.AFORMULSET[i].PAMOUNT = QStringLiteral("%1.750").arg(i + 1);
                s.LSETDEG = true;
            } else {
                for (const std::shared_ptr<multimix::SFORMULAREAD>& formula : s.AFORMULOBJ) {
                    formula->ACFYMGIR[0].YMPRICE = againPrice;
                    formula->LFYMDEG = formula->LFDEG = true;
                }
                s.LFORMULDEG = true;
            }
            std::printf("AGAIN\n");
            std::fflush(stdout);
            count = 0;
            armed = true;
            if (road == QLatin1String("set")) {
                saved = multimix::FILESAVE(shell);
            } else if (road == QLatin1String("formula")) {
                saved = s.AFORMULOBJ[1]->PROBDBFUPDATE(s.AFORMULSET[1].DFPAN) == multimix::SFORMULAREAD::WriteBack::Written;
            } else if (road == QLatin1String("formulas")) {
                saved = multimix::saveSetAsOne(shell, {multimix::SetSave::SetFile::None, {}, true});
            } else {
                saved = multimix::saveSetAndFormulas(shell);
            }
        }
        if (!saved) return 1;
    } else if (kind == QLatin1String("set")) {
        BareShell shell;
        if (!multimix::DATAFOPEN(shell, file)) return 1;
        multimix::MultiMixState& s = shell.openSet();
        s.AFORMULSET = {{QStringLiteral("N1"), QStringLiteral("1.500"), QStringLiteral("N1.PKD")},
                        {QStringLiteral("N2"), QStringLiteral("2.500"), QStringLiteral("N2.PKD")},
                        {QStringLiteral("N3"), QStringLiteral("3.500"), QStringLiteral("N3.PKD")}};
        s.CSETDESC = QStringLiteral("yeni");
        s.LSETDEG = true;
        multimix::setSetSaveProbe(probe);
        waitForStart();
        if (!multimix::FILESAVE(shell)) return 1;
    } else {
        ProblemModel working;  // the working problem of this program
        multimix::SFORMULAREAD formula(working, nullptr, file, QStringLiteral("F"));
        if (formula.RESULT != 1 || formula.ACFYMGIR.isEmpty()) return 1;
        formula.ACFYMGIR[0].YMPRICE = platform::formatFixed(args.value(4).toDouble(), 11, 3);
        formula.ACFYMGIR.append(YMGIRROW::blank(99, QStringLiteral("Ek Yem")));
        formula.ACFYMNAME.append(QStringLiteral("Ek Yem"));
        formula.ALFYMSTK.append(true);
        for (QStringList& row : formula.ACFMATRIX) row.append(platform::formatFixed(0.5, 11, 4));
        formula.LFYMDEG = formula.LFSTKDEG = formula.LFMATDEG = formula.LFDEG = true;
        PDBFUPDATE::setSaveProbe(probe);
        waitForStart();
        QString error;
        if (formula.PROBDBFUPDATE(file, &error) != multimix::SFORMULAREAD::WriteBack::Written) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
    }
    std::printf("SAVED\n");
    std::fflush(stdout);
    return 0;
}
