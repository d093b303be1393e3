#pragma once

#include <QString>

#include <string_view>

namespace kelo {

// The Russian name of a language, as a list or a menu shows it ("немецкий", "английский
// (Великобритания)"), for every language the speech synthesizer has a voice for. `languageCode` is read
// without regard to case and with `_` as `-` ("pt_BR" is "pt-br"); nothing for a code the table lacks.
const char* russianLanguageName(std::string_view languageCode);

// The language's name in the interface's language, or the code itself where the table has no name.
QString languageName(std::string_view languageCode);

} // namespace kelo
