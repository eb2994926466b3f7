#include "core/tables/table_rewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <unistd.h>

#include "core/tables/file_calls.h"
#include "core/tables/removal_permit.h"
#include "core/tables/save_journal.h"
#include "core/tables/staged_files.h"
#include "core/tables/table_server.h"
#include "platform/atomic_write.h"
#include "platform/message_service.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

namespace {

using tablefiles::tell;

// What became of a replacement tried under the locks.
struct LockedReplace {
    enum class Kind { Replaced, Changed, Failed };
    Kind kind = Kind::Failed;
    platform::FileIdentity now;  // Replaced: the target as put in place; Changed: what the target had become
    QString errorText;           // Failed: why
};

// Holding the folder's replacement lock and the target's append lock (when the target exists), the last
// check of the target against `expected` and, only when it is still so, the rename of `finished` over
// it: a save of one file. `finished` stays where it is unless it took the target's place.
LockedReplace replaceIfUnchanged(const HeldWorkFile& finished, const QString& target,
                                 const platform::FileIdentity& expected,
                                 const std::function<void(const QString&)>& probe) {
    const GroupReplace group = replaceFilesAsOne({{finished->path(), target, expected, QString(), finished}}, {}, probe);
    LockedReplace result;
    result.errorText = group.errorText;
    switch (group.kind) {
    case GroupReplace::Kind::Replaced:
        result.kind = LockedReplace::Kind::Replaced;
        result.now = group.identities.value(0);
        break;
    case GroupReplace::Kind::Changed:
        result.kind = LockedReplace::Kind::Changed;
        result.now = group.now;
        break;
    case GroupReplace::Kind::Failed:
        break;
    }
    return result;
}

}  // namespace

TableCopy buildTableCopy(const TableRewriteRequest& request) {
    TableCopy result;
    // A file reached through a symbolic link: the file the link leads to is rewritten, the link stays.
    result.target = platform::replacementTarget(request.path);
    const platform::FileIdentity onDisk = platform::FileIdentity::of(result.target);
    result.builtFrom = onDisk;

    // Another program changed the file since it was read (or since the last copy was built): the user
    // decides.
    bool overwrite = false;
    if (!onDisk.sameContent(request.known)) {
        const int answer = platform::MessageService::current().show(
            {request.owner, QStringLiteral("Uyarı..."), request.changedQuestion,
             platform::mb::YesNoCancel | platform::mb::IconExclamation});
        if (answer == platform::mb::IdNo) {
            result.outcome = TableCopy::Outcome::SaveAs;
            return result;
        }
        if (answer != platform::mb::IdYes) {
            result.outcome = TableCopy::Outcome::Cancelled;
            return result;
        }
        // The whole data goes into the file: nothing of the other program's version is kept.
        overwrite = true;
        if (request.onOverwrite) request.onOverwrite();
    }
    if (!overwrite && !request.pending) {
        result.outcome = TableCopy::Outcome::Unchanged;
        return result;
    }

    QString error;
    tell(request.probe, QStringLiteral("copy"));
    // The copy starts from the very bytes the comparison saw (a removed file: from an empty table).
    const HeldWorkFile staged = onDisk.exists ? stageBeside(result.target, onDisk.bytes, &error)
                                              : stageEmptyTable(result.target, request.createEmpty, &error);
    if (!staged) {
        result.errorText = error;
        return result;
    }
    const QString temporary = staged->path();
    std::unique_ptr<DBSERVERR> copy;
    const auto abandon = [&](const QString& reason) {
        // A pack of the writer may have put a new file under the copy's name: the hold follows the file the engine
        // has open there first.
        staged->renew(*copy);
        copy.reset();
        removeOwnWorkFile(staged);
        result.outcome = TableCopy::Outcome::Failed;
        result.errorText = reason;
        return result;
    };

    tell(request.probe, QStringLiteral("open"));
    copy = std::make_unique<DBSERVERR>(temporary, false, false);
    if (copy->status() || !copy->isOpen()) return abandon(copy->status().description);
    // The copy as made here: a pack of the writer rebuilds it under its work file's name on that ground.
    copy->knowAsMade(staged->ownFile());
    tell(request.probe, QStringLiteral("write"));
    if (!request.write || !request.write(*copy, &error)) return abandon(error);
    tell(request.probe, QStringLiteral("close"));
    if (!copy->commit()) return abandon(copy->status().description);
    // A pack of the writer put a new file under the copy's name: held before the engine lets it go.
    staged->renew(*copy);
    copy->close();
    copy.reset();
    result.outcome = TableCopy::Outcome::Built;
    result.workFile = temporary;
    result.hold = staged;
    return result;
}

TableRewrite rewriteTableFile(const TableRewriteRequest& request) {
    TableRewrite result;
    TableRewriteRequest round = request;
    for (;;) {
        const TableCopy copy = buildTableCopy(round);
        switch (copy.outcome) {
        case TableCopy::Outcome::Built:
            break;
        case TableCopy::Outcome::Unchanged:
            result.outcome = TableRewrite::Outcome::Saved;
            result.identity = copy.builtFrom;
            return result;
        case TableCopy::Outcome::SaveAs:
            result.outcome = TableRewrite::Outcome::SaveAs;
            return result;
        case TableCopy::Outcome::Cancelled:
            result.outcome = TableRewrite::Outcome::Cancelled;
            return result;
        case TableCopy::Outcome::Failed:
            result.errorText = copy.errorText;
            return result;
        }

        const LockedReplace replaced = replaceIfUnchanged(copy.hold, copy.target, copy.builtFrom, request.probe);
        switch (replaced.kind) {
        case LockedReplace::Kind::Replaced:
            result.outcome = TableRewrite::Outcome::Saved;
            result.written = true;
            result.identity = replaced.now;
            return result;
        case LockedReplace::Kind::Failed:
            removeOwnWorkFile(copy.hold);
            result.outcome = TableRewrite::Outcome::Failed;
            result.errorText = replaced.errorText;
            return result;
        case LockedReplace::Kind::Changed:
            // Another program's save came first: this copy goes, the question comes (the file is no
            // longer what the copy was built from), nothing held.
            removeOwnWorkFile(copy.hold);
            round.known = copy.builtFrom;
            break;
        }
    }
}

TableReplace replaceAsAgreed(const HeldWorkFile& finished, const QString& target, const platform::FileIdentity& asked,
                             const std::function<bool()>& replaceChanged,
                             const std::function<void(const QString& step)>& probe) {
    TableReplace result;
    const auto fail = [&](TableReplace::Outcome outcome, const QString& reason) {
        removeOwnWorkFile(finished);
        result.outcome = outcome;
        result.errorText = reason;
        return result;
    };
    platform::FileIdentity expected = asked;
    for (;;) {
        const LockedReplace replaced = replaceIfUnchanged(finished, target, expected, probe);
        if (replaced.kind == LockedReplace::Kind::Replaced) {
            result.outcome = TableReplace::Outcome::Saved;
            return result;
        }
        if (replaced.kind == LockedReplace::Kind::Failed)
            return fail(TableReplace::Outcome::NotReplaced, replaced.errorText);
        // Changed since the user agreed: asked again, with nothing held while the box is up.
        if (!replaceChanged || !replaceChanged()) return fail(TableReplace::Outcome::Declined, QString());
        expected = replaced.now;
    }
}
