#pragma once
// The data server of the reference matrix: keeps the values of every field outside a short list of
// plain fields enciphered on disk and hands them out deciphered. The cipher (platform::FieldCipher)
// works on the stored bytes and is its own inverse, so one operation enciphers on the way in and
// deciphers on the way out; every value passes it exactly once, whichever route reads or writes it
// (FIELDGET/FIELDPUT, the property routes, or the engine's fieldGet/fieldPut).
//
// A value passes unchanged when its field is a plain field, when it is not text (numbers, logicals,
// dates) or when it is empty or blanks only.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/dbf/dbf_table.h"
#include "platform/field_cipher.h"

class CRYPTDBSERVER : public platform::DbfTable {
public:
    // Opens the table like DBSERVERR; the key defaults to the configured one (settings value, built-in
    // default). An empty plain-field list gets the default list.
    CRYPTDBSERVER(const QString& file, bool shareMode, bool readOnlyMode, const QString& driver = QStringLiteral("DBFCDX"),
                  const QStringList& driverList = {}, const QByteArray& key = platform::FieldCipher::configuredKey());

    // Field by position (number) or name (text). Nothing (an invalid QVariant) when the table has no such
    // field; FIELDPUT then writes nothing. FIELDPUT returns the value it was given when it was written.
    QVariant FIELDGET(const QVariant& field);
    QVariant FIELDPUT(const QVariant& field, const QVariant& value);
    // Replaces the plain-field list with a copy of the names.
    void NOENCRYPT(const QStringList& names);
    // Property routes by field name.
    QVariant NOIVARGET(const QString& name);
    QVariant NOIVARPUT(const QString& name, const QVariant& value);
    // Appends a blank record with the retry of DBSERVERR::APPEND.
    bool APPEND(bool releaseLocks = true);
    // The default plain-field list: KOD, STOKDA, YM_ADI, GRUBU, AGIRLIK.
    void NOENCRYPTKEYS();

    // False when the enciphered values do not decipher to number texts (most of the non-blank values of
    // the enciphered character fields are not plain number texts): the table was enciphered under
    // another key, or the key setting changed. The table is left on its first record.
    bool keyFits();
    // The error of a reference matrix that keyFits() refuses, naming the table and the key setting.
    static QString wrongKeyText(const QString& fileName);

    QStringList plainFields() const { return plainFields_; }
    bool isPlainField(const QString& name) const;

    // The engine's field access goes through the cipher as well.
    using platform::DbfTable::fieldGet;
    using platform::DbfTable::fieldPut;
    QVariant fieldGet(int pos) override;
    bool fieldPut(int pos, const QVariant& value) override;

private:
    platform::FieldCipher cipher_;
    QStringList plainFields_;
};

// True when the text holds a character that a plain number text does not have (anything but digits,
// ".", "-", "+", "," and blanks); false for the empty text.
bool ISRMCRYPT(const QString& text);

// Start-up and after-conversion check of the reference matrix (user data root, PVNREFMAT.DBF): a table
// whose values are still plain is enciphered. The enciphered table is built as a copy in the user
// "Temp_Data" folder and put in the table's place only when it is complete; a failure or a cancelled
// append leaves the table as it was. Records marked deleted stay marked.
void REFMATCRYPT();
