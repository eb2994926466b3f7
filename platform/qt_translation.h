#pragma once
// Qt's own texts in Turkish: the standard buttons of message boxes, the file dialogs, the context menus
// of text fields and the other texts that Qt itself shows, whatever the system's language.
#include <QString>

class QTranslator;

namespace platform {

// The folder that holds Qt's translation files: FEEDSUITE_QT_TRANSLATIONS_DIR when set, else Qt's own.
QString qtTranslationsFolder();

// Loads Qt's Turkish translation (qtbase_tr.qm) into the running application. Returns the installed
// translator (owned by the application), or nullptr when the file cannot be found or read: Qt then
// shows its English texts.
QTranslator* installQtTurkishTranslation();

}  // namespace platform
