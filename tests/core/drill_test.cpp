#include "core/drill.h"

#include "core/text_1251.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelo {
namespace {

std::string Utf8(std::string_view text1251) {
    return ToUnicode(text1251).toStdString();
}

// Every window call in order, texts in UTF-8 so that expectations read as the user sees them.
class RecordingView : public LessonView {
public:
    void ShowQuestion(std::string_view text) override { Record("ShowQuestion: " + Utf8(text)); }
    void ShowNewWord(std::string_view header, std::string_view meaning) override {
        Record("ShowNewWord: " + Utf8(header) + "|" + Utf8(meaning));
    }
    void ClearNewWord() override { Record("ClearNewWord"); }
    void AddSuggestion(std::string_view text) override { Record("AddSuggestion: " + Utf8(text)); }
    void RemoveSuggestion(std::string_view text) override { Record("RemoveSuggestion: " + Utf8(text)); }
    void ShowStatus(std::string_view text) override { Record("ShowStatus: " + Utf8(text)); }
    void ShowLastEntry(std::string_view text) override { Record("ShowLastEntry: " + Utf8(text)); }
    void ResetInput() override { Record("ResetInput"); }
    void EndLesson() override { Record("EndLesson"); }
    void ShowMessage(std::string_view text) override {
        Record("ShowMessage: " + Utf8(text));
        activeDuringMessage.push_back(drill != nullptr && drill->LessonActive());
    }

    std::vector<std::string> Since(std::size_t from) const {
        return {calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()};
    }
    std::size_t CountOf(std::string_view prefix, std::size_t from = 0) const {
        return static_cast<std::size_t>(
            std::count_if(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(),
                          [prefix](const auto& c) { return c.starts_with(prefix); }));
    }
    std::string Last(std::string_view prefix) const {
        const auto it = std::find_if(calls.rbegin(), calls.rend(),
                                     [prefix](const auto& c) { return c.starts_with(prefix); });
        return it == calls.rend() ? std::string() : *it;
    }

    std::vector<std::string> calls;
    std::vector<bool> activeDuringMessage;
    const Drill* drill = nullptr;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
};

constexpr std::size_t kDrawCap = 10'000'000;

// Plays the given numbers first, then seeded ones; remembers every bound it was asked for.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::uint64_t seed) : m_seeded(seed) {}
    std::uint32_t Below(std::uint32_t bound) override {
        // A draw that never ends fails the test instead of hanging it.
        if (bounds.size() >= kDrawCap) {
            throw std::runtime_error("the draws do not end");
        }
        bounds.push_back(bound);
        if (script.empty()) {
            return m_seeded.Below(bound);
        }
        const std::uint32_t next = script.front();
        script.pop_front();
        return next;
    }

    std::deque<std::uint32_t> script;
    std::vector<std::uint32_t> bounds;

private:
    SeededRandom m_seeded;
};

struct LessonSetup {
    bool exam = false;
    std::int32_t learnCount = 5;
    bool showLastWord = false;
    std::uint64_t seed = 1;
};

// Entry lines p0<TAB>t0, p1<TAB>t1, ...
std::vector<std::string> Entries(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("p" + std::to_string(i) + "\tt" + std::to_string(i));
    }
    return lines;
}

// A loaded list with its progress record selected and a drill over it, ready for StartLesson.
class Lesson {
public:
    Lesson(const std::vector<std::string>& utf8Lines, const LessonSetup& setup)
        : random(setup.seed), drill(list, progress, options, view, random) {
        options.LearnCount = setup.learnCount;
        options.ShowLastWord = setup.showLastWord;
        // A list is examined once more lessons than ExamAfter are recorded; a new record has none.
        options.ExamAfter = setup.exam ? -1 : 3;
        view.drill = &drill;

        std::string text;
        for (const auto& line : utf8Lines) {
            text += Utf8To1251(line) + "\n";
        }
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        test::WriteFile(path, QByteArray::fromStdString(text));
        if (!LoadWordList(path, list, wordCount, view)) {
            throw std::runtime_error("test list does not load");
        }
        progress.SelectProgress(path, options);
    }

    std::string RightAnswer() const { return std::string(drill.CurrentWord()->Translation()); }
    void AnswerRight() { drill.CheckAnswer(RightAnswer()); }
    // "#" is no word character, so it never equals a translation.
    void AnswerWrong() { drill.CheckAnswer("#"); }

    std::int32_t OccupiedSlots() const {
        std::int32_t count = 0;
        for (std::int32_t slot = 1; slot <= kSlotCount; ++slot) {
            count += drill.ActiveSlot(slot) != nullptr ? 1 : 0;
        }
        return count;
    }
    std::uint8_t FirstScore() const { return progress.CurrentProgress()->Scores[0]; }

    QTemporaryDir dir;
    Options options;
    ProgressStore progress;
    WordList list;
    std::int32_t wordCount = 0;
    RecordingView view;
    ScriptedRandom random;
    Drill drill;
};

constexpr std::size_t kAnswerCap = 100000;

// Answers right until the lesson ends, the first `wrong` answers excepted; gives the number of answers.
std::size_t RunLesson(Lesson& lesson, int wrong = 0) {
    std::size_t answers = 0;
    for (; lesson.drill.LessonActive() && answers < kAnswerCap; ++answers) {
        if (wrong-- > 0) {
            lesson.AnswerWrong();
        } else {
            lesson.AnswerRight();
        }
    }
    return answers;
}

// A one-entry training lesson, every window call checked: the preview, four repeats allowed because
// the entry is the last one left, and the end in its order.
TEST(DrillLesson, OneEntryTrainingRunsEndToEnd) {
    Lesson lesson({"w\tДом\tn1\tn2"}, {.showLastWord = true});
    ASSERT_TRUE(lesson.drill.StartLesson());
    EXPECT_EQ(lesson.view.calls, (std::vector<std::string>{
                                     "ShowStatus: Совершено ошибок 0. Осталось выучить слов 1",
                                     "AddSuggestion: Дом",
                                     "ShowNewWord: Новое слово: w   |Дом n1 n2  ",
                                     "ShowQuestion: w (правильных ответов 0)",
                                     "ResetInput",
                                 }));
    EXPECT_TRUE(lesson.drill.LessonActive());
    EXPECT_EQ(lesson.drill.ActiveSlot(1), lesson.drill.CurrentWord());

    for (int hits = 1; hits <= 4; ++hits) {
        const std::size_t before = lesson.view.calls.size();
        lesson.drill.CheckAnswer(Utf8To1251("дОм"));
        EXPECT_EQ(lesson.view.Since(before),
                  (std::vector<std::string>{
                      "ShowStatus: Совершено ошибок 0. Осталось выучить слов 1",
                      "ShowLastEntry: w - дом n1 n2",
                      "ClearNewWord",
                      "ShowQuestion: w (правильных ответов " + std::to_string(hits) + ")",
                      "ResetInput",
                  }));
    }

    const std::size_t before = lesson.view.calls.size();
    lesson.AnswerRight();
    EXPECT_EQ(lesson.view.Since(before),
              (std::vector<std::string>{
                  "RemoveSuggestion: дом",
                  "EndLesson",
                  "ShowMessage: Тренировка закончена.\r\nУровень знания новых слов: 100%",
                  "ShowStatus: Совершено ошибок 0. Осталось выучить слов 0",
                  "ShowLastEntry: w - дом n1 n2",
              }));
    EXPECT_EQ(lesson.view.activeDuringMessage, std::vector<bool>{true})
        << "inactive only once the box closes";
    EXPECT_FALSE(lesson.drill.LessonActive());
    EXPECT_EQ(lesson.drill.Shown(), 5);
    EXPECT_EQ(lesson.drill.Remaining(), 0);
    EXPECT_EQ(lesson.OccupiedSlots(), 0);
    EXPECT_EQ(lesson.progress.CurrentProgress()->Lessons, 1);
    EXPECT_EQ(lesson.FirstScore(), 100);
}

// In exam there is no preview, the question counts showings and a wrong answer is corrected, counted
// and still brings the entry closer to its end.
TEST(DrillLesson, ExamAsksWithoutPreviewAndCountsWrongAnswers) {
    Lesson lesson({"w\tДом\tn1\tn2"}, {.exam = true, .learnCount = 2});
    ASSERT_TRUE(lesson.drill.StartLesson());
    EXPECT_EQ(lesson.view.calls, (std::vector<std::string>{
                                     "ShowStatus: Совершено ошибок 0. Осталось проверить слов 1",
                                     "AddSuggestion: Дом",
                                     "ShowQuestion: w (показа слова 0)",
                                     "ResetInput",
                                 }));
    std::size_t before = lesson.view.calls.size();
    lesson.AnswerWrong();
    EXPECT_EQ(lesson.view.Since(before), (std::vector<std::string>{
                                             "ShowMessage: Правильный ответ: w - дом n1 n2",
                                             "ShowStatus: Совершено ошибок 1. Осталось проверить слов 1",
                                             "ClearNewWord",
                                             "ShowQuestion: w (показа слова 1)",
                                             "ResetInput",
                                         }));
    before = lesson.view.calls.size();
    lesson.AnswerRight();
    EXPECT_EQ(lesson.view.Since(before), (std::vector<std::string>{
                                             "RemoveSuggestion: дом",
                                             "EndLesson",
                                             "ShowMessage: Экзамен закончен.\r\nПравельных ответов: 0%",
                                             "ShowStatus: Совершено ошибок 1. Осталось проверить слов 0",
                                         }));
    EXPECT_EQ(lesson.drill.Shown(), 2);
}

TEST(DrillLesson, WrongTrainingAnswerTakesAHitAwayButNotBelowZero) {
    Lesson lesson({"w\tt\tn1\tn2"}, {});
    ASSERT_TRUE(lesson.drill.StartLesson());
    lesson.AnswerWrong();
    EXPECT_EQ(lesson.drill.CurrentWord()->Hits, 0);
    EXPECT_EQ(lesson.drill.Mistakes(), 1);
    EXPECT_EQ(lesson.view.Last("ShowMessage"), "ShowMessage: Правильный ответ: w - t n1 n2");
    lesson.AnswerRight();
    lesson.AnswerRight();
    lesson.AnswerWrong();
    EXPECT_EQ(lesson.drill.CurrentWord()->Hits, 1);
    EXPECT_EQ(lesson.drill.Mistakes(), 2);
    EXPECT_EQ(lesson.view.Last("ShowQuestion"), "ShowQuestion: w (правильных ответов 1)");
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
    Lesson lesson(Entries(c.entries), {.exam = c.exam});
    ASSERT_TRUE(lesson.drill.StartLesson());
    RunLesson(lesson, c.wrong);
    ASSERT_FALSE(lesson.drill.LessonActive());
    EXPECT_EQ(lesson.drill.Mistakes(), c.wrong);
    EXPECT_EQ(lesson.FirstScore(), c.score);
    EXPECT_TRUE(lesson.view.Last("ShowMessage").ends_with(": " + std::to_string(c.score) + "%"));
    if (c.exam) {
        EXPECT_EQ(lesson.drill.Shown(), c.entries * 5) << "every entry is asked exactly LearnCount times";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DrillScore,
                         ::testing::Values(ScoreCase{"TrainingThreeWrongOfTen", false, 10, 3, 70},
                                           ScoreCase{"TrainingMoreWrongThanEntriesIsZero", false, 10, 12, 0},
                                           ScoreCase{"TrainingRemainderDropped", false, 3, 1, 66},
                                           ScoreCase{"ExamThreeWrongOfTen", true, 10, 3, 70},
                                           ScoreCase{"ExamAllRight", true, 10, 0, 100},
                                           ScoreCase{"ExamMoreWrongThanEntriesIsZero", true, 10, 12, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrillLesson, ShortListFillsItsOwnSlotsThenRepeats) {
    Lesson lesson(Entries(3), {});
    ASSERT_TRUE(lesson.drill.StartLesson());
    for (std::int32_t question = 1; question <= 3; ++question) {
        SCOPED_TRACE(question);
        EXPECT_TRUE(lesson.drill.FillPhase());
        EXPECT_EQ(lesson.OccupiedSlots(), question);
        EXPECT_EQ(lesson.drill.ActiveSlot(question), lesson.drill.CurrentWord());
        EXPECT_EQ(lesson.view.CountOf("ShowNewWord"), static_cast<std::size_t>(question));
        lesson.AnswerRight();
    }
    EXPECT_FALSE(lesson.drill.FillPhase()) << "question 4 is a repeat";
    EXPECT_EQ(lesson.view.CountOf("AddSuggestion"), 3u);
    EXPECT_EQ(lesson.view.calls[lesson.view.calls.size() - 3], "ClearNewWord");
    while (lesson.drill.LessonActive()) {
        for (std::int32_t slot = 4; slot <= kSlotCount; ++slot) {
            ASSERT_EQ(lesson.drill.ActiveSlot(slot), nullptr);
        }
        lesson.AnswerRight();
    }
    EXPECT_EQ(lesson.drill.Shown(), 15);
}

TEST(DrillLesson, LongListRefillsFreedSlotsUntilSevenRemain) {
    Lesson lesson(Entries(20), {});
    ASSERT_TRUE(lesson.drill.StartLesson());
    for (int answer = 1; answer <= 7; ++answer) {
        lesson.AnswerRight();
    }
    EXPECT_EQ(lesson.OccupiedSlots(), 8);
    EXPECT_EQ(lesson.view.CountOf("AddSuggestion"), 8u);
    EXPECT_TRUE(lesson.drill.FillPhase());
    lesson.AnswerRight();
    EXPECT_FALSE(lesson.drill.FillPhase());

    bool sevenReached = false;
    while (lesson.drill.LessonActive()) {
        const std::size_t before = lesson.view.calls.size();
        const std::int32_t remaining = lesson.drill.Remaining();
        lesson.AnswerRight();
        const bool broughtIn = lesson.view.CountOf("AddSuggestion", before) == 1;
        if (!lesson.drill.LessonActive()) {
            break;
        }
        if (remaining >= 8 && lesson.drill.Remaining() < remaining) {
            // The freed slot is refilled at once while 8 or more entries remain, and only then.
            EXPECT_EQ(broughtIn, lesson.drill.Remaining() >= 8);
        }
        sevenReached = sevenReached || lesson.drill.Remaining() <= 7;
        if (sevenReached) {
            ASSERT_FALSE(broughtIn);
            ASSERT_EQ(lesson.OccupiedSlots(), lesson.drill.Remaining());
        } else {
            ASSERT_EQ(lesson.OccupiedSlots(), 8);
        }
    }
    EXPECT_TRUE(sevenReached);
    EXPECT_EQ(lesson.view.CountOf("AddSuggestion"), 20u);
    EXPECT_EQ(lesson.drill.Shown(), 100);
}

// The repeat draw skips free slots and the phrase just asked; the new-entry draw chooses only among
// entries never brought in.
TEST(DrillLesson, DrawsAskTheSourceAsTheRulesSay) {
    Lesson lesson(Entries(2), {});
    lesson.random.script = {0, 0, 5, 1, 0};
    ASSERT_TRUE(lesson.drill.StartLesson());
    lesson.AnswerRight();
    lesson.AnswerRight();
    EXPECT_EQ(lesson.random.bounds, (std::vector<std::uint32_t>{2, 1, 8, 8, 8}));
    EXPECT_TRUE(lesson.random.script.empty());
    EXPECT_EQ(lesson.drill.CurrentWord(), lesson.drill.ActiveSlot(1));
    EXPECT_FALSE(lesson.drill.FillPhase());
}

TEST(DrillLesson, NewEntryDrawNarrowsWithEveryEntryBroughtIn) {
    Lesson lesson(Entries(20), {.exam = true});
    ASSERT_TRUE(lesson.drill.StartLesson());
    for (int answer = 1; answer <= 7; ++answer) {
        lesson.AnswerRight();
    }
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
    ASSERT_TRUE(lesson.drill.StartLesson());
    lesson.drill.CheckAnswer(Utf8To1251(row.answer));
    EXPECT_EQ(lesson.drill.Mistakes(), row.right ? 0 : 1);
    EXPECT_EQ(lesson.drill.CurrentWord()->Hits, row.right ? 1 : 0);
}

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
    ASSERT_TRUE(lesson.drill.StartLesson());
    EXPECT_EQ(lesson.view.Last("ShowNewWord"), "ShowNewWord: Новое слово: w   |ДОМ З1 З2  ")
        << "the preview keeps the file's case";
    EXPECT_TRUE(lesson.drill.IsActiveTranslation(Utf8To1251("дОм")));

    lesson.AnswerWrong();
    EXPECT_EQ(lesson.view.Last("ShowMessage"), "ShowMessage: Правильный ответ: w - дом З1 З2");
    EXPECT_EQ(lesson.view.Last("ShowLastEntry"), "ShowLastEntry: w - дом З1 З2");
    EXPECT_EQ(Utf8(lesson.drill.CurrentWord()->Translation()), "дом");
    EXPECT_TRUE(lesson.drill.IsActiveTranslation(Utf8To1251("ДоМ")));
}

TEST(DrillLesson, IsActiveTranslationCoversTheWholeSetOnly) {
    Lesson lesson({"a\tone", "b\ttwo", "c\tthree"}, {});
    EXPECT_FALSE(lesson.drill.IsActiveTranslation("one")) << "no lesson, empty set";
    ASSERT_TRUE(lesson.drill.StartLesson());
    lesson.AnswerRight();
    lesson.AnswerRight();
    ASSERT_EQ(lesson.OccupiedSlots(), 3);
    for (const char* text : {"one", "TWO", "Three"}) {
        EXPECT_TRUE(lesson.drill.IsActiveTranslation(text)) << text;
    }
    EXPECT_FALSE(lesson.drill.IsActiveTranslation("thre"));
    EXPECT_FALSE(lesson.drill.IsActiveTranslation("one "));
    RunLesson(lesson);
    EXPECT_FALSE(lesson.drill.IsActiveTranslation("one")) << "learned entries leave the set";
}

TEST(DrillLesson, AnswersAreIgnoredWhileNoLessonRuns) {
    Lesson lesson(Entries(2), {.showLastWord = true});
    lesson.drill.CheckAnswer("t0");
    EXPECT_TRUE(lesson.view.calls.empty());
    EXPECT_EQ(lesson.drill.Shown(), 0);

    ASSERT_TRUE(lesson.drill.StartLesson());
    RunLesson(lesson);
    const auto calls = lesson.view.calls;
    const std::int32_t shown = lesson.drill.Shown();
    lesson.drill.CheckAnswer("#");
    lesson.drill.CheckAnswer(std::string(lesson.drill.CurrentWord()->Translation()));
    EXPECT_EQ(lesson.view.calls, calls);
    EXPECT_EQ(lesson.drill.Shown(), shown);
    EXPECT_EQ(lesson.drill.Mistakes(), 0);
    EXPECT_EQ(lesson.progress.CurrentProgress()->Lessons, 1) << "no second score";
}

TEST(DrillLesson, ReleaseEndsARunningLesson) {
    Lesson lesson(Entries(12), {});
    ASSERT_TRUE(lesson.drill.StartLesson());
    for (int answer = 0; answer < 10; ++answer) {
        lesson.AnswerRight();
    }
    lesson.drill.Release();
    EXPECT_FALSE(lesson.drill.LessonActive());
    EXPECT_EQ(lesson.drill.CurrentWord(), nullptr);
    EXPECT_EQ(lesson.OccupiedSlots(), 0);
    EXPECT_FALSE(lesson.drill.IsActiveTranslation("t0"));
    const std::size_t calls = lesson.view.calls.size();
    lesson.drill.CheckAnswer("#");
    EXPECT_EQ(lesson.view.calls.size(), calls);

    ASSERT_TRUE(lesson.drill.StartLesson()) << "a new lesson starts afresh";
    EXPECT_EQ(lesson.drill.Remaining(), 12);
    EXPECT_EQ(lesson.drill.Shown(), 1);
    EXPECT_TRUE(lesson.drill.FillPhase());
    EXPECT_EQ(RunLesson(lesson), 60u);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> lines;
    std::int32_t learnCount;
    const char* message;
};

class DrillRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DrillRefusal, NoLessonStartsAndTheUserIsTold) {
    const RefusalCase& c = GetParam();
    Lesson lesson(c.lines, {.learnCount = c.learnCount});
    EXPECT_FALSE(lesson.drill.StartLesson());
    EXPECT_EQ(lesson.view.calls, std::vector<std::string>{std::string("ShowMessage: ") + c.message});
    EXPECT_FALSE(lesson.drill.LessonActive());
    EXPECT_EQ(lesson.drill.CurrentWord(), nullptr);
    lesson.drill.CheckAnswer("t0");
    EXPECT_EQ(lesson.view.calls.size(), 1u);
}

constexpr const char* kEmptyList = "В этом списке нет ни одного слова, урок не начат.";
constexpr const char* kBadLearnCount =
    "Число ответов для заучивания слова (ключ -C) должно быть не меньше 1, урок не начат.";

INSTANTIATE_TEST_SUITE_P(Cases, DrillRefusal,
                         ::testing::Values(RefusalCase{"EmptyFile", {}, 5, kEmptyList},
                                           RefusalCase{"CommentsOnly", {";one", ";two"}, 5, kEmptyList},
                                           RefusalCase{"LearnCountZero", {"a\tb"}, 0, kBadLearnCount},
                                           RefusalCase{"LearnCountNegative", {"a\tb"}, -3, kBadLearnCount}),
                         [](const auto& info) { return std::string(info.param.name); });

// With LearnCount 1 the set can still be filling when nothing is left to bring in: three entries, the
// first answered wrong, the other two right.
TEST(DrillLesson, LearnCountOneEndsWhenTheFillingRunsDry) {
    Lesson lesson(Entries(3), {.learnCount = 1});
    ASSERT_TRUE(lesson.drill.StartLesson());
    const tNode* first = lesson.drill.CurrentWord();
    lesson.AnswerWrong();
    lesson.AnswerRight();
    EXPECT_TRUE(lesson.drill.FillPhase());
    lesson.AnswerRight();
    EXPECT_EQ(lesson.drill.Remaining(), 1);
    EXPECT_TRUE(lesson.drill.LessonActive()) << "the first entry is asked again";
    EXPECT_EQ(lesson.drill.CurrentWord(), first);
    EXPECT_FALSE(lesson.drill.FillPhase());
    lesson.AnswerRight();
    EXPECT_FALSE(lesson.drill.LessonActive());
    EXPECT_EQ(lesson.drill.Shown(), 4);
    EXPECT_EQ(lesson.FirstScore(), 66);
}

// When only entries of the phrase just asked are left in the set, any of them is asked.
TEST(DrillLesson, RepeatedPhrasesDoNotStallTheLesson) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Lesson lesson({"same\tone", "same\ttwo", "same\tthree", "other\tfour"},
                      {.learnCount = 3, .seed = seed});
        ASSERT_TRUE(lesson.drill.StartLesson());
        EXPECT_LT(RunLesson(lesson), kAnswerCap);
        EXPECT_EQ(lesson.drill.Shown(), 12);
        EXPECT_EQ(lesson.FirstScore(), 100);
    }
}

// Checks the lesson's invariants after an answer; `previous` is the phrase asked before it.
class InvariantChecker {
public:
    InvariantChecker(Lesson& lesson, bool duplicates) : m_lesson(lesson), m_duplicates(duplicates) {}

    void AfterAnswer(std::string_view previous, std::size_t callsBefore) {
        const Drill& drill = m_lesson.drill;
        const std::int32_t learnCount = m_lesson.options.LearnCount;
        std::set<const tNode*> inSet;
        for (std::int32_t slot = 1; slot <= kSlotCount; ++slot) {
            if (const tNode* entry = drill.ActiveSlot(slot)) {
                ASSERT_TRUE(inSet.insert(entry).second) << "an entry in two slots";
                ASSERT_LE(slot, m_lesson.list.Count()) << "a slot beyond the list's size";
            }
        }
        std::int32_t learned = 0;
        for (std::int32_t i = 0; i < m_lesson.list.Count(); ++i) {
            const tNode& entry = m_lesson.list.Entry(i);
            ASSERT_EQ(entry.Active, inSet.contains(&entry));
            ASSERT_GE(entry.Hits, 0);
            ASSERT_LE(entry.Hits, learnCount);
            if (entry.Hits == learnCount) {
                ++learned;
                ASSERT_FALSE(entry.Active) << "a learned entry stays in the set";
            } else if (!entry.Active) {
                ASSERT_EQ(entry.Hits, 0) << "an entry out of the set was asked";
            }
        }
        ASSERT_EQ(drill.Remaining(), m_lesson.list.Count() - learned);
        ASSERT_EQ(m_lesson.view.Last("ShowStatus"), "ShowStatus: " + Utf8(drill.StatusText()));
        if (!drill.LessonActive()) {
            ASSERT_TRUE(inSet.empty());
            return;
        }
        ASSERT_TRUE(inSet.contains(drill.CurrentWord()));
        const bool broughtIn = m_lesson.view.CountOf("AddSuggestion", callsBefore) == 1;
        ASSERT_FALSE(broughtIn && m_fillEnded && drill.Remaining() < 8) << "a new entry after seven remain";
        m_fillEnded = m_fillEnded || !drill.FillPhase();
        ASSERT_EQ(drill.FillPhase(), !m_fillEnded) << "the fill phase came back";
        if (!broughtIn && drill.Remaining() > 1) {
            const bool otherPhraseInSet = std::any_of(
                inSet.begin(), inSet.end(), [&](const tNode* e) { return e->Phrase() != previous; });
            ASSERT_TRUE(drill.CurrentWord()->Phrase() != previous || (m_duplicates && !otherPhraseInSet))
                << "the same phrase twice in a row";
        }
    }

private:
    Lesson& m_lesson;
    bool m_duplicates;
    bool m_fillEnded = false;
};

TEST(DrillLesson, RandomLessonsKeepTheirInvariantsAndEnd) {
    const std::array<int, 10> sizes = {1, 2, 3, 5, 7, 8, 9, 13, 20, 40};
    const std::array<std::int32_t, 4> learnCounts = {1, 2, 3, 5};
    for (std::uint64_t seed = 0; seed < 400 && !HasFailure(); ++seed) {
        std::mt19937_64 shape(seed);
        const int size = sizes[shape() % sizes.size()];
        const bool duplicates = shape() % 3 == 0;
        const bool exam = shape() % 2 == 0;
        const double wrongRate = std::array<double, 3>{0.0, 0.2, 0.4}[shape() % 3];
        const LessonSetup setup{exam, learnCounts[shape() % learnCounts.size()], shape() % 2 == 0, seed};
        SCOPED_TRACE(::testing::Message()
                     << "seed " << seed << ", " << size << " entries, LearnCount " << setup.learnCount
                     << (exam ? ", exam" : ", training") << (duplicates ? ", repeated phrases" : ""));
        std::vector<std::string> lines;
        for (int i = 0; i < size; ++i) {
            const int phrase = duplicates ? static_cast<int>(shape() % 3) : i;
            lines.push_back("p" + std::to_string(phrase) + "\tt" + std::to_string(i));
        }
        Lesson lesson(lines, setup);
        InvariantChecker checker(lesson, duplicates);
        ASSERT_TRUE(lesson.drill.StartLesson());
        std::bernoulli_distribution wrong(wrongRate);
        int wrongAnswers = 0;
        std::size_t answers = 0;
        for (; lesson.drill.LessonActive() && answers < kAnswerCap; ++answers) {
            const std::string previous(lesson.drill.CurrentWord()->Phrase());
            const std::size_t callsBefore = lesson.view.calls.size();
            ASSERT_EQ(lesson.drill.Shown(), static_cast<std::int32_t>(answers) + 1);
            if (wrong(shape)) {
                ++wrongAnswers;
                lesson.AnswerWrong();
            } else {
                lesson.AnswerRight();
            }
            checker.AfterAnswer(previous, callsBefore);
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_LT(answers, kAnswerCap) << "the lesson did not end";
        EXPECT_EQ(lesson.drill.Remaining(), 0);
        EXPECT_EQ(lesson.drill.Mistakes(), wrongAnswers);
        if (exam) {
            EXPECT_EQ(lesson.drill.Shown(), size * setup.learnCount);
        }
        const int expected = std::max(size - wrongAnswers, 0) * 100 / size;
        EXPECT_EQ(lesson.FirstScore(), expected);
    }
}

} // namespace
} // namespace kelo
