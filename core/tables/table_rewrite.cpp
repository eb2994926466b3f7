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

    // Another program may have changed the file since it was read: the user decides.
    const platform::FileIdentity onDisk = platform::FileIdentity::of(path);
    bool overwrite = false;
    if (!onDisk.sameContent(request.known)) {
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

    QByteArray base;
    if (onDisk.exists) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.errorText = file.errorString();
            return result;
        }
        base = file.readAll();
    }
    QString error;
    tell(request.probe, QStringLiteral("copy"));
    const QString temporary = stageBeside(path, base, &error);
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

    tell(request.probe, QStringLiteral("lock"));
    std::unique_ptr<DBSERVERR> guard;
    if (onDisk.exists) {
        guard = holdAppendLock(path, &error);
        if (!guard) return abandon(error);
    }
    tell(request.probe, QStringLiteral("rename"));
    const platform::WriteResult replaced = platform::replaceKeepingMode(temporary, path);
    guard.reset();
    if (!replaced.ok()) return abandon(replaced.errorText);
    result.outcome = TableRewrite::Outcome::Saved;
    result.written = true;
    result.identity = platform::FileIdentity::of(path);
    return result;
}

TableReplace replaceAsAgreed(const QString& finished, const QString& target, const platform::FileIdentity& asked,
                             const std::function<bool()>& replaceChanged,
                             const std::function<void(const QString& step)>& probe) {
    TableReplace result;
    const QFileInfo info(target);
    const auto fail = [&](TableReplace::Outcome outcome, const QString& reason) {
        QFile::remove(finished);
        result.outcome = outcome;
        result.errorText = reason;
        return result;
    };
    platform::FileIdentity expected = asked;
    for (;;) {
        // Under the locks: the last check and the rename. `now` is what the target had become when it
        // was not as expected.
        platform::FileIdentity now;
        {
            tell(probe, QStringLiteral("lock"));
            const platform::FolderReplaceLock folderLock(info.absolutePath());
            if (!folderLock.held()) return fail(TableReplace::Outcome::NotReplaced, folderLock.errorText());
            std::unique_ptr<DBSERVERR> guard;
            if (QFileInfo::exists(target)) {
                QString error;
                guard = holdAppendLock(target, &error);
                if (!guard) return fail(TableReplace::Outcome::NotReplaced, tableInUseText());
            }
            now = platform::FileIdentity::of(target);
            if (now.sameContent(expected)) {
                tell(probe, QStringLiteral("rename"));
                const platform::WriteResult replaced = platform::replaceKeepingMode(finished, target);
                if (!replaced.ok()) return fail(TableReplace::Outcome::NotReplaced, replaced.errorText);
                result.outcome = TableReplace::Outcome::Saved;
                return result;
            }
        }
        // Changed since the user agreed: asked again, with nothing held while the box is up.
        if (!replaceChanged || !replaceChanged()) return fail(TableReplace::Outcome::Declined, QString());
        expected = now;
    }
}
