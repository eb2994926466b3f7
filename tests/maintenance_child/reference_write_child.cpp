// Helper program of the maintenance tests: runs one write of the reference tables on a folder and, when
// a step is named, stops itself with SIGKILL just before that step of the transaction, as a crash or a
// power cut would. Later writes of the maintenance application add their operations here.
//
//   reference_write_child set <folder> <transaction folder> <source folder> [<kill step>]
//       replaces the four reference tables of <folder> by those of <source folder>, read as rows
//   reference_write_child animaltypes <folder> <transaction folder> [<kill step>]
//       deletes animal type 2 with its applicability column and saves both tables as the window does
//   reference_write_child createanimaltypes <folder> <transaction folder> [<kill step>]
//       creates the animal-type table as the window does when it is missing
//   reference_write_child backup <live folder> <backup folder> [<kill step>]
//       copies the four reference tables of <live folder> into <backup folder> as a set
//   reference_write_child createnutrients <user data root> [<kill step>]
//       creates the nutrient definitions empty as their window does when they are missing
//   reference_write_child nutrients <user data root> [<kill step>]
//       saves the nutrient definitions as their window does after a nutrient "X" was inserted at row 5
//       and the nutrient of row 10 deleted: definitions, applicability and the restructured matrix
//   reference_write_child matrix <folder> <transaction folder> <source table> [<kill step>]
//       writes the rows of <source table> as the matrix of <folder>, alone, as the matrix window saves
//   reference_write_child matrixwindow <user data root> [<kill step>]
//       opens the reference matrix window (offscreen), deletes its last feedstuff and saves, as a user does
//   reference_write_child applicability <user data root> [<kill step>]
//       flips flag 3 of the second applicability record and saves the table as its window does
//   reference_write_child createapplicability <user data root> [<kill step>]
//       creates the applicability table empty as its window does when it is missing
//   reference_write_child convert <user data root> <source file> <mode> [<kill step>]
//       the table work of a restore or takeover (mode PK_25, PK_26, PK_27 or PK_28) from <source file>
//   reference_write_child window <kind> <user data root> <mark>
//       opens a maintenance window (matrix, applicability, nutrients or animaltypes, offscreen) and edits
//       it with <mark> (matrix: the name of feedstuff 1; applicability: flag 1 of nutrient <mark>;
//       nutrients: the name of nutrient 1; animaltypes: deletes type 2 and names type 1 <mark>), prints
//       "open", waits for a line on its standard input and saves as the user does; every box is printed
//       ("BOX <text>"), then "SAVED" and exit 0, or exit 1 when the save was refused
//   reference_write_child hold <table>
//       opens the table exclusively, prints "held" and keeps it open until its standard input ends
//
// With REFERENCE_CHILD_UID set, a program started as root runs as that user (so that folder permissions
// bind it as they bind the user).
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/program_state.h"
#include "core/tables/reference_tables.h"
#include "core/tables/reference_transaction.h"
#include "maintenance/animal_types.h"
#include "maintenance/animal_types_window.h"
#include "maintenance/applicability_window.h"
#include "maintenance/matrix_window.h"
#include "maintenance/nutrient_definitions_window.h"
#include "maintenance/reference_backups.h"
#include "maintenance/reference_conversion.h"
#include "maintenance/reference_writes.h"
#include "platform/dbf/dbf_table.h"
#include "platform/message_service.h"
#include "tests/common/program_folders.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: reference_write_child set <folder> <transaction folder> <source> [<step>]\n"
                         "       reference_write_child animaltypes|createanimaltypes <folder> <transaction folder> [<step>]\n"
                         "       reference_write_child createnutrients|nutrients|matrixwindow|applicability|createapplicability <user data root> [<step>]\n"
                         "       reference_write_child matrix <folder> <transaction folder> <source table> [<step>]\n"
                         "       reference_write_child convert <user data root> <source file> <mode> [<step>]\n"
                         "       reference_write_child hold <table>\n");
    return 2;
}

void killAt(const QString& step) {
    if (step.isEmpty()) return;
    reftables::setTransactionProbe([step](const QString& current) {
        if (current == step) ::kill(::getpid(), SIGKILL);
        return true;
    });
}

int replaceSet(const QStringList& args) {
    if (args.size() < 5) return usage();
    const QString folder = args.at(2);
    const QString transactionFolder = args.at(3);
    const QString source = args.at(4);
    killAt(args.value(5));
    QList<maintenance::TableWrite> writes;
    for (const QString& table : reftables::kTables) {
        maintenance::TableWrite write;
        write.table = table;
        QString error;
        if (!reftables::readTableRows(QDir(source).filePath(table), &write.fields, &write.rows, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        writes.append(write);
    }
    const reftables::TransactionStatus status = maintenance::writeTables(folder, transactionFolder, writes);
    if (!status.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(status.text));
        return 1;
    }
    return 0;
}

int reportStatus(const reftables::TransactionStatus& status) {
    if (status.ok) return 0;
    std::fprintf(stderr, "%s\n", qPrintable(status.text));
    return 1;
}

int replaceMatrix(const QStringList& args) {
    if (args.size() < 5) return usage();
    killAt(args.value(5));
    maintenance::TableWrite write;
    write.table = reftables::kMatrix;
    QString error;
    if (!reftables::readTableRows(args.at(4), &write.fields, &write.rows, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return reportStatus(maintenance::writeTables(args.at(2), args.at(3), {write}));
}

int deleteAnimalType(const QStringList& args) {
    if (args.size() < 4) return usage();
    const QString folder = args.at(2);
    killAt(args.value(4));
    QList<platform::DbfField> typeFields;
    reftables::TableRows types;
    maintenance::ApplicabilityCopy copy;
    QString error;
    if (!reftables::readTableRows(QDir(folder).filePath(reftables::kAnimalTypes), &typeFields, &types, &error) ||
        !reftables::readTableRows(QDir(folder).filePath(reftables::kApplicability), &copy.fields, &copy.rows, &error) ||
        types.size() < 2) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const int count = int(types.size());
    types.removeAt(1);
    for (int i = 0; i < types.size(); ++i) types[i][0] = i + 1;
    maintenance::shiftFlagsLeft(copy.rows, 2, count);
    return reportStatus(maintenance::writeTables(folder, args.at(3), maintenance::animalTypeWrites(types, &copy)));
}

int createAnimalTypes(const QStringList& args) {
    if (args.size() < 4) return usage();
    killAt(args.value(4));
    return reportStatus(maintenance::createAnimalTypeTable(args.at(2), args.at(3)));
}

int backupSet(const QStringList& args) {
    if (args.size() < 4) return usage();
    killAt(args.value(4));
    const maintenance::SetCopy copy = maintenance::copyReferenceSet(args.at(2), args.at(3));
    if (!copy.ok()) {
        std::fprintf(stderr, "%s%s%s\n", qPrintable(copy.missing.join(' ')), qPrintable(copy.failed.join(' ')),
                     qPrintable(copy.status.text));
        return 1;
    }
    return 0;
}

int createNutrients(const QStringList& args) {
    if (args.size() < 3) return usage();
    killAt(args.value(3));
    return reportStatus(maintenance::createEmptyTable(args.at(2), reftables::Builder::NutrientsWindow));
}

int saveNutrients(const QStringList& args) {
    if (args.size() < 3) return usage();
    const QString root = args.at(2);
    killAt(args.value(3));
    maintenance::NutrientSave save;
    QString error;
    if (!reftables::readTableRows(QDir(root).filePath(reftables::kNutrients), &save.nutrientFields, &save.nutrients, &error) ||
        !reftables::readTableRows(QDir(root).filePath(reftables::kApplicability), &save.applicabilityFields,
                                  &save.applicability, &error) ||
        save.nutrients.size() < 10) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    save.nutrients.insert(4, QVariantList{5, QStringLiteral("Yeni"), QStringLiteral("X"), QStringLiteral("%"), 2});
    save.nutrients.removeAt(10);
    QVariantList cleared{5, QString(), QString()};
    for (int n = 1; n <= reftables::kFlagFields; ++n) cleared.append(false);
    save.applicability.insert(4, cleared);
    save.applicability.removeAt(10);
    save.restructure = true;
    const maintenance::NutrientSaveResult saved =
        maintenance::saveNutrientDefinitions(root, reftables::ReferenceTransaction::userRootFolder(root), save);
    if (saved.ok) return 0;
    std::fprintf(stderr, "%s: %s\n", qPrintable(saved.step), qPrintable(saved.message));
    return 1;
}

int saveFromMatrixWindow(const QStringList& args) {
    ScopedProgramFolders programFolders;
    if (args.size() < 3) return usage();
    programFolders.userRoot(args.at(2));
    programFolders.dataDir(QDir(args.at(2)).filePath(reftables::kDataFolder));
    // The window's boxes are answered here: Yes to its question, and every box is reported on failure.
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scope(&messages);
    auto failed = [&messages] {
        for (const platform::MessageBoxRequest& box : messages.shown) std::fprintf(stderr, "%s\n", qPrintable(box.text));
        return 1;
    };
    maintenance::RM_EDIT_WINDOW window(nullptr);
    if (!window.isReady()) return failed();
    window.BROWSER()->server()->goBottom();
    messages.answer(platform::mb::IdYes);
    window.YMDELETE();
    if (!window.LRMCHANGE()) return failed();
    killAt(args.value(3));
    if (!window.RMATRIXKAYDI()) return failed();
    return 0;
}

int saveApplicability(const QStringList& args) {
    if (args.size() < 3) return usage();
    const QString root = args.at(2);
    killAt(args.value(3));
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    QString error;
    if (!reftables::readTableRows(QDir(root).filePath(reftables::kApplicability), &fields, &rows, &error) || rows.size() < 2) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    rows[1][5] = !rows[1][5].toBool();
    return reportStatus(maintenance::writeApplicability(root, fields, rows));
}

int createApplicability(const QStringList& args) {
    if (args.size() < 3) return usage();
    killAt(args.value(3));
    return reportStatus(maintenance::createEmptyTable(args.at(2), reftables::Builder::ApplicabilityWindow));
}

int convertSet(const QStringList& args) {
    if (args.size() < 5) return usage();
    killAt(args.value(5));
    const maintenance::ConversionOutcome outcome = maintenance::convertReferenceTables(args.at(2), args.at(3), args.at(4));
    if (outcome.ok) return 0;
    std::fprintf(stderr, "%s\n", qPrintable(outcome.errors.join(QLatin1Char('\n'))));
    return 1;
}

// The boxes of a window, printed as they come and answered Yes.
class PrintingMessages : public platform::MessageService {
public:
    int show(const platform::MessageBoxRequest& request) override {
        QString text = request.text;
        text.replace(QLatin1Char('\n'), QLatin1Char('|')).remove(QLatin1Char('\r'));
        std::printf("BOX %s\n", text.toUtf8().constData());
        std::fflush(stdout);
        return platform::mb::IdYes;
    }
    void tone(int, int) override {}
};

bool waitForGo() {
    std::printf("open\n");
    std::fflush(stdout);
    std::string line;
    return bool(std::getline(std::cin, line));
}

int saveFromWindow(const QStringList& args) {
    ScopedProgramFolders programFolders;
    if (args.size() < 5) return usage();
    const QString kind = args.at(2);
    const QString root = args.at(3);
    const QString mark = args.at(4);
    programFolders.userRoot(root);
    programFolders.dataDir(QDir(root).filePath(reftables::kDataFolder));
    PrintingMessages messages;
    platform::ScopedMessageService scope(&messages);
    bool saved = false;
    if (kind == QLatin1String("matrix")) {
        maintenance::RM_EDIT_WINDOW window(nullptr);
        if (!window.isReady()) return 1;
        window.BROWSER()->server()->putValue(1, 2, mark);
        window.RMCHANGE(true);
        if (!waitForGo()) return 1;
        saved = window.RMATRIXKAYDI();
    } else if (kind == QLatin1String("applicability")) {
        maintenance::BM_HAYTUR_WIND window(nullptr);
        if (!window.isReady()) return 1;
        platform::ArrayServer* server = window.BROWSER()->server();
        const int rec = mark.toInt();
        server->putValue(rec, 4, !server->value(rec, 4).toBool());
        window.HTBMCHANGE(true);
        if (!waitForGo()) return 1;
        saved = window.HTBMKAYDI();
    } else if (kind == QLatin1String("nutrients")) {
        BM_EDIT_WIN window(nullptr);
        if (!window.ready()) return 1;
        window.server()->putValue(1, 2, mark);
        window.BMCHANGE(true);
        if (!waitForGo()) return 1;
        saved = window.PBKAYDET();
    } else if (kind == QLatin1String("animaltypes")) {
        HAY_TUR_KOD_WIND window(nullptr);
        if (!window.ready()) return 1;
        window.server()->goTo(2);
        window.PBSIL();
        window.server()->putValue(1, 2, mark);
        if (!waitForGo()) return 1;
        saved = window.KAYDET();
    } else {
        return usage();
    }
    if (!saved) return 1;
    std::printf("SAVED\n");
    std::fflush(stdout);
    return 0;
}

int hold(const QStringList& args) {
    if (args.size() < 3) return usage();
    platform::DbfTable table;
    if (!table.open(args.at(2), platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite)) {
        std::fprintf(stderr, "%s\n", qPrintable(table.status().description));
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the window operation needs widgets (offscreen, unless the caller chose a platform).
    const bool widgets = argc > 1 && (std::string(argv[1]) == "matrixwindow" || std::string(argv[1]) == "window");
    if (widgets && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        widgets ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) return usage();
    if (qEnvironmentVariableIsSet("REFERENCE_CHILD_UID") && ::geteuid() == 0) {
        const auto id = static_cast<uid_t>(qEnvironmentVariableIntValue("REFERENCE_CHILD_UID"));
        if (::setgid(id) != 0 || ::setuid(id) != 0) {
            std::perror("setuid");
            return 3;
        }
    }
    if (args.at(1) == QLatin1String("set")) return replaceSet(args);
    if (args.at(1) == QLatin1String("matrix")) return replaceMatrix(args);
    if (args.at(1) == QLatin1String("hold")) return hold(args);
    if (args.at(1) == QLatin1String("animaltypes")) return deleteAnimalType(args);
    if (args.at(1) == QLatin1String("createanimaltypes")) return createAnimalTypes(args);
    if (args.at(1) == QLatin1String("backup")) return backupSet(args);
    if (args.at(1) == QLatin1String("createnutrients")) return createNutrients(args);
    if (args.at(1) == QLatin1String("nutrients")) return saveNutrients(args);
    if (args.at(1) == QLatin1String("matrixwindow")) return saveFromMatrixWindow(args);
    if (args.at(1) == QLatin1String("applicability")) return saveApplicability(args);
    if (args.at(1) == QLatin1String("createapplicability")) return createApplicability(args);
    if (args.at(1) == QLatin1String("convert")) return convertSet(args);
    if (args.at(1) == QLatin1String("window")) return saveFromWindow(args);
    return usage();
}
