/*
 * Maps registry calls onto the settings store. The key and value operations join the working
 * subkey with the given subkey, create a store object for the current root, and pass the store's
 * code through done, which keeps it as the last error. The readers answer a failure with an empty
 * result or 0, so only the last error tells a missing value from an empty one. The classes with a
 * fixed root set it in their constructor and ignore later assignments.
 */
#include "platform/registry.h"

namespace {

// Drops trailing, then leading backslashes while the text is longer than one character.
QString stripBackslashes(QString s) {
    while (s.size() > 1 && s.endsWith(QLatin1Char('\\'))) s.chop(1);
    while (s.size() > 1 && s.startsWith(QLatin1Char('\\'))) s.remove(0, 1);
    // A text of nothing but backslashes ends as a single one, which BUILD_FULL_SUBKEY treats like
    // an empty subkey.
    return s;
}

// Kept below the reading limit: 2046 characters and the final zero count as 2047, so the longest
// text written can be read back.
constexpr qsizetype kMaxWrittenChars = 2046;
constexpr qsizetype kReadBufferBytes = 2048;

}  // namespace

_CLASS_REGISTRY::_CLASS_REGISTRY() {
    WORKING_SUBKEY(QString());
    keyClass_.clear();
    lastError_ = 0;
    rootKey_ = HKEY_LOCAL_MACHINE;
}

QString _CLASS_REGISTRY::WORKING_SUBKEY(const QString& path) {
    workingSubkey_ = stripBackslashes(path.trimmed());
    return workingSubkey_;
}

std::uint32_t _CLASS_REGISTRY::HKEY(std::uint32_t root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
    case HKEY_CURRENT_USER:
    case HKEY_LOCAL_MACHINE:
    case HKEY_USERS:
    case HKEY_CURRENT_CONFIG:
    case HKEY_DYN_DATA: rootKey_ = root; break;
    // HKEY_PERFORMANCE_DATA has no case above, so it ends up here too.
    default: rootKey_ = HKEY_LOCAL_MACHINE;
    }
    return rootKey_;
}

// With the working subkey "Soft\App", the subkey "\Users\" gives "Soft\App\Users", and an empty
// one gives "Soft\App".
QString _CLASS_REGISTRY::BUILD_FULL_SUBKEY(const QString& subkey) const {
    QString s = stripBackslashes(subkey.trimmed());
    if (s == QLatin1String("\\")) s.clear();
    if (s.isEmpty()) return workingSubkey_;
    // A working subkey of a single backslash stands for the root.
    if (workingSubkey_.isEmpty() || workingSubkey_ == QLatin1String("\\")) return s;
    return workingSubkey_ + QLatin1Char('\\') + s;
}

// Built anew for each call from rootKey_, so a changed root takes effect with the next operation.
platform::SettingsStore _CLASS_REGISTRY::store() const {
    switch (rootKey_) {
    case HKEY_CLASSES_ROOT: return platform::SettingsStore(platform::SettingsRoot::ClassesRoot);
    case HKEY_CURRENT_USER: return platform::SettingsStore(platform::SettingsRoot::CurrentUser);
    case HKEY_USERS: return platform::SettingsStore(platform::SettingsRoot::Users);
    case HKEY_CURRENT_CONFIG: return platform::SettingsStore(platform::SettingsRoot::CurrentConfig);
    case HKEY_DYN_DATA: return platform::SettingsStore(platform::SettingsRoot::DynData);
    default: return platform::SettingsStore(platform::SettingsRoot::LocalMachine);
    }
}

QString _CLASS_REGISTRY::GETSTRING(const QString& subkey, const QString& name) {
    platform::SettingsValue v;
    const int code = store().readValue(BUILD_FULL_SUBKEY(subkey), name, &v);
    if (code != platform::settings_error::Success) {
        done(code);
        return {};
    }
    // The value is read through a buffer of 2048 bytes, one byte per character plus the final zero.
    if (v.type == platform::SettingsValue::Type::String && v.text.size() + 1 > kReadBufferBytes) {
        // 2047 characters still pass the test; 2048 do not.
        done(platform::settings_error::MoreData);
        return {};
    }
    done(platform::settings_error::Success);
    // A value of another type gives an empty text although the last error says success.
    if (v.type != platform::SettingsValue::Type::String) return {};
    QString text = v.text;
    // Only blanks at the end are cut; tabs and leading blanks stay.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    text.truncate(end);
    return text;
}

std::int32_t _CLASS_REGISTRY::GETINT(const QString& subkey, const QString& name) {
    platform::SettingsValue v;
    const int code = store().readValue(BUILD_FULL_SUBKEY(subkey), name, &v);
    if (code != platform::settings_error::Success) {
        done(code);
        return 0;
    }
    if (v.type == platform::SettingsValue::Type::DWord) {
        done(platform::settings_error::Success);
        return v.number;
    }
    // A text value does not fit the 4-byte buffer unless it is at most three characters long.
    done(v.text.size() + 1 > 4 ? platform::settings_error::MoreData : platform::settings_error::Success);
    // A text is never converted to a number: "123" reports success and "1234" reports MoreData,
    // and both return 0.
    return 0;
}

std::int32_t _CLASS_REGISTRY::CREATEKEY(const QString& subkey) {
    auto s = store();
    return done(s.createKey(BUILD_FULL_SUBKEY(subkey)));
}

std::int32_t _CLASS_REGISTRY::CREATESUBKEY(const QString& subkey) { return CREATEKEY(subkey); }

std::int32_t _CLASS_REGISTRY::WRITESTRING(const QString& subkey, const QString& name, const QString& text) {
    auto s = store();
    return done(s.writeString(BUILD_FULL_SUBKEY(subkey), name, text.left(kMaxWrittenChars)));
}

std::int32_t _CLASS_REGISTRY::WRITEINT(const QString& subkey, const QString& name, std::int32_t value) {
    auto s = store();
    return done(s.writeInt(BUILD_FULL_SUBKEY(subkey), name, value));
}

QStringList _CLASS_REGISTRY::GET_SUBKEY_VALUENAMES(const QString& subkey) {
    QStringList names;
    const int code = store().subkeys(BUILD_FULL_SUBKEY(subkey), &names);
    done(code);
    // After a failure the list is dropped, so callers do not see a partial one.
    return code == platform::settings_error::Success ? names : QStringList();
}

std::int32_t _CLASS_REGISTRY::DELETEVALUE(const QString& subkey, const QString& name) {
    auto s = store();
    return done(s.deleteValue(BUILD_FULL_SUBKEY(subkey), name));
}

std::int32_t _CLASS_REGISTRY::DELETEVALUENAME(const QString& subkey, const QString& name) {
    return DELETEVALUE(subkey, name);
}

std::int32_t _CLASS_REGISTRY::DELETESUBKEY(const QString& subkey) {
    auto s = store();
    return done(s.deleteKey(BUILD_FULL_SUBKEY(subkey)));
}

std::int32_t _CLASS_REGISTRY::FLUSH() { return done(store().flush()); }

// The base version is named on purpose: a plain HKEY call would reach this class's own override,
// which ignores its argument and would leave the root unchanged. The same holds for the two
// classes below.
CLASS_HKLM::CLASS_HKLM() { _CLASS_REGISTRY::HKEY(HKEY_LOCAL_MACHINE); }
std::uint32_t CLASS_HKLM::HKEY(std::uint32_t) { return rootKey_; }

CLASS_HKCU::CLASS_HKCU() { _CLASS_REGISTRY::HKEY(HKEY_CURRENT_USER); }
std::uint32_t CLASS_HKCU::HKEY(std::uint32_t) { return rootKey_; }

CLASS_HKCR::CLASS_HKCR() { _CLASS_REGISTRY::HKEY(HKEY_CLASSES_ROOT); }
std::uint32_t CLASS_HKCR::HKEY(std::uint32_t) { return rootKey_; }
