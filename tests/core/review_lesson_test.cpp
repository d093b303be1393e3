/*
 * Drives a review lesson through a fake window, clock and recorder, and checks what the user would
 * see and what would be stored. An answer enters through checkAnswer, goes to the recorder with
 * the clock's day, and comes back as window calls that the fake window keeps as plain strings in
 * one list. Tests compare the newest of those strings, so the order of calls is part of what they
 * check. One test puts a real store in a temporary folder in place of the fake recorder, to show
 * how repeated answers to one entry change its card.
 */
#include "review/review_lesson.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelo {
namespace {

// Fixed, so that no result depends on the date of the run; expected days are written as distances
// from it.
constexpr Day kToday = 2460100;

// Every window call in order, as the user would see it.
class RecordingView : public LessonView {
public:
    void showQuestion(std::string_view text) override { record("ShowQuestion: ", text); }
    void showNewWord(std::string_view header, std::string_view meaning) override {
        record("ShowNewWord: ", std::string(header) + "|" + std::string(meaning));
    }
    void clearNewWord() override { record("ClearNewWord", ""); }
    void addSuggestion(std::string_view text) override { record("AddSuggestion: ", text); }
    void removeSuggestion(std::string_view text) override { record("RemoveSuggestion: ", text); }
    void showStatus(std::string_view text) override { record("ShowStatus: ", text); }
    void showLastEntry(std::string_view text) override { record("ShowLastEntry: ", text); }
    void resetInput() override { record("ResetInput", ""); }
    void endLesson() override { record("EndLesson", ""); }
    void showMessage(std::string_view text) override { record("ShowMessage: ", text); }

    // Matches by prefix, so the name alone is enough and the colon may be left out. The result is
    // empty when there was no such call, so back() or front() on it needs a call that is known to
    // have happened.
    std::vector<std::string> starting(std::string_view prefix) const {
        std::vector<std::string> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                     [prefix](const std::string& call) { return call.starts_with(prefix); });
        return found;
    }

    std::vector<std::string> calls;

private:
    void record(std::string_view name, std::string_view text) {
        calls.push_back(std::string(name) + std::string(text));
    }
};

class FixedClock : public ReviewClock {
public:
    // Read anew at each call, so a test can move the lesson to another day by setting the field
    // between two answers.
    ReviewTime now() override { return {.day = day, .wallMs = 0}; }
    Day day = kToday;
};

// Keeps what the lesson asked to record; can be told to fail like a locked file.
class RecordingRecorder : public ReviewRecorder {
public:
    bool recordAnswer(const ReviewEntry& entry, bool right, const ReviewTime& time) override {
        // Throws before anything is kept, so a refused answer leaves no trace in the list.
        if (failing) {
            throw ReviewStoreError(QStringLiteral("kelo_review.sqlite"), ReviewFault::Locked,
                                   QStringLiteral("занят"));
        }
        // The day is kept as an offset: an answer for dog on the day after kToday reads "dog right
        // on 1".
        answers.push_back(entry.phrase + (right ? " right" : " wrong") + " on " +
                          std::to_string(time.day - kToday));
        return true;
    }
    std::vector<std::string> answers;
    bool failing = false;
};

// The fixed list name matters to the store test, which looks its card up under "list.txt".
ReviewEntry entry(const std::string& phrase, const std::string& translation, const std::string& note1 = "") {
    return {
        .listName = "list.txt", .phrase = phrase, .translation = translation, .note1 = note1, .note2 = ""};
}

class ReviewLessonTest : public ::testing::Test {
protected:
    RecordingView m_view;
    FixedClock m_clock;
    RecordingRecorder m_recorder;
    // Stays last: members are built in the order of declaration, and the lesson is handed the
    // three above.
    ReviewLesson m_lesson{m_recorder, m_view, m_clock};
};

TEST_F(ReviewLessonTest, EachDueEntryIsAskedOnceInOrderAndTheEndBoxCounts) {
    m_lesson.start({entry("cat", "кошка"), entry("dog", "собака")});
    EXPECT_EQ(m_view.starting("ShowQuestion").back(), "ShowQuestion: cat (правильных ответов 0)");
    m_lesson.checkAnswer("кошка");
    // The number in brackets is no running total for the lesson: cat was just answered right, and
    // dog still shows 0.
    EXPECT_EQ(m_view.starting("ShowQuestion").back(), "ShowQuestion: dog (правильных ответов 0)");
    m_lesson.checkAnswer("собака");

    EXPECT_FALSE(m_lesson.lessonActive());
    EXPECT_EQ(m_view.calls.back(),
              "ShowMessage: Повторение закончено.\r\nПовторено слов: 2. С первого раза: 100%");
    // The lesson is closed in the window first and the closing message comes after it.
    EXPECT_EQ(m_view.calls[m_view.calls.size() - 2], "EndLesson");
    EXPECT_EQ(m_recorder.answers, (std::vector<std::string>{"cat right on 0", "dog right on 0"}));
    EXPECT_EQ(m_view.starting("RemoveSuggestion").size(), 2u);
}

TEST_F(ReviewLessonTest, WrongAnswerShowsTheEntryAndBringsItBackAfterThreeQuestions) {
    m_lesson.start(
        {entry("a", "1", "note"), entry("b", "2"), entry("c", "3"), entry("d", "4"), entry("e", "5")});
    m_lesson.checkAnswer("wrong");
    EXPECT_EQ(m_view.starting("ShowMessage").back(),
              "ShowMessage: Правильный ответ: a - 1 note \nВаш ответ: wrong");
    // After the miss the queue is b, c, d, a, e: three other questions pass before a returns,
    // ahead of e. At the second miss only e is left to put in between, so a follows it directly.
    for (const char* answer : {"2", "3", "4"}) {
        m_lesson.checkAnswer(answer);
    }
    EXPECT_EQ(m_view.starting("ShowQuestion").back(), "ShowQuestion: a (правильных ответов 0)");
    m_lesson.checkAnswer("also wrong");
    EXPECT_EQ(m_view.starting("ShowQuestion").back(), "ShowQuestion: e (правильных ответов 0)");
    m_lesson.checkAnswer("5");
    EXPECT_EQ(m_view.starting("ShowQuestion").back(), "ShowQuestion: a (правильных ответов 0)")
        << "the last one left comes back at once";
    m_lesson.checkAnswer("1");

    // Each wrong answer counts, so a gives two mistakes, but it lowers the first-try share only
    // once. The seven recorded answers are three for a and one for each of the other four.
    EXPECT_EQ(m_lesson.mistakes(), 2);
    // Four of five right at the first try.
    EXPECT_EQ(m_view.calls.back(),
              "ShowMessage: Повторение закончено.\r\nПовторено слов: 5. С первого раза: 80%");
    EXPECT_EQ(m_recorder.answers.size(), 7u) << "every answer goes to the store, which keeps the first";
}

TEST_F(ReviewLessonTest, AnswersAreComparedByTheAnswerKey) {
    m_lesson.start({entry("hedgehog", "Ёжик"), entry("coffee", "caf\u00E9")});
    EXPECT_TRUE(m_lesson.isActiveTranslation("ёЖИК"));
    EXPECT_FALSE(m_lesson.isActiveTranslation("ежик")) << "Ё and Е stay apart";
    m_lesson.checkAnswer("ЁЖИК");
    EXPECT_FALSE(m_lesson.isActiveTranslation("ёжик")) << "an entry answered right leaves the lesson";
    m_lesson.checkAnswer("CAFE\u0301"); // decomposed é, upper case
    EXPECT_EQ(m_lesson.rightFirstTime(), 2);
}

// A reverse item shows its translation and wants the phrase; the recorder gets it with its direction.
TEST_F(ReviewLessonTest, EachItemIsAskedInItsOwnDirection) {
    ReviewEntry reverse = entry("cat", "кошка; кот", "n");
    reverse.direction = Direction::TranslationToPhrase;
    m_lesson.start({reverse, entry("dog", "собака")});
    // The suggestion is the side the user has to type: the phrase for the reversed item, the
    // translation for the plain one.
    EXPECT_EQ(m_view.starting("AddSuggestion"),
              (std::vector<std::string>{"AddSuggestion: cat", "AddSuggestion: собака"}));
    EXPECT_EQ(m_view.starting("ShowQuestion").back(), "ShowQuestion: кошка; кот (правильных ответов 0)");
    EXPECT_TRUE(m_lesson.isActiveTranslation("CAT"));
    EXPECT_FALSE(m_lesson.isActiveTranslation("кот")) << "the translation is the question";
    m_lesson.checkAnswer("кот");
    EXPECT_EQ(m_view.starting("ShowMessage").back(),
              "ShowMessage: Правильный ответ: кошка; кот - cat n \nВаш ответ: кот");
    m_lesson.checkAnswer("собака");
    m_lesson.checkAnswer("Cat");
    // A wrong answer takes no suggestion away. The reversed item was missed first, so dog, the
    // first to be answered right, loses its suggestion first.
    EXPECT_EQ(m_view.starting("RemoveSuggestion").front(), "RemoveSuggestion: собака");
    EXPECT_FALSE(m_lesson.lessonActive());
    EXPECT_EQ(m_lesson.mistakes(), 1);
}

// Alternatives and the user's options hold in review as in list lessons, from the next answer on.
TEST_F(ReviewLessonTest, AlternativesAndOptionsHoldInReview) {
    m_lesson.start({entry("cat", "кошка; кот"), entry("tree", "ёлка")});
    EXPECT_TRUE(m_lesson.isActiveTranslation("кот"));
    EXPECT_FALSE(m_lesson.isActiveTranslation("елка!"));
    m_lesson.useAnswerRules({.ignoreAccents = false, .yoIsYe = true, .ignorePunctuation = true});
    // The item on screen is still cat: the check covers every entry left in the lesson, not just
    // the current question.
    EXPECT_TRUE(m_lesson.isActiveTranslation("елка!"));
    m_lesson.checkAnswer("кот.");
    m_lesson.checkAnswer("Елка");
    EXPECT_EQ(m_lesson.rightFirstTime(), 2);
}

TEST_F(ReviewLessonTest, FailedWriteLeavesTheQuestionStanding) {
    m_lesson.start({entry("cat", "кошка")});
    const std::size_t callsBefore = m_view.calls.size();
    m_recorder.failing = true;
    EXPECT_THROW(m_lesson.checkAnswer("кошка"), ReviewStoreError);
    // Recording comes before any change in the window, so a failed write shows nothing new and the
    // same answer can be given again.
    EXPECT_EQ(m_view.calls.size(), callsBefore);
    EXPECT_TRUE(m_lesson.lessonActive());
    m_recorder.failing = false;
    m_lesson.checkAnswer("кошка");
    EXPECT_FALSE(m_lesson.lessonActive());
}

TEST_F(ReviewLessonTest, AnswersAfterMidnightCountOnTheNewDay) {
    m_lesson.start({entry("cat", "кошка"), entry("dog", "собака")});
    m_lesson.checkAnswer("кошка");
    m_clock.day = kToday + 1;
    m_lesson.checkAnswer("собака");
    EXPECT_EQ(m_recorder.answers.back(), "dog right on 1");
}

TEST(ReviewLessonStoreTest, RepeatedWrongAnswerIsNotASecondReview) {
    QTemporaryDir dir;
    ReviewStoreSettings settings;
    settings.durability = ReviewDurability::Normal;
    ReviewStore store(dir.path(), settings);
    store.recordAnswer(entry("cat", "кошка"), true, {.day = kToday - 3});
    store.recordAnswer(entry("dog", "собака"), true, {.day = kToday - 3});
    // Both entries must be due, or the lesson below would start with fewer questions than the
    // answers expect.
    ASSERT_EQ(store.dueCount(kToday), 2);

    std::vector<ReviewEntry> due;
    for (ReviewCard& card : store.dueEntries(kToday)) {
        due.push_back(std::move(card.entry));
    }
    RecordingView view;
    FixedClock clock;
    ReviewLesson lesson(store, view, clock, true);
    lesson.start(std::move(due));
    lesson.checkAnswer("мышь");
    // The two trailing spaces come from the two empty notes.
    EXPECT_EQ(view.starting("ShowLastEntry").back(), "ShowLastEntry: cat - кошка  ");
    lesson.checkAnswer("собака");
    lesson.checkAnswer("кошка");

    const ReviewCard cat = *store.card("list.txt", "cat");
    // One review three days ago and one today make two, although cat was answered twice in this
    // lesson.
    EXPECT_EQ(cat.reps, 2);
    EXPECT_EQ(cat.lapses, 1) << "the right answer later in the lesson did not replace the lapse";
    EXPECT_EQ(cat.lastReview, kToday);
    // Even the missed entry is no longer due today, so a second lesson on the same day would not
    // ask it again.
    EXPECT_EQ(store.dueCount(kToday), 0);
    EXPECT_EQ(view.calls.back(),
              "ShowMessage: Повторение закончено.\r\nПовторено слов: 2. С первого раза: 50%");
}

TEST(ReviewScoreTest, FirstTryShareIsRoundedDown) {
    EXPECT_EQ(firstTryPercent(3, 2), 66);
    // 199 of 200 is 99.5 and gives 99, so 100 appears only when no entry was missed at first.
    EXPECT_EQ(firstTryPercent(200, 199), 99);
    EXPECT_EQ(firstTryPercent(7, 7), 100);
    EXPECT_EQ(firstTryPercent(7, 0), 0);
}

} // namespace
} // namespace kelo
