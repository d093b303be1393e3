#pragma once

#include "speech/language_identifier.h"

namespace kelo::app {

// Google's Compact Language Detector 2 behind the core's identifier. Its tables are compiled into the
// library and a detection keeps no state between calls, so one instance serves any number of threads.
// On KDE's vocabulary files it named the declared language far more often than libexttextcat and was
// wrong less often when it said it was sure (tools/measure_language_detection.sh).
class Cld2Identifier final : public kelo::LanguageIdentifier {
public:
    std::optional<std::string> reliableLanguage(std::string_view utf8Text) const override;
};

} // namespace kelo::app
