#pragma once

#include "lesson/answer_check.h"
#include "lesson/direction.h"
#include "lesson/homophones.h"
#include "lesson/lesson_view.h"
#include "lesson/random_source.h"
#include "lesson/word_list.h"
#include "progress/progress_store.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kelo {

inline constexpr std::int32_t kSlotCount = 8;

// What a lesson takes of the command line's options.
struct LessonRules {
    // Right answers that make an entry learned.
    std::int32_t learnCount = 5;
    // After each answer, show the entry just asked.
    bool showLastEntry = false;
    // Taken when a lesson starts.
    DirectionMode directions = DirectionMode::PhraseToTranslation;
    // Taken from the next answer on, once the drill is told (answerRulesChanged).
    AnswerRules answers{};
};

// Why no lesson can run on a loaded list: it has no entries. Nothing when a lesson can run. A learn count
// below 1 never reaches a lesson: the options refuse it at start-up.
enum class LessonRefusal {
    EmptyList,
};
std::optional<LessonRefusal> lessonRefusal(const WordList& list);
// What the message box says of the refusal, in the user's language.
QString refusalText(LessonRefusal refusal);

// The counts a finished lesson is scored on.
struct LessonTally {
    bool exam = false;
    std::int32_t entries = 0;
    std::int32_t shown = 0;
    std::int32_t mistakes = 0;
    std::int32_t learnCount = 0;
};

// The lesson's score in whole percent: in training the share of items known, in exam the share of right
// answers. `entries` counts items: two an entry when both ways are asked.
std::int32_t lessonScore(const LessonTally& tally);

// Hears every judged answer of a lesson, before the lesson shows anything of it, and the lesson's end once
// its score is in the progress record, before the lesson shows the score.
class AnswerListener {
public:
    virtual ~AnswerListener() = default;
    virtual void judged(const WordEntry& entry, Direction direction, bool right) = 0;
    virtual void scoreRecorded() {}
};

// One lesson on the loaded word list. It shows everything through the view. What it asks are items: an
// entry in one direction. Asked one way, an item is its entry; asked both ways, each entry is two items,
// each with its own count, slot and preview.
class Drill {
public:
    Drill(const WordList& list, ProgressStore& progress, const LessonRules& rules, LessonView& view,
          RandomSource& random);

    // Starts a lesson on the freshly loaded list (after selectProgress); lessonRefusal must have let it.
    void startLesson();
    // Dictation takes an answer that spells another entry sounding exactly as the asked one, as told by
    // this (nullptr: none is taken).
    void pronounceWith(Pronouncer* pronouncer) { m_pronouncer = pronouncer; }
    // Every judged answer goes to the listener from now on (nullptr: to none).
    void listenToAnswers(AnswerListener* listener) { m_listener = listener; }
    // Ends the lesson before its list is released, so that nothing refers to a released entry.
    void release();
    // The rules' answers changed: the items in play are compared by the new ones from the next answer on.
    void answerRulesChanged();

    // The answer is the input box's text. Ignored while no lesson runs.
    void checkAnswer(std::string_view answer);
    // Whether the text spells the answer (or one of its alternatives) of an item in play, compared as
    // answers are; in a dictation that can take homophones, also any phrase of the list.
    bool isActiveTranslation(std::string_view text) const;

    // The status line for the current mode and counters.
    std::string statusText() const;

    // The entry asked last, and the way it was asked; they stay so while the answer is judged.
    const WordEntry* currentWord() const { return m_asked; }
    Direction currentDirection() const { return m_askedDirection; }
    // Whether the question on show came with its entry's preview.
    bool currentIsNew() const { return m_askedNew; }
    // Slot numbers run from 1 to 8; a free slot gives nullptr.
    const WordEntry* activeSlot(std::int32_t slot) const {
        return m_slots[static_cast<std::size_t>(slot - 1)].entry;
    }
    Direction slotDirection(std::int32_t slot) const {
        return m_slots[static_cast<std::size_t>(slot - 1)].direction;
    }
    // The items of the lesson on this list: its entries, or twice as many both ways.
    std::int32_t itemCount() const { return m_list.count() * itemsPerEntry(m_directions); }
    // Right answers (in exam: showings) of the entry in a slot so far in this lesson.
    std::int32_t hits(std::int32_t slot) const { return m_slots[static_cast<std::size_t>(slot - 1)].hits; }
    std::int32_t shown() const { return m_shown; }
    std::int32_t mistakes() const { return m_mistakes; }
    std::int32_t remaining() const { return m_remaining; }
    bool lessonActive() const { return m_lessonActive; }
    bool fillPhase() const { return m_fillPhase; }

private:
    // An item in play and what the lesson knows of it; the entry itself stays as its list read it.
    struct InPlay {
        const WordEntry* entry = nullptr;
        Direction direction = Direction::PhraseToTranslation;
        std::int32_t hits = 0;
        // The answer column as answers are compared with it.
        AnswerKeys answerKeys;
        // From the item's first answer on, its answer column is shown in small letters.
        std::string shownAnswer;

        // The entry's columns in the item's direction, found when it comes into play: a draw compares the
        // questions of all eight.
        ItemColumns cells;

        const ItemColumns& columns() const { return cells; }
    };

    void resetLesson();
    std::optional<std::size_t> freeSlot() const;
    void nextQuestion();
    void bringIn(std::size_t slot);
    InPlay* drawRepeat();
    bool followsLastAsked(const InPlay& played) const;
    bool setHoldsOther() const;
    bool isRight(const InPlay& played, std::string_view answer) const;
    bool spellsPhrase(const std::string& key) const;
    void correct(const InPlay& played, std::string_view answer);
    void learn(InPlay& played);
    void finishLesson();

    std::string questionText(const InPlay& played) const;
    std::string entryText(const InPlay& played) const;

    const WordList& m_list;
    ProgressStore& m_progress;
    const LessonRules& m_rules;
    LessonView& m_view;
    RandomSource& m_random;
    AnswerListener* m_listener = nullptr;
    Pronouncer* m_pronouncer = nullptr;

    InPlay* m_current = nullptr;
    const WordEntry* m_asked = nullptr;
    Direction m_askedDirection = Direction::PhraseToTranslation;
    bool m_askedNew = false;
    std::string_view m_askedQuestion;
    DirectionMode m_directions = DirectionMode::PhraseToTranslation;
    std::array<InPlay, kSlotCount> m_slots{};
    std::int32_t m_shown = 0;
    std::int32_t m_mistakes = 0;
    std::int32_t m_remaining = 0;
    bool m_lessonActive = false;
    bool m_fillPhase = true;
    // Items never brought into the set in this lesson, by index (both ways: entry index * 2 + direction).
    // They are exactly the items a new question may take, so drawing among them needs no rejection and
    // costs the same at any list size.
    std::vector<std::int32_t> m_pending;
    // In dictation, the keys of every phrase of the list and of its alternatives, once asked for.
    mutable std::optional<std::unordered_set<std::string>> m_phraseKeys;
};

} // namespace kelo
