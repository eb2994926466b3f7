#include "maintenance/backup_folder.h"

#include <QDir>
#include <QFileInfo>

#include "frame/settings_key.h"
#include "platform/folders.h"

namespace maintenance {

QString defaultBackupFolder() {
    const QString configured = settingskey::read(kBackupFolderSetting).trimmed();
    if (!configured.isEmpty()) return QDir::cleanPath(configured);
    // Beside the user data root, in the documents folder (the home folder when there is none).
    QString documents = platform::documentsFolder();
    if (documents.isEmpty()) documents = QDir::homePath();
    return QDir::cleanPath(documents + QStringLiteral("/Pelvan_KData/VTYed_Dod28"));
}

void makeDefaultBackupFolders() {
    // The folder above first, then the backup folder itself; a failure is not reported (the backups
    // report their own).
    const QString folder = defaultBackupFolder();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir().mkpath(folder);
}

}  // namespace maintenance
