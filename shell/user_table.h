#pragma once
// The user table: the accounts that may log in, one record per user, shared by both programs.
//
//   KULLANICIID.DBF   KULL_ID C 20 (user name, Turkish capitals), PASSWORD C 128 (password hash)
//   KULLIDX.CDX       order "KULLIDX" on KULL_ID
//
// Both files live in the user data root (CUSERROOT). Tables of older versions have a PASSWORD field of
// 20 characters holding the password itself; the start-up check widens the field (records kept) and a
// plain password is replaced by its hash the first time it is used to log in.
#include <QString>
#include <QStringList>

#include "platform/dbf/dbf_table.h"

namespace usertable {

inline const QString kTableName = QStringLiteral("KULLANICIID.DBF");
inline const QString kIndexName = QStringLiteral("KULLIDX.CDX");
inline const QString kOrderName = QStringLiteral("KULLIDX");
inline const QString kNameField = QStringLiteral("KULL_ID");
inline const QString kPasswordField = QStringLiteral("PASSWORD");
inline constexpr int kNameWidth = 20;

// Settings values (below the programs' settings key) naming the account the table is created with,
// and their defaults.
inline const QString kDefaultUserSetting = QStringLiteral("PKdefuser");
inline const QString kDefaultPasswordSetting = QStringLiteral("PKdefpass");
inline const QString kBuiltInUser = QStringLiteral("KMWB");
inline const QString kBuiltInPassword = QStringLiteral("LZ59");

// The folder of the table: the user data root.
QString folder();
QString tablePath();
QString indexPath();

// The field list of a new table.
QList<platform::DbfField> tableFields();

// The default account: the settings values when they hold text, else the built-in values.
QString defaultUser();
QString defaultPassword();

// Texts of the boxes.
inline const QString kCaption = QStringLiteral("Hata...");
inline const QString kCannotOpen = QStringLiteral("Koruma dosyası açılamıyor...");
inline const QString kIndexFailed = QStringLiteral("Koruma dosyası indeksleme başarısız...");
inline const QString kCreateFailed = QStringLiteral("Koruma dosyası oluşturma başarısız...");
inline const QString kOpenFailed = QStringLiteral("Koruma dosyası açma başarısız...");
inline const QString kAppendFailed = QStringLiteral("Koruma dosyası kayıt ekleme başarısız...");
inline const QString kUpgradeFailed = QStringLiteral("Koruma dosyası güncelleme başarısız...");
inline const QString kWriteFailed = QStringLiteral("Koruma dosyası kayıt yazma başarısız...");

// Rebuilds a table whose PASSWORD field is too narrow for a hash with the wide field, every record
// (deletion marks too) kept as it was. The new table is built beside the old one and renamed over it,
// so a failure leaves the old table untouched. True when nothing had to be done or the rebuild worked.
bool widenPasswordField(const QString& path);

}  // namespace usertable

// Start-up check of both programs: creates the table with the default account when it is missing,
// widens an old table's password field, and rebuilds the index when its file is missing or unusable
// (not an index of this table). Every
// failure shows its own box (caption "Hata...") and answers false.
bool KONTPWDBF();
// Creates the table, its unique index and the default account (password stored hashed).
bool CREAPWDBF();

// The data server of the user table. Created without arguments it opens KULLANICIID.DBF of the user
// data root shared and read-write, attaches KULLIDX.CDX when it exists, selects order 1 and goes to the
// first record. Whether the open worked is isOpen() / status().
class KSERVER : public platform::DbfTable {
public:
    explicit KSERVER(const QString& file = QString());

    QString CDBFPATH;
    QString CNAME = usertable::kTableName;
    QString XDRIVER = QStringLiteral("DBFCDX");
    bool LREADONLYMODE = false;
    int NORDER = 1;

    bool hasIndex() const { return hasIndex_; }
    // The PASSWORD field is wide enough for a hash (false for an old table not yet widened).
    bool storesHashes() const;

    // The fields of the current record, as stored (full width).
    QString KULL_ID();
    bool KULL_ID(const QString& value);
    QString PASSWORD();
    bool PASSWORD(const QString& value);

    // The user names in name order, without surrounding blanks, empty ones left out.
    QStringList userNames();

    // Goes to the record whose user name is exactly `name` in Turkish capitals (trailing blanks do not
    // count; leading ones do). An empty name, one longer than the field or one not in the table is not
    // found and leaves the table at its end.
    bool seekUser(const QString& name);

    // Whether `typed` is the password of the current record. A plain password of an older table that
    // matches is replaced by its hash (when the field is wide enough) and committed; nothing is written
    // when it does not match. False at the end of the table.
    bool checkPassword(const QString& typed);

    // Stores the hash of `typed` in the current record; false (status set) when it cannot be written,
    // for example into an old table whose field is too narrow for the hash.
    bool setPassword(const QString& typed);

private:
    bool hasIndex_ = false;
};
