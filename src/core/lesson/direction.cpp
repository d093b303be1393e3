/*
 * Picks a fixed suffix for each lesson mode; the views point at string literals, so they stay
 * valid for the whole run.
 */
#include "lesson/direction.h"

namespace kelo {

std::string_view recordNameSuffix(DirectionMode mode) {
    switch (mode) {
    case DirectionMode::PhraseToTranslation:
        return {};
    case DirectionMode::TranslationToPhrase:
        return " (обратно)";
    case DirectionMode::BothWays:
        return " (в обе стороны)";
    case DirectionMode::Dictation:
        return " (диктант)";
    }
    return {};
}

} // namespace kelo
