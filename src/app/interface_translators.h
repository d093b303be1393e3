#pragma once

#include "settings/interface_language.h"

#include <QTranslator>

namespace kelo::app {

// The translations of one language, installed into the running application for as long as this object
// lives: the program's own (for Russian, the language its texts are written in, only the plural forms of
// the texts with a count) and Qt's own qtbase catalogue from Qt's translations folder (none for English,
// the language of Qt's texts), which speaks for the file dialogs and the boxes' buttons. A catalogue that is
// missing leaves its texts as they are written, without a word.
class InterfaceTranslators {
public:
    explicit InterfaceTranslators(InterfaceLanguage language);
    InterfaceTranslators(const InterfaceTranslators&) = delete;
    InterfaceTranslators& operator=(const InterfaceTranslators&) = delete;

    InterfaceLanguage language() const { return m_language; }
    bool hasProgramCatalogue() const { return !m_program.isEmpty(); }
    bool hasQtCatalogue() const { return !m_qt.isEmpty(); }

private:
    InterfaceLanguage m_language;
    QTranslator m_program;
    QTranslator m_qt;
};

// The language the program starts in: the user's stored choice, else the environment's.
InterfaceLanguage startLanguage();

} // namespace kelo::app
