#pragma once
// The registry classes of the programs, over the INI settings store (platform/settings_store.h).
// An object holds a root key and a working subkey; every operation works below
// root\working subkey\subkey, keeps nothing open between calls, shows nothing, and stores the
// registry error code of its work (0 = success) as LASTERROR; writes and deletes also return it.
//
//   CLASS_HKLM reg;
//   reg.WORKING_SUBKEY(QString::fromLatin1(platform::kSettingsKey));
//   const QString folder = reg.GETSTRING({}, "PKpath");
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/settings_store.h"

// Root keys, with the registry's values.
inline constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr std::uint32_t HKEY_USERS = 0x80000003u;
inline constexpr std::uint32_t HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr std::uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr std::uint32_t HKEY_DYN_DATA = 0x80000006u;

class _CLASS_REGISTRY {
public:
    // Working subkey "", last error 0, root HKEY_LOCAL_MACHINE.
    _CLASS_REGISTRY();
    virtual ~_CLASS_REGISTRY() = default;

    QString WORKING_SUBKEY() const { return workingSubkey_; }
    // Trims blanks, then drops trailing and leading backslashes while the text is longer than one
    // character; returns what was stored.
    QString WORKING_SUBKEY(const QString& path);

    std::uint32_t HKEY() const { return rootKey_; }
    // Stores one of the predefined roots as given; any other value becomes HKEY_LOCAL_MACHINE.
    // The subclasses keep their own root whatever is assigned.
    virtual std::uint32_t HKEY(std::uint32_t root);

    std::int32_t LASTERROR() const { return lastError_; }
    std::int32_t LASTERROR(std::int32_t code) { return lastError_ = code; }

    // The working subkey joined with the subkey (trimmed and without outer backslashes).
    QString BUILD_FULL_SUBKEY(const QString& subkey) const;

    // A plain string value with trailing blanks removed; "" when the key or value is missing (last
    // error 2), when the value is of another type, or when it is 2048 bytes or longer (last error 234).
    QString GETSTRING(const QString& subkey, const QString& name);
    // A 32-bit value; 0 when missing or of another type.
    std::int32_t GETINT(const QString& subkey, const QString& name);
    std::int32_t CREATEKEY(const QString& subkey);
    std::int32_t CREATESUBKEY(const QString& subkey);
    // Texts longer than 2046 characters are stored cut to their first 2046.
    std::int32_t WRITESTRING(const QString& subkey, const QString& name, const QString& text);
    std::int32_t WRITEINT(const QString& subkey, const QString& name, std::int32_t value);
    // The names of the key's subkeys (not of its values).
    QStringList GET_SUBKEY_VALUENAMES(const QString& subkey);
    std::int32_t DELETEVALUE(const QString& subkey, const QString& name);
    std::int32_t DELETEVALUENAME(const QString& subkey, const QString& name);
    // An empty subkey deletes the working subkey itself.
    std::int32_t DELETESUBKEY(const QString& subkey);
    std::int32_t FLUSH();

protected:
    std::uint32_t rootKey_ = HKEY_LOCAL_MACHINE;

private:
    platform::SettingsStore store() const;
    std::int32_t done(int code) { return lastError_ = code; }

    QString workingSubkey_;
    QString keyClass_;  // class text of created keys; always empty
    std::int32_t lastError_ = 0;
};

class CLASS_HKLM : public _CLASS_REGISTRY {
public:
    CLASS_HKLM();
    std::uint32_t HKEY() const { return _CLASS_REGISTRY::HKEY(); }
    std::uint32_t HKEY(std::uint32_t root) override;
};

class CLASS_HKCU : public _CLASS_REGISTRY {
public:
    CLASS_HKCU();
    std::uint32_t HKEY() const { return _CLASS_REGISTRY::HKEY(); }
    std::uint32_t HKEY(std::uint32_t root) override;
};

// Classes root: besides what was written, it knows the ".pdf" file type, whose open command is the
// desktop opener (xdg-open).
class CLASS_HKCR : public _CLASS_REGISTRY {
public:
    CLASS_HKCR();
    std::uint32_t HKEY() const { return _CLASS_REGISTRY::HKEY(); }
    std::uint32_t HKEY(std::uint32_t root) override;
};
