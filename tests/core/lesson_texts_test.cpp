/*
 * Checks the text of the lesson clock and the behaviour of the suggestion list: its order, its
 * removals and its completion of typed text. Case tables feed parameterized suites, and the suites
 * about suggestions build a fresh list through listOf, so no list state passes from one case to
 * the next. The three completion suites share expectCompletion and differ in the items and answer
 * rules they set up. Case names become part of the test names, so they must be unique within a
 * suite and use only letters, digits and underscores.
 */
#include "lesson/clock_text.h"
#include "lesson/suggestion_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelo {
namespace {

struct ClockCase {
    const char* name;
    std::int32_t seconds;
    const char* text;
};

class ClockText : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockText, ReadsAsThePanelShowsIt) {
    EXPECT_EQ(clockText(GetParam().seconds), GetParam().text);
}

// The hours are taken modulo 24 while minutes and seconds carry on: 90061 is 86400 + 3661, so it
// reads like 3661, and 86400 reads like 0.
INSTANTIATE_TEST_SUITE_P(Cases, ClockText,
                         testing::Values(ClockCase{"Start", 0, "Прошло: 0:0:0"},
                                         ClockCase{"SecondsOnly", 59, "Прошло: 0:0:59"},
                                         ClockCase{"MinuteWithoutLeadingZeros", 60, "Прошло: 0:1:0"},
                                         ClockCase{"HourMinuteSecond", 3661, "Прошло: 1:1:1"},
                                         ClockCase{"LastSecondOfADay", 86399, "Прошло: 23:59:59"},
                                         ClockCase{"DayWrapsRound", 86400, "Прошло: 0:0:0"},
                                         ClockCase{"SecondDayKeepsItsMinutes", 90061, "Прошло: 1:1:1"}),
                         [](const auto& info) { return std::string(info.param.name); });

SuggestionList listOf(const std::vector<const char*>& texts) {
    SuggestionList list;
    for (const char* text : texts) {
        list.add(QString::fromUtf8(text));
    }
    return list;
}

// Keeps the given order and repeats, so comparing with items() checks the exact sequence and not
// just the contents.
QStringList utf8List(const std::vector<const char*>& texts) {
    QStringList list;
    for (const char* text : texts) {
        list << QString::fromUtf8(text);
    }
    return list;
}

struct OrderCase {
    const char* name;
    std::vector<const char*> added;
    // Removed one after another once the whole of added is in the list.
    std::vector<const char*> removed;
    std::vector<const char*> items;
};

class SuggestionOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(SuggestionOrder, ItemsStaySortedWithLetterCaseIgnored) {
    SuggestionList list = listOf(GetParam().added);
    for (const char* text : GetParam().removed) {
        list.remove(QString::fromUtf8(text));
    }
    EXPECT_EQ(list.items(), utf8List(GetParam().items));
}

// Texts that differ only in case count as equal, so removing "ДОМ" takes "Дом", the first added,
// and leaves "дом". Final ς and Σ both fold to σ, and e followed by U+0301 is the same text as é.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestionOrder,
    testing::Values(OrderCase{"Alphabetical", {"кот", "дом", "арбуз"}, {}, {"арбуз", "дом", "кот"}},
                    OrderCase{"CaseIgnored", {"b", "A", "c"}, {}, {"A", "b", "c"}},
                    OrderCase{"EqualTextsKeepTheirOrder", {"Дом", "дом", "ДОМ"}, {}, {"Дом", "дом", "ДОМ"}},
                    OrderCase{"RemoveTakesTheFirstEqualOnly", {"Дом", "дом"}, {"ДОМ"}, {"дом"}},
                    OrderCase{"RemoveOfAnAbsentTextDoesNothing", {"кот"}, {"пёс"}, {"кот"}},
                    OrderCase{"CyrillicCaseIgnored", {"Ёлка", "ёж"}, {"ЁЖ"}, {"Ёлка"}},
                    OrderCase{"RemoveFoldsFinalSigma", {"σκύλος", "γάτα"}, {"ΣΚΎΛΟΣ"}, {"γάτα"}},
                    OrderCase{"RemoveMatchesEitherAccentForm", {"caf\u00e9"}, {"cafe\u0301"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CompletionCase {
    const char* name;
    const char* typed;
    const char* completion; // nullptr for none
};

class SuggestionCompletion : public testing::TestWithParam<CompletionCase> {};

// Keeps "no completion" apart from a completion that adds nothing: the first is nullopt, the
// second is the typed text itself.
void expectCompletion(const SuggestionList& list, const CompletionCase& c) {
    const std::optional<QString> got = list.completion(QString::fromUtf8(c.typed));
    if (c.completion == nullptr) {
        EXPECT_EQ(got, std::nullopt);
    } else {
        EXPECT_EQ(got, QString::fromUtf8(c.completion));
    }
}

TEST_P(SuggestionCompletion, FirstItemBeginningWithTheTypedText) {
    // Sorted, the items stand as дом, собака, сок, Солнце. So "со" meets собака first, and empty
    // typed text gets дом although it was added last.
    expectCompletion(listOf({"собака", "Солнце", "сок", "дом"}), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, SuggestionCompletion,
                         testing::Values(CompletionCase{"FirstInListOrder", "со", "собака"},
                                         CompletionCase{"CaseIgnoredAndTheTypedTextKept", "СОЛ", "СОЛнце"},
                                         CompletionCase{"WholeItemAddsNothing", "сок", "сок"},
                                         CompletionCase{"NoneBegins", "кот", nullptr},
                                         CompletionCase{"LongerThanAnyItem", "домик", nullptr},
                                         CompletionCase{"EmptyTypedTakesTheFirst", "", "дом"}),
                         [](const auto& info) { return std::string(info.param.name); });

class SuggestionFolding : public testing::TestWithParam<CompletionCase> {};

// Completion compares as answers do: NFC and Unicode case folding.
TEST_P(SuggestionFolding, CompletesAsAnswersCompare) {
    expectCompletion(listOf({"Straße", "σκύλος", "cafe\u0301 noir"}), GetParam());
}

// The typed head is kept and only the rest comes from the item. The head can differ in length:
// typed "café" has 4 code points, but its match in the item has 5, so cutting the item at the
// typed length would leave the accent behind.
INSTANTIATE_TEST_SUITE_P(Cases, SuggestionFolding,
                         testing::Values(CompletionCase{"GreekCapitals", "ΣΚΎ", "ΣΚΎλος"},
                                         // The item's accent is not added a second time.
                                         CompletionCase{"PrecomposedTypedForDecomposedItem", "caf\u00e9",
                                                        "caf\u00e9 noir"},
                                         CompletionCase{"SharpSKept", "STRAß", "STRAße"},
                                         CompletionCase{"DoubleSIsNoSharpS", "strass", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RuleCompletionCase {
    const char* name;
    AnswerRules rules;
    const char* typed;
    const char* completion; // nullptr for none
};

class SuggestionRules : public testing::TestWithParam<RuleCompletionCase> {};

// Completion follows the rules that judge the answer: what is judged right also completes.
TEST_P(SuggestionRules, CompletesUnderTheRulesInUse) {
    const RuleCompletionCase& c = GetParam();
    SuggestionList list = listOf({"café au lait", "ёлка", "hello, world", "соба́ка"});
    // Set after the items were added, so the rules must also reach items already in the list.
    list.useRules(c.rules);
    expectCompletion(list, {c.name, c.typed, c.completion});
    // Removal needs the whole item to match, where completion is content with its beginning.
    list.remove(QString::fromUtf8(c.typed));
    EXPECT_EQ(list.items().size(), 4) << "a head of an item is not the item";
}

// Each constant below this one switches on a single rule, so a case shows the effect of that rule
// alone.
constexpr AnswerRules kStrict{};
constexpr AnswerRules kAccents{.ignoreAccents = true};
constexpr AnswerRules kYo{.yoIsYe = true};
constexpr AnswerRules kPunctuation{.ignorePunctuation = true};

// What is ignored inside the matched head vanishes, and what follows the head is copied as it
// stands. "hello w" matches past the comma and gives "hello world", while "hello" stops before it
// and gives "hello, world". A stress mark belongs to the letter before it, so "соба" completes
// without it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestionRules,
    testing::Values(RuleCompletionCase{"AccentsCountWhenStrict", kStrict, "cafe", nullptr},
                    RuleCompletionCase{"AccentsIgnored", kAccents, "cafe", "cafe au lait"},
                    RuleCompletionCase{"AccentsIgnoredInTheRestToo", kAccents, "caf", "café au lait"},
                    RuleCompletionCase{"StressMarkIgnored", kAccents, "соба", "собака"},
                    RuleCompletionCase{"StressMarkCountsWhenStrict", kStrict, "собак", nullptr},
                    RuleCompletionCase{"YoCountsWhenStrict", kStrict, "ел", nullptr},
                    RuleCompletionCase{"YoIsYe", kYo, "ел", "елка"},
                    RuleCompletionCase{"PunctuationCountsWhenStrict", kStrict, "hello w", nullptr},
                    RuleCompletionCase{"PunctuationIgnored", kPunctuation, "hello w", "hello world"},
                    RuleCompletionCase{"PunctuationAfterTheTypedHeadStays", kPunctuation, "hello",
                                       "hello, world"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelo
