/*
 * Finds the folder of Qt's translation files and installs the Turkish one, which needs an
 * application object to exist first.
 */
#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

QString qtTranslationsFolder() {
    const QString chosen = qEnvironmentVariable("FEEDSUITE_QT_TRANSLATIONS_DIR");
    return chosen.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : chosen;
}

QTranslator* installQtTurkishTranslation() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_tr"), qtTranslationsFolder()) ||
        !QCoreApplication::installTranslator(translator)) {
        // Deleted at once, since its parent, the application, would otherwise keep the unused
        // translator until it ends.
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace platform
