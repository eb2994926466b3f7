/*
 * Creates, upgrades and indexes the account table at start-up, and gives access to its records
 * afterwards. KONTPWDBF is the entry: it has CREAPWDBF make a missing table, then widens the
 * password field, then sees to the index, and a failed widening still lets the index step run.
 * KSERVER opens the finished table for use. Its password methods work on the current record, so a
 * caller positions the table with seekUser before checkPassword or setPassword.
 */
#include "shell/user_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "core/messages.h"
#include "core/program_state.h"
#include "core/table_server.h"
#include "core/turkish_text.h"
#include "platform/atomic_write.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "shell/password_hash.h"

namespace usertable {

namespace {

// A value holding only blanks counts as missing, and a present one is returned trimmed.
QString settingOr(const QString& name, const QString& fallback) {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QString::fromLatin1(platform::kSettingsKey));
    const QString value = reg.GETSTRING({}, name).trimmed();
    return value.isEmpty() ? fallback : value;
}

void warn(const QString& text) { UYARI(nullptr, kCaption, text); }

// Leading blanks stay, so seekUser treats " ALI" and "ALI" as different names.
QString rightTrimmed(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    return text.left(n);
}

}  // namespace

QString folder() { return programState().CUSERROOT; }

// Stays empty without a root folder: QDir takes an empty path as the working directory, and the
// table would end up there.
QString tablePath() { return folder().isEmpty() ? QString() : QDir(folder()).filePath(kTableName); }

QString indexPath() { return folder().isEmpty() ? QString() : QDir(folder()).filePath(kIndexName); }

QList<platform::DbfField> tableFields() {
    return {{kNameField, 'C', kNameWidth, 0}, {kPasswordField, 'C', passwordhash::kStoredWidth, 0}};
}

QString defaultUser() { return settingOr(kDefaultUserSetting, kBuiltInUser); }

QString defaultPassword() { return settingOr(kDefaultPasswordSetting, kBuiltInPassword); }

bool widenPasswordField(const QString& path) {
    QList<platform::DbfField> fields;
    if (!platform::dbfReadStructure(path, &fields)) return false;
    bool narrow = false;
    for (platform::DbfField& f : fields)
        if (f.name.compare(kPasswordField, Qt::CaseInsensitive) == 0 && f.type == 'C' &&
            f.width < passwordhash::kStoredWidth) {
            f.width = passwordhash::kStoredWidth;
            narrow = true;
        }
    // A table that is already wide enough leaves here, before a temporary file or an exclusive
    // open is needed.
    if (!narrow) return true;

    const QFileInfo info(path);
    // For KULLANICIID.DBF this is ".KULLANICIID.DBF.widen" in the same folder, so the finished
    // copy can take the old table's place by a rename.
    const QString temporary = info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".widen"));
    // The old table is held exclusively while it is copied, so no other program writes it meanwhile.
    platform::DbfTable old;
    if (!old.open(path, platform::DbfShare::Exclusive, platform::DbfAccess::ReadOnly)) return false;
    bool ok = platform::DbfTable::create(temporary, fields);
    if (ok) {
        platform::DbfTable wide;
        ok = wide.open(temporary, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite) &&
             wide.appendFrom(old) && wide.commit();
        wide.close();
    }
    // The copy is closed by now, while the old table stays held until the replacement is done.
    if (ok) ok = platform::replaceKeepingMode(temporary, path).ok();  // keeps the table's mode
    old.close();
    if (!ok) QFile::remove(temporary);
    return ok;
}

}  // namespace usertable

bool CREAPWDBF() {
    using namespace usertable;
    const QString path = tablePath();
    // Capitals as in seekUser's keys, cut to 20 characters because seekUser refuses a longer key.
    const QString name = TRUPPERQZ(defaultUser()).left(kNameWidth);
    // The hash is made first, so that a table is never left with a plain password in it.
    const QString stored = passwordhash::hash(defaultPassword());
    // The tests run left to right, so a missing folder or a failed hash stops before anything is
    // created on disk.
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
    // The commit is reached only when both fields took their values.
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
    bool ok = true;
    if (!widenPasswordField(path)) {
        warn(kUpgradeFailed);
        // Remembered rather than returned, so the index is still checked while the caller learns
        // of the failure through ok.
        ok = false;
    }
    if (QFileInfo::exists(indexPath())) {
        // An index file that cannot be used would keep every user out; it is built anew like a missing
        // one. A table that cannot be looked at now (held by another program) is left alone.
        platform::DbfTable probe;
        if (!probe.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly) || probe.setIndex(indexPath()))
            return ok;
    }
    DBSERVERR server(path, false, false, QStringLiteral("DBFCDX"));
    if (!server.isOpen()) {
        warn(kCannotOpen);
        return false;
    }
    // Unlike in CREAPWDBF, the index is not asked to be unique here, as the table may already hold
    // records.
    if (server.createIndex(indexPath(), kOrderName, kNameField, false) && server.commit()) {
        server.close();
        return ok;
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
        // A relative name is resolved against the working directory: "data/X.DBF" gives the folder
        // "data" below it and the name X.DBF. A name ending in a slash sets only the folder and
        // keeps the default table name.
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
    const QString index = dir.filePath(kIndexName);
    // An index that is missing or cannot be attached does not fail the open: userNames still lists
    // the records, but seekUser then finds nobody.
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
    // The walk moves the current record and ends past the last one, so a caller must position the
    // table again before using a record.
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
    // Moves past the last record, for example to 6 in a table of 5, so that a checkPassword after
    // a failed search answers false instead of testing the record that was current before.
    goTo(recCount() + 1);
    // An unknown name is an ordinary answer, so no error status is left behind.
    clearStatus();
    return false;
}

bool KSERVER::checkPassword(const QString& typed) {
    if (!isOpen() || eof()) return false;
    const QString stored = PASSWORD();
    if (!passwordhash::matches(typed, stored)) return false;
    // Rewriting needs a plain value, a writable table and a wide field; otherwise the login
    // succeeds and the record stays as it is.
    if (!passwordhash::isHash(stored) && !isReadOnly() && storesHashes()) {
        // An old plain password: replace it by its hash now that it is known to be right.
        if (setPassword(typed)) commit();
        // The password was right whether or not the rewrite worked, so its status is dropped; a
        // value still plain is tried again at the next login.
        clearStatus();
    }
    return true;
}

// A table without the field answers false before its width is asked for.
bool KSERVER::storesHashes() const {
    const int pos = fieldPos(usertable::kPasswordField);
    return pos > 0 && field(pos).width >= passwordhash::kStoredWidth;
}

// Writes the field without committing; checkPassword commits after it, and other callers have to
// do the same.
bool KSERVER::setPassword(const QString& typed) {
    if (!storesHashes()) {
        setStatus(platform::DbfError::BadField, QStringLiteral("Alan hatası"),
                  QStringLiteral("%1: PASSWORD alanı dar").arg(alias()));
        return false;
    }
    const QString stored = passwordhash::hash(typed);
    // An empty hash means hashing failed, and it must not replace the stored value.
    if (stored.isEmpty()) {
        setStatus(platform::DbfError::Io, QStringLiteral("Bellek"), QStringLiteral("Parola işlenemedi"));
        return false;
    }
    return PASSWORD(stored);
}
