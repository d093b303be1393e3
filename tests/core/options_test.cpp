/*
 * Checks how command-line arguments become an Options value, in two layers. The first table feeds
 * single number texts to parseOptionNumber, where an empty optional means the text was refused.
 * The second runs whole argument lists through parseOptions by way of a helper that unwraps the
 * Result, and compares the resulting fields. The last two tests cover the refusals: which text and
 * fault kind come back, and the exact Russian wording of the report.
 */
#include "session/options.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelo {
namespace {

struct NumberCase {
    const char* name;
    const char* text;
    // Empty when the text must be refused, so a refusal and a wrong number fail the same
    // comparison.
    std::optional<std::int32_t> value;
};

class OptionNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OptionNumberTest, ReadsLikeTheSwitchesWriteIt) {
    EXPECT_EQ(parseOptionNumber(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// The ends of the accepted decimal range; the table also tries the value one step beyond each end
// and expects a refusal.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Hex is read as a 32-bit pattern, so $FFFFFFFF gives -1 while $100000000, which needs a 33rd bit,
// is refused. Blanks may lead but not trail, and the sign comes before the prefix: -$10 is -16.
// The last argument turns each row's name into the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Syntax, OptionNumberTest,
    ::testing::Values(
        NumberCase{"Decimal", "7", 7}, NumberCase{"LeadingBlanks", "   12", 12}, NumberCase{"Plus", "+5", 5},
        NumberCase{"Minus", "-1", -1}, NumberCase{"BlanksThenSign", "  -3", -3},
        NumberCase{"Dollar", "$10", 16}, NumberCase{"SmallX", "x1f", 31}, NumberCase{"CapitalX", "XFF", 255},
        NumberCase{"ZeroX", "0x10", 16}, NumberCase{"ZeroCapitalX", "0XaB", 171},
        NumberCase{"NegativeHex", "-$10", -16}, NumberCase{"HexAllBits", "$FFFFFFFF", -1},
        NumberCase{"LeadingZeros", "007", 7}, NumberCase{"Zero", "0", 0},
        NumberCase{"Largest", "2147483647", kMax}, NumberCase{"Smallest", "-2147483648", kMin},
        NumberCase{"Empty", "", std::nullopt}, NumberCase{"OnlyBlanks", "  ", std::nullopt},
        NumberCase{"OnlySign", "-", std::nullopt}, NumberCase{"OnlyPrefix", "$", std::nullopt},
        NumberCase{"Letters", "x", std::nullopt}, NumberCase{"TrailingBlank", "5 ", std::nullopt},
        NumberCase{"TrailingLetter", "5a", std::nullopt}, NumberCase{"HexDigitInDecimal", "1f", std::nullopt},
        NumberCase{"TooLarge", "2147483648", std::nullopt},
        NumberCase{"TooSmall", "-2147483649", std::nullopt},
        NumberCase{"HexTooLarge", "$100000000", std::nullopt}, NumberCase{"TwoSigns", "--1", std::nullopt},
        NumberCase{"NonAsciiDigit", "\u0665", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Returns a value, so the ASSERT macros, which need a void function, cannot be used here. A
// refusal is recorded as a failure and default options are returned, so the caller's comparisons
// still run.
Options parsed(const QStringList& arguments) {
    const Result<Options, OptionFault> options = parseOptions(arguments);
    if (!options) {
        ADD_FAILURE() << arguments.join(' ').toStdString() << " was refused";
        return {};
    }
    return *options;
}

// Rows fill these fields by position. The three numbers share a type, so swapping two of them in a
// row still compiles.
struct ArgumentsCase {
    const char* name;
    QStringList arguments;
    bool showHint;
    std::int32_t hintLength;
    std::int32_t learnCount;
    std::int32_t examAfter;
    bool showLastWord;
};

class ParseOptionsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ParseOptionsTest, SetsTheOptions) {
    const ArgumentsCase& c = GetParam();
    const Options options = parsed(c.arguments);
    EXPECT_EQ(options.showHint, c.showHint);
    EXPECT_EQ(options.hintLength, c.hintLength);
    EXPECT_EQ(options.learnCount, c.learnCount);
    EXPECT_EQ(options.examAfter, c.examAfter);
    EXPECT_EQ(options.showLastWord, c.showLastWord);
    // No row changes the settings file, not even the one that passes TC with a file name.
    EXPECT_EQ(options.settingsFile, QStringLiteral("kelo.set"));
}

// A row without effective switches expects false, 3, 5, 3, false. In {"-C0", "/c2"} the count ends
// as 2 and is accepted, so a zero is judged only after the scan. An empty argument ends that scan:
// the malformed -Ax behind it causes no fault.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseOptionsTest,
    ::testing::Values(
        ArgumentsCase{"NoArgumentsKeepDefaults", {}, false, 3, 5, 3, false},
        ArgumentsCase{"ShowHint", {"showhint"}, true, 3, 5, 3, false},
        ArgumentsCase{"ShowHintCaseCounts", {"ShowHint"}, false, 3, 5, 3, false},
        ArgumentsCase{"ShowHintAsSwitchIsIgnored", {"-showhint", "/showhint"}, false, 3, 5, 3, false},
        ArgumentsCase{"LaterSwitchWins", {"-C3", "-C7"}, false, 3, 7, 3, false},
        ArgumentsCase{"SmallLettersSlashAndNegative", {"-c10", "/e0", "-A-1"}, false, -1, 10, 0, false},
        ArgumentsCase{"HexNumber", {"-A$10"}, false, 16, 5, 3, false},
        ArgumentsCase{"LastWordMinus", {"-L"}, false, 3, 5, 3, true},
        ArgumentsCase{"LastWordSlashSmall", {"/l"}, false, 3, 5, 3, true},
        ArgumentsCase{"LastWordIgnoresTheRest", {"-Lxyz"}, false, 3, 5, 3, true},
        ArgumentsCase{"LoneSwitchCharactersAndUnknownLetters", {"-", "/", "-Z5"}, false, 3, 5, 3, false},
        ArgumentsCase{"TcNotFirstIsIgnored", {"-C3", "tc"}, false, 3, 3, 3, false},
        ArgumentsCase{"OtherTextIsIgnored", {"TC", "words.txt"}, false, 3, 5, 3, false},
        ArgumentsCase{
            "EmptyArgumentStopsTheScan", {"-C4", "", "-C9", "showhint", "-Ax"}, false, 3, 4, 3, false},
        ArgumentsCase{"LaterLearnCountOverridesAZero", {"-C0", "/c2"}, false, 3, 2, 3, false},
        ArgumentsCase{"ZeroBehindAnEmptyArgumentIsNotRead", {"-C4", "", "-C0"}, false, 3, 4, 3, false},
        ArgumentsCase{"OnlyTheLearnCountMustBePositive", {"-A0", "-E-2", "-C1"}, false, 0, 1, -2, false}),
    [](const auto& info) { return info.param.name; });

TEST(ParseOptionsErrorTest, StoppingSwitchCarriesItsTextAndFault) {
    struct Case {
        QStringList arguments;
        // The text after the switch letter, exactly as given: "/e 3x" yields " 3x" with its blank,
        // and "-C" followed by a separate "5" yields an empty text.
        QString failing;
        OptionFaultKind kind;
    };
    const Case cases[] = {
        {{"-A"}, "", OptionFaultKind::NotANumber},
        {{"-Ax"}, "x", OptionFaultKind::NotANumber},
        {{"-C", "5"}, "", OptionFaultKind::NotANumber},
        {{"-L", "/e 3x"}, " 3x", OptionFaultKind::NotANumber},
        {{"-C0"}, "0", OptionFaultKind::LearnCountBelowOne},
        {{"/c-5", "showhint"}, "-5", OptionFaultKind::LearnCountBelowOne},
        {{"-C3", "-C$0"}, "$0", OptionFaultKind::LearnCountBelowOne},
        // Arguments are read in order: the unreadable number is met before the count is judged.
        {{"-C0", "-Ex"}, "x", OptionFaultKind::NotANumber},
        {{"-C8", "showhint", "-Ex", "-A9"}, "x", OptionFaultKind::NotANumber},
    };
    for (const Case& c : cases) {
        const Result<Options, OptionFault> options = parseOptions(c.arguments);
        if (options) {
            ADD_FAILURE() << c.arguments.join(' ').toStdString() << " was accepted";
            // There is no fault to inspect here, so go on with the remaining rows.
            continue;
        }
        // The parentheses around the braced value keep the macro from splitting it at its comma.
        EXPECT_EQ(options.fault(), (OptionFault{c.kind, c.failing})) << c.arguments.join(' ').toStdString();
        // An empty failing text must still show up as a pair of quotes.
        EXPECT_TRUE(options.fault().report().contains(QStringLiteral("'") + c.failing + QStringLiteral("'")));
    }
}

// Compares the full wording, so any change to a message must be made here too.
TEST(ParseOptionsErrorTest, ReportsSayWhatIsWrong) {
    EXPECT_EQ((OptionFault{OptionFaultKind::NotANumber, QStringLiteral("x")}).report(),
              QStringLiteral("'x' не является допустимым целым числом"));
    EXPECT_EQ((OptionFault{OptionFaultKind::LearnCountBelowOne, QStringLiteral("0")}).report(),
              QStringLiteral("'0' не является допустимым числом ответов для заучивания слова (ключ -C): "
                             "нужно не меньше 1"));
}

} // namespace
} // namespace kelo
