/*
 * Decides which texts of an asked item are spoken, and in which column's language. The item's
 * direction picks the question and the answer column, and spokenAt combines the two according to
 * the moment. Each text passes through speakableText on its way into an Utterance, so the length
 * limit holds for F5 and for automatic speech alike.
 */
#include "speech/speech_plan.h"

#include "text/utf8.h"

#include <algorithm>

namespace kelo {
namespace {

std::string_view columnText(const AskedItem& item, ListColumn column) {
    return column == ListColumn::Phrase ? item.phrase : item.translation;
}

Utterance utterance(const AskedItem& item, ListColumn column) {
    return {speakableText(columnText(item, column)), column};
}

} // namespace

ListColumn questionColumn(Direction direction) {
    return direction == Direction::TranslationToPhrase ? ListColumn::Translation : ListColumn::Phrase;
}

ListColumn answerColumn(Direction direction) {
    // Dictation is answered with the phrase as well, so there the question and the answer are the
    // same column.
    return direction == Direction::PhraseToTranslation ? ListColumn::Translation : ListColumn::Phrase;
}

Utterance questionUtterance(const AskedItem& item) {
    return utterance(item, questionColumn(item.direction));
}

std::vector<Utterance> spokenAt(SpeechMoment moment, const AskedItem& item, bool speakAutomatically) {
    const bool dictation = item.direction == Direction::Dictation;
    switch (moment) {
    case SpeechMoment::Question:
        if (dictation || speakAutomatically) {
            return {questionUtterance(item)};
        }
        return {};
    case SpeechMoment::NewWordQuestion:
        // The preview of a dictation shows the phrase that is heard anyway.
        if (dictation) {
            return {questionUtterance(item)};
        }
        if (speakAutomatically) {
            return {questionUtterance(item), utterance(item, answerColumn(item.direction))};
        }
        return {};
    case SpeechMoment::WrongAnswer:
        if (speakAutomatically) {
            return {utterance(item, answerColumn(item.direction))};
        }
        return {};
    }
    return {};
}

std::string speakableText(std::string_view utf8) {
    const char* at = utf8.data();
    const char* end = at + utf8.size();
    // Counts decoded characters, not bytes: 600 Cyrillic letters (1200 bytes) are cut after 500
    // letters, at byte 1000.
    for (std::size_t count = 0; at < end && count < kMostSpokenCharacters; ++count) {
        // Moving on by at least one byte keeps a decoded length of 0 from stalling the loop.
        at += std::max<std::size_t>(decodeUtf8Char(at, end).length, 1);
    }
    return std::string(utf8.substr(0, static_cast<std::size_t>(at - utf8.data())));
}

} // namespace kelo
