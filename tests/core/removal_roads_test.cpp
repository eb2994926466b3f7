// The rule of removal kept by the code: every unlink of a file of the forms of work files in the product, and every
// rename over a name, goes through the one remover (core/tables/removal_permit.h). The product's sources are read
// as text, comments and quoted texts left out: each call of a primitive that removes a file or renames over a name
// (the system's, Qt's, the C library's, the tree's own renames over a target and its removal wrappers) outside the
// remover is a road, and must be one listed below, with the reason why its file is never of a work file's form or
// why the primitive may do it. The two forms that never hold a user's data go through the remover too
// (removeNeverUserData and its list kNeverUserData), so none of them stands here. A new road fails this test
// until it goes through the remover or is listed with its reason; a listed road no source has any longer fails too.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "tests/common/build_paths.h"

namespace {
namespace removal_roads_test {

namespace {

// The folders of the product (what ships); every other folder of the tree holding sources is named apart.
const QStringList kProduct = {"apps",   "controls", "core",     "editing", "frame", "maintenance",
                              "multimix", "platform", "reports", "shell",  "update"};
const QStringList kNotProduct = {"bench", "build", "tests", "cmake", "scripts", "docs", "data"};

// The remover itself, whose unlinks ask the rule.
const QString kRemover = "core/tables/removal_permit.cpp";

// A road outside the remover: the file, a piece of the line's text that tells it, and why it may be.
struct Road {
    const char* file;
    const char* call;
    const char* reason;
};

const Road kRoads[] = {
    // The primitives of platform/, below core: the remover's own ground and the steps of the writers.
    {"platform/atomic_write.cpp", "::unlinkat(made.folder_, made.name_.constData(), 0)",
     "removeOwnFile: the rule's ground of a file its maker made (an OwnFile), used by the remover "
     "(removeOwnWorkFile) and by the writers of platform/, which lie below it"},
    {"platform/atomic_write.cpp", "::renameat(made->folder_, made->name_.constData(), made->folder_, to.constData())",
     "renameOwnFile: a file its maker made renamed where its maker puts it"},
    {"platform/atomic_write.cpp", "::rename(temporary.constData(), encoded.constData())",
     "the whole-file write's finished temporary renamed over the file it was asked to write"},
    {"platform/atomic_write.cpp", "replaceKeepingMode(fd, finished, target)", "one overload of the rename calls the other"},
    {"platform/atomic_write.cpp", "::rename(from.constData(), to.constData())",
     "replaceKeepingMode: a finished file renamed over the target its caller names (each caller listed here)"},
    {"platform/atomic_write.cpp", "removeOwnFile(made)",
     "the whole-file write's own temporary, made by it, removed on its failure"},
    {"platform/dbf/dbf_table.cpp", "renameOwnFile(&made, QFile::encodeName(path))",
     "the table engine's rebuilt file renamed over the table it rebuilds (a work file only where its maker, which "
     "holds it, rebuilds it)"},
    {"platform/dbf/dbf_table.cpp", "removeOwnFile(made)",
     "the table engine's own temporary, made by it, removed on its failure"},
    {"platform/desktop_trash.cpp", "removeOwnFile(made)",
     "the trash's own record of a move that did not complete"},
    {"platform/no_replace_rename.cpp", "::renameat(fromFolder, from.constData(), toFolder, to.constData())",
     "the rename that never replaces, on a file system without the flag or links: under the folder's lock, once "
     "nothing has the new name"},
    {"platform/no_replace_rename.cpp", "::renameat2(fromFolder",
     "the rename that never replaces (RENAME_NOREPLACE)"},
    {"platform/no_replace_rename.cpp", "::unlinkat(fromFolder, from.constData(), 0)",
     "the rename that never replaces: the old name goes once the new one leads to the same file"},
    {"platform/no_replace_rename.cpp", "::unlinkat(toFolder, to.constData(), 0)",
     "the rename that never replaces: the new name it made taken back when the old one cannot go"},
    // The saves: renames over the file saved (a set, formula or problem file, a table), never a work file's form.
    {"core/tables/group_save.cpp", "replaceKeepingMode(f.hold->fd(), f.workFile, f.target)",
     "a save's work file renamed over the file it saves"},
    {"core/tables/group_save.cpp", "replaceKeepingMode(f.workFile, f.target)", "the same, without a hold"},
    {"core/tables/group_save.cpp", "replaceKeepingMode(kept->fd(), f.kept, f.target)",
     "a failed save's put-back: the kept old file renamed over the file saved"},
    {"core/tables/group_save.cpp", "replaceKeepingMode(f.kept, f.target))", "the same, without a hold"},
    {"core/tables/group_save.cpp", "QFile::remove(journalFile_)",
     "the save's journal (\".<set>.XXXXXX.kaydet-gunlugu\"), which its own save wrote"},
    {"core/tables/journal_takeup.cpp", "renameOpened(fd, work, target)",
     "a journal's work file renamed over the file its save writes"},
    {"core/tables/journal_takeup.cpp", "renameOpened(fd, kept, target)",
     "a journal's kept file put back over the file its save writes"},
    {"core/tables/journal_checks.cpp", "::renameat(fd_, native(from).constData(), fd_, native(to).constData())",
     "renameOpened: the take-up's renames over the files a save writes (listed at their callers)"},
    {"core/tables/journal_checks.cpp", "QDir(path).removeRecursively()",
     "removeFolderTree: a folder of the reference transaction, never a file of the data folders"},
    {"core/tables/journal_checks.cpp", "::unlinkat(folder.fd(), native(info.fileName()).constData(), 0)",
     "removeReadFile: a journal taken up, while it is the file read"},
    {"core/tables/journal_checks.cpp", "::unlinkat(folder.fd(), aside.constData(), 0)",
     "the oldest journal moved aside (\"<journal>.reddedildiN\") where every such name is taken"},
    {"core/tables/crypt_server.cpp", "replaceKeepingMode(copy, target)",
     "the enciphered copy of the reference matrix renamed over the matrix"},
    {"core/problem/old_problem_conversion.cpp", "replaceKeepingMode(temporary, path)",
     "a conversion's finished file renamed over the problem file it converts"},
    {"frame/user_table.cpp", "replaceKeepingMode(temporary, path)",
     "the widened user table renamed over the user table"},
    {"shell/new_problem_file.cpp", "replaceKeepingMode(temporary, path)",
     "a new problem file renamed over the file of the name the user chose"},
    // The reference tables' transaction: its own folder, its tables under their own names, its journal.
    {"core/tables/reference_tables.cpp", "QFile::remove(stagedPath)",
     "a reference table staged under its own name in the transaction's folder"},
    {"core/tables/reference_transaction.cpp", "QFile::remove(to)",
     "a kept reference table's copy in the transaction's folder"},
    {"core/tables/reference_transaction.cpp", "::rename(native(from).constData(), native(live).constData())",
     "a kept reference table put back over the live table"},
    {"core/tables/reference_transaction.cpp", "::rename(native(stagedPath(name)).constData()",
     "a staged reference table renamed over the live table"},
    {"core/tables/reference_transaction.cpp", "QFile::remove(transactionFolder_ + QLatin1Char('/') + kJournal)",
     "the transaction's journal"},
    {"maintenance/reference_conversion.cpp", "QFile::remove(target)",
     "a reference table staged in the transaction's folder for a conversion"},
    {"maintenance/reference_backups.cpp", "QFile::remove(staged)", "a reference table staged for a backup"},
    {"maintenance/matrix_window.cpp", "QDir(staging).removeRecursively()", "the matrix window's staging folder"},
    {"maintenance/matrix_window.cpp", "QFile::rename(staged, matrixPath())",
     "a staged matrix renamed to the matrix's name (Qt's rename replaces no file)"},
    // Files of their own names.
    {"core/tables/formula_code_table.cpp", "QFile::remove(indexPath)", "the formula-code table's index, rebuilt"},
    {"core/text/file_functions.cpp", "return QFile::remove(path)",
     "SFDELETE and SFDELETEX, the deletion of a file by its name, which are roads of their own at each caller"},
    {"controls/raw_printing.cpp", "QFile::remove(spool)", "the raw print job's spool file"},
    {"update/ftp_transfer.cpp", "std::rename(", "a download's temporary file renamed to the name downloaded"},
    {"update/ftp_transfer.cpp", "QFile::remove(QDir(localDir_).filePath(name))",
     "a local file the user deletes in the transfer window"},
};

// The calls that remove a file or rename over a name.
const QRegularExpression& primitive() {
    static const QRegularExpression pattern(
        QStringLiteral("(\\bunlink(?:at)?\\s*\\(|\\bstd::remove\\s*\\(|(?<![\\w>])::remove\\s*\\(|\\bQFile::remove\\s*\\(|"
                       "\\.remove\\s*\\(\\s*\\)|\\bQDir\\s*\\([^;]*\\)\\s*\\.remove\\s*\\(|\\bremoveRecursively\\s*\\(|"
                       "(?:\\bstd::|(?<![\\w.>]))(?:::)?rename\\s*\\(|\\.rename\\s*\\(|\\bQFile::rename\\s*\\(|"
                       "\\brenameat2?\\s*\\(|\\breplaceKeepingMode\\s*\\(|\\brenameOpened\\s*\\(|"
                       "\\bQFile::moveToTrash\\s*\\(|\\.moveToTrash\\s*\\(|\\bstd::filesystem::(?:remove|remove_all|rename)\\b|"
                       "\\bremoveOwnFile\\s*\\(|\\brenameOwnFile\\s*\\(|\\bSFDELETEX?\\s*\\()"));
    return pattern;
}

// A declaration or definition of one of the tree's own (not a call).
const QRegularExpression& declaration() {
    static const QRegularExpression pattern(QStringLiteral(
        "\\b(?:bool|int|void|WriteResult|Rename|QString|TrashMove)\\s+(?:\\w+::)*"
        "(?:replaceKeepingMode|renameOpened|removeOwnFile|renameOwnFile|SFDELETEX?|moveToTrash)\\s*\\("));
    return pattern;
}

// The text with comments and quoted texts blanked, line ends kept.
QString codeOnly(const QString& text) {
    QString code = text;
    enum class In { Code, Line, Block, Quote, Char } in = In::Code;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/') in = In::Line, code[i] = ' ';
            else if (c == '/' && next == '*') in = In::Block, code[i] = ' ';
            else if (c == '"') in = In::Quote;
            else if (c == '\'') in = In::Char;
            break;
        case In::Line:
            if (c == '\n') in = In::Code;
            else code[i] = ' ';
            break;
        case In::Block:
            if (c == '*' && next == '/') {
                code[i] = code[i + 1] = ' ';
                ++i;
                in = In::Code;
            } else if (c != '\n') {
                code[i] = ' ';
            }
            break;
        case In::Quote:
        case In::Char:
            if (c == '\\') {
                code[i] = ' ';
                if (i + 1 < code.size() && code[i + 1] != '\n') code[++i] = ' ';
            } else if ((in == In::Quote && c == '"') || (in == In::Char && c == '\'')) {
                in = In::Code;
            } else if (c != '\n') {
                code[i] = ' ';
            }
            break;
        }
    }
    return code;
}

// A road found: where, and the line as written.
struct Found {
    QString file;
    int line;
    QString text;
};

// Every call of a primitive in the sources of the folders (relative to the tree), but in the remover.
QList<Found> roadsIn(const QString& tree, const QStringList& folders) {
    QList<Found> found;
    for (const QString& folder : folders) {
        QDirIterator it(tree + '/' + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(tree).relativeFilePath(path);
            if (relative == kRemover) continue;
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            const QStringList written = text.split('\n');
            const QStringList code = codeOnly(text).split('\n');
            for (qsizetype i = 0; i < code.size(); ++i)
                if (primitive().match(code[i]).hasMatch() && !declaration().match(code[i]).hasMatch())
                    found.append({relative, int(i + 1), written.value(i).trimmed()});
        }
    }
    return found;
}

// The listed road a road found is, or null.
const Road* listedAs(const Found& road) {
    for (const Road& listed : kRoads)
        if (road.file == QLatin1String(listed.file) && road.text.contains(QLatin1String(listed.call))) return &listed;
    return nullptr;
}

TEST(RemovalRoads, EveryRemovalOrRenameOverANameInTheProductGoesThroughTheRemoverOrIsListedWithItsReason) {
    const QString tree = buildpaths::path(buildpaths::kSourceDir);
    // No folder of sources escapes: each is the product's or named as not.
    for (const QString& folder : QDir(tree).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kProduct.contains(folder) || kNotProduct.contains(folder)) continue;
        // A build folder of any name (CI's sanitizer build lies beside the others) holds generated sources.
        if (QFileInfo::exists(tree + '/' + folder + "/CMakeCache.txt")) continue;
        QDirIterator sources(tree + '/' + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(sources.hasNext()) << "a folder of sources neither of the product nor named apart: "
                                        << folder.toStdString();
    }
    const QList<Found> found = roadsIn(tree, kProduct);
    QSet<const Road*> used;
    for (const Found& road : found) {
        const Road* listed = listedAs(road);
        if (listed) used.insert(listed);
        else
            ADD_FAILURE() << road.file.toStdString() << ":" << road.line << ": " << road.text.toStdString()
                          << "\n  removes a file or renames over a name outside core/tables/removal_permit.h: a work "
                             "file's form goes through the remover; any other file is listed here with its reason";
    }
    for (const Road& listed : kRoads) {
        EXPECT_TRUE(used.contains(&listed)) << "a listed road no source has: " << listed.file << ": " << listed.call;
        EXPECT_GT(qstrlen(listed.reason), 0u);
    }
}

// The reading of the sources itself: what it takes for a road and what it passes over, on a source made for it.
TEST(RemovalRoads, TheScanFindsEveryPrimitiveInCodeAndNoneInCommentsTextsOrDeclarations) {
    const QStringList roads = {
        "    ::unlink(path.constData());",
        "    ::unlinkat(fd, name, 0);",
        "    QFile::remove(work);",
        "    file.remove();",
        "    QDir(folder).remove(name);",
        "    QDir(staging).removeRecursively();",
        "    ::rename(a, b);",
        "    std::rename(a, b);",
        "    std::remove(path);",
        "    ::renameat(a, b, c, d);",
        "    renameat2(a, b, c, d, RENAME_NOREPLACE);",
        "    QFile::rename(a, b);",
        "    dir.rename(a, b);",
        "    platform::replaceKeepingMode(work, target);",
        "    folder.renameOpened(fd, a, b);",
        "    QFile(path).moveToTrash();",
        "    std::filesystem::remove(p);",
        "    platform::removeOwnFile(fd, name, made);",
        "    SFDELETE(temporary);",
    };
    const QStringList passed = {
        "    // QFile::remove(work) in a comment",
        "    /* ::unlink(x) */ int a = 0;",
        "    tell(QStringLiteral(\"rename S.PCK\"));",
        "    text.remove(QLatin1Char('-'));",
        "    list.remove(0, 1);",
        "bool removeOwnFile(int folderFd, const QByteArray& name, const struct stat& made);",
        "WriteResult replaceKeepingMode(const QString& finished, const QString& target);",
        "    renameWithoutReplacing(a, b, c, d);",
        "    removeOwnWorkFile(hold);",
        "    ResourceEdit::remove(id);",
    };
    for (const QString& line : roads) {
        const QString code = codeOnly(line);
        EXPECT_TRUE(primitive().match(code).hasMatch() && !declaration().match(code).hasMatch()) << line.toStdString();
    }
    for (const QString& line : passed) {
        const QString code = codeOnly(line);
        EXPECT_FALSE(primitive().match(code).hasMatch() && !declaration().match(code).hasMatch()) << line.toStdString();
    }
}

}  // namespace

}  // namespace removal_roads_test
}  // namespace
