/*
 * Loads Qt's Russian texts and hands them to the application. Success is remembered in a static,
 * so later calls change nothing; after a failure it stays null and the next call tries again.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace CQtTranslations {

bool install() {
    static QTranslator* loaded = nullptr;
    if (loaded)
        return true;
    // installTranslator() takes no ownership, so the application is made the parent.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The interface is Russian whatever the desktop's language is.
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    loaded = translator;
    return true;
}

} // namespace CQtTranslations
