#pragma once
// The settings store that takes the place of the registry: one INI file per root key.
//
//  - Per-user folder: $FEEDSUITE_CONFIG_DIR, else $XDG_CONFIG_HOME/feedsuite (~/.config/feedsuite).
//    Every root is written there, as "<ROOT NAME>.ini" (HKEY_LOCAL_MACHINE.ini, HKEY_CURRENT_USER.ini...).
//  - Read fallback: values and keys missing from the user's file are looked up
//      for HKEY_LOCAL_MACHINE in $FEEDSUITE_SYSTEM_CONFIG_DIR/HKEY_LOCAL_MACHINE.ini (default folder
//      <prefix>/etc/xdg/feedsuite for a program in <prefix>/bin when that folder is there and the prefix
//      is not /usr, else /etc/xdg/feedsuite), where an installer puts the program folder;
//      for HKEY_CLASSES_ROOT in a built-in table that opens PDF files with the desktop opener.
//    The fallback is never written; deleting a value or key that lives there is refused.
//
// File format: a section per key, "[Software\Harmanlab_Int\PK8Setings]", one line per value,
// "name=value". The default (unnamed) value is written "@=...". A value is
//    text as it stands                a string (surrounding blanks are not part of it)
//    "quoted text"                    a string with \\ \" \n \r \t escapes (used when needed)
//    dword:0000002a                   a 32-bit integer in hexadecimal
//    expand:"quoted text"             an expandable string
// Names that need it are quoted the same way. Lines starting with ";" or "#" are comments and survive
// rewrites. Key and value names compare without regard to case, as the registry's do.
//
// Every operation reads the file, does its work and (for changes) rewrites the file atomically under a
// lock, so two programs can share a key. Operations answer with the registry's error codes.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

// The registry error codes the store answers with.
namespace settings_error {
inline constexpr int Success = 0;
inline constexpr int FileNotFound = 2;    // key or value missing
inline constexpr int AccessDenied = 5;    // the settings file or folder cannot be written
inline constexpr int InvalidData = 13;    // a malformed value (for example a bad dword)
inline constexpr int WriteFault = 29;     // writing the settings file failed otherwise
inline constexpr int MoreData = 234;      // a text does not fit the caller's buffer
inline constexpr int NoMoreItems = 259;
}  // namespace settings_error

enum class SettingsRoot {
    ClassesRoot,    // HKEY_CLASSES_ROOT
    CurrentUser,    // HKEY_CURRENT_USER
    LocalMachine,   // HKEY_LOCAL_MACHINE
    Users,          // HKEY_USERS
    CurrentConfig,  // HKEY_CURRENT_CONFIG
    DynData,        // HKEY_DYN_DATA
};

struct SettingsValue {
    enum class Type { String, ExpandString, DWord };
    Type type = Type::String;
    QString text;            // String and ExpandString
    std::int32_t number = 0;  // DWord
};

// The key under which both programs keep their settings (below HKEY_LOCAL_MACHINE).
inline constexpr char kSettingsKey[] = "Software\\Harmanlab_Int\\PK8Setings";

class SettingsStore {
public:
    explicit SettingsStore(SettingsRoot root);

    SettingsRoot root() const { return root_; }
    // "HKEY_LOCAL_MACHINE" and so on; also the base name of the root's files.
    static QString rootName(SettingsRoot root);
    // The per-user settings folder and the system-wide one (see above).
    static QString userFolder();
    static QString systemFolder();
    QString userFile() const;
    // The system-wide file read as fallback; empty for roots without one.
    QString systemFile() const;

    // Keys are paths below the root with "\" between their parts; "" is the root itself.
    // Reads. A missing key or value gives FileNotFound.
    int readValue(const QString& key, const QString& name, SettingsValue* value) const;
    bool keyExists(const QString& key) const;
    // Names of the key's direct subkeys, sorted without regard to case.
    int subkeys(const QString& key, QStringList* names) const;

    // Changes. Writing a value creates its key and the keys above it.
    int writeValue(const QString& key, const QString& name, const SettingsValue& value);
    int writeString(const QString& key, const QString& name, const QString& text);
    int writeInt(const QString& key, const QString& name, std::int32_t number);
    int createKey(const QString& key);
    int deleteValue(const QString& key, const QString& name);
    // Deletes a key that has no subkeys (AccessDenied when it has some, or for the root).
    int deleteKey(const QString& key);
    // Everything is written through at once; answers Success when the user's file is readable.
    int flush() const;

private:
    SettingsRoot root_;
};

}  // namespace platform
