/*
 * Reads and writes a table whose character fields are enciphered on disk, and converts a still
 * plain reference matrix into that form. The named and numbered access routes all end in fieldGet
 * and fieldPut, where plainFields_ and the blank test decide whether the cipher is applied.
 * keyFits judges the key by whether deciphered values look like numbers. REFMATCRYPT samples the
 * stored text, writes an enciphered copy through a CRYPTDBSERVER, closes it and only then moves it
 * over the table, which it holds open exclusively throughout.
 */
#include "core/tables/crypt_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>

#include "core/program_state.h"
#include "core/tables/removal_permit.h"
#include "core/tables/table_server.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "platform/atomic_write.h"
#include "platform/cp1254_codec.h"
#include "platform/file_attributes.h"
#include "platform/message_service.h"

namespace {

const QStringList kDefaultPlainFields = {QStringLiteral("KOD"), QStringLiteral("STOKDA"), QStringLiteral("YM_ADI"),
                                         QStringLiteral("GRUBU"), QStringLiteral("AGIRLIK")};

// True for no bytes at all as well. Reading and writing both use this test, so blanks are stored
// as they are and come back as they are.
bool blankBytes(const QByteArray& bytes) {
    for (char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

}  // namespace

CRYPTDBSERVER::CRYPTDBSERVER(const QString& file, bool shareMode, bool readOnlyMode, const QString&, const QStringList&,
                             const QByteArray& key)
    : cipher_(key) {
    open(file, shareMode ? platform::DbfShare::Shared : platform::DbfShare::Exclusive,
         readOnlyMode ? platform::DbfAccess::ReadOnly : platform::DbfAccess::ReadWrite);
    // No constructor argument fills the list, so a new server starts with the default plain
    // fields; NOENCRYPT can replace them afterwards.
    if (plainFields_.isEmpty()) NOENCRYPTKEYS();
}

bool CRYPTDBSERVER::isPlainField(const QString& name) const {
    for (const QString& plain : plainFields_)
        if (plain.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QVariant CRYPTDBSERVER::fieldGet(int pos) {
    const QVariant value = platform::DbfTable::fieldGet(pos);
    if (!value.isValid() || value.typeId() != QMetaType::QString || isPlainField(fieldName(pos))) return value;
    // The cipher needs the stored bytes, so they are read again raw; the value decoded by the base
    // class served only to tell the type.
    const QByteArray raw = rawGet(pos);
    if (blankBytes(raw)) return value;
    return platform::Cp1254::decode(cipher_.apply(raw));
}

bool CRYPTDBSERVER::fieldPut(int pos, const QVariant& value) {
    const platform::DbfField f = field(pos);
    const bool text = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
    if (f.name.isEmpty() || f.type != 'C' || !text || isPlainField(f.name)) return platform::DbfTable::fieldPut(pos, value);
    // Windows-1254 has one byte per character, so the cut at the field width cannot split a
    // character; what is beyond the width is dropped.
    QByteArray bytes = platform::Cp1254::encode(value.toString()).left(f.width);
    // Padding comes before the cipher, so the filler is enciphered with the value: "12.5" in a
    // field of width 8 becomes four characters and four blanks, and all eight bytes go through
    // apply().
    bytes.append(QByteArray(f.width - bytes.size(), ' '));
    if (blankBytes(bytes)) return rawPut(pos, bytes);
    return rawPut(pos, cipher_.apply(bytes));
}

QVariant CRYPTDBSERVER::FIELDGET(const QVariant& fieldRef) {
    // A reference that is not text is converted to a number; one that cannot be converted gives 0,
    // which the range check below turns into an invalid QVariant.
    const int pos = fieldRef.typeId() == QMetaType::QString ? fieldPos(fieldRef.toString()) : fieldRef.toInt();
    if (pos < 1 || pos > fieldCount()) return {};
    return fieldGet(pos);
}

QVariant CRYPTDBSERVER::FIELDPUT(const QVariant& fieldRef, const QVariant& value) {
    const int pos = fieldRef.typeId() == QMetaType::QString ? fieldPos(fieldRef.toString()) : fieldRef.toInt();
    if (pos < 1 || pos > fieldCount()) return {};
    return fieldPut(pos, value) ? value : QVariant();
}

// An empty list is taken literally: no field is plain then, and the default list does not come
// back by itself.
void CRYPTDBSERVER::NOENCRYPT(const QStringList& names) { plainFields_ = names; }

QVariant CRYPTDBSERVER::NOIVARGET(const QString& name) { return fieldGet(fieldPos(name)); }

QVariant CRYPTDBSERVER::NOIVARPUT(const QString& name, const QVariant& value) {
    return fieldPut(fieldPos(name), value) ? value : QVariant();
}

bool CRYPTDBSERVER::APPEND(bool) {
    return appendWithRetry(*this, [this] { return appendBlank(); });
}

// Counts the non-blank enciphered values and those that do not decipher to a number, over the
// records visible with deletedVisible off.
bool CRYPTDBSERVER::keyFits() {
    int checked = 0;
    int odd = 0;
    const bool visible = deletedVisible();
    setDeletedVisible(false);
    for (goTop(); !eof(); skip()) {
        for (int pos = 1; pos <= fieldCount(); ++pos) {
            if (field(pos).type != 'C' || isPlainField(fieldName(pos)) || blankBytes(rawGet(pos))) continue;
            ++checked;
            if (!isPlainNumberText(fieldGet(pos).toString())) ++odd;
        }
    }
    // The caller's setting is restored before goTop(), so the first record is chosen by that
    // setting and not by the one used for the scan.
    setDeletedVisible(visible);
    goTop();
    // Half is still accepted: of 10 values, 5 odd ones pass (10 <= 10) and 6 fail (12 > 10). A
    // table with no values to check passes as 0 <= 0.
    return odd * 2 <= checked;
}

QString CRYPTDBSERVER::wrongKeyText(const QString& fileName) {
    // arg() binds to the literal alone, before the file name is put in front, so a percent sign in
    // the name is not taken for a placeholder.
    return fileName + QStringLiteral(" tablosundaki şifreli değerler sayıya çözülemiyor! Tablo başka bir anahtarla "
                                     "şifrelenmiş ya da %1 ayarı değişmiş olabilir. Tablodaki değerler kullanılmadı.")
                          .arg(QString::fromLatin1(platform::FieldCipher::kKeyValueName));
}

void CRYPTDBSERVER::NOENCRYPTKEYS() { plainFields_ = kDefaultPlainFields; }

bool ISRMCRYPT(const QString& text) { return !text.isEmpty() && !platform::FieldCipher::isPlainNumberText(text); }

namespace {

// Moves the finished copy over the table, keeping the table's mode: a rename inside one file system,
// otherwise the copy's bytes written over the table by the whole-file write (beside it first, in a work
// file of its own, then renamed over it).
bool replaceWithCopy(const QString& copy, const QString& target) {
    if (platform::replaceKeepingMode(copy, target).ok()) return true;
    if (!SFCOPY(copy, target)) return false;
    // Unlike the rename, SFCOPY leaves the copy where it was, so it is removed here. When both
    // ways fail the copy stays and the caller removes it.
    removeNeverUserData(AT_FDCWD, copy, NeverUserData::MatrixCopy);
    return true;
}

}  // namespace

void REFMATCRYPT() {
    const QString fileName = QStringLiteral("PVNREFMAT.DBF");
    const QString path = programState().CUSERROOT + QLatin1Char('/') + fileName;
    if (!QFileInfo::exists(path)) {
        platform::MessageService::current().show(
            {nullptr, QStringLiteral("Uyarı..."), QStringLiteral("PVNREFMAT.DBF dosyası yok..!"), platform::mb::IconInformation});
        return;
    }
    makeTableWritable(path);

    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite)) {
        MESS2(fileName + QStringLiteral(" veri dosyası açılamadı: ") + table.status().description);
        return;
    }
    // Sample: up to three non-empty values of the field positions 8 to 15, from the first record that
    // has any.
    QString sample;
    int taken = 0;
    // A table with fewer than 8 fields yields no sample, and so is left unchanged.
    const int last = std::min(15, table.fieldCount());
    for (table.goTo(1); !table.eof() && taken == 0; table.skip()) {
        for (int pos = 8; pos <= last && taken < 3; ++pos) {
            const QString value = table.textGet(pos).trimmed();
            if (value.isEmpty()) continue;
            // The values are joined without a separator, which suits a test of characters only:
            // "12.5", "3" and "0.7" give "12.530.7", still plain number text.
            sample += value;
            ++taken;
        }
    }
    if (taken == 0 || ISRMCRYPT(sample)) return;  // no sample at all, or already enciphered

    // Build the enciphered copy.
    const QString tempFolder = programState().CUSERROOT + QStringLiteral("/Temp_Data");
    QDir().mkpath(tempFolder);
    const QString copyPath = tempFolder + QLatin1Char('/') + fileName;
    platform::DbfStatus status;
    // The copy gets the same field list, so one position means the same field in both tables
    // below.
    if (!platform::DbfTable::create(copyPath, table.fields(), &status)) {
        MESS2(fileName + QStringLiteral(" veri dosyası açılamadı: ") + status.description);
        return;
    }
    bool complete = true;
    bool cancelled = false;
    {
        CRYPTDBSERVER copy(copyPath, false, false);
        if (copy.status()) {
            MESS2(fileName + QStringLiteral(" veri dosyası açılamadı: ") + copy.status().description);
            complete = false;
        }
        // Deleted records are made visible so that they are copied too; each is marked deleted
        // again in the copy after its fields are written.
        table.setDeletedVisible(true);
        for (table.goTo(1); complete && !table.eof(); table.skip()) {
            if (!copy.APPEND()) {
                complete = false;
                // A failed append is treated as cancelled, which suppresses the write error
                // message below.
                cancelled = true;
                break;
            }
            for (int pos = 1; pos <= table.fieldCount() && complete; ++pos) {
                // Character fields go through the cipher, which lets the plain ones pass; other
                // types are copied byte for byte. The source must still be plain here, since a
                // second pass of a self-inverse cipher would decipher it.
                const bool ok = table.field(pos).type == 'C' ? copy.fieldPut(pos, table.textGet(pos))
                                                             : copy.rawPut(pos, table.rawGet(pos));
                if (!ok) complete = false;
            }
            if (complete && table.deleted() && !copy.deleteRecord()) complete = false;
        }
        // A read error can also end the loop, so the source's status is checked before a shortened
        // copy could count as complete.
        if (complete && table.status()) complete = false;
        if (complete && !copy.commit()) complete = false;
        if (!complete && !cancelled && copy.status()) MESS2(fileName + QStringLiteral(" veri dosyası yazılamadı: ") + copy.status().description);
        copy.close();
    }
    if (!complete) {
        removeNeverUserData(AT_FDCWD, copyPath, NeverUserData::MatrixCopy);
        return;
    }
    // The table is still held exclusively while its enciphered copy takes its place.
    if (!replaceWithCopy(copyPath, path)) {
        removeNeverUserData(AT_FDCWD, copyPath, NeverUserData::MatrixCopy);
        MESS2(fileName + QStringLiteral(" veri dosyası yazılamadı!"));
    }
    table.close();
}
