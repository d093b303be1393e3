// The session's speech: the open list's languages, the voices for them, and what a lesson speaks when.
#include "session/session.h"

#include "format/language_tag.h"

#include <QCoreApplication>

namespace kelo {
namespace {

// An empty tag means no language, so it becomes nothing here and callers need only test whether a
// tag is present.
std::optional<std::string> nonEmpty(const std::string& tag) {
    return tag.empty() ? std::nullopt : std::optional<std::string>(tag);
}

// The languages a review lesson speaks a list's items in: the learner's choice, else those found when the
// list was last opened.
ListLanguages keptLanguages(const std::optional<ListLanguageRecord>& record) {
    if (!record) {
        return {};
    }
    // A choice that is present wins even when it is empty: choice "" with found "de" gives no
    // language, while no choice with found "de" gives "de". A found tag is marked Chosen as well,
    // so the source tells here only whether there is a tag.
    const auto language = [](const std::optional<std::string>& choice, const std::string& found) {
        const std::optional<std::string> tag = choice ? nonEmpty(*choice) : nonEmpty(found);
        return ColumnLanguage{tag, tag ? LanguageSource::Chosen : LanguageSource::None};
    };
    return {language(record->phraseChoice, record->phraseFound),
            language(record->translationChoice, record->translationFound)};
}

} // namespace

// Needs m_list and m_listName to be those of the list being opened. It gathers what the store, the
// list's own line and the words say, settles both columns in m_languages, and then writes the
// outcome back for later review lessons.
void Session::findListLanguages() {
    std::optional<ListLanguageRecord> kept;
    if (m_reviews != nullptr) {
        try {
            kept = m_reviews->listLanguages(m_listName);
        } catch (const IoError&) {
            // A memory that cannot be read leaves the list's own line and its words to tell.
        }
    }
    DirectiveLanguages named;
    if (m_list.languagesLine()) {
        named = parseLanguagesDirective(*m_list.languagesLine());
    }
    const LanguageIdentifier* identifier = nullptr;
    // Both columns share the identifier variable, so one loaded for the phrases is used again for
    // the translations.
    const auto resolve = [&](const std::optional<std::string>& chosen,
                             const std::optional<NamedLanguage>& line, ListColumn column) {
        const ColumnClues clues{chosen, line};
        // The identifier is loaded only when neither the learner nor the list says.
        if (!chosen && !line && identifier == nullptr && m_speech != nullptr) {
            identifier = m_speech->languageIdentifier();
        }
        return resolveColumnLanguage(clues, identifier, m_list, column);
    };
    // The stored choice is passed on as it is: an empty one still counts as the learner's word and
    // keeps the identifier from being loaded for that column.
    m_languages.phrase = resolve(kept ? kept->phraseChoice : std::nullopt, named.phrase, ListColumn::Phrase);
    m_languages.translation =
        resolve(kept ? kept->translationChoice : std::nullopt, named.translation, ListColumn::Translation);
    // The choices are carried over untouched and only the found tags are new. A column without a
    // language is stored as an empty string, which nonEmpty turns back into nothing.
    const ListLanguageRecord found{.phraseChoice = kept ? kept->phraseChoice : std::nullopt,
                                   .translationChoice = kept ? kept->translationChoice : std::nullopt,
                                   .phraseFound = m_languages.phrase.tag.value_or(std::string()),
                                   .translationFound = m_languages.translation.tag.value_or(std::string())};
    // An empty optional is unequal to every record, so a list the store does not know yet is
    // written, while an unchanged record costs no write.
    if (m_reviews != nullptr && found != kept) {
        try {
            m_reviews->keepListLanguages(m_listName, found);
        } catch (const IoError& error) {
            // m_languages is already settled, so a failed write does not cost the open list its
            // languages.
            dropReviews(error);
        }
    }
    // languagesOfList may have cached this list under its earlier languages; erasing the entry
    // makes the next review lookup read the store again.
    m_reviewLanguages.erase(m_listName);
}

// Nothing means that no dictation is asked for or that it can be spoken. Only the phrase column's
// voice is checked, and m_languages must be settled for the open list first.
std::optional<QString> Session::dictationRefusal() const {
    if (m_rules.directions != DirectionMode::Dictation) {
        return std::nullopt;
    }
    const Voicing voicing = listVoicing(ListColumn::Phrase);
    if (!voicing.problem) {
        return std::nullopt;
    }
    return QCoreApplication::translate("kelo::Session", "Для диктанта нет голоса: %1")
        .arg(speechProblemText(voicing));
}

const std::optional<std::vector<Voice>>& Session::synthesizerVoices() const {
    // The function returns a reference, so the value for missing speech support has to outlive the
    // call.
    static const std::optional<std::vector<Voice>> kNoSynthesizer;
    return m_speech != nullptr ? m_speech->voices() : kNoSynthesizer;
}

Voicing Session::listVoicing(ListColumn column) const {
    return voicingFor(m_languages.of(column).tag, synthesizerVoices());
}

std::optional<IoError> Session::chooseListLanguages(const std::optional<std::string>& phrase,
                                                    const std::optional<std::string>& translation) {
    const auto chosen = [](const std::optional<std::string>& choice, ColumnLanguage& language) {
        if (!choice) {
            return;
        }
        // An empty choice clears the tag but is still marked Chosen. This happens before the store
        // is touched, so a store failure below cannot undo it.
        language = {choice->empty() ? std::nullopt : normalizedLanguageTag(*choice), LanguageSource::Chosen};
    };
    chosen(phrase, m_languages.phrase);
    chosen(translation, m_languages.translation);
    if (m_reviews == nullptr) {
        return std::nullopt;
    }
    try {
        // The stored record is read first so that a column without a new choice keeps its old one:
        // with phrase "de" and no translation, translationChoice stays as stored.
        std::optional<ListLanguageRecord> kept = m_reviews->listLanguages(m_listName);
        ListLanguageRecord record = kept.value_or(ListLanguageRecord{});
        if (phrase) {
            // The choice is kept as given, also when empty; the normalized tag goes into
            // phraseFound below.
            record.phraseChoice = phrase;
        }
        if (translation) {
            record.translationChoice = translation;
        }
        record.phraseFound = m_languages.phrase.tag.value_or(std::string());
        record.translationFound = m_languages.translation.tag.value_or(std::string());
        m_reviews->keepListLanguages(m_listName, record);
    } catch (const IoError& error) {
        dropReviews(error);
        return error;
    }
    m_reviewLanguages.erase(m_listName);
    return std::nullopt;
}

ListLanguages Session::languagesOfList(const std::string& listName) const {
    // The open list's settled languages serve its own lesson. A review lesson goes through the
    // cache and the store even for items of that same list.
    if (!reviewing() && listName == m_listName) {
        return m_languages;
    }
    const auto known = m_reviewLanguages.find(listName);
    if (known != m_reviewLanguages.end()) {
        return known->second;
    }
    ListLanguages languages;
    if (m_reviews != nullptr) {
        try {
            languages = keptLanguages(m_reviews->listLanguages(listName));
        } catch (const IoError&) {
            // Spoken in no language: the speaker says the column's language is not set.
        }
    }
    // An empty result is cached too, so a list without a record, or one whose read failed, is not
    // read again for each utterance. Choosing languages or finding them anew erases the list's
    // entry.
    m_reviewLanguages.emplace(listName, languages);
    return languages;
}

// The one place where review and list lessons are told apart for the question on show; the speech
// methods build on its result and treat nothing as nothing to say.
std::optional<AskedItem> Session::askedItem() const {
    if (reviewing()) {
        const ReviewEntry* entry = m_review.currentEntry();
        if (entry == nullptr) {
            return std::nullopt;
        }
        return AskedItem{entry->phrase, entry->translation, entry->direction};
    }
    // The first question is shown while the lesson starts.
    const WordEntry* entry = m_drill.currentWord();
    if (entry == nullptr) {
        return std::nullopt;
    }
    return AskedItem{entry->phrase(), entry->translation(), m_drill.currentDirection()};
}

Session::SpokenText Session::voiced(Utterance utterance, const std::string& listName) const {
    const ListLanguages languages = languagesOfList(listName);
    // The column is read here, before the utterance is moved into the result below.
    Voicing voicing = voicingFor(languages.of(utterance.column).tag, synthesizerVoices());
    return {std::move(utterance), std::move(voicing)};
}

std::vector<Session::SpokenText> Session::voicedAll(std::vector<Utterance> utterances) const {
    // During a review there must be a current entry, as it is dereferenced unchecked. Callers
    // ensure this by testing askedItem first or by returning early while reviewing.
    const std::string& listName = reviewing() ? m_review.currentEntry()->listName : m_listName;
    std::vector<SpokenText> spoken;
    for (Utterance& utterance : utterances) {
        spoken.push_back(voiced(std::move(utterance), listName));
    }
    return spoken;
}

std::optional<Session::SpokenText> Session::questionSpeech() const {
    const std::optional<AskedItem> item = askedItem();
    if (!item) {
        return std::nullopt;
    }
    // One utterance goes in and voicedAll returns one for each, so front always has an element.
    return voicedAll({questionUtterance(*item)}).front();
}

std::vector<Session::SpokenText> Session::speechOnQuestion() const {
    const std::optional<AskedItem> item = askedItem();
    if (!item) {
        return {};
    }
    // Only a list lesson has new words here; a review question is always spoken as an ordinary
    // one.
    const bool isNew = !reviewing() && m_drill.currentIsNew();
    return voicedAll(spokenAt(isNew ? SpeechMoment::NewWordQuestion : SpeechMoment::Question, *item,
                              m_settings.speech.speakAutomatically));
}

std::vector<Session::SpokenText> Session::speechOnWrongAnswer() const {
    const std::optional<AskedItem> item = askedItem();
    if (!item) {
        return {};
    }
    return voicedAll(spokenAt(SpeechMoment::WrongAnswer, *item, m_settings.speech.speakAutomatically));
}

std::vector<Session::SpokenText> Session::upcomingSpeech() const {
    // Returning during a review also means that voicedAll below looks the voices up under the open
    // list's name.
    if (reviewing() || m_drill.currentWord() == nullptr) {
        return {};
    }
    std::vector<Utterance> upcoming;
    // Slots count from 1 to kSlotCount inclusive, and empty ones are skipped. Each word is taken
    // in its own slot's direction, which may differ from that of the question on show.
    for (std::int32_t slot = 1; slot <= kSlotCount; ++slot) {
        const WordEntry* entry = m_drill.activeSlot(slot);
        if (entry == nullptr) {
            continue;
        }
        const AskedItem item{entry->phrase(), entry->translation(), m_drill.slotDirection(slot)};
        // The loop keeps the returned vector alive until it ends, so its utterances can be moved
        // out.
        for (Utterance& utterance :
             spokenAt(SpeechMoment::Question, item, m_settings.speech.speakAutomatically)) {
            upcoming.push_back(std::move(utterance));
        }
    }
    return voicedAll(std::move(upcoming));
}

// Gives nothing without speech support or without a voice for the phrase column. The voice is
// looked up on each call, so a newly chosen language counts at once.
std::optional<std::string> Session::PhraseSounds::phonemes(std::string_view text) {
    const Voicing voicing = m_session.listVoicing(ListColumn::Phrase);
    if (m_session.m_speech == nullptr || !voicing.voice) {
        return std::nullopt;
    }
    return m_session.m_speech->phonemes(text, *voicing.voice);
}

} // namespace kelo
