#pragma once

#include "lesson/direction.h"
#include "speech/list_languages.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelo {

// The longest text handed to the synthesizer, in characters: a longer one is cut there.
inline constexpr std::size_t kMostSpokenCharacters = 500;
// A further F5 on the same question speaks it again this much slower.
inline constexpr double kRepeatSpeechFactor = 0.7;

// The item on show, as speech needs it: its entry's two columns and the way it is asked.
struct AskedItem {
    std::string_view phrase;
    std::string_view translation;
    Direction direction = Direction::PhraseToTranslation;
};

// A text to be spoken in its column's language.
struct Utterance {
    std::string text;
    ListColumn column = ListColumn::Phrase;
    friend bool operator==(const Utterance&, const Utterance&) = default;
};

// The moments at which a lesson may speak by itself.
enum class SpeechMoment {
    Question,        // a question comes up
    NewWordQuestion, // a question comes up with its entry's preview
    WrongAnswer,     // the box with the right answer comes up
};

// The column a question is spoken from (F5, the speaker button): the one shown, or in dictation the
// phrase, which is heard instead.
ListColumn questionColumn(Direction direction);
// The column an answer spells.
ListColumn answerColumn(Direction direction);

// What F5 says: the question in its column's language.
Utterance questionUtterance(const AskedItem& item);

// What is spoken by itself at a moment, in order: with automatic speaking each question, a new word's
// answer after its question, and the right answer after a wrong one; a dictation's phrase always, once.
std::vector<Utterance> spokenAt(SpeechMoment moment, const AskedItem& item, bool speakAutomatically);

// The text as the synthesizer gets it: at most kMostSpokenCharacters characters.
std::string speakableText(std::string_view utf8);

} // namespace kelo
