#pragma once
// The default backup folder of the reference tables: where the backups go unless the user picks another
// folder, and where the folder dialogs start.
#include <QString>

namespace maintenance {

// The settings value of the default backup folder, and the folder: the value when set, else
// <documents>/Pelvan_KData/VTYed_Dod28 (the user's documents folder, as for the user data root).
inline const QString kBackupFolderSetting = QStringLiteral("PKyedek");
QString defaultBackupFolder();

// CREADEFYEDDIRS: makes the default backup folder and the folder above it, silently.
void makeDefaultBackupFolders();

}  // namespace maintenance
