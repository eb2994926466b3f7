#include "core/tables/table_rewrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "core/tables/table_server.h"
#include "platform/atomic_write.h"
#include "platform/message_service.h"

namespace {

bool writeAllBytes(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

void tell(const std::function<void(const QString&)>& probe, const QString& step) {
    if (probe) probe(step);
}


// The target's append lock, held while it is replaced: a program that holds the file open waits the
// replacement out, as it waits an append. Null with *error when it cannot be had.
std::unique_ptr<DBSERVERR> holdAppendLock(const QString& path, QString* error) {
    auto guard = std::make_unique<DBSERVERR>(path, true, false);
    if (guard->status() || !guard->isOpen()) {
        *error = tableInUseText() + QStringLiteral("\r\n") + guard->status().description;
        return nullptr;
    }
    DBSERVERR* g = guard.get();
    if (!appendWithRetry(*g, [g] { return g->lockFile(); })) {
        *error = tableInUseText();
        return nullptr;
    }
    return guard;
}

// What became of a replacement tried under the locks.
struct LockedReplace {
    enum class Kind { Replaced, Changed, Failed };
    Kind kind = Kind::Failed;
    platform::FileIdentity now;  // Replaced: the target as put in place; Changed: what the target had become
    QString errorText;           // Failed: why
};

// Holding the folder's replacement lock and the target's append lock (when the target exists), the last
// check of the target against `expected` and, only when it is still so, the rename of `finished` over
// it. `finished` stays where it is unless it took the target's place.
LockedReplace replaceIfUnchanged(const QString& finished, const QString& target,
                                 const platform::FileIdentity& expected,
                                 const std::function<void(const QString&)>& probe) {
    LockedReplace result;
    tell(probe, QStringLiteral("lock"));
    const platform::FolderReplaceLock folderLock(QFileInfo(target).absolutePath());
    if (!folderLock.held()) {
        result.errorText = folderLock.errorText();
        return result;
    }
    std::unique_ptr<DBSERVERR> guard;
    if (QFileInfo::exists(target)) {
        guard = holdAppendLock(target, &result.errorText);
        if (!guard) return result;
    }
    result.now = platform::FileIdentity::of(target);
    if (!result.now.sameContent(expected)) {
        result.kind = LockedReplace::Kind::Changed;
        return result;
    }
    tell(probe, QStringLiteral("rename"));
    const platform::WriteResult replaced = platform::replaceKeepingMode(finished, target);
    if (!replaced.ok()) {
        result.errorText = replaced.errorText;
        return result;
    }
    result.kind = LockedReplace::Kind::Replaced;
    // Still under the locks: the file as this program put it in place, no other program's next version.
    result.now = platform::FileIdentity::of(target);
    return result;
}

}  // namespace

QString stageBeside(const QString& path, const QByteArray& bytes, QString* error) {
    QByteArray name = QFile::encodeName(path) + ".tmpXXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    const bool ok = writeAllBytes(fd, bytes) && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(name.constData());
        *error = QString::fromLocal8Bit(std::strerror(err));
        return {};
    }
    return QFile::decodeName(name);
}

QString tableInUseText() { return QStringLiteral("Veri dosyası başka bir kullanıcı tarafından kullanılıyor."); }

TableRewrite rewriteTableFile(const TableRewriteRequest& request) {
    TableRewrite result;
    const QString path = platform::replacementTarget(request.path);

    // The file as first seen; a round that found it changed under the locks asks in any case.
    platform::FileIdentity onDisk = platform::FileIdentity::of(path);
    bool ask = !onDisk.sameContent(request.known);
    bool overwrite = false;
    for (;;) {
        // Another program changed the file since it was read (or since this save built its copy): the
        // user decides.
        if (ask) {
            const int answer = platform::MessageService::current().show(
                {request.owner, QStringLiteral("Uyarı..."), request.changedQuestion,
                 platform::mb::YesNoCancel | platform::mb::IconExclamation});
            if (answer == platform::mb::IdNo) {
                result.outcome = TableRewrite::Outcome::SaveAs;
                return result;
            }
            if (answer != platform::mb::IdYes) {
                result.outcome = TableRewrite::Outcome::Cancelled;
                return result;
            }
            // The whole data goes into the file: nothing of the other program's version is kept.
            overwrite = true;
            if (request.onOverwrite) request.onOverwrite();
        }
        if (!overwrite && !request.pending) {
            result.outcome = TableRewrite::Outcome::Saved;
            result.identity = onDisk;
            return result;
        }

        QString error;
        tell(request.probe, QStringLiteral("copy"));
        // The copy starts from the very bytes the comparison saw.
        const QString temporary = stageBeside(path, onDisk.bytes, &error);
        if (temporary.isEmpty()) {
            result.errorText = error;
            return result;
        }
        const auto abandon = [&](const QString& reason) {
            QFile::remove(temporary);
            result.outcome = TableRewrite::Outcome::Failed;
            result.errorText = reason;
            return result;
        };
        if (!onDisk.exists && (!request.createEmpty || !request.createEmpty(temporary, &error))) return abandon(error);

        tell(request.probe, QStringLiteral("open"));
        auto copy = std::make_unique<DBSERVERR>(temporary, false, false);
        if (copy->status() || !copy->isOpen()) return abandon(copy->status().description);
        tell(request.probe, QStringLiteral("write"));
        if (!request.write || !request.write(*copy, &error)) {
            copy.reset();
            return abandon(error);
        }
        tell(request.probe, QStringLiteral("close"));
        if (!copy->commit()) return abandon(copy->status().description);
        copy->close();
        copy.reset();

        const LockedReplace replaced = replaceIfUnchanged(temporary, path, onDisk, request.probe);
        switch (replaced.kind) {
        case LockedReplace::Kind::Replaced:
            result.outcome = TableRewrite::Outcome::Saved;
            result.written = true;
            result.identity = replaced.now;
            return result;
        case LockedReplace::Kind::Failed:
            return abandon(replaced.errorText);
        case LockedReplace::Kind::Changed:
            // Another program's save came first: this copy goes, the question comes, nothing held.
            QFile::remove(temporary);
            onDisk = replaced.now;
            ask = true;
            break;
        }
    }
}

TableReplace replaceAsAgreed(const QString& finished, const QString& target, const platform::FileIdentity& asked,
                             const std::function<bool()>& replaceChanged,
                             const std::function<void(const QString& step)>& probe) {
    TableReplace result;
    const auto fail = [&](TableReplace::Outcome outcome, const QString& reason) {
        QFile::remove(finished);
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
