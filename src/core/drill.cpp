#include "core/drill.h"

#include "core/text_1251.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <initializer_list>
#include <numeric>

namespace kelo {

Drill::Texts Drill::MakeTexts() {
    return {
        .NewWordHeader = Utf8To1251("Новое слово: "),
        .TrainingQuestion = Utf8To1251(" (правильных ответов "),
        .ExamQuestion = Utf8To1251(" (показа слова "),
        .CorrectAnswer = Utf8To1251("Правильный ответ: "),
        .StatusMistakes = Utf8To1251("Совершено ошибок "),
        .StatusTraining = Utf8To1251(". Осталось выучить слов "),
        .StatusExam = Utf8To1251(". Осталось проверить слов "),
        .TrainingEnd = Utf8To1251("Тренировка закончена.\r\nУровень знания новых слов: "),
        .ExamEnd = Utf8To1251("Экзамен закончен.\r\nПравельных ответов: "),
        .EmptyList = Utf8To1251("В этом списке нет ни одного слова, урок не начат."),
        .BadLearnCount = Utf8To1251("Число ответов для заучивания слова (ключ -C) должно быть не меньше 1, "
                                    "урок не начат."),
    };
}

namespace {

// The decimal digits of a number, as a piece for Join.
class Decimal {
public:
    explicit Decimal(std::int32_t value)
        : m_end(std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value).ptr) {}
    operator std::string_view() const {
        return {m_digits.data(), static_cast<std::size_t>(m_end - m_digits.data())};
    }

private:
    std::array<char, 12> m_digits{};
    char* m_end;
};

// One allocation for a text built on every answer.
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) {
        size += piece.size();
    }
    std::string text;
    text.reserve(size);
    for (std::string_view piece : pieces) {
        text.append(piece);
    }
    return text;
}

// Both sides lowered, byte for byte: the answer check and the marking of the input.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerChar1251(x) == LowerChar1251(y); });
}

} // namespace

Drill::Drill(WordList& list, ProgressStore& progress, const Options& options, LessonView& view,
             RandomSource& random)
    : m_list(list), m_progress(progress), m_options(options), m_view(view), m_random(random),
      m_texts(MakeTexts()) {}

bool Drill::StartLesson() {
    Release();
    // Nothing could be asked: an empty list has no entry to bring in, and with LearnCount below 1 every
    // entry counts as learned from the start, so no draw could ever accept one.
    if (m_list.Empty()) {
        m_view.ShowMessage(m_texts.EmptyList);
        return false;
    }
    if (m_options.LearnCount < 1) {
        m_view.ShowMessage(m_texts.BadLearnCount);
        return false;
    }
    m_fillPhase = true;
    m_remaining = m_list.Count();
    ResetLesson();
    m_view.ShowStatus(StatusText());
    NextQuestion();
    m_lessonActive = true;
    return true;
}

void Drill::Release() {
    m_lessonActive = false;
    m_currentWord = nullptr;
    m_slots.fill(nullptr);
    m_pending.clear();
}

// Also makes every entry new again, so that a lesson always starts from the state a fresh load gives.
void Drill::ResetLesson() {
    m_mistakes = 0;
    m_shown = 0;
    m_slots.fill(nullptr);
    const std::int32_t count = m_list.Count();
    for (std::int32_t i = 0; i < count; ++i) {
        m_list.Entry(i).Hits = 0;
        m_list.Entry(i).Active = false;
    }
    m_pending.resize(static_cast<std::size_t>(count));
    std::iota(m_pending.begin(), m_pending.end(), 0);
}

bool Drill::FindFreeSlot(std::int32_t& slot) const {
    const auto free = std::find(m_slots.begin(), m_slots.end(), nullptr);
    slot = free == m_slots.end() ? 0 : static_cast<std::int32_t>(free - m_slots.begin()) + 1;
    return slot != 0 && slot <= m_list.Count();
}

void Drill::NextQuestion() {
    std::int32_t slot = 0;
    // Without a pending entry there is nothing to bring in; that only happens with LearnCount 1, where an
    // entry can be learned while the set still fills.
    if ((m_remaining >= kSlotCount || m_fillPhase) && FindFreeSlot(slot) && !m_pending.empty()) {
        BringIn(slot);
    } else {
        m_fillPhase = false;
        m_currentWord = DrawRepeat();
        m_view.ClearNewWord();
    }
    ++m_shown;
    m_view.ShowQuestion(QuestionText(*m_currentWord));
    m_view.ResetInput();
}

void Drill::BringIn(std::int32_t slot) {
    const auto pick = m_random.Below(static_cast<std::uint32_t>(m_pending.size()));
    tNode& entry = m_list.Entry(m_pending[pick]);
    m_pending[pick] = m_pending.back();
    m_pending.pop_back();

    m_currentWord = &entry;
    m_slots[static_cast<std::size_t>(slot - 1)] = &entry;
    entry.Active = true;
    m_view.AddSuggestion(entry.Translation());
    if (!m_progress.ExamMode()) {
        m_view.ShowNewWord(Join({m_texts.NewWordHeader, entry.Phrase(), "   "}),
                           Join({entry.Translation(), " ", entry.Note1(), " ", entry.Note2(), "  "}));
    }
}

// A random entry of the set, not with the phrase just asked unless it is the last one left. When only
// entries with that phrase are left (a list may repeat a phrase), any of them will do.
tNode* Drill::DrawRepeat() const {
    assert(std::any_of(m_slots.begin(), m_slots.end(), [](const tNode* e) { return e != nullptr; }));
    const bool anyWillDo = m_remaining == 1 || !SetHoldsOtherPhrase();
    for (;;) {
        tNode* entry = m_slots[m_random.Below(static_cast<std::uint32_t>(kSlotCount))];
        if (entry != nullptr && (anyWillDo || entry->Phrase() != m_currentWord->Phrase())) {
            return entry;
        }
    }
}

bool Drill::SetHoldsOtherPhrase() const {
    if (m_currentWord == nullptr) {
        return false;
    }
    return std::any_of(m_slots.begin(), m_slots.end(), [this](const tNode* entry) {
        return entry != nullptr && entry->Phrase() != m_currentWord->Phrase();
    });
}

void Drill::CheckAnswer(std::string_view answer1251) {
    if (!m_lessonActive) {
        return;
    }
    tNode& entry = *m_currentWord;
    entry.LowerTranslation();
    const bool right = EqualIgnoringCase(answer1251, entry.Translation());
    if (right || m_progress.ExamMode()) {
        if (!right) {
            Correct(entry);
        }
        if (entry.Hits == m_options.LearnCount - 1) {
            Learn(entry);
        }
        ++entry.Hits;
        if (m_remaining == 0) {
            FinishLesson();
        }
    } else {
        Correct(entry);
        entry.Hits = std::max(entry.Hits - 1, 0);
    }
    m_view.ShowStatus(StatusText());
    if (m_options.ShowLastWord) {
        m_view.ShowLastEntry(EntryText(entry));
    }
    if (m_remaining != 0) {
        NextQuestion();
    }
}

void Drill::Correct(const tNode& entry) {
    m_view.ShowMessage(m_texts.CorrectAnswer + EntryText(entry));
    ++m_mistakes;
}

void Drill::Learn(tNode& entry) {
    --m_remaining;
    m_view.RemoveSuggestion(entry.Translation());
    const auto slot = std::find(m_slots.begin(), m_slots.end(), &entry);
    if (slot != m_slots.end()) {
        entry.Active = false;
        *slot = nullptr;
    }
}

void Drill::FinishLesson() {
    m_view.EndLesson();
    const std::int32_t score = LessonScore();
    const std::string& text = m_progress.ExamMode() ? m_texts.ExamEnd : m_texts.TrainingEnd;
    m_view.ShowMessage(Join({text, Decimal(score), "%"}));
    m_lessonActive = false;
}

std::int32_t Drill::LessonScore() {
    const std::int32_t base = m_progress.ExamMode() ? m_shown / m_options.LearnCount : m_list.Count();
    const std::int32_t known = std::max(base - m_mistakes, 0);
    // Widened so that lists of more than 21 million entries do not overflow the product.
    const auto score = static_cast<std::int32_t>(std::int64_t{known} * 100 / base);
    m_progress.AppendScore(score);
    return score;
}

bool Drill::IsActiveTranslation(std::string_view text1251) const {
    return std::any_of(m_slots.begin(), m_slots.end(), [text1251](const tNode* entry) {
        return entry != nullptr && EqualIgnoringCase(text1251, entry->Translation());
    });
}

std::string Drill::StatusText() const {
    const std::string& remaining = m_progress.ExamMode() ? m_texts.StatusExam : m_texts.StatusTraining;
    return Join({m_texts.StatusMistakes, Decimal(m_mistakes), remaining, Decimal(m_remaining)});
}

std::string Drill::QuestionText(const tNode& entry) const {
    const std::string& count = m_progress.ExamMode() ? m_texts.ExamQuestion : m_texts.TrainingQuestion;
    return Join({entry.Phrase(), count, Decimal(entry.Hits), ")"});
}

// The entry as the correct-answer box and the last-entry label show it.
std::string Drill::EntryText(const tNode& entry) const {
    return Join({entry.Phrase(), " - ", entry.Translation(), " ", entry.Note1(), " ", entry.Note2()});
}

} // namespace kelo
