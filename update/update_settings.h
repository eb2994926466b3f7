#pragma once
// The update client's fixed connection values: settings under the programs' key, with built-in
// defaults (the installer sets the real server and account). Never logged or shown in the clear.
#include <QString>

#include "platform/remote_session.h"

namespace update {

inline constexpr char kServerSetting[] = "PKUpdServer";
inline constexpr char kUserSetting[] = "PKUpdUser";
inline constexpr char kPasswordSetting[] = "PKUpdPass";
inline constexpr char kFolderSetting[] = "PKUpdDir";
inline constexpr char kCaFileSetting[] = "PKUpdCAFile";
inline constexpr char kPlainSetting[] = "PKUpdPlain";
inline constexpr char kLocalFolderSetting[] = "PKUpdLocalDir";

inline constexpr char kBuiltInServer[] = "guncelleme.harmanlab.invalid";
inline constexpr char kBuiltInUser[] = "pvnguncel";
inline constexpr char kBuiltInPassword[] = "Kt7pLm#2Wz9q!";
inline constexpr char kBuiltInFolder[] = "lrkosa_ghje";

struct UpdateSettings {
    QString server;
    QString user;
    QString password;
    QString folder;
    QString caFile;       // empty: the system's certificate store
    bool allowPlain = false;
    QString localFolder;  // where downloads go; default <user data root>/PVN-Setup
    int waitSeconds = 30; // longest wait for a server without progress
};

// Reads the settings, falling back to the defaults above for values that are missing or empty.
UpdateSettings readUpdateSettings();

// Session options from the settings (certificate file, plain switch).
platform::RemoteSessionOptions sessionOptions(const UpdateSettings& settings);

}  // namespace update
