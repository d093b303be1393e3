/*
 * Pins down how a typed answer is compared with a column of right answers, down to the byte ranges
 * marked as different. Tables of UTF-8 literals feed parameterised tests, so a failure names its
 * row. The lowest layer turns the typed text and the column into keys under a set of options and
 * compares the keys. Above it come the split of a column at semicolons, the match against one
 * alternative or the whole column, and the ranges that differ from the nearest alternative. Typed
 * text and column have to go through the same options, or comparing them means nothing.
 */
#include "lesson/answer_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelo {
namespace {

// Options not named in these initialisers keep their defaults, and the tables count on those being
// off: OffAccentCounts would fail if ignoreAccents were on by default.
constexpr AnswerRules kNone{};
constexpr AnswerRules kAccents{.ignoreAccents = true};
constexpr AnswerRules kYo{.yoIsYe = true};
constexpr AnswerRules kPunctuation{.ignorePunctuation = true};
constexpr AnswerRules kAll{.ignoreAccents = true, .yoIsYe = true, .ignorePunctuation = true};

// The name becomes the last part of the test's name, so it has to be unique within its table and
// made of letters and digits.
struct KeyCase {
    const char* name;
    AnswerRules rules;
    const char* typed;
    const char* column;
    // Says whether the two keys must be equal. The table does not fix what a key looks like, just
    // which texts share one.
    bool same;
};

class AnswerKeyUnderRules : public testing::TestWithParam<KeyCase> {};

TEST_P(AnswerKeyUnderRules, ComparesAsTheOptionsSay) {
    const KeyCase& c = GetParam();
    // Two bools are compared, so a failure by itself would print just true and false; the streamed
    // keys show where the texts part.
    EXPECT_EQ(answerKey(std::string_view(c.typed), c.rules) == answerKey(std::string_view(c.column), c.rules),
              c.same)
        << answerKey(std::string_view(c.typed), c.rules) << " / "
        << answerKey(std::string_view(c.column), c.rules);
    // The text form gives the same keys as the UTF-8 one.
    EXPECT_EQ(answerKey(QString::fromUtf8(c.typed), c.rules).toStdString(),
              answerKey(std::string_view(c.typed), c.rules));
}

// Punctuation is removed, not turned into a space: "a-b" gives "ab", while "a - b" loses its dash
// and the two spaces left beside each other shrink to one, giving "a b". A dollar sign is a symbol
// in Unicode, not punctuation, so it stays. Marks written as escapes keep the decomposed form
// visible in the source, where it would otherwise look the same as the composed one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerKeyUnderRules,
    testing::Values(
        // With every option off, as before: NFC and case folding, nothing else.
        KeyCase{"OffCaseFolded", kNone, "CAFE\u0301", "café", true},
        KeyCase{"OffAccentCounts", kNone, "cafe", "café", false},
        KeyCase{"OffStressCounts", kNone, "собака", "соба\u0301ка", false},
        KeyCase{"OffCapitalYoIsYo", kNone, "Ёлка", "ёлка", true},
        KeyCase{"OffPunctuationCounts", kNone, "hello world", "Hello, world!", false},
        KeyCase{"OffSpacesCount", kNone, "a  b", "a b", false},
        // Accents and stress.
        KeyCase{"AccentsLatinAcute", kAccents, "cafe", "café", true},
        KeyCase{"AccentsLatinDiaeresis", kAccents, "uber", "Über", true},
        KeyCase{"AccentsLatinDecomposedInColumn", kAccents, "naive", "nai\u0308ve", true},
        KeyCase{"AccentsGreekTonos", kAccents, "α", "ά", true},
        KeyCase{"AccentsGreekWord", kAccents, "ΣΚΥΛΟΣ", "σκύλος", true},
        KeyCase{"AccentsCyrillicStress", kAccents, "собака", "соба\u0301ка", true},
        KeyCase{"AccentsCyrillicStressCapitals", kAccents, "СОБАКА", "СОБА\u0301КА", true},
        KeyCase{"AccentsCyrillicGrave", kAccents, "что", "что\u0300", true},
        KeyCase{"AccentsUkrainianStress", kAccents, "річка", "рі\u0301чка", true},
        KeyCase{"AccentsShortIStaysApart", kAccents, "и", "й", false},
        KeyCase{"AccentsYoStaysApart", kAccents, "елка", "ёлка", false},
        KeyCase{"AccentsYiStaysApart", kAccents, "і", "ї", false},
        KeyCase{"AccentsKjeStaysApart", kAccents, "к", "ќ", false},
        KeyCase{"AccentsGjeStaysApart", kAccents, "г", "ѓ", false},
        KeyCase{"AccentsStressOverConsonantStays", kAccents, "к", "к\u0301", false},
        KeyCase{"AccentsPunctuationStillCounts", kAccents, "cafe", "café!", false},
        // Е and Ё.
        KeyCase{"YoSmall", kYo, "елка", "ёлка", true},
        KeyCase{"YoCapitalTypedSmallInColumn", kYo, "Ежик", "ёжик", true},
        KeyCase{"YoCapitalInColumn", kYo, "ель", "Ёль", true},
        KeyCase{"YoShortIStaysApart", kYo, "и", "й", false},
        KeyCase{"YoAccentsStillCount", kYo, "cafe", "café", false},
        KeyCase{"YoStressStillCounts", kYo, "ёлка", "ё\u0301лка", false},
        KeyCase{"YoUkrainianYiStaysApart", kYo, "і", "ї", false},
        // Punctuation.
        KeyCase{"PunctuationCommaAndMark", kPunctuation, "hello world", "Hello, world!", true},
        KeyCase{"PunctuationSpacesRunsAndEnds", kPunctuation, "  hello   world ", "hello world", true},
        KeyCase{"PunctuationDashBetweenSpaces", kPunctuation, "a b", "a - b", true},
        KeyCase{"PunctuationHyphenJoins", kPunctuation, "ab", "a-b", true},
        KeyCase{"PunctuationGuillemetsAndEllipsis", kPunctuation, "кот", "«кот…»", true},
        KeyCase{"PunctuationApostrophe", kPunctuation, "its", "it's", true},
        KeyCase{"PunctuationSpaceStillSeparates", kPunctuation, "ab", "a b", false},
        KeyCase{"PunctuationSymbolsStay", kPunctuation, "5", "$5", false},
        KeyCase{"PunctuationNoBreakSpaceIsASpace", kPunctuation, "a b", "a\u00A0b", true},
        KeyCase{"PunctuationCyrillicAccentsStillCount", kPunctuation, "собака", "соба\u0301ка!", false},
        // Everything at once.
        KeyCase{"AllTogether", kAll, "елка собака", "Ёлка, соба\u0301ка!", true},
        KeyCase{"AllShortIStaysApart", kAll, "иод", "йод", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Й and И never meet; Ё and Е meet only when that option is on, whatever else is on.
class LettersOfTheirOwn : public testing::TestWithParam<int> {};

// In decomposed form Й is И with a breve and Ё is Е with a diaeresis, so dropping combining marks
// wholesale would merge both with their base letters. Running through all option sets shows that
// ignoring accents spares them.
TEST_P(LettersOfTheirOwn, ShortIAndYoUnderEveryOption) {
    const int bits = GetParam();
    // Each bit switches one option: 5 is binary 101, so accents and punctuation are ignored while
    // Ё and Е stay apart.
    const AnswerRules rules{
        .ignoreAccents = (bits & 1) != 0, .yoIsYe = (bits & 2) != 0, .ignorePunctuation = (bits & 4) != 0};
    EXPECT_NE(answerKey(std::string_view("йод"), rules), answerKey(std::string_view("иод"), rules));
    EXPECT_NE(answerKey(std::string_view("ЙОД"), rules), answerKey(std::string_view("иод"), rules));
    // Comparing the equality with the option checks both directions: the keys must meet when
    // yoIsYe is on and must differ when it is off.
    EXPECT_EQ(answerKey(std::string_view("ёж"), rules) == answerKey(std::string_view("еж"), rules),
              rules.yoIsYe);
    EXPECT_EQ(answerKey(std::string_view("ЁЖ"), rules) == answerKey(std::string_view("еж"), rules),
              rules.yoIsYe);
}

// Range leaves out its end, so the values are 0 to 7.
INSTANTIATE_TEST_SUITE_P(AllEight, LettersOfTheirOwn, testing::Range(0, 8));

// Whatever the options, canonically equal texts (composed, decomposed, marks in either order) get one key,
// and a key is its own key.
TEST(AnswerKeyProperties, CanonicalFormsAgreeAndKeysAreStable) {
    // The last text has marks both in and out of canonical order. U+0301 sorts before U+0345, and
    // U+0323 before U+0302, so a key made without that sorting would differ between the raw and
    // the normalised forms.
    const std::vector<QString> texts = {
        QStringLiteral("Ёлка, соба\u0301ка и café — всё «рядом», да?!"),
        QStringLiteral("ΣΚΎΛΟΣ ᾴδω ΐ"),
        QStringLiteral("Ǖber Ångström ﬁx Straße"),
        QStringLiteral("Її Йй Ќќ Ѓѓ Ѐѐ Ѝѝ"),
        QStringLiteral("한국어 日本語 עִבְרִית"),
        QStringLiteral("a\u0345\u0301 \u03B1\u0301\u0345 e\u0323\u0302 e\u0302\u0323"),
    };
    for (int bits = 0; bits < 8; ++bits) {
        const AnswerRules rules{.ignoreAccents = (bits & 1) != 0,
                                .yoIsYe = (bits & 2) != 0,
                                .ignorePunctuation = (bits & 4) != 0};
        for (const QString& text : texts) {
            // The composed form sets the reference key; the decomposed form and the text as
            // written, which may mix the two, must reproduce it.
            const std::string composed = text.normalized(QString::NormalizationForm_C).toStdString();
            const std::string decomposed = text.normalized(QString::NormalizationForm_D).toStdString();
            const std::string key = answerKey(std::string_view(composed), rules);
            EXPECT_EQ(answerKey(std::string_view(decomposed), rules), key) << composed << " options " << bits;
            EXPECT_EQ(answerKey(std::string_view(text.toStdString()), rules), key)
                << composed << " options " << bits;
            // Feeding the key back catches steps run in the wrong order. If space runs were joined
            // before the dash in "café — всё" was removed, two spaces would be left, and a second
            // pass would shorten the key again.
            EXPECT_EQ(answerKey(std::string_view(key), rules), key) << composed << " options " << bits;
        }
    }
}

struct AlternativesCase {
    const char* name;
    const char* column;
    // In column order; empty when no part is left.
    std::vector<std::string> alternatives;
};

class ColumnAlternatives : public testing::TestWithParam<AlternativesCase> {};

TEST_P(ColumnAlternatives, SplitAtSemicolons) {
    std::vector<std::string> got;
    for (const std::string_view part : answerAlternatives(GetParam().column)) {
        // Copied into strings so that the result can be compared with the table's vector, which
        // holds strings.
        got.emplace_back(part);
    }
    EXPECT_EQ(got, GetParam().alternatives);
}

// Spaces are trimmed beside a semicolon, not at the outer ends of the column: " кошка; кот " gives
// " кошка" and "кот ". In " ; ; " each of the three parts touches a semicolon, so all are trimmed
// to nothing and left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnAlternatives,
    testing::Values(AlternativesCase{"NoSemicolon", "кошка", {"кошка"}},
                    AlternativesCase{"SpaceAfter", "кошка; кот", {"кошка", "кот"}},
                    AlternativesCase{"NoSpaces", "кошка;кот", {"кошка", "кот"}},
                    AlternativesCase{"SpacesBothSides", "кошка  ;  кот", {"кошка", "кот"}},
                    AlternativesCase{"NoBreakSpaces", "кошка\u00A0;\u00A0кот", {"кошка", "кот"}},
                    AlternativesCase{"InnerSpacesStay", "большая кошка; кот", {"большая кошка", "кот"}},
                    AlternativesCase{"OuterSpacesOfTheColumnStay", " кошка; кот ", {" кошка", "кот "}},
                    AlternativesCase{"EmptyPartLeftOut", "кошка;; кот", {"кошка", "кот"}},
                    AlternativesCase{"TrailingSemicolon", "кошка;", {"кошка"}},
                    AlternativesCase{"OnlySemicolonsAndSpaces", " ; ; ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MatchCase {
    const char* name;
    AnswerRules rules;
    const char* column;
    const char* typed;
    bool right;
};

class AlternativeAnswers : public testing::TestWithParam<MatchCase> {};

TEST_P(AlternativeAnswers, AnyAlternativeOrTheWholeColumn) {
    const MatchCase& c = GetParam();
    const AnswerKeys keys(c.column, c.rules);
    // The matcher takes a ready key, not text, so the typed answer has to be keyed here with the
    // rules the column was given.
    EXPECT_EQ(keys.matches(answerKey(std::string_view(c.typed), c.rules)), c.right);
}

// With no options the whole column must be typed with its own spacing, so "кошка;кот" fails
// against "кошка; кот". With punctuation ignored the semicolon goes and the space stays, which
// makes "кошка кот" right. In "кот; -" the second part is not empty until its dash is removed, so
// emptiness has to be judged on the key; otherwise an empty answer would pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlternativeAnswers,
    testing::Values(MatchCase{"FirstAlternative", kNone, "кошка; кот", "кошка", true},
                    MatchCase{"SecondAlternative", kNone, "кошка; кот", "Кот", true},
                    MatchCase{"WholeColumn", kNone, "кошка; кот", "кошка; кот", true},
                    MatchCase{"WholeColumnOtherwiseSpaced", kNone, "кошка; кот", "кошка;кот", false},
                    MatchCase{"WithoutSpacesInTheColumn", kNone, "кошка;кот", "кот", true},
                    MatchCase{"PartOfAnAlternative", kNone, "кошка; кот", "ко", false},
                    MatchCase{"BothWithoutSeparator", kNone, "кошка; кот", "кошка кот", false},
                    MatchCase{"EmptyPartIsNoAnswer", kNone, "кошка;; кот", "", false},
                    MatchCase{"TrailingEmptyPartIsNoAnswer", kNone, "кошка;", "", false},
                    MatchCase{"AlternativeUnderAccents", kAccents, "café; bistro", "cafe", true},
                    MatchCase{"AlternativeUnderYo", kYo, "ёж; ёжик", "ежик", true},
                    MatchCase{"WholeColumnUnderPunctuation", kPunctuation, "кошка; кот", "кошка кот", true},
                    MatchCase{"DashPartIsNoEmptyAnswer", kPunctuation, "кот; -", "", false},
                    MatchCase{"ColumnWithoutAlternatives", kNone, "дом", "ДОМ", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The typed text with each marked range in brackets.
std::string marked(std::string_view typed, const std::vector<TextRange>& ranges) {
    std::string text;
    // End of the last range copied, in bytes. Ranges must come in ascending order without overlap:
    // a start below this value would make the unsigned subtraction wrap and copy too much text.
    std::size_t at = 0;
    for (const TextRange& range : ranges) {
        // For "кошко" with a range at byte 8 of length 2, this copies the four two-byte letters
        // before it, and the result is "кошк[о]".
        text.append(typed.substr(at, range.start - at));
        text += '[';
        text.append(typed.substr(range.start, range.length));
        text += ']';
        at = range.start + range.length;
    }
    // With no ranges this is the whole text. A start equal to the size is allowed and gives an
    // empty tail.
    text.append(typed.substr(at));
    return text;
}

struct DiffCase {
    const char* name;
    AnswerRules rules;
    const char* column;
    const char* typed;
    // Built on the text as typed, so letter case and ignored punctuation stay in it, outside the
    // brackets.
    const char* marked;
};

class DifferingCharacters : public testing::TestWithParam<DiffCase> {};

TEST_P(DifferingCharacters, MarkedAgainstTheNearestAlternative) {
    const DiffCase& c = GetParam();
    EXPECT_EQ(marked(c.typed, differingCharacters(c.typed, c.column, c.rules)), c.marked);
}

// "кит" is one letter away from "кот" and further from "кошка", so "кот" decides the marks. "аб"
// is one letter away from both "ав" and "вб"; the first wins, so "б" is marked and not "а".
// Letters missing from the answer have no place in it to mark, hence "кт" without brackets. In the
// last row the outer letters are Latin lookalikes and the middle one is Cyrillic.
INSTANTIATE_TEST_SUITE_P(
    Cases, DifferingCharacters,
    testing::Values(DiffCase{"OneLetterWrong", kNone, "кошка", "кошко", "кошк[о]"},
                    DiffCase{"RunOfLettersIsOneRange", kNone, "кот", "кхыт", "к[хы]т"},
                    DiffCase{"LetterCaseIsNoDifference", kNone, "кошка", "Кошко", "Кошк[о]"},
                    DiffCase{"NearestAlternativeChosen", kNone, "кошка; кот", "кит", "к[и]т"},
                    DiffCase{"MissingLettersLeaveNothingToMark", kNone, "кошка; кот", "кт", "кт"},
                    DiffCase{"FirstAlternativeOnATie", kNone, "ав; вб", "аб", "а[б]"},
                    DiffCase{"WholeColumnWhenItIsNearest", kNone, "кошка; кот", "кошка, кот", "кошка[,] кот"},
                    DiffCase{"StressMarkWithItsLetter", kNone, "собака", "соба\u0301ка!",
                             "соб[а\u0301]ка[!]"},
                    DiffCase{"AccentsOffMarkTheLetter", kNone, "café", "cafe!", "caf[e!]"},
                    DiffCase{"AccentsOnMarkOnlyTheRest", kAccents, "café", "cafe!", "cafe[!]"},
                    DiffCase{"YoOnIsNoDifference", kYo, "ёлка", "елкы", "елк[ы]"},
                    DiffCase{"PunctuationLeftOutIsNeverMarked", kPunctuation, "ac", "a-b", "a-[b]"},
                    DiffCase{"SpaceRunsCountAsOne", kPunctuation, "a c", "a  b", "a  [b]"},
                    DiffCase{"ExtraWordMarked", kNone, "дом", "мой дом", "[мой ]дом"},
                    DiffCase{"EmptyAnswer", kNone, "дом", "", ""},
                    DiffCase{"LatinAmongCyrillicLetters", kNone, "сок", "c\u043Ek", "[c]\u043E[k]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A huge column or answer is compared by its head only, so the box comes up at once.
TEST(DifferingCharactersLimits, HugeTextsAreComparedByTheirHead) {
    std::string column;
    for (int i = 0; i < 20000; ++i) {
        column += "слово" + std::to_string(i) + "; ";
    }
    // Shares no character with the Cyrillic words at the head of the column, so the first range
    // must start at byte 0.
    const std::string typed(5000, 'x');
    const std::vector<TextRange> ranges = differingCharacters(typed, column, kNone);
    // Stops the test here if nothing was marked, because front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(ranges.empty());
    EXPECT_EQ(ranges.front().start, 0u);
    EXPECT_LE(ranges.back().start + ranges.back().length, typed.size());
}

// Only the head of a column is looked at; one whose first thousand characters are long (a letter with four
// stress marks each) is looked at far enough for all of them, and the last of them stays whole.
TEST(DifferingCharactersLimits, HeadOfLongCharactersIsComparedWhole) {
    // Ten bytes: a two-byte letter and four two-byte marks, which count as one character. A
    // thousand of them make a head of 10,000 bytes.
    const std::string heavy = "е\u0301\u0301\u0301\u0301";
    std::string head;
    for (int i = 0; i < 1000; ++i) {
        head += heavy;
    }
    const std::string column = head + std::string(1'000'000, 'x');
    // The first 999 characters agree and the last is another letter, so a single range of two
    // bytes at 9990 is expected. A cut measured in too few bytes would lose that last place.
    const std::string typed = head.substr(0, head.size() - heavy.size()) + "ж";
    EXPECT_EQ(differingCharacters(typed, column, kNone),
              (std::vector<TextRange>{
                  {typed.size() - std::string_view("ж").size(), std::string_view("ж").size()}}));
    // The thousandth letter of the column has three marks instead of four. If the cut dropped its
    // last marks, the two texts would look equal; the whole ten-byte character at 9990 must be
    // marked instead.
    const std::string oneMarkShort = head.substr(0, head.size() - std::string_view("\u0301").size());
    EXPECT_EQ(differingCharacters(head, oneMarkShort + "x", kNone),
              (std::vector<TextRange>{{head.size() - heavy.size(), heavy.size()}}));
}

} // namespace
} // namespace kelo
