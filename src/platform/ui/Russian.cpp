/*
 * Sets Russian (Russia) as the default locale, then loads Qt's own Russian translations and
 * installs them on the application.
 */
#include "platform/ui/Russian.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::ui {

bool installRussian(QApplication& app)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    auto* translator = new QTranslator(&app);
    if (!translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once so that a translator which failed to load does not stay parented to app.
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

} // namespace platform::ui
