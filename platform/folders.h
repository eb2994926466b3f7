#pragma once
// The user's and the system's well-known folders, and the user data root of a program with its
// working folders.
#include <QString>
#include <QStringList>

namespace platform {

// The user's documents folder: $XDG_DOCUMENTS_DIR when set, otherwise the desktop's documents folder
// (QStandardPaths). Empty when neither is known.
QString documentsFolder();

// The folder that a Windows shell-folder number (CSIDL) stood for, on this desktop:
//  0 desktop, 5 documents, 13 music, 14 videos, 16 desktop folder, 26 and 28 application data,
//  32 cache, 36 system programs (see systemProgramFolder), 37 the same, 38 programs (/usr),
//  39 pictures, 40 home. Any other number gives "". The folder need not exist.
QString shellFolderPath(int csidl);

// Where the desktop's own programs live ("/usr/bin"); stands in for the Windows folder.
QString systemProgramFolder();

// The user data root of a program: documentsFolder() + "/" + program + " Veriler"
// (for example ".../Documents/Ruduva_Rir28 Veriler"). Empty when there is no documents folder.
QString userDataRoot(const QString& programName);

// The working folders below a user data root.
inline const QStringList kUserDataSubfolders = {QStringLiteral("Data"), QStringLiteral("Temp_Data"),
                                               QStringLiteral("PDF_Data"), QStringLiteral("PDF_Out")};

// Creates `path` and the folders above it when missing. False when it cannot be made (or exists as a
// file); *error then names the system's reason.
bool ensureFolder(const QString& path, QString* error = nullptr);

// Creates the user data root and its Data, Temp_Data, PDF_Data and PDF_Out folders where missing.
// False at the first folder that cannot be made; *failedPath names it.
bool ensureUserDataFolders(const QString& userRoot, QString* failedPath = nullptr, QString* error = nullptr);

}  // namespace platform

// The user's documents folder (shell folder 5); empty when the desktop cannot give it.
QString MYDOCUMENTQZ();
// The path of a shell folder by its number (see platform::shellFolderPath); empty on failure.
QString VEXGETFOLDERPATH(int folder);
// The system program folder that stands in for the Windows folder, without a trailing "/".
QString GETWINDOWSDIR();
