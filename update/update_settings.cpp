/*
 * Gathers the update settings from the machine-wide store and derives the session options from
 * them. Each value is looked up on its own and falls back on its own, so a partly filled store is
 * mixed with the built-in values.
 */
#include "update/update_settings.h"

#include <QDir>

#include <algorithm>

#include "core/program_state.h"
#include "platform/settings_store.h"

namespace update {

namespace {

// The fallback applies when the value cannot be read, is empty or holds only blanks. A number is
// turned into text, so a DWord 1 and the text "1" read alike.
QString settingOr(const char* name, const QString& fallback) {
    platform::SettingsStore store(platform::SettingsRoot::LocalMachine);
    platform::SettingsValue value;
    if (store.readValue(QString::fromLatin1(platform::kSettingsKey), QString::fromLatin1(name), &value) !=
        platform::settings_error::Success)
        return fallback;
    const QString text = value.type == platform::SettingsValue::Type::DWord ? QString::number(value.number)
                                                                             : value.text.trimmed();
    return text.isEmpty() ? fallback : text;
}

}  // namespace

UpdateSettings readUpdateSettings() {
    UpdateSettings s;
    s.server = settingOr(kServerSetting, QString::fromLatin1(kBuiltInServer));
    s.user = settingOr(kUserSetting, QString::fromLatin1(kBuiltInUser));
    s.password = settingOr(kPasswordSetting, QString::fromLatin1(kBuiltInPassword));
    s.folder = settingOr(kFolderSetting, QString::fromLatin1(kBuiltInFolder));
    s.caFile = settingOr(kCaFileSetting, QString());
    const QString plain = settingOr(kPlainSetting, QStringLiteral("0"));
    // Text that is no number converts to 0 and so leaves this off.
    s.allowPlain = plain.toInt() != 0;
    // The root matters only when no local folder is set; "/home/u" then gives "/home/u/PVN-Setup".
    const QString root = programState().CUSERROOT.isEmpty() ? QDir::homePath() : programState().CUSERROOT;
    s.localFolder = QDir::cleanPath(
        settingOr(kLocalFolderSetting, QDir(root).filePath(QStringLiteral("PVN-Setup"))));
    return s;
}

platform::RemoteSessionOptions sessionOptions(const UpdateSettings& settings) {
    platform::RemoteSessionOptions options;
    options.caFile = settings.caFile;
    options.allowPlain = settings.allowPlain;
    // Connecting waits at most 20 seconds, or less if the general wait is shorter: 60 gives 20, 10
    // gives 10.
    options.connectSeconds = std::min(20, settings.waitSeconds);
    options.responseSeconds = settings.waitSeconds;
    options.stallSeconds = settings.waitSeconds;
    return options;
}

}  // namespace update
