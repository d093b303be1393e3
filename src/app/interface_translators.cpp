#include "interface_translators.h"

#include "settings/user_settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace kelo::app {

InterfaceTranslators::InterfaceTranslators(InterfaceLanguage language) : m_language(language) {
    const QString code = languageCode(language);
    // The program's catalogues are built into the executable, so nothing is looked up beside it. The
    // Russian one holds only the plural forms of the texts with a count, whose sources are written in one.
    if (m_program.load(QStringLiteral(":/i18n/kelomira_") + code + QStringLiteral(".qm"))) {
        QCoreApplication::installTranslator(&m_program);
    }
    // Qt's own texts are written in English.
    if (language != InterfaceLanguage::English &&
        m_qt.load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&m_qt);
    }
}

InterfaceLanguage startLanguage() {
    // A damaged file's notice is shown by the main window, which reads the settings for the lesson.
    return interfaceLanguage(readUserSettings(userSettingsPath()).settings.language,
                             processLocaleEnvironment());
}

} // namespace kelo::app
