/*
 * Runs lessons on a real Drill whose window and random source are replaced by recorders, so the
 * tests can compare exact window calls, draws and scores. A Lesson writes a word list to a
 * temporary file, loads it, selects its progress record and holds the drill over it. A test then
 * calls startLesson, answers through answerRight, answerWrong or runLesson, and reads the recorded
 * calls, the drill's slots and the stored score. Fixed scenarios cover training, exam, directions,
 * alternatives and homophones, while randomly shaped lessons are followed by a checker that keeps
 * its own account of what was learned.
 */
#include "lesson/drill.h"

#include "session/options.h"

#include "text/text_1251.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelo {
namespace {

// Copies the view into a string without converting anything; the recorder needs a string to join
// it to a literal with +.
std::string utf8(std::string_view text) {
    return std::string(text);
}

// Every window call in order, texts in UTF-8 as the drill gives them.
class RecordingView : public LessonView {
public:
    void showQuestion(std::string_view text) override { record("ShowQuestion: " + utf8(text)); }
    void showNewWord(std::string_view header, std::string_view meaning) override {
        record("ShowNewWord: " + utf8(header) + "|" + utf8(meaning));
    }
    void clearNewWord() override { record("ClearNewWord"); }
    void addSuggestion(std::string_view text) override { record("AddSuggestion: " + utf8(text)); }
    void removeSuggestion(std::string_view text) override { record("RemoveSuggestion: " + utf8(text)); }
    void showStatus(std::string_view text) override { record("ShowStatus: " + utf8(text)); }
    void showLastEntry(std::string_view text) override { record("ShowLastEntry: " + utf8(text)); }
    void resetInput() override { record("ResetInput"); }
    void endLesson() override { record("EndLesson"); }
    void showMessage(std::string_view text) override {
        record("ShowMessage: " + utf8(text));
        // Samples the drill while the message is being shown, so a test can tell whether the
        // lesson was still active at that moment. Without a drill attached the sample is false.
        activeDuringMessage.push_back(drill != nullptr && drill->lessonActive());
    }

    // Gives the calls made after a remembered size of `calls`. Tests take that size just before an
    // answer; a value above the current size would be out of range.
    std::vector<std::string> since(std::size_t from) const {
        return {calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()};
    }
    // Counts by prefix, so a call's name matches whatever text follows it. With `from` it counts
    // the calls of a single answer, which is how tests notice that a new entry was brought in.
    std::size_t countOf(std::string_view prefix, std::size_t from = 0) const {
        return static_cast<std::size_t>(
            std::count_if(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(),
                          [prefix](const auto& c) { return c.starts_with(prefix); }));
    }
    // Searches from the end for the latest call with the prefix. When there is none it gives an
    // empty string, so a comparison fails with a readable message.
    std::string last(std::string_view prefix) const {
        const auto it = std::find_if(calls.rbegin(), calls.rend(),
                                     [prefix](const auto& c) { return c.starts_with(prefix); });
        return it == calls.rend() ? std::string() : *it;
    }

    std::vector<std::string> calls;
    std::vector<bool> activeDuringMessage;
    const Drill* drill = nullptr;

private:
    void record(std::string call) { calls.push_back(std::move(call)); }
};

// Counts draws over the whole life of one source, scripted ones included. Each draw stores four
// bytes, so the cap also keeps the record near 40 MB.
constexpr std::size_t kDrawCap = 10'000'000;

// Plays the given numbers first, then seeded ones; remembers every bound it was asked for.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::uint64_t seed) : m_seeded(seed) {}
    std::uint32_t below(std::uint32_t bound) override {
        // A draw that never ends fails the test instead of hanging it.
        if (bounds.size() >= kDrawCap) {
            throw std::runtime_error("the draws do not end");
        }
        // Recorded before the value is chosen, so scripted and seeded draws both appear in
        // `bounds` in the order they were asked for.
        bounds.push_back(bound);
        if (script.empty()) {
            return m_seeded.below(bound);
        }
        // Scripted values are handed out without a check against the bound, so a test has to
        // script numbers below the bound it expects at that point.
        const std::uint32_t next = script.front();
        script.pop_front();
        return next;
    }

    std::deque<std::uint32_t> script;
    std::vector<std::uint32_t> bounds;

private:
    SeededRandom m_seeded;
};

// The order of the fields matters: tests name them in designated initializers, which must follow
// declaration order, and the random lessons fill the first four by position.
struct LessonSetup {
    bool exam = false;
    std::int32_t learnCount = 5;
    bool showLastWord = false;
    std::uint64_t seed = 1;
    // The list file is written in UTF-8 rather than in the code page.
    bool utf8File = false;
    DirectionMode directions = DirectionMode::PhraseToTranslation;
    AnswerRules answers{};
};

// Entry lines p0<TAB>t0, p1<TAB>t1, ...
std::vector<std::string> entries(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("p" + std::to_string(i) + "\tt" + std::to_string(i));
    }
    return lines;
}

// A loaded list with its progress record selected and a drill over it, ready for startLesson.
class Lesson {
public:
    // The drill is built over a list that is still empty and rules that are still defaults. Both
    // are filled in the body, and the drill sees the result because it works on these same
    // objects.
    Lesson(const std::vector<std::string>& utf8Lines, const LessonSetup& setup)
        : random(setup.seed), drill(list, progress, rules, view, random) {
        // The options repeat the lesson length for InvariantChecker, which reads it from here,
        // while the drill gets it through the rules.
        options.learnCount = setup.learnCount;
        options.showLastWord = setup.showLastWord;
        rules = {.learnCount = setup.learnCount,
                 .showLastEntry = setup.showLastWord,
                 .directions = setup.directions,
                 .answers = setup.answers};
        // A list is examined once more lessons than examAfter are recorded; a new record has none.
        options.examAfter = setup.exam ? -1 : 3;
        // Ties the recorder to this object's drill, which showMessage then queries. The pointer is
        // into the Lesson itself, so a Lesson has to stay where it was built.
        view.drill = &drill;

        std::string text;
        for (const auto& line : utf8Lines) {
            // A list in the code page can hold just the characters of Windows-1251, so the Greek
            // cases need utf8File. An empty vector of lines gives an empty file.
            text += (setup.utf8File ? line : utf8To1251(line)) + "\n";
        }
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        test::writeFile(path, QByteArray::fromStdString(text));
        // The loader gets the path and no word about the encoding, so both kinds of test file take
        // the same route as a user's list.
        LoadedList loaded = loadWordList(path);
        if (!loaded) {
            // Fatal gtest assertions return from a void function and cannot be used in a
            // constructor, so a failed load stops the test by throwing.
            throw std::runtime_error("test list does not load");
        }
        list = std::move(loaded).value();
        progress.selectProgress(path, options.examAfter);
    }

    // The whole answer column of the item asked, which is always right.
    std::string rightAnswer() const {
        // Needs a current word: valid after startLesson and still after a lesson has run to its
        // end, but not after release, which clears it. Reverse and dictation both want the phrase.
        const WordEntry& entry = *drill.currentWord();
        return std::string(drill.currentDirection() != Direction::PhraseToTranslation ? entry.phrase()
                                                                                      : entry.translation());
    }
    void answerRight() { drill.checkAnswer(rightAnswer()); }
    // "#" is no word character, so it never equals a translation.
    void answerWrong() { drill.checkAnswer("#"); }

    std::int32_t occupiedSlots() const {
        std::int32_t count = 0;
        // Slots are numbered from 1 to kSlotCount inclusive, and a free slot reads as null.
        for (std::int32_t slot = 1; slot <= kSlotCount; ++slot) {
            count += drill.activeSlot(slot) != nullptr ? 1 : 0;
        }
        return count;
    }
    std::uint8_t firstScore() const { return progress.currentProgress()->scores[0]; }
    // The right answers (in exam: showings) of the entry just asked, while it is in play.
    std::int32_t currentHits() const {
        // Finds the slot by comparing entry pointers and takes the first match. That is exact in a
        // one-way lesson; both ways, two slots can hold the same entry in different directions.
        for (std::int32_t slot = 1; slot <= kSlotCount; ++slot) {
            if (drill.activeSlot(slot) == drill.currentWord()) {
                return drill.hits(slot);
            }
        }
        throw std::logic_error("the entry asked is not in play");
    }

    QTemporaryDir dir;
    Options options;
    LessonRules rules;
    ProgressStore progress;
    WordList list;
    RecordingView view;
    ScriptedRandom random;
    // Declared last because it works on the members above: it is built after them and destroyed
    // before them. Moving it up would let it outlive the view or the random source.
    Drill drill;
};

// Far above what the lessons here need. A lesson that does not end stops at the cap still active,
// and the test fails instead of hanging.
constexpr std::size_t kAnswerCap = 100000;

// Answers right until the lesson ends, the first `wrong` answers excepted; gives the number of answers.
std::size_t runLesson(Lesson& lesson, int wrong = 0) {
    std::size_t answers = 0;
    for (; lesson.drill.lessonActive() && answers < kAnswerCap; ++answers) {
        // The counter drops on each answer and simply goes negative once the wrong ones are used
        // up; the cap on answers keeps it far from overflowing.
        if (wrong-- > 0) {
            lesson.answerWrong();
        } else {
            lesson.answerRight();
        }
    }
    return answers;
}

// A one-entry training lesson, every window call checked: the preview, four repeats allowed because
// the entry is the last one left, and the end in its order.
TEST(DrillLesson, OneEntryTrainingRunsEndToEnd) {
    Lesson lesson({"w\tДом\tn1\tn2"}, {.showLastWord = true});
    lesson.drill.startLesson();
    EXPECT_EQ(lesson.view.calls, (std::vector<std::string>{
                                     "ShowStatus: Совершено ошибок 0. Осталось выучить слов 1",
                                     "AddSuggestion: Дом",
                                     "ShowNewWord: Новое слово: w   |Дом n1 n2  ",
                                     "ShowQuestion: w (правильных ответов 0)",
                                     "ResetInput",
                                 }));
    EXPECT_TRUE(lesson.drill.lessonActive());
    EXPECT_EQ(lesson.drill.activeSlot(1), lesson.drill.currentWord());

    // The default learnCount is 5, so four right answers leave the entry in play and the fifth
    // ends the lesson. The status line does not change meanwhile, since it counts entries still to
    // learn and not hits.
    for (int hits = 1; hits <= 4; ++hits) {
        const std::size_t before = lesson.view.calls.size();
        lesson.drill.checkAnswer("дОм");
        EXPECT_EQ(lesson.view.since(before),
                  (std::vector<std::string>{
                      "ShowStatus: Совершено ошибок 0. Осталось выучить слов 1",
                      "ShowLastEntry: w - дом n1 n2",
                      "ClearNewWord",
                      "ShowQuestion: w (правильных ответов " + std::to_string(hits) + ")",
                      "ResetInput",
                  }));
    }

    const std::size_t before = lesson.view.calls.size();
    lesson.answerRight();
    // The suggestion was added as "Дом" and is removed as "дом", because the answer text is
    // lower-cased from the first answer on. The status and the last entry are refreshed after the
    // message, not before it.
    EXPECT_EQ(lesson.view.since(before),
              (std::vector<std::string>{
                  "RemoveSuggestion: дом",
                  "EndLesson",
                  "ShowMessage: Тренировка закончена.\r\nУровень знания новых слов: 100%",
                  "ShowStatus: Совершено ошибок 0. Осталось выучить слов 0",
                  "ShowLastEntry: w - дом n1 n2",
              }));
    EXPECT_EQ(lesson.view.activeDuringMessage, std::vector<bool>{true})
        << "inactive only once the box closes";
    EXPECT_FALSE(lesson.drill.lessonActive());
    // One entry asked learnCount times, 1 * 5, with no mistakes to add further questions.
    EXPECT_EQ(lesson.drill.shown(), 5);
    EXPECT_EQ(lesson.drill.remaining(), 0);
    EXPECT_EQ(lesson.occupiedSlots(), 0);
    EXPECT_EQ(lesson.progress.currentProgress()->lessons, 1);
    EXPECT_EQ(lesson.firstScore(), 100);
}

// In exam there is no preview, the question counts showings and a wrong answer is corrected, counted
// and still brings the entry closer to its end.
TEST(DrillLesson, ExamAsksWithoutPreviewAndCountsWrongAnswers) {
    Lesson lesson({"w\tДом\tn1\tn2"}, {.exam = true, .learnCount = 2});
    lesson.drill.startLesson();
    EXPECT_EQ(lesson.view.calls, (std::vector<std::string>{
                                     "ShowStatus: Совершено ошибок 0. Осталось проверить слов 1",
                                     "AddSuggestion: Дом",
                                     "ShowQuestion: w (показа слова 0)",
                                     "ResetInput",
                                 }));
    std::size_t before = lesson.view.calls.size();
    lesson.answerWrong();
    // The counter in the question goes from 0 to 1 even though the answer was wrong, since an exam
    // counts showings. No last entry is shown because showLastWord is off.
    EXPECT_EQ(lesson.view.since(before), (std::vector<std::string>{
                                             "ShowMessage: Правильный ответ: w - дом n1 n2\nВаш ответ: #",
                                             "ShowStatus: Совершено ошибок 1. Осталось проверить слов 1",
                                             "ClearNewWord",
                                             "ShowQuestion: w (показа слова 1)",
                                             "ResetInput",
                                         }));
    before = lesson.view.calls.size();
    lesson.answerRight();
    // One mistake against one entry gives (1 - 1) * 100 / 1 = 0 percent, although one of the two
    // answers was right: mistakes are weighed against entries, not against answers.
    EXPECT_EQ(lesson.view.since(before), (std::vector<std::string>{
                                             "RemoveSuggestion: дом",
                                             "EndLesson",
                                             "ShowMessage: Экзамен закончен.\r\nПравельных ответов: 0%",
                                             "ShowStatus: Совершено ошибок 1. Осталось проверить слов 0",
                                         }));
    EXPECT_EQ(lesson.drill.shown(), 2);
}

// Traces the hits of one entry: a wrong answer at 0 stays at 0, two right ones make 2, and the
// next wrong one leaves 1. The mistake counter rises both times, whether or not there was a hit to
// take.
TEST(DrillLesson, WrongTrainingAnswerTakesAHitAwayButNotBelowZero) {
    Lesson lesson({"w\tt\tn1\tn2"}, {});
    lesson.drill.startLesson();
    lesson.answerWrong();
    EXPECT_EQ(lesson.currentHits(), 0);
    EXPECT_EQ(lesson.drill.mistakes(), 1);
    EXPECT_EQ(lesson.view.last("ShowMessage"), "ShowMessage: Правильный ответ: w - t n1 n2\nВаш ответ: #");
    lesson.answerRight();
    lesson.answerRight();
    lesson.answerWrong();
    EXPECT_EQ(lesson.currentHits(), 1);
    EXPECT_EQ(lesson.drill.mistakes(), 2);
    EXPECT_EQ(lesson.view.last("ShowQuestion"), "ShowQuestion: w (правильных ответов 1)");
}

struct ScoreCase {
    const char* name;
    bool exam;
    int entries;
    int wrong;
    int score;
};

class DrillScore : public ::testing::TestWithParam<ScoreCase> {};

// The first answers are the wrong ones; whatever the mode each costs the same share.
TEST_P(DrillScore, LessonEndsWithTheScoreRecordedAndShown) {
    const ScoreCase& c = GetParam();
    Lesson lesson(entries(c.entries), {.exam = c.exam});
    lesson.drill.startLesson();
    runLesson(lesson, c.wrong);
    // The score is recorded when the lesson ends, so reading it below makes sense only once this
    // holds.
    ASSERT_FALSE(lesson.drill.lessonActive());
    EXPECT_EQ(lesson.drill.mistakes(), c.wrong);
    EXPECT_EQ(lesson.firstScore(), c.score);
    // The ": " before the number matters: a bare "0%" would also match the end of "100%" or "70%".
    // Checking just the ending lets one line serve both the training and the exam message.
    EXPECT_TRUE(lesson.view.last("ShowMessage").ends_with(": " + std::to_string(c.score) + "%"));
    if (c.exam) {
        EXPECT_EQ(lesson.drill.shown(), c.entries * 5) << "every entry is asked exactly LearnCount times";
    }
}

// Each mistake costs one entry's share, and the remainder is dropped: 3 wrong of 10 leaves 7 * 100
// / 10 = 70, 1 wrong of 3 leaves 2 * 100 / 3 = 66, and 12 wrong of 10 is held at 0.
INSTANTIATE_TEST_SUITE_P(Cases, DrillScore,
                         ::testing::Values(ScoreCase{"TrainingThreeWrongOfTen", false, 10, 3, 70},
                                           ScoreCase{"TrainingMoreWrongThanEntriesIsZero", false, 10, 12, 0},
                                           ScoreCase{"TrainingRemainderDropped", false, 3, 1, 66},
                                           ScoreCase{"ExamThreeWrongOfTen", true, 10, 3, 70},
                                           ScoreCase{"ExamAllRight", true, 10, 0, 100},
                                           ScoreCase{"ExamMoreWrongThanEntriesIsZero", true, 10, 12, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrillLesson, ShortListFillsItsOwnSlotsThenRepeats) {
    Lesson lesson(entries(3), {});
    lesson.drill.startLesson();
    for (std::int32_t question = 1; question <= 3; ++question) {
        SCOPED_TRACE(question);
        EXPECT_TRUE(lesson.drill.fillPhase());
        EXPECT_EQ(lesson.occupiedSlots(), question);
        // While the set fills, a new entry takes the next slot in turn, so question n sits in slot
        // n and is the one being asked.
        EXPECT_EQ(lesson.drill.activeSlot(question), lesson.drill.currentWord());
        EXPECT_EQ(lesson.view.countOf("ShowNewWord"), static_cast<std::size_t>(question));
        lesson.answerRight();
    }
    EXPECT_FALSE(lesson.drill.fillPhase()) << "question 4 is a repeat";
    EXPECT_EQ(lesson.view.countOf("AddSuggestion"), 3u);
    // A repeat ends with three calls, ClearNewWord, ShowQuestion and ResetInput, so the third from
    // the end shows that the preview was cleared.
    EXPECT_EQ(lesson.view.calls[lesson.view.calls.size() - 3], "ClearNewWord");
    while (lesson.drill.lessonActive()) {
        for (std::int32_t slot = 4; slot <= kSlotCount; ++slot) {
            // With three entries there is nothing to put into slots 4 and up, and they must stay
            // free for the rest of the lesson.
            ASSERT_EQ(lesson.drill.activeSlot(slot), nullptr);
        }
        lesson.answerRight();
    }
    // Three entries at five right answers each, with no mistakes: 3 * 5 = 15 questions.
    EXPECT_EQ(lesson.drill.shown(), 15);
}

TEST(DrillLesson, LongListRefillsFreedSlotsUntilSevenRemain) {
    Lesson lesson(entries(20), {});
    lesson.drill.startLesson();
    // The start brings in one entry and each of these seven answers one more, so eight slots are
    // full. Question eight is itself a new entry, which is why the fill phase lasts until the next
    // answer.
    for (int answer = 1; answer <= 7; ++answer) {
        lesson.answerRight();
    }
    EXPECT_EQ(lesson.occupiedSlots(), 8);
    EXPECT_EQ(lesson.view.countOf("AddSuggestion"), 8u);
    EXPECT_TRUE(lesson.drill.fillPhase());
    lesson.answerRight();
    EXPECT_FALSE(lesson.drill.fillPhase());

    bool sevenReached = false;
    while (lesson.drill.lessonActive()) {
        const std::size_t before = lesson.view.calls.size();
        const std::int32_t remaining = lesson.drill.remaining();
        lesson.answerRight();
        const bool broughtIn = lesson.view.countOf("AddSuggestion", before) == 1;
        if (!lesson.drill.lessonActive()) {
            break;
        }
        // True when this answer completed an entry while at least eight were left. Going from 9 to
        // 8 remaining must bring a new entry in; going from 8 to 7 must not.
        if (remaining >= 8 && lesson.drill.remaining() < remaining) {
            // The freed slot is refilled at once while 8 or more entries remain, and only then.
            EXPECT_EQ(broughtIn, lesson.drill.remaining() >= 8);
        }
        sevenReached = sevenReached || lesson.drill.remaining() <= 7;
        if (sevenReached) {
            ASSERT_FALSE(broughtIn);
            // From seven on, freed slots stay empty, so the set is exactly what is left to learn.
            ASSERT_EQ(lesson.occupiedSlots(), lesson.drill.remaining());
        } else {
            ASSERT_EQ(lesson.occupiedSlots(), 8);
        }
    }
    // Makes sure the loop really reached the last stage and did not end with those assertions
    // unused.
    EXPECT_TRUE(sevenReached);
    EXPECT_EQ(lesson.view.countOf("AddSuggestion"), 20u);
    EXPECT_EQ(lesson.drill.shown(), 100);
}

// The repeat draw skips free slots and the phrase just asked; the new-entry draw chooses only among
// entries never brought in.
TEST(DrillLesson, DrawsAskTheSourceAsTheRulesSay) {
    Lesson lesson(entries(2), {});
    // Set before startLesson, because starting the lesson already takes the first draw.
    lesson.random.script = {0, 0, 5, 1, 0};
    lesson.drill.startLesson();
    lesson.answerRight();
    lesson.answerRight();
    // The trace: draws below 2 and below 1 pick the two new entries. The first repeat draw gives
    // 5, which is slot 6 and free; the next gives 1, slot 2, the entry just asked; the last gives
    // 0, slot 1, which is accepted. Draws count from 0 and slots from 1.
    EXPECT_EQ(lesson.random.bounds, (std::vector<std::uint32_t>{2, 1, 8, 8, 8}));
    EXPECT_TRUE(lesson.random.script.empty());
    EXPECT_EQ(lesson.drill.currentWord(), lesson.drill.activeSlot(1));
    EXPECT_FALSE(lesson.drill.fillPhase());
}

TEST(DrillLesson, NewEntryDrawNarrowsWithEveryEntryBroughtIn) {
    Lesson lesson(entries(20), {.exam = true});
    lesson.drill.startLesson();
    for (int answer = 1; answer <= 7; ++answer) {
        lesson.answerRight();
    }
    // Eight questions, eight draws: the start plus seven answers. The bound is the number of
    // entries not yet brought in, 20 down to 13, and no repeat draw mixes in while the set fills.
    EXPECT_EQ(lesson.random.bounds, (std::vector<std::uint32_t>{20, 19, 18, 17, 16, 15, 14, 13}));
}

struct CaseRow {
    const char* name;
    const char* translation;
    const char* answer;
    bool right;
};

class DrillLetterCase : public ::testing::TestWithParam<CaseRow> {};

TEST_P(DrillLetterCase, AnswerIsJudgedIgnoringLetterCaseOnly) {
    const CaseRow& row = GetParam();
    Lesson lesson({std::string("w\t") + row.translation}, {});
    lesson.drill.startLesson();
    lesson.drill.checkAnswer(row.answer);
    // The lesson is fresh, so one answer shows up either as a hit or as a mistake; checking both
    // makes sure it is not counted twice or lost.
    EXPECT_EQ(lesson.drill.mistakes(), row.right ? 0 : 1);
    EXPECT_EQ(lesson.currentHits(), row.right ? 1 : 0);
}

// Besides letter case nothing is forgiven by default: a trailing or inner space, a missing last
// letter and "е" typed for "ё" are all mistakes. Capital "Ё" gets its own rows because it must
// fold to "ё".
INSTANTIATE_TEST_SUITE_P(Cases, DrillLetterCase,
                         ::testing::Values(CaseRow{"Same", "дом", "дом", true},
                                           CaseRow{"CyrillicCapitalsTyped", "дом", "ДОМ", true},
                                           CaseRow{"CyrillicCapitalsInFile", "ДоМ", "дом", true},
                                           CaseRow{"CapitalYoTyped", "ёлка", "Ёлка", true},
                                           CaseRow{"CapitalYoInFile", "Ёж", "ёЖ", true},
                                           CaseRow{"YeIsNoYo", "ёлка", "елка", false},
                                           CaseRow{"LatinCapitals", "House", "hOUSE", true},
                                           CaseRow{"TrailingSpaceCounts", "дом", "дом ", false},
                                           CaseRow{"InnerSpaceCounts", "ab", "a b", false},
                                           CaseRow{"EmptyAnswer", "дом", "", false},
                                           CaseRow{"PrefixOnly", "дома", "дом", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrillLesson, TranslationIsLowerCasedFromItsFirstAnswerOn) {
    Lesson lesson({"w\tДОМ\tЗ1\tЗ2"}, {.showLastWord = true});
    lesson.drill.startLesson();
    EXPECT_EQ(lesson.view.last("ShowNewWord"), "ShowNewWord: Новое слово: w   |ДОМ З1 З2  ")
        << "the preview keeps the file's case";
    // The input check already ignores case before any answer has lower-cased the shown text, and
    // it still does afterwards.
    EXPECT_TRUE(lesson.drill.isActiveTranslation("дОм"));

    lesson.answerWrong();
    // The translation appears in small letters from here on, while the notes "З1" and "З2" keep
    // the case of the file.
    EXPECT_EQ(lesson.view.last("ShowMessage"), "ShowMessage: Правильный ответ: w - дом З1 З2\nВаш ответ: #");
    EXPECT_EQ(lesson.view.last("ShowLastEntry"), "ShowLastEntry: w - дом З1 З2");
    EXPECT_EQ(lesson.drill.currentWord()->translation(), "ДОМ") << "the entry itself stays as read";
    EXPECT_TRUE(lesson.drill.isActiveTranslation("ДоМ"));
}

// Each row carries a whole list line, so a case can choose how the file spells the word
// independently of how the answer is typed.
struct Utf8AnswerRow {
    const char* name;
    const char* line;
    const char* answer;
    bool right;
    const char* shownTranslation; // in the correct-answer box after a wrong answer
};

class DrillUtf8Answers : public ::testing::TestWithParam<Utf8AnswerRow> {};

// A UTF-8 list: answers compared after NFC and Unicode case folding, and the translation shown in small
// letters by Unicode's rules.
TEST_P(DrillUtf8Answers, JudgedAndShownByUnicodeRules) {
    const Utf8AnswerRow& row = GetParam();
    Lesson lesson({row.line}, {.utf8File = true});
    lesson.drill.startLesson();
    // Asked before the answer is given, because the live check on the input and the final
    // judgement must agree on the same text.
    EXPECT_EQ(lesson.drill.isActiveTranslation(row.answer), row.right);
    lesson.drill.checkAnswer(row.answer);
    EXPECT_EQ(lesson.drill.mistakes(), row.right ? 0 : 1);
    // Forces the correct-answer box even in rows whose answer was right. The lesson still runs,
    // since one hit of five does not finish the entry.
    lesson.answerWrong();
    EXPECT_EQ(lesson.view.last("ShowMessage"),
              std::string("ShowMessage: Правильный ответ: w - ") + row.shownTranslation + "  \nВаш ответ: #");
}

// The last letter of the Greek word has a special final form, so lower-casing must give "ς" there,
// while folding treats it as equal to "σ". The decomposed row has "e" plus a combining accent in
// the file and must match and be shown as the single letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrillUtf8Answers,
    ::testing::Values(Utf8AnswerRow{"GreekCapitalsInFile", "w\tΣΚΎΛΟΣ", "σκύλος", true, "σκύλος"},
                      Utf8AnswerRow{"GreekCapitalsTyped", "w\tσκύλος", "ΣΚΎΛΟΣ", true, "σκύλος"},
                      Utf8AnswerRow{"DecomposedInFile", "w\tcafe\u0301", "CAF\u00c9", true, "caf\u00e9"},
                      Utf8AnswerRow{"UkrainianYi", "w\tЇжак", "їжак", true, "їжак"},
                      Utf8AnswerRow{"YeIsNoYo", "w\tЁж", "еж", false, "ёж"},
                      Utf8AnswerRow{"AccentMissing", "w\tcafé", "cafe", false, "café"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrillLesson, IsActiveTranslationCoversTheWholeSetOnly) {
    Lesson lesson({"a\tone", "b\ttwo", "c\tthree"}, {});
    EXPECT_FALSE(lesson.drill.isActiveTranslation("one")) << "no lesson, empty set";
    lesson.drill.startLesson();
    // The start brought in one entry and these two answers bring in the others, so all three are
    // in the set with one still unanswered.
    lesson.answerRight();
    lesson.answerRight();
    ASSERT_EQ(lesson.occupiedSlots(), 3);
    for (const char* text : {"one", "TWO", "Three"}) {
        EXPECT_TRUE(lesson.drill.isActiveTranslation(text)) << text;
    }
    // The text has to match as a whole: neither a beginning of an answer nor an answer with a
    // trailing space counts.
    EXPECT_FALSE(lesson.drill.isActiveTranslation("thre"));
    EXPECT_FALSE(lesson.drill.isActiveTranslation("one "));
    runLesson(lesson);
    EXPECT_FALSE(lesson.drill.isActiveTranslation("one")) << "learned entries leave the set";
}

TEST(DrillLesson, AnswersAreIgnoredWhileNoLessonRuns) {
    Lesson lesson(entries(2), {.showLastWord = true});
    lesson.drill.checkAnswer("t0");
    EXPECT_TRUE(lesson.view.calls.empty());
    EXPECT_EQ(lesson.drill.shown(), 0);

    lesson.drill.startLesson();
    runLesson(lesson);
    // Copied, so the whole record can be compared after the two late answers and not just its
    // length.
    const auto calls = lesson.view.calls;
    const std::int32_t shown = lesson.drill.shown();
    lesson.drill.checkAnswer("#");
    // The current word survives a normal end of lesson, so its right answer can still be tried.
    // Both a wrong and a right answer must leave the window, the counters and the stored record
    // alone.
    lesson.drill.checkAnswer(std::string(lesson.drill.currentWord()->translation()));
    EXPECT_EQ(lesson.view.calls, calls);
    EXPECT_EQ(lesson.drill.shown(), shown);
    EXPECT_EQ(lesson.drill.mistakes(), 0);
    EXPECT_EQ(lesson.progress.currentProgress()->lessons, 1) << "no second score";
}

TEST(DrillLesson, ReleaseEndsARunningLesson) {
    Lesson lesson(entries(12), {});
    lesson.drill.startLesson();
    for (int answer = 0; answer < 10; ++answer) {
        lesson.answerRight();
    }
    lesson.drill.release();
    EXPECT_FALSE(lesson.drill.lessonActive());
    // Unlike a lesson that ends by itself, a released one has no current word, so rightAnswer must
    // not be called until the next start.
    EXPECT_EQ(lesson.drill.currentWord(), nullptr);
    EXPECT_EQ(lesson.occupiedSlots(), 0);
    EXPECT_FALSE(lesson.drill.isActiveTranslation("t0"));
    const std::size_t calls = lesson.view.calls.size();
    lesson.drill.checkAnswer("#");
    EXPECT_EQ(lesson.view.calls.size(), calls);

    lesson.drill.startLesson();
    EXPECT_EQ(lesson.drill.remaining(), 12);
    EXPECT_EQ(lesson.drill.shown(), 1);
    EXPECT_TRUE(lesson.drill.fillPhase());
    // The same drill begins again from nothing: 12 entries at 5 answers each make 60, so no hits
    // from the released lesson carry over.
    EXPECT_EQ(runLesson(lesson), 60u);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> lines;
    std::int32_t learnCount;
    const char* message;
};

class DrillRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DrillRefusal, NoLessonCanStartAndTheReasonIsGiven) {
    const RefusalCase& c = GetParam();
    Lesson lesson(c.lines, {.learnCount = c.learnCount});
    // The refusal is worked out from the list alone, without starting the drill. The test does not
    // call startLesson either, so the drill must stay inactive and silent.
    const std::optional<LessonRefusal> refusal = lessonRefusal(lesson.list);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusalText(*refusal), QString::fromUtf8(c.message));
    EXPECT_FALSE(lesson.drill.lessonActive());
    lesson.drill.checkAnswer("t0");
    EXPECT_TRUE(lesson.view.calls.empty()) << "an answer without a lesson is ignored";
}

// A plain TEST can share the name with the parameterized suite, because instantiated tests are
// registered under "Cases/DrillRefusal". One entry and a learnCount of 1 is the smallest lesson
// possible.
TEST(DrillRefusal, RunnableListHasNoRefusal) {
    Lesson lesson({"a\tb"}, {.learnCount = 1});
    EXPECT_EQ(lessonRefusal(lesson.list), std::nullopt);
}

constexpr const char* kEmptyList = "В этом списке нет ни одного слова, урок не начат.";

// Both files load without an error, or the Lesson constructor would throw. What refuses the lesson
// is that a file with nothing, or with comment lines alone, yields no entries.
INSTANTIATE_TEST_SUITE_P(Cases, DrillRefusal,
                         ::testing::Values(RefusalCase{"EmptyFile", {}, 5, kEmptyList},
                                           RefusalCase{"CommentsOnly", {";one", ";two"}, 5, kEmptyList}),
                         [](const auto& info) { return std::string(info.param.name); });

// With learnCount 1 the set can still be filling when nothing is left to bring in: three entries, the
// first answered wrong, the other two right.
TEST(DrillLesson, LearnCountOneEndsWhenTheFillingRunsDry) {
    Lesson lesson(entries(3), {.learnCount = 1});
    lesson.drill.startLesson();
    // Kept to recognise the entry later; the list is not changed during the lesson, so the pointer
    // stays good.
    const WordEntry* first = lesson.drill.currentWord();
    lesson.answerWrong();
    lesson.answerRight();
    EXPECT_TRUE(lesson.drill.fillPhase());
    lesson.answerRight();
    EXPECT_EQ(lesson.drill.remaining(), 1);
    EXPECT_TRUE(lesson.drill.lessonActive()) << "the first entry is asked again";
    EXPECT_EQ(lesson.drill.currentWord(), first);
    EXPECT_FALSE(lesson.drill.fillPhase());
    lesson.answerRight();
    EXPECT_FALSE(lesson.drill.lessonActive());
    // The questions are the first entry, the second, the third and the first again. The second and
    // third are learned by one answer each, and the score is (3 - 1) * 100 / 3 = 66.
    EXPECT_EQ(lesson.drill.shown(), 4);
    EXPECT_EQ(lesson.firstScore(), 66);
}

// When only entries of the phrase just asked are left in the set, any of them is asked.
TEST(DrillLesson, RepeatedPhrasesDoNotStallTheLesson) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // Once "other" is learned, or before it is drawn, the set may hold nothing but "same", and
        // a draw that insisted on a different phrase would not finish. Which order arises depends
        // on the seed, hence twenty of them.
        Lesson lesson({"same\tone", "same\ttwo", "same\tthree", "other\tfour"},
                      {.learnCount = 3, .seed = seed});
        lesson.drill.startLesson();
        EXPECT_LT(runLesson(lesson), kAnswerCap);
        // Four entries at three right answers each; equal phrases are still counted as separate
        // entries.
        EXPECT_EQ(lesson.drill.shown(), 12);
        EXPECT_EQ(lesson.firstScore(), 100);
    }
}

// Checks the lesson's invariants after an answer; `previous` is the phrase asked before it.
class InvariantChecker {
public:
    // Keeps a reference, so the lesson must outlive the checker. `duplicates` tells it that
    // phrases may repeat in the list, which loosens the rule against asking the same phrase twice
    // in a row.
    InvariantChecker(Lesson& lesson, bool duplicates) : m_lesson(lesson), m_duplicates(duplicates) {}

    // Takes the set as the lesson's start made it.
    void begin() {
        // Must run after startLesson and before the first answer. With learnCount 1 the first
        // answer can already finish the entry asked; had it not been noted here, it would not be
        // counted as learned and the check on remaining() would fail.
        for (std::int32_t slot = 1; slot <= kSlotCount; ++slot) {
            if (const WordEntry* entry = m_lesson.drill.activeSlot(slot)) {
                m_inSetBefore.insert(entry);
            }
        }
    }

    // Call once after each answer, with the phrase that was asked and the number of window calls
    // taken before answering. A failed ASSERT leaves just this function, so the caller has to look
    // for a fatal failure itself.
    void afterAnswer(std::string_view previous, std::size_t callsBefore) {
        const Drill& drill = m_lesson.drill;
        const std::int32_t learnCount = m_lesson.options.learnCount;
        std::set<const WordEntry*> inSet;
        for (std::int32_t slot = 1; slot <= kSlotCount; ++slot) {
            if (const WordEntry* entry = drill.activeSlot(slot)) {
                ASSERT_TRUE(inSet.insert(entry).second) << "an entry in two slots";
                ASSERT_LE(slot, m_lesson.list.count()) << "a slot beyond the list's size";
            }
        }
        // Entries leave the set only when learned, and never come back.
        for (const WordEntry* entry : inSet) {
            ASSERT_FALSE(m_learned.contains(entry)) << "a learned entry came back into the set";
            ASSERT_GE(drill.hits(slotOf(entry)), 0);
            // Reaching learnCount takes an entry out of the set, so one still in a slot has fewer
            // hits than that.
            ASSERT_LT(drill.hits(slotOf(entry)), learnCount);
        }
        // Learned entries are found by comparison: whatever was in a slot before this answer and
        // is in none now has left for good.
        for (const WordEntry* entry : m_inSetBefore) {
            if (!inSet.contains(entry)) {
                m_learned.insert(entry);
            }
        }
        m_inSetBefore = inSet;
        const auto learned = static_cast<std::int32_t>(m_learned.size());
        // Holds in one-way lessons, where an entry is one item. Both ways, remaining() starts at
        // twice the size of the list.
        ASSERT_EQ(drill.remaining(), m_lesson.list.count() - learned);
        // The last status shown must match what the drill would say now, so a counter changed
        // after the window was updated is caught here.
        ASSERT_EQ(m_lesson.view.last("ShowStatus"), "ShowStatus: " + utf8(drill.statusText()));
        if (!drill.lessonActive()) {
            ASSERT_TRUE(inSet.empty());
            // The checks below need a question on screen, and there is none once the lesson is
            // over.
            return;
        }
        ASSERT_TRUE(inSet.contains(drill.currentWord()));
        const bool broughtIn = m_lesson.view.countOf("AddSuggestion", callsBefore) == 1;
        // A short list may bring entries in with fewer than eight left while it is still filling,
        // so the limit applies after the fill phase alone. The flag read here is still the one
        // from the previous answer.
        ASSERT_FALSE(broughtIn && m_fillEnded && drill.remaining() < 8) << "a new entry after seven remain";
        // Once set, the flag stays set, so the next line fails if the drill ever reports filling
        // again.
        m_fillEnded = m_fillEnded || !drill.fillPhase();
        ASSERT_EQ(drill.fillPhase(), !m_fillEnded) << "the fill phase came back";
        // The rule covers repeats. A new entry may happen to share the phrase just asked, and a
        // single entry left has to be asked again.
        if (!broughtIn && drill.remaining() > 1) {
            const bool otherPhraseInSet = std::any_of(
                inSet.begin(), inSet.end(), [&](const WordEntry* e) { return e->phrase() != previous; });
            // The same phrase may follow itself in just one case: the list has repeated phrases
            // and no slot holds a different one.
            ASSERT_TRUE(drill.currentWord()->phrase() != previous || (m_duplicates && !otherPhraseInSet))
                << "the same phrase twice in a row";
        }
    }

private:
    std::int32_t slotOf(const WordEntry* entry) const {
        for (std::int32_t slot = 1; slot <= kSlotCount; ++slot) {
            if (m_lesson.drill.activeSlot(slot) == entry) {
                return slot;
            }
        }
        // Not reached by the checker itself, which passes entries it has just read from the slots;
        // 0 is no valid slot number.
        return 0;
    }

    Lesson& m_lesson;
    bool m_duplicates;
    // Latches when the fill phase is first seen to be over.
    bool m_fillEnded = false;
    std::set<const WordEntry*> m_inSetBefore;
    std::set<const WordEntry*> m_learned;
};

TEST(DrillLesson, RandomLessonsKeepTheirInvariantsAndEnd) {
    const std::array<int, 10> sizes = {1, 2, 3, 5, 7, 8, 9, 13, 20, 40};
    const std::array<std::int32_t, 4> learnCounts = {1, 2, 3, 5};
    for (std::uint64_t seed = 0; seed < 400 && !HasFailure(); ++seed) {
        // Shapes the lesson and decides the answers, apart from the drill's own generator. Both
        // start from the same seed, so the number in the trace identifies the whole lesson.
        std::mt19937_64 shape(seed);
        const int size = sizes[shape() % sizes.size()];
        const bool duplicates = shape() % 3 == 0;
        const bool exam = shape() % 2 == 0;
        const double wrongRate = std::array<double, 3>{0.0, 0.2, 0.4}[shape() % 3];
        // Filled by position: exam, learnCount, showLastWord, seed. Braced initializers are
        // evaluated from left to right, so the draws from `shape` keep their order.
        const LessonSetup setup{exam, learnCounts[shape() % learnCounts.size()], shape() % 2 == 0, seed};
        SCOPED_TRACE(::testing::Message()
                     << "seed " << seed << ", " << size << " entries, LearnCount " << setup.learnCount
                     << (exam ? ", exam" : ", training") << (duplicates ? ", repeated phrases" : ""));
        std::vector<std::string> lines;
        for (int i = 0; i < size; ++i) {
            // With duplicates, up to 40 entries share three phrases while their translations stay
            // distinct, so a right answer still fits one entry.
            const int phrase = duplicates ? static_cast<int>(shape() % 3) : i;
            lines.push_back("p" + std::to_string(phrase) + "\tt" + std::to_string(i));
        }
        Lesson lesson(lines, setup);
        InvariantChecker checker(lesson, duplicates);
        lesson.drill.startLesson();
        checker.begin();
        std::bernoulli_distribution wrong(wrongRate);
        int wrongAnswers = 0;
        std::size_t answers = 0;
        for (; lesson.drill.lessonActive() && answers < kAnswerCap; ++answers) {
            // Copied before answering, because the answer moves the drill on to another word.
            const std::string previous(lesson.drill.currentWord()->phrase());
            const std::size_t callsBefore = lesson.view.calls.size();
            // The question now open is already counted as shown, so the count is one ahead of the
            // answers given.
            ASSERT_EQ(lesson.drill.shown(), static_cast<std::int32_t>(answers) + 1);
            if (wrong(shape)) {
                ++wrongAnswers;
                lesson.answerWrong();
            } else {
                lesson.answerRight();
            }
            checker.afterAnswer(previous, callsBefore);
            // Leaves the test at the first broken rule; without it the loop would go on after a
            // failed check in afterAnswer.
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_LT(answers, kAnswerCap) << "the lesson did not end";
        EXPECT_EQ(lesson.drill.remaining(), 0);
        EXPECT_EQ(lesson.drill.mistakes(), wrongAnswers);
        if (exam) {
            // Holds whatever the number of mistakes, since a wrong exam answer also uses up a
            // showing.
            EXPECT_EQ(lesson.drill.shown(), size * setup.learnCount);
        }
        // For example, 7 entries with 3 wrong answers give 4 * 100 / 7 = 57. More mistakes than
        // entries are held at 0.
        const int expected = std::max(size - wrongAnswers, 0) * 100 / size;
        EXPECT_EQ(lesson.firstScore(), expected);
    }
}

// Everything the lesson shows is today's with the two columns exchanged.
TEST(DrillDirections, ReverseLessonAsksTheTranslationAndWantsThePhrase) {
    Lesson lesson({"w\tДом\tn1\tn2"},
                  {.learnCount = 2, .showLastWord = true, .directions = DirectionMode::TranslationToPhrase});
    lesson.drill.startLesson();
    EXPECT_EQ(lesson.view.calls, (std::vector<std::string>{
                                     "ShowStatus: Совершено ошибок 0. Осталось выучить слов 1",
                                     "AddSuggestion: w",
                                     "ShowNewWord: Новое слово: Дом   |w n1 n2  ",
                                     "ShowQuestion: Дом (правильных ответов 0)",
                                     "ResetInput",
                                 }));
    EXPECT_EQ(lesson.drill.currentDirection(), Direction::TranslationToPhrase);
    EXPECT_TRUE(lesson.drill.isActiveTranslation("W"));
    EXPECT_FALSE(lesson.drill.isActiveTranslation("дом")) << "the translation is the question now";

    std::size_t before = lesson.view.calls.size();
    // The text is the entry's own translation, which would be right in the forward direction, so
    // this shows that the expected column really changed.
    lesson.drill.checkAnswer("дом");
    EXPECT_EQ(lesson.view.since(before), (std::vector<std::string>{
                                             "ShowMessage: Правильный ответ: Дом - w n1 n2\nВаш ответ: дом",
                                             "ShowStatus: Совершено ошибок 1. Осталось выучить слов 1",
                                             "ShowLastEntry: Дом - w n1 n2",
                                             "ClearNewWord",
                                             "ShowQuestion: Дом (правильных ответов 0)",
                                             "ResetInput",
                                         }));
    // The mistake left the hits at 0, so two right answers, "w" and then "W", are needed to reach
    // learnCount 2 and end the lesson.
    lesson.drill.checkAnswer("w");
    before = lesson.view.calls.size();
    lesson.drill.checkAnswer("W");
    EXPECT_EQ(lesson.view.since(before),
              (std::vector<std::string>{
                  "RemoveSuggestion: w",
                  "EndLesson",
                  "ShowMessage: Тренировка закончена.\r\nУровень знания новых слов: 0%",
                  "ShowStatus: Совершено ошибок 1. Осталось выучить слов 0",
                  "ShowLastEntry: Дом - w n1 n2",
              }));
}

// Dictation asks the phrase by ear: the question line never shows it, the preview shows it with its
// translation, and the phrase is the answer.
TEST(DrillDirections, DictationHidesThePhraseAndWantsIt) {
    // The gaps in the string are real tab characters that separate the columns; an editor that
    // turns them into spaces would break the entry.
    Lesson lesson({"Haus	дом	n1	n2"},
                  {.learnCount = 2, .showLastWord = true, .directions = DirectionMode::Dictation});
    lesson.drill.startLesson();
    EXPECT_EQ(lesson.view.calls, (std::vector<std::string>{
                                     "ShowStatus: Совершено ошибок 0. Осталось выучить слов 1",
                                     "AddSuggestion: Haus",
                                     "ShowNewWord: Новое слово: Haus   |дом n1 n2  ",
                                     "ShowQuestion: На слух (правильных ответов 0)",
                                     "ResetInput",
                                 }));
    EXPECT_EQ(lesson.drill.currentDirection(), Direction::Dictation);
    EXPECT_TRUE(lesson.drill.currentIsNew());
    std::size_t before = lesson.view.calls.size();
    lesson.drill.checkAnswer("Hause");
    // The box reveals what was dictated, translation first and then the phrase in small letters,
    // while the question that follows hides it again.
    EXPECT_EQ(lesson.view.since(before),
              (std::vector<std::string>{
                  "ShowMessage: Правильный ответ: дом - haus n1 n2\nВаш ответ: Hause",
                  "ShowStatus: Совершено ошибок 1. Осталось выучить слов 1",
                  "ShowLastEntry: дом - haus n1 n2",
                  "ClearNewWord",
                  "ShowQuestion: На слух (правильных ответов 0)",
                  "ResetInput",
              }));
    // The entry counts as new just for its first question; the repeat after the mistake is no
    // longer new.
    EXPECT_FALSE(lesson.drill.currentIsNew());
    lesson.drill.checkAnswer("haus");
    lesson.drill.checkAnswer("HAUS");
    EXPECT_FALSE(lesson.drill.lessonActive());
}

// Sounds from a table; counts what it was asked.
class TablePronouncer : public Pronouncer {
public:
    std::optional<std::string> phonemes(std::string_view text) override {
        // Noted before the lookup, so a word without a known sound is recorded too. Tests use an
        // empty list to prove that no sound was asked for.
        asked.emplace_back(text);
        const auto found = sounds.find(std::string(text));
        return found == sounds.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    // "Rad" and "Rat" share one sound on purpose and "Tag" differs.
    std::map<std::string, std::string> sounds{{"Rad", "r'A:t"}, {"Rat", "r'A:t"}, {"Tag", "t'A:k"}};
    std::vector<std::string> asked;
};

struct HomophoneCase {
    const char* name;
    const char* answer;
    bool right;
    // Last and true by default, so a row mentions it just when it runs without a pronouncer.
    bool pronouncer = true;
};

class DrillHomophones : public testing::TestWithParam<HomophoneCase> {};

// Only the dictation of "Rad" is asked: one entry in a list with two others.
TEST_P(DrillHomophones, AnotherEntrySoundingTheSameIsRight) {
    Lesson lesson({"Rad	wheel", "Rat	council", "Tag	day", "Rad; Fahrrad	bicycle"},
                  {.learnCount = 1, .directions = DirectionMode::Dictation});
    TablePronouncer pronouncer;
    if (GetParam().pronouncer) {
        lesson.drill.pronounceWith(&pronouncer);
    }
    // Four entries make the first draw one below 4, and its highest value, 3, picks the first
    // line. The assertion after the start confirms it, and its exact phrase also tells that entry
    // from "Rad; Fahrrad".
    lesson.random.script = {3};
    lesson.drill.startLesson();
    ASSERT_EQ(lesson.drill.currentWord()->phrase(), "Rad");
    lesson.drill.checkAnswer(GetParam().answer);
    EXPECT_EQ(lesson.drill.mistakes(), GetParam().right ? 0 : 1);
}

// "Tag" is an entry with another sound, while "Rant" is no entry at all. The last row repeats the
// homophone without a pronouncer, where just the asked phrase itself is right.
INSTANTIATE_TEST_SUITE_P(Cases, DrillHomophones,
                         testing::Values(HomophoneCase{"theAskedPhrase", "rad", true},
                                         HomophoneCase{"homophone", "rat", true},
                                         HomophoneCase{"otherSound", "Tag", false},
                                         HomophoneCase{"noEntry", "Rant", false},
                                         HomophoneCase{"noSynthesizer", "Rat", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reverse direction wants the phrase as well, but there the question is the written
// translation, so a word that merely sounds the same is wrong and no sound is looked up.
TEST(DrillHomophones, OnlyDictationAsksHowWordsSound) {
    Lesson lesson({"Rad	wheel", "Rat	council"},
                  {.learnCount = 1, .directions = DirectionMode::TranslationToPhrase});
    TablePronouncer pronouncer;
    lesson.drill.pronounceWith(&pronouncer);
    lesson.random.script = {1};
    lesson.drill.startLesson();
    ASSERT_EQ(lesson.drill.currentWord()->phrase(), "Rad");
    lesson.drill.checkAnswer("Rat");
    EXPECT_EQ(lesson.drill.mistakes(), 1);
    EXPECT_TRUE(pronouncer.asked.empty());
}

// A phrase of the list is no typo in a dictation that takes homophones: Enter may confirm it.
TEST(DrillHomophones, AnyPhraseOfTheListIsWorthJudging) {
    Lesson lesson({"Rad\twheel", "Rat\tcouncil", "Tag; Tages\tday"}, {.directions = DirectionMode::Dictation});
    TablePronouncer pronouncer;
    lesson.drill.startLesson();
    const std::string asked(lesson.drill.currentWord()->phrase());
    // The seed decides which entry comes first, so the test picks a phrase that is not the one
    // asked; when "Tag; Tages" is asked, "Rat" serves.
    const std::string other = asked == "Rat" ? "Rad" : "Rat";
    EXPECT_FALSE(lesson.drill.isActiveTranslation(other)) << "without a synthesizer only the items in play";
    // Attached in the middle of a lesson, and the very next check already accepts the other
    // phrases.
    lesson.drill.pronounceWith(&pronouncer);
    EXPECT_TRUE(lesson.drill.isActiveTranslation(other));
    // A single alternative of a phrase is enough, in any letter case.
    EXPECT_TRUE(lesson.drill.isActiveTranslation("tages"));
    EXPECT_FALSE(lesson.drill.isActiveTranslation("Raat"));
    EXPECT_TRUE(pronouncer.asked.empty()) << "marking the input costs no synthesis";
}

TEST(DrillHomophones, ATypoCostsNoSynthesis) {
    Lesson lesson({"Rad	wheel", "Rat	council"}, {.learnCount = 1, .directions = DirectionMode::Dictation});
    TablePronouncer pronouncer;
    lesson.drill.pronounceWith(&pronouncer);
    lesson.drill.startLesson();
    // No phrase is written "Raat", so the answer is judged wrong on its spelling before any sound
    // is needed.
    lesson.drill.checkAnswer("Raat");
    EXPECT_TRUE(pronouncer.asked.empty()) << "no entry is spelled, so nothing needs to be heard";
}

// Both ways, each entry is two items, each counted, brought in and previewed as an entry is one way.
TEST(DrillDirections, BothWaysAsksEveryEntryInEachDirection) {
    Lesson lesson(entries(3), {.learnCount = 2, .directions = DirectionMode::BothWays});
    lesson.drill.startLesson();
    EXPECT_EQ(lesson.drill.remaining(), 6);
    EXPECT_EQ(lesson.view.calls.front(), "ShowStatus: Совершено ошибок 0. Осталось выучить слов 6");
    // Pairs the entry with its direction, so six distinct pairs from three entries prove that both
    // directions of each were asked.
    std::set<std::pair<const WordEntry*, Direction>> asked;
    std::size_t answers = 0;
    for (; lesson.drill.lessonActive() && answers < kAnswerCap; ++answers) {
        asked.insert({lesson.drill.currentWord(), lesson.drill.currentDirection()});
        if (answers == 0) {
            lesson.answerWrong();
        } else {
            lesson.answerRight();
        }
    }
    EXPECT_EQ(asked.size(), 6u);
    EXPECT_EQ(lesson.view.countOf("ShowNewWord"), 6u) << "a preview for each item";
    EXPECT_EQ(lesson.view.countOf("AddSuggestion"), 6u);
    EXPECT_EQ(lesson.view.countOf("RemoveSuggestion"), 6u);
    // The share is one item, not one entry: (6 - 1) * 100 / 6 = 83.
    EXPECT_EQ(lesson.firstScore(), 83) << "six items, one mistake";
}

TEST(DrillDirections, BothWaysExamAsksEachItemLearnCountTimes) {
    Lesson lesson(entries(4), {.exam = true, .learnCount = 3, .directions = DirectionMode::BothWays});
    lesson.drill.startLesson();
    runLesson(lesson, 2);
    EXPECT_EQ(lesson.drill.shown(), 4 * 2 * 3);
    // (8 - 2) * 100 / 8 = 75, with the two mistakes adding no questions to the 24 showings.
    EXPECT_EQ(lesson.firstScore(), 75) << "eight items, two mistakes";
}

// The other direction of the entry just asked would show the answer just given, so it does not follow
// while another entry is in play.
TEST(DrillDirections, BothWaysNeverAsksAnEntryTwiceInARow) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        Lesson lesson(entries(5), {.learnCount = 3, .seed = seed, .directions = DirectionMode::BothWays});
        lesson.drill.startLesson();
        while (lesson.drill.lessonActive()) {
            const WordEntry* previous = lesson.drill.currentWord();
            const std::size_t before = lesson.view.calls.size();
            lesson.answerRight();
            // Nothing follows the last answer, and an item just brought in is exempt, because it
            // may be the other direction of the same entry.
            if (!lesson.drill.lessonActive() || lesson.view.countOf("AddSuggestion", before) == 1) {
                continue;
            }
            bool otherEntryInPlay = false;
            for (std::int32_t slot = 1; slot <= kSlotCount; ++slot) {
                const WordEntry* entry = lesson.drill.activeSlot(slot);
                // Compares entries without their direction, so a slot holding the other direction
                // of the same entry does not count as another one.
                otherEntryInPlay = otherEntryInPlay || (entry != nullptr && entry != previous);
            }
            if (otherEntryInPlay && lesson.drill.remaining() > 1) {
                ASSERT_NE(lesson.drill.currentWord(), previous) << "seed " << seed;
            }
        }
    }
}

struct DirectionStatusCase {
    const char* name;
    DirectionMode mode;
    std::int32_t items;
};

class DrillItemCount : public testing::TestWithParam<DirectionStatusCase> {};

TEST_P(DrillItemCount, StatusCountsItems) {
    Lesson lesson(entries(5), {.directions = GetParam().mode});
    lesson.drill.startLesson();
    EXPECT_EQ(lesson.drill.itemCount(), GetParam().items);
    EXPECT_EQ(lesson.drill.remaining(), GetParam().items);
    // Without mistakes each item takes the default learnCount of 5 answers: 25 one way and 50 both
    // ways.
    EXPECT_EQ(runLesson(lesson), static_cast<std::size_t>(GetParam().items) * 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrillItemCount,
    testing::Values(DirectionStatusCase{"Forward", DirectionMode::PhraseToTranslation, 5},
                    DirectionStatusCase{"Reverse", DirectionMode::TranslationToPhrase, 5},
                    DirectionStatusCase{"BothWays", DirectionMode::BothWays, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// Alternatives both ways: any one is right, the input is bold for it, and the box shows the column whole.
TEST(DrillAlternatives, AnyAlternativeIsRightInEitherDirection) {
    for (const DirectionMode mode :
         {DirectionMode::PhraseToTranslation, DirectionMode::TranslationToPhrase}) {
        const bool reverse = mode == DirectionMode::TranslationToPhrase;
        // The alternatives are put into whichever column is the answer, so "cat" is the question
        // in both modes and the same expectations serve both.
        Lesson lesson({reverse ? "кошка; кот\tcat" : "cat\tкошка; кот"},
                      {.learnCount = 3, .directions = mode});
        lesson.drill.startLesson();
        EXPECT_TRUE(lesson.drill.isActiveTranslation("кот"));
        EXPECT_TRUE(lesson.drill.isActiveTranslation("Кошка"));
        EXPECT_TRUE(lesson.drill.isActiveTranslation("кошка; кот"));
        // Two different alternatives add up as hits of the same item. With learnCount 3 it is
        // still in play for the wrong answer that opens the box.
        lesson.drill.checkAnswer("кот");
        lesson.drill.checkAnswer("кошка");
        EXPECT_EQ(lesson.drill.mistakes(), 0);
        lesson.drill.checkAnswer("кошки");
        EXPECT_EQ(lesson.view.last("ShowMessage"),
                  "ShowMessage: Правильный ответ: cat - кошка; кот  \nВаш ответ: кошки");
    }
}

// The options apply from the next answer: an item in play is compared by the new rules at once.
TEST(DrillAlternatives, ChangedRulesHoldFromTheNextAnswer) {
    Lesson lesson({"w\tёлка"}, {});
    lesson.drill.startLesson();
    // By default the two letters differ; this fixes the starting point, so the change below is
    // what makes the answer right.
    EXPECT_FALSE(lesson.drill.isActiveTranslation("елка"));
    lesson.rules.answers.yoIsYe = true;
    // Changing the rules object is followed by this call, which tells the drill to apply the new
    // comparison to the items already in play.
    lesson.drill.answerRulesChanged();
    EXPECT_TRUE(lesson.drill.isActiveTranslation("елка"));
    lesson.drill.checkAnswer("Елка");
    EXPECT_EQ(lesson.drill.mistakes(), 0);
}

struct PureScoreCase {
    const char* name;
    LessonTally tally;
    std::int32_t score;
};

class LessonScoreOf : public ::testing::TestWithParam<PureScoreCase> {};

TEST_P(LessonScoreOf, WholePercentRoundedDown) {
    EXPECT_EQ(lessonScore(GetParam().tally), GetParam().score);
}

// Training ignores `shown` and divides by the entries. An exam divides by shown / learnCount: 20 /
// 5 = 4 entries' worth, so one mistake gives 3 * 100 / 4 = 75 even though the list has 9. The huge
// list needs 29,999,999 * 100, which is more than 32 signed bits hold, and must still give 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, LessonScoreOf,
    ::testing::Values(
        PureScoreCase{"TrainingAllKnown",
                      {.exam = false, .entries = 3, .shown = 40, .mistakes = 0, .learnCount = 5},
                      100},
        PureScoreCase{"TrainingTwoOfThree",
                      {.exam = false, .entries = 3, .shown = 40, .mistakes = 1, .learnCount = 5},
                      66},
        PureScoreCase{"TrainingMoreMistakesThanEntries",
                      {.exam = false, .entries = 2, .shown = 40, .mistakes = 7, .learnCount = 5},
                      0},
        PureScoreCase{"ExamBaseIsAskingsOverLearnCount",
                      {.exam = true, .entries = 9, .shown = 20, .mistakes = 1, .learnCount = 5},
                      75},
        PureScoreCase{
            "ExamAllRight", {.exam = true, .entries = 4, .shown = 20, .mistakes = 0, .learnCount = 5}, 100},
        PureScoreCase{"HugeListDoesNotOverflow",
                      {.exam = false, .entries = 30'000'000, .shown = 1, .mistakes = 1, .learnCount = 5},
                      99}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelo
