#pragma once
// The user table: the accounts that may log in, one record per user, shared by both programs.
//
//   KULLANICIID.DBF   KULL_ID C 20 (user name, Turkish capitals), PASSWORD C 128 (password hash)
//   KULLIDX.CDX       order "KULLIDX" on KULL_ID
//
// Both files live in the user data root (CUSERROOT). Tables of older versions have a PASSWORD field of
// 20 characters holding the password itself; the start-up check rebuilds such a table with the wide
// field and the hash of every password, so that no plain password stays on disk. Only hashes log in:
// a blank or plain value in a current table keeps its account closed. Records marked deleted are
// closed accounts: the server hides them and their passwords are blanked by the rebuild.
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

// What the start-up check makes of a table's fields.
enum class TableLayout {
    Current,   // KULL_ID and a PASSWORD field wide enough for a hash
    OldPlain,  // the layout of older versions: PASSWORD C 20 holding the password itself
    Unusable,  // no such table, a field missing or of another type or width
};
// The layout of the table at `path`; for an unusable one `reason` (when given) says why, in a short
// Turkish sentence.
TableLayout tableLayout(const QString& path, QString* reason = nullptr);
TableLayout tableLayout(const QList<platform::DbfField>& fields, QString* reason = nullptr);

// Rebuilds an old plain table with the wide field: names and deletion marks kept, the hash of every
// password stored in place of the password, the password of a deleted record blanked, a blank one
// left blank. The new table is written and flushed beside the old one and renamed over it, so an
// interruption leaves the old table or the complete new one. True when nothing had to be done or the
// rebuild worked.
bool upgradeOldTable(const QString& path);

// Blanks every PASSWORD value of a current table that is not a hash (deleted records included), in
// place, so that no password stays on disk in the clear. True when nothing had to be done or the
// values were overwritten.
bool removePlainPasswords(const QString& path);

// The answer of KSERVER::writeAccount.
enum class AccountWrite { Written, NameTaken, Failed };

}  // namespace usertable

// Start-up check of both programs: creates the table with the default account when it is missing,
// refuses a table whose fields are not those of a user table ("Koruma dosyası açılamıyor..." with the
// reason), rebuilds an old plain table with hashes, and rebuilds the unique index when its file is
// missing or unusable (not an index of this table). Every failure shows its own box (caption
// "Hata...") and answers false.
bool KONTPWDBF();
// Creates the table, its unique index and the default account (password stored hashed).
bool CREAPWDBF();

// The data server of the user table. Created without arguments it opens KULLANICIID.DBF of the user
// data root shared and read-write, attaches KULLIDX.CDX when it exists, selects order 1 and goes to the
// first record. Records marked deleted are hidden. A table whose layout is not the current one (an old
// plain table not rebuilt yet, or one that is no user table) is closed again with a status: no account
// logs in through it. Whether the open worked is isOpen() / status().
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

    // Whether `typed` is the password of the current record: only a stored hash can match. False at
    // the end of the table and on a deleted record. Writes nothing.
    bool checkPassword(const QString& typed);

    // Writes an account whole under the table's append lock: `record` 0 appends a new account, another
    // number renames that record and gives it the password. The name (Turkish capitals, trimmed) is
    // checked against every other record that is not deleted, read from the file while the lock is
    // held, so that two programs cannot both store one name. Name taken or failure: nothing is written
    // (a new record that could not be filled is marked deleted).
    usertable::AccountWrite writeAccount(int record, const QString& name, const QString& typedPassword);

    // Stores the hash of `typed` in the current record; false (status set) when it cannot be written,
    // for example into an old table whose field is too narrow for the hash.
    bool setPassword(const QString& typed);

private:
    bool hasIndex_ = false;
};
