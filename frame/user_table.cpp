#include "frame/user_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/program_state.h"
#include "core/tables/removal_permit.h"
#include "core/tables/table_server.h"
#include "core/text/messages.h"
#include "core/text/turkish_text.h"
#include "frame/password_hash.h"
#include "platform/atomic_write.h"
#include "platform/registry.h"
#include "platform/settings_store.h"

namespace usertable {

namespace {

QString settingOr(const QString& name, const QString& fallback) {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QString::fromLatin1(platform::kSettingsKey));
    const QString value = reg.GETSTRING({}, name).trimmed();
    return value.isEmpty() ? fallback : value;
}

void warn(const QString& text) { UYARI(nullptr, kCaption, text); }

// Width of the PASSWORD field in tables of older versions, which held the password itself.
constexpr int kOldPasswordWidth = 20;

QString rightTrimmed(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    return text.left(n);
}

}  // namespace

QString folder() { return programState().CUSERROOT; }

QString tablePath() { return folder().isEmpty() ? QString() : QDir(folder()).filePath(kTableName); }

QString indexPath() { return folder().isEmpty() ? QString() : QDir(folder()).filePath(kIndexName); }

QList<platform::DbfField> tableFields() {
    return {{kNameField, 'C', kNameWidth, 0}, {kPasswordField, 'C', passwordhash::kStoredWidth, 0}};
}

QString defaultUser() { return settingOr(kDefaultUserSetting, kBuiltInUser); }

QString defaultPassword() { return settingOr(kDefaultPasswordSetting, kBuiltInPassword); }

TableLayout tableLayout(const QList<platform::DbfField>& fields, QString* reason) {
    auto refuse = [reason](const QString& why) {
        if (reason) *reason = why;
        return TableLayout::Unusable;
    };
    const platform::DbfField* name = nullptr;
    const platform::DbfField* password = nullptr;
    for (const platform::DbfField& f : fields) {
        if (f.name.compare(kNameField, Qt::CaseInsensitive) == 0) name = &f;
        if (f.name.compare(kPasswordField, Qt::CaseInsensitive) == 0) password = &f;
    }
    if (!name || name->type != 'C') return refuse(QStringLiteral("%1 alanı yok.").arg(kNameField));
    if (!password) return refuse(QStringLiteral("%1 alanı yok.").arg(kPasswordField));
    if (password->type == 'C' && password->width >= passwordhash::kStoredWidth) return TableLayout::Current;
    if (password->type == 'C' && password->width == kOldPasswordWidth) return TableLayout::OldPlain;
    return refuse(QStringLiteral("%1 alanı parola tutmaya uygun değil.").arg(kPasswordField));
}

TableLayout tableLayout(const QString& path, QString* reason) {
    QList<platform::DbfField> fields;
    platform::DbfStatus status;
    if (!platform::dbfReadStructure(path, &fields, &status)) {
        if (reason) *reason = status.description;
        return TableLayout::Unusable;
    }
    return tableLayout(fields, reason);
}

namespace {

// Makes a rename in `folder` durable.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies the records of an old plain table into the new wide one, each record whole: the other fields
// byte for byte, the password as its hash (blank for a deleted record or a blank password).
bool copyHashed(platform::DbfTable& old, platform::DbfTable& wide) {
    const int passwordPos = old.fieldPos(kPasswordField);
    const int count = old.recCount();
    for (int n = 1; n <= count; ++n) {
        if (!old.goTo(n)) return false;
        QString stored;
        if (!old.deleted()) {
            const QString plain = old.textGet(passwordPos).trimmed();
            if (!plain.isEmpty()) {
                stored = passwordhash::hash(plain);
                if (stored.isEmpty()) return false;
            }
        }
        if (!wide.appendBlank()) return false;
        for (int pos = 1; pos <= old.fieldCount(); ++pos) {
            const bool ok = pos == passwordPos ? wide.fieldPut(pos, stored) : wide.rawPut(pos, old.rawGet(pos));
            if (!ok) return false;
        }
        if (old.deleted() && !wide.deleteRecord()) return false;
    }
    return wide.commit();
}

}  // namespace

bool upgradeOldTable(const QString& path) {
    QList<platform::DbfField> fields;
    if (!platform::dbfReadStructure(path, &fields)) return false;
    if (tableLayout(fields) != TableLayout::OldPlain) return true;
    for (platform::DbfField& f : fields)
        if (f.name.compare(kPasswordField, Qt::CaseInsensitive) == 0) f.width = passwordhash::kStoredWidth;

    const QFileInfo info(path);
    // The old table is held exclusively while it is copied, so no other program writes it meanwhile.
    platform::DbfTable old;
    if (!old.open(path, platform::DbfShare::Exclusive, platform::DbfAccess::ReadOnly)) return false;
    old.setDeletedVisible(true);
    // The wide table is built in a work file of its own (".<table>.widenXXXXXX"), known as this run made it (the
    // engine's creation puts a file of its own under its name): removed on a failure only while it is still that file.
    platform::OwnFile made;
    const QString temporary = platform::createUniquelyNamedFile(
        info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".widen")), QString(), &made);
    bool ok = !temporary.isEmpty() && platform::DbfTable::create(temporary, fields, nullptr, &made);
    if (ok) {
        platform::DbfTable wide;
        ok = wide.open(temporary, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite) &&
             copyHashed(old, wide);
        wide.close();
    }
    if (ok) ok = platform::replaceKeepingMode(temporary, path).ok();  // keeps the table's mode
    old.close();
    if (ok) syncFolder(info.absolutePath());
    else removeOwnWorkFile(made);
    return ok;
}

bool removePlainPasswords(const QString& path) {
    // Records whose value is neither blank nor a hash; a closed (deleted) account's password is as
    // readable on disk as any other.
    const auto plainRecords = [](platform::DbfTable& table) {
        QList<int> records;
        const int pos = table.fieldPos(kPasswordField);
        table.setDeletedVisible(true);
        for (int n = 1; pos > 0 && n <= table.recCount() && table.goTo(n); ++n) {
            const QString stored = table.textGet(pos);
            if (!stored.trimmed().isEmpty() && !passwordhash::isHash(stored)) records.append(n);
        }
        return records;
    };
    {
        // A look first, so that a table without plain values is never held exclusively.
        platform::DbfTable probe;
        if (!probe.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return true;
        if (plainRecords(probe).isEmpty()) return true;
    }
    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite)) return false;
    const int pos = table.fieldPos(kPasswordField);
    bool ok = true;
    for (int n : plainRecords(table)) ok = ok && table.goTo(n) && table.fieldPut(pos, QString());
    ok = ok && table.commit();
    table.close();
    if (ok) syncFolder(QFileInfo(path).absolutePath());
    return ok;
}

}  // namespace usertable

bool CREAPWDBF() {
    using namespace usertable;
    const QString path = tablePath();
    const QString name = TRUPPERQZ(defaultUser()).left(kNameWidth);
    // The hash is made first, so that a table is never left with a plain password in it.
    const QString stored = passwordhash::hash(defaultPassword());
    if (path.isEmpty() || stored.isEmpty() || !platform::DbfTable::create(path, tableFields())) {
        warn(kCreateFailed);
        return false;
    }
    DBSERVERR server(path, false, false, QStringLiteral("DBFCDX"));
    if (!server.isOpen()) {
        warn(kOpenFailed);
        return false;
    }
    if (!server.createIndex(indexPath(), kOrderName, kNameField, true)) {
        server.close();
        warn(kCreateFailed);
        return false;
    }
    if (!server.APPEND()) {
        server.close();
        warn(kAppendFailed);
        return false;
    }
    const bool written = server.fieldPut(kNameField, name) && server.fieldPut(kPasswordField, stored) && server.commit();
    server.close();
    if (!written) {
        warn(kAppendFailed);
        return false;
    }
    return true;
}

bool KONTPWDBF() {
    using namespace usertable;
    const QString path = tablePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        if (!CREAPWDBF()) return false;
    }
    QString reason;
    const TableLayout layout = tableLayout(path, &reason);
    if (layout == TableLayout::Unusable) {
        warn(kCannotOpen + QLatin1Char('\n') + kTableName + QStringLiteral(": ") + reason);
        return false;
    }
    if (layout == TableLayout::OldPlain && !upgradeOldTable(path)) {
        warn(kUpgradeFailed);
        return false;
    }
    // A wide table may still hold passwords in the clear (widened by hand or by another program): they
    // never log in, and they do not stay on disk either.
    if (layout == TableLayout::Current && !removePlainPasswords(path)) {
        warn(kUpgradeFailed);
        return false;
    }
    if (QFileInfo::exists(indexPath())) {
        // An index file that cannot be used would keep every user out; it is built anew like a missing
        // one. A table that cannot be looked at now (held by another program) is left alone.
        platform::DbfTable probe;
        if (!probe.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly) || probe.setIndex(indexPath()))
            return true;
    }
    DBSERVERR server(path, false, false, QStringLiteral("DBFCDX"));
    if (!server.isOpen()) {
        warn(kCannotOpen);
        return false;
    }
    // Unique like the index the table was created with: one record per user name.
    if (server.createIndex(indexPath(), kOrderName, kNameField, true) && server.commit()) {
        server.close();
        return true;
    }
    server.close();
    warn(kIndexFailed);
    return false;
}

// ---------------------------------------------------------------------------------------------------

KSERVER::KSERVER(const QString& file) {
    using namespace usertable;
    CDBFPATH = folder();
    if (!file.isEmpty()) {
        const QFileInfo info(QDir::current(), file);
        CDBFPATH = info.absolutePath();
        if (!info.fileName().isEmpty()) CNAME = info.fileName();
    }
    if (CDBFPATH.isEmpty()) {
        setStatus(platform::DbfError::NotFound, QStringLiteral("Dosya yok"),
                  QStringLiteral("%1 için klasör yok").arg(CNAME));
        return;
    }
    const QDir dir(CDBFPATH);
    if (!open(dir.filePath(CNAME), platform::DbfShare::Shared,
              LREADONLYMODE ? platform::DbfAccess::ReadOnly : platform::DbfAccess::ReadWrite))
        return;
    QString reason;
    if (tableLayout(fields(), &reason) != TableLayout::Current) {
        close();
        setStatus(platform::DbfError::BadField, QStringLiteral("Alan hatası"),
                  reason.isEmpty() ? QStringLiteral("%1: eski parola alanı").arg(CNAME) : CNAME + QStringLiteral(": ") + reason);
        return;
    }
    setDeletedVisible(false);
    const QString index = dir.filePath(kIndexName);
    if (QFileInfo::exists(index) && setIndex(index)) {
        hasIndex_ = true;
        if (NORDER > 0) setOrder(kOrderName);
    }
    goTop();
}

QString KSERVER::KULL_ID() { return textGet(fieldPos(usertable::kNameField)); }

bool KSERVER::KULL_ID(const QString& value) { return fieldPut(usertable::kNameField, value); }

QString KSERVER::PASSWORD() { return textGet(fieldPos(usertable::kPasswordField)); }

bool KSERVER::PASSWORD(const QString& value) { return fieldPut(usertable::kPasswordField, value); }

QStringList KSERVER::userNames() {
    QStringList names;
    if (!isOpen()) return names;
    for (goTop(); !eof(); skip(1)) {
        const QString name = KULL_ID().trimmed();
        if (!name.isEmpty()) names.append(name);
    }
    return names;
}

bool KSERVER::seekUser(const QString& name) {
    if (!isOpen()) return false;
    const QString key = usertable::rightTrimmed(TRUPPERQZ(name));
    if (hasIndex_ && !key.isEmpty() && key.size() <= usertable::kNameWidth && seek(key)) return true;
    goTo(recCount() + 1);
    clearStatus();
    return false;
}

bool KSERVER::checkPassword(const QString& typed) {
    if (!isOpen() || eof() || deleted()) return false;
    return passwordhash::matches(typed, PASSWORD());
}

usertable::AccountWrite KSERVER::writeAccount(int record, const QString& name, const QString& typedPassword) {
    using usertable::AccountWrite;
    const QString key = TRUPPERQZ(name.trimmed());
    if (!isOpen() || !storesHashes() || key.isEmpty() || key.size() > usertable::kNameWidth) return AccountWrite::Failed;
    // The hash is made before the lock is taken: it is the slow part.
    const QString stored = passwordhash::hash(typedPassword);
    if (stored.isEmpty()) return AccountWrite::Failed;
    // The append lock is taken without waiting; another program holds it only for one short write.
    bool locked = false;
    for (int attempt = 0; attempt < 200 && !(locked = lockFile()); ++attempt) QThread::msleep(10);
    if (!locked) return AccountWrite::Failed;
    // Every record is read from the file, not through the index: records that another program wrote
    // a moment ago count as well.
    const int count = recCount();
    for (int n = 1; n <= count; ++n) {
        if (n == record || !goTo(n)) continue;
        if (!deleted() && KULL_ID().trimmed() == key) {
            unlockFile();
            clearStatus();
            return AccountWrite::NameTaken;
        }
    }
    const bool adding = record == 0;
    bool ok = adding ? appendBlank() : goTo(record);
    const int written = recNo();
    const QString oldName = ok ? KULL_ID() : QString();
    const QString oldPassword = ok ? PASSWORD() : QString();
    if (ok) ok = PASSWORD(stored) && KULL_ID(key) && commit();
    if (!ok && written <= recCount() && goTo(written)) {
        // A new record that could not be filled is not left behind as an account; a renamed one gets
        // its old values back.
        if (adding && written > count) deleteRecord();
        else if (!adding && PASSWORD(oldPassword)) KULL_ID(oldName);
        commit();
    }
    unlockFile();
    if (ok) goTo(written);
    return ok ? AccountWrite::Written : AccountWrite::Failed;
}

bool KSERVER::storesHashes() const {
    const int pos = fieldPos(usertable::kPasswordField);
    return pos > 0 && field(pos).width >= passwordhash::kStoredWidth;
}

bool KSERVER::setPassword(const QString& typed) {
    if (!storesHashes()) {
        setStatus(platform::DbfError::BadField, QStringLiteral("Alan hatası"),
                  QStringLiteral("%1: PASSWORD alanı dar").arg(alias()));
        return false;
    }
    const QString stored = passwordhash::hash(typed);
    if (stored.isEmpty()) {
        setStatus(platform::DbfError::Io, QStringLiteral("Bellek"), QStringLiteral("Parola işlenemedi"));
        return false;
    }
    return PASSWORD(stored);
}
