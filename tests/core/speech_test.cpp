/*
 * Checks the path from a word list to spoken sound: language tags are normalised, a list's
 * languages line names its columns, a column left open is guessed from its words, a tag is matched
 * with an espeak-ng voice, and a plan decides which column is said at which moment. The same list
 * helper feeds the tests of the extra letters, and byte strings built by hand feed the WAVE
 * reader. Tables of cases drive the parameterised tests, each case's name becoming part of its
 * test's name. A pasted voice listing and an identifier backed by a map stand in for the real
 * synthesizer and language detector.
 */
#include "lesson/word_list.h"
#include "speech/extra_letters.h"
#include "format/language_tag.h"
#include "speech/list_languages.h"
#include "speech/speech_plan.h"
#include "speech/speech_support.h"
#include "speech/voices.h"
#include "speech/wave_sound.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace kelo {
namespace {

// Goes through the same reader as a real file, so the text needs tabs between columns and line
// ends between entries. The buffer is exactly as long as the text and has no terminating zero; the
// size alone marks its end.
WordList listOf(const std::string& utf8Text) {
    ListBytes bytes;
    bytes.data = std::make_unique<char[]>(utf8Text.size());
    std::copy(utf8Text.begin(), utf8Text.end(), bytes.data.get());
    bytes.size = utf8Text.size();
    LoadedList loaded = readWordList(std::move(bytes));
    // The fatal assertions of GoogleTest return from a void function, which this is not. An
    // exception stops the calling test just as well and is reported as its failure.
    if (!loaded) {
        throw std::runtime_error("test list does not load");
    }
    return std::move(loaded).value();
}

// An empty `tag` means the text must be refused, not that it yields an empty tag.
struct TagCase {
    const char* name;
    const char* text;
    std::optional<std::string> tag;
};

class LanguageTags : public testing::TestWithParam<TagCase> {};

TEST_P(LanguageTags, AreWrittenAsBcp47DoesOrRefused) {
    EXPECT_EQ(normalizedLanguageTag(GetParam().text), GetParam().tag);
}

// Case follows the subtag's role: "SR-LATN-rs" becomes a small language, a capitalised script and
// a region in capitals. After the private-use "x" the roles end, so the two letters of "RP" turn
// small although a region's would be capitals. "de-abcdefghi" fails by one letter, since a subtag
// holds at most eight and this one has nine.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageTags,
    testing::Values(TagCase{"language", "de", "de"}, TagCase{"capitals", "DE", "de"},
                    TagCase{"regionInSmallLetters", "en-gb", "en-GB"},
                    TagCase{"underscore", "pt_br", "pt-BR"}, TagCase{"script", "zh-hant", "zh-Hant"},
                    TagCase{"scriptAndRegion", "SR-LATN-rs", "sr-Latn-RS"},
                    TagCase{"numericRegion", "es-419", "es-419"}, TagCase{"threeLetters", "cmn", "cmn"},
                    TagCase{"privateUse", "EN-gb-X-RP", "en-GB-x-rp"},
                    TagCase{"punctuation", "xx-!!", std::nullopt}, TagCase{"empty", "", std::nullopt},
                    TagCase{"oneLetter", "d", std::nullopt}, TagCase{"trailingDash", "en-", std::nullopt},
                    TagCase{"digitsFirst", "123", std::nullopt}, TagCase{"space", "de ru", std::nullopt},
                    TagCase{"longSubtag", "de-abcdefghi", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The script goes as well as the region: "zh-Hant-TW" loses both and leaves "zh". A tag that is
// already bare comes back unchanged.
TEST(LanguageTags, PrimaryLanguageDropsRegionAndScript) {
    EXPECT_EQ(primaryLanguage("de-AT"), "de");
    EXPECT_EQ(primaryLanguage("zh-Hant-TW"), "zh");
    EXPECT_EQ(primaryLanguage("ru"), "ru");
}

// Each expected column has two levels. An outer nullopt means the line leaves the column open,
// while a NamedLanguage holding nullopt means a word stood there that is no tag.
// resolveColumnLanguage treats the two differently, so they must not be merged.
struct DirectiveCase {
    const char* name;
    const char* line;
    DirectiveLanguages languages;
};

class LanguagesLine : public testing::TestWithParam<DirectiveCase> {};

TEST_P(LanguagesLine, NamesEachColumnsLanguage) {
    EXPECT_EQ(parseLanguagesDirective(GetParam().line), GetParam().languages);
}

// A bad word costs only its own column: "xx-!! ru" still names Russian for the second. A missing
// second word equals a dash, so "zu" alone leaves the translations open. The directive's name
// ignores case, but a space after the semicolon makes the line an ordinary comment. The carriage
// return of a Windows line end must not stick to the last tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguagesLine,
    testing::Values(DirectiveCase{"both", ";languages: de ru", {NamedLanguage{"de"}, NamedLanguage{"ru"}}},
                    DirectiveCase{"spacesAndCase",
                                  ";Languages:   de_at \t pt-br  \r",
                                  {NamedLanguage{"de-AT"}, NamedLanguage{"pt-BR"}}},
                    DirectiveCase{"garbageNamesNoLanguage",
                                  ";languages: xx-!! ru",
                                  {NamedLanguage{std::nullopt}, NamedLanguage{"ru"}}},
                    DirectiveCase{
                        "dashLeavesTheColumnOpen", ";languages: - ru", {std::nullopt, NamedLanguage{"ru"}}},
                    DirectiveCase{"phraseOnly", ";languages: zu", {NamedLanguage{"zu"}, std::nullopt}},
                    DirectiveCase{"noWords", ";languages:", {}},
                    DirectiveCase{"notTheDirective", "; languages: de ru", {}},
                    DirectiveCase{"anotherComment", ";lang: de ru", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With neither language known there is no line to write at all. With only one known, the dash
// holds the other's place; for a list whose translations alone are named it keeps that tag from
// being read as the phrase's.
TEST(LanguagesLine, WrittenLineReadsBackAsWritten) {
    EXPECT_EQ(languagesDirective(std::nullopt, std::nullopt), std::nullopt);
    const std::optional<std::string> line = languagesDirective("de", std::nullopt);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, ";languages: de -");
    EXPECT_EQ(parseLanguagesDirective(*line), (DirectiveLanguages{NamedLanguage{"de"}, std::nullopt}));
}

// The line is kept as written, capitals included, and not in normalised form. The later "fr en"
// line must not replace it, and a list without such a line reports none.
TEST(LanguagesLine, TheListKeepsItsFirstLanguagesLine) {
    const WordList list = listOf("; a comment\n;LANGUAGES: de ru\nHaus\tдом\n;languages: fr en\n");
    ASSERT_TRUE(list.languagesLine());
    EXPECT_EQ(*list.languagesLine(), ";LANGUAGES: de ru");
    EXPECT_FALSE(listOf("Haus\tдом\n").languagesLine());
}

// Answers from a table of samples: the sample's first line decides.
class TableIdentifier : public LanguageIdentifier {
public:
    // Without a line end `find` gives npos and `substr` takes the whole text, so a sample of one
    // unfinished line works too. A sample missing from the table and one mapped to nullopt both
    // come back as "not sure".
    std::optional<std::string> reliableLanguage(std::string_view text) const override {
        ++calls;
        const auto found = answers.find(std::string(text.substr(0, text.find('\n'))));
        return found == answers.end() ? std::nullopt : found->second;
    }
    std::map<std::string, std::optional<std::string>> answers;
    // Mutable because the overridden method is const. The tests read it to learn whether the
    // identifier was consulted at all, which the resolved language alone would not show.
    mutable int calls = 0;
};

// `clues` holds the user's choice first and what the list's line says second. `identifierAsked`
// guards against needless detection when an earlier clue has already settled the matter.
struct ResolveCase {
    const char* name;
    ColumnClues clues;
    ColumnLanguage language;
    bool identifierAsked;
};

class ColumnLanguages : public testing::TestWithParam<ResolveCase> {};

// The phrase column's sample begins with "Haus", which the table answers with "de". Any case that
// ends in "de" can therefore only have come from the words.
TEST_P(ColumnLanguages, ComeFromTheChoiceTheLineOrTheWordsInThatOrder) {
    const WordList list = listOf("Haus\tдом\nKatze\tкошка\n");
    TableIdentifier identifier;
    identifier.answers = {{"Haus", "de"}, {"дом", std::nullopt}};
    EXPECT_EQ(resolveColumnLanguage(GetParam().clues, &identifier, list, ListColumn::Phrase),
              GetParam().language);
    EXPECT_EQ(identifier.calls > 0, GetParam().identifierAsked);
}

// An empty string as the choice is a decision for no language, so it beats the line's "it"; only
// nullopt passes on to the next clue. A line with an unreadable tag also ends the search: the
// result is the default ColumnLanguage, and the identifier is not asked to guess in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnLanguages,
    testing::Values(
        ResolveCase{"chosenFirst", {"fr", NamedLanguage{"it"}}, {"fr", LanguageSource::Chosen}, false},
        ResolveCase{
            "chosenNoneHolds", {"", NamedLanguage{"it"}}, {std::nullopt, LanguageSource::Chosen}, false},
        ResolveCase{"lineNext", {std::nullopt, NamedLanguage{"it"}}, {"it", LanguageSource::List}, false},
        ResolveCase{"garbageLineIsNotSet", {std::nullopt, NamedLanguage{std::nullopt}}, {}, false},
        ResolveCase{"wordsLast", {std::nullopt, std::nullopt}, {"de", LanguageSource::Detected}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The translation sample starts with "дом", which this table lacks, so the identifier is unsure. A
// null identifier is a valid argument and has the same outcome: a default ColumnLanguage, with
// neither a tag nor Detected as its source.
TEST(ColumnLanguages, AnUnsureIdentifierGuessesNothing) {
    const WordList list = listOf("Haus\tдом\nKatze\tкошка\n");
    TableIdentifier identifier;
    identifier.answers = {{"Haus", "de"}};
    EXPECT_EQ(resolveColumnLanguage({}, &identifier, list, ListColumn::Translation), ColumnLanguage{});
    EXPECT_EQ(resolveColumnLanguage({}, nullptr, list, ListColumn::Phrase), ColumnLanguage{});
}

TEST(ColumnLanguages, SampleIsTheColumnInFileOrderCutAtAnEntry) {
    const WordList list = listOf("eins\tодин\nzwei\tдва\ndrei\tтри\n");
    EXPECT_EQ(columnSample(list, ListColumn::Phrase), "eins\nzwei\ndrei\n");
    // The limit is in bytes and may be reached exactly. "один" with its line end takes 9 and "два"
    // with its own takes 7, together 16; "три" would make 23 and is left out whole.
    EXPECT_EQ(columnSample(list, ListColumn::Translation, 16), "один\nдва\n");
}

// A cut of espeak-ng 1.51's own listing, as `espeak-ng --voices` prints it.
constexpr std::string_view kVoiceListing =
    "Pty Language       Age/Gender VoiceName          File                 Other Languages\n"
    " 5  cmn             --/M      Chinese_(Mandarin,_latin_as_English) sit/cmn              (zh-cmn 5)(zh "
    "5)\n"
    " 5  de              --/M      German             gmw/de               \n"
    " 5  en-029          --/M      English_(Caribbean) gmw/en-029           (en 10)\n"
    " 2  en-gb           --/M      English_(Great_Britain) gmw/en               (en 2)\n"
    " 2  en-us           --/M      English_(America)  gmw/en-US            (en 3)\n"
    " 5  fr-fr           --/M      French_(France)    roa/fr               (fr 5)\n"
    " 5  nb              --/M      Norwegian_Bokmål  gmq/nb               (no 5)\n"
    " 5  pt              --/M      Portuguese_(Portugal) roa/pt               (pt-pt 5)\n"
    " 5  pt-br           --/M      Portuguese_(Brazil) roa/pt-BR            (pt 6)\n"
    " 5  ru              --/M      Russian            zle/ru               \n"
    " 5  yue             --/M      Chinese_(Cantonese) sit/yue              (zh-yue 5)(zh 8)\n"
    "garbage line\n";

// The heading and the garbage line are skipped without spoiling the rest, which leaves eleven
// voices. A voice goes by its language code, not its VoiceName, and its own language with the Pty
// number comes ahead of those in parentheses: "cmn" at 5, then "zh-cmn" and "zh".
TEST(Voices, ListingIsReadWithEveryLanguageOfEachVoice) {
    const std::vector<Voice> voices = parseEspeakVoices(kVoiceListing);
    ASSERT_EQ(voices.size(), 11u);
    EXPECT_EQ(voices[0], (Voice{"cmn", {{"cmn", 5}, {"zh-cmn", 5}, {"zh", 5}}}));
    EXPECT_EQ(voices[1], (Voice{"de", {{"de", 5}}}));
    EXPECT_EQ(voicedLanguages(voices).front(), "cmn");
    EXPECT_EQ(voicedLanguages(voices).size(), 11u);
}

struct VoiceCase {
    const char* name;
    const char* tag;
    std::optional<std::string> voice;
};

class VoiceForTag : public testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceForTag, IsTheLanguagesOwnOrNone) {
    EXPECT_EQ(voiceFor(GetParam().tag, parseEspeakVoices(kVoiceListing)), GetParam().voice);
}

// The lower number wins among voices that offer the same language. For "en" the listing has en-gb
// at 2, en-us at 3 and en-029 at 10, so en-gb is taken; for "zh" cmn at 5 beats yue at 8. A region
// no voice knows is dropped before giving up, so "en-AU" is looked up as "en". "no" reaches nb
// only through the parentheses.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceForTag,
    testing::Values(VoiceCase{"exact", "de", "de"}, VoiceCase{"regionDropped", "de-AT", "de"},
                    VoiceCase{"readiestOfSeveral", "en", "en-gb"}, VoiceCase{"regionKept", "en-US", "en-us"},
                    VoiceCase{"regionUnknownToTheVoices", "en-AU", "en-gb"},
                    VoiceCase{"anotherLanguagesName", "no", "nb"}, VoiceCase{"portugal", "pt", "pt"},
                    VoiceCase{"brazil", "pt-BR", "pt-br"}, VoiceCase{"chineseIsMandarinFirst", "zh", "cmn"},
                    VoiceCase{"noVoice", "zu", std::nullopt},
                    VoiceCase{"neverAnotherLanguages", "de-CH", "de"}),
    [](const auto& info) { return std::string(info.param.name); });

// The voices are optional so that a missing synthesizer (nullopt) differs from one that lacks the
// language. Both leave the column silent, but the user has to do something different about each,
// hence three problems and three texts.
TEST(Voices, ProblemsOfAColumnAreToldApart) {
    const std::optional<std::vector<Voice>> voices = parseEspeakVoices(kVoiceListing);
    EXPECT_EQ(voicingFor("de", voices), (Voicing{"de", "de", std::nullopt}));
    EXPECT_EQ(voicingFor("zu", voices).problem, SpeechProblem::NoVoice);
    EXPECT_EQ(voicingFor(std::nullopt, voices).problem, SpeechProblem::NoLanguage);
    EXPECT_EQ(voicingFor("de", std::nullopt).problem, SpeechProblem::NoSynthesizer);
    EXPECT_EQ(speechProblemText(voicingFor("de", std::nullopt)),
              QStringLiteral("Не установлен синтезатор речи espeak-ng"));
    EXPECT_EQ(speechProblemText(voicingFor("zu", voices)), QStringLiteral("Нет голоса для языка: Zulu (zu)"));
    EXPECT_EQ(speechProblemText(voicingFor(std::nullopt, voices)),
              QStringLiteral("Язык столбца не задан (Файл → Языки списка…)"));
}

// `automatic` is whether speaking unasked is switched on. `spoken` is in speaking order, so the
// same two utterances swapped do not match.
struct PlanCase {
    const char* name;
    SpeechMoment moment;
    Direction direction;
    bool automatic;
    std::vector<Utterance> spoken;
};

class SpeechPlan : public testing::TestWithParam<PlanCase> {};

// The item stays the same in every case; only the direction decides which of its sides is the
// question and which the answer.
TEST_P(SpeechPlan, SpeaksEachColumnInItsOwnLanguage) {
    const AskedItem item{"Haus", "дом", GetParam().direction};
    EXPECT_EQ(spokenAt(GetParam().moment, item, GetParam().automatic), GetParam().spoken);
}

// An utterance carries its column beside its text, so the expectations also pin down which
// column's language is to be used.
const Utterance kPhrase{"Haus", ListColumn::Phrase};
const Utterance kTranslation{"дом", ListColumn::Translation};

// A question speaks the side shown, a new word adds its answer after it, and a wrong answer speaks
// the right answer alone. Dictation departs from this twice: its question is spoken even with
// `automatic` off, since there would be nothing to answer otherwise, and its new word is said
// once, because question and answer are the same phrase.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechPlan,
    testing::Values(
        PlanCase{"quietByDefault", SpeechMoment::Question, Direction::PhraseToTranslation, false, {}},
        PlanCase{"questionSpoken", SpeechMoment::Question, Direction::PhraseToTranslation, true, {kPhrase}},
        PlanCase{
            "reverseQuestion", SpeechMoment::Question, Direction::TranslationToPhrase, true, {kTranslation}},
        PlanCase{"newWordThenItsAnswer",
                 SpeechMoment::NewWordQuestion,
                 Direction::PhraseToTranslation,
                 true,
                 {kPhrase, kTranslation}},
        PlanCase{"reverseNewWord",
                 SpeechMoment::NewWordQuestion,
                 Direction::TranslationToPhrase,
                 true,
                 {kTranslation, kPhrase}},
        PlanCase{"newWordQuiet", SpeechMoment::NewWordQuestion, Direction::PhraseToTranslation, false, {}},
        PlanCase{"rightAnswerAfterAWrongOne",
                 SpeechMoment::WrongAnswer,
                 Direction::PhraseToTranslation,
                 true,
                 {kTranslation}},
        PlanCase{"wrongAnswerQuiet", SpeechMoment::WrongAnswer, Direction::TranslationToPhrase, false, {}},
        PlanCase{"dictationAlwaysSpeaks", SpeechMoment::Question, Direction::Dictation, false, {kPhrase}},
        PlanCase{
            "dictationNewWordOnce", SpeechMoment::NewWordQuestion, Direction::Dictation, true, {kPhrase}},
        PlanCase{"dictationRightAnswer", SpeechMoment::WrongAnswer, Direction::Dictation, true, {kPhrase}}),
    [](const auto& info) { return std::string(info.param.name); });

// This takes no `automatic` flag: an explicit request is answered whatever that setting says.
TEST(SpeechPlan, F5SaysTheQuestionOrTheDictationsPhrase) {
    EXPECT_EQ(questionUtterance({"Haus", "дом", Direction::PhraseToTranslation}), kPhrase);
    EXPECT_EQ(questionUtterance({"Haus", "дом", Direction::TranslationToPhrase}), kTranslation);
    EXPECT_EQ(questionUtterance({"Haus", "дом", Direction::Dictation}), kPhrase);
}

// The cut counts characters and not bytes. Six hundred letters of two bytes each make 1200 bytes,
// and the first five hundred keep 1000; a limit of 500 bytes would leave only 250 letters.
TEST(SpeechPlan, SpokenTextIsCutAtFiveHundredCharacters) {
    std::string longText;
    for (int i = 0; i < 600; ++i) {
        longText += "ж";
    }
    const std::string spoken = speakableText(longText);
    EXPECT_EQ(spoken.size(), 1000u) << "500 two-byte letters, none cut in half";
    EXPECT_EQ(speakableText("Haus"), "Haus");
}

struct LettersCase {
    const char* name;
    const char* list;
    DirectionMode mode;
    std::u32string letters;
};

class ExtraLetters : public testing::TestWithParam<LettersCase> {};

// Comparing as strings makes the order count as well as the set of letters.
TEST_P(ExtraLetters, AreTheAnswersLettersAKeyboardLacksMostFrequentFirst) {
    const std::vector<char32_t> letters = extraLetters(listOf(GetParam().list), GetParam().mode);
    EXPECT_EQ(std::u32string(letters.begin(), letters.end()), GetParam().letters);
}

// Equal counts are ordered by code point. In "άλφα" and "λάμδα" the letters ά, α and λ occur twice
// and come first, then δ, μ and φ with one each, although φ is met before the other two. Capitals
// add to their small letter, so "Ärger" and "ätzend" give ä two and put it before ö. The mode
// picks the columns that are typed, and for dictation that is the phrase.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraLetters,
    testing::Values(
        LettersCase{"german", "дом\tHäuser\nулица\tStraße\nключ\tSchlüssel\nмышь\tMäuse\n",
                    DirectionMode::PhraseToTranslation, U"äßü"},
        LettersCase{"capitalCountsAsSmall", "x\tÄrger\ny\tätzend\nz\tÖl\n",
                    DirectionMode::PhraseToTranslation, U"äö"},
        LettersCase{"russianAndAsciiNeedNone", "Ёлка\tfir tree\nдом\thouse\n",
                    DirectionMode::TranslationToPhrase, U""},
        LettersCase{"phraseColumnAskedBackwards", "Straße\tулица\n", DirectionMode::TranslationToPhrase,
                    U"ß"},
        LettersCase{"dictationWantsThePhrase", "Straße\tcafé\n", DirectionMode::Dictation, U"ß"},
        LettersCase{"bothWaysBoth", "Straße\tcafé\n", DirectionMode::BothWays, U"ßé"},
        LettersCase{"notTheQuestionColumn", "Straße\tcafé\n", DirectionMode::PhraseToTranslation, U"é"},
        LettersCase{"greekAccents", "a\tάλφα\nb\tλάμδα\n", DirectionMode::PhraseToTranslation, U"άαλδμφ"}),
    [](const auto& info) { return std::string(info.param.name); });

// The run of "a" uses up the whole allowance by itself. Placed first, it leaves nothing for
// "Straße"; placed second, it comes after the ß has been counted. The two halves together show
// that counting follows the list's order.
TEST(ExtraLetters, OnlyTheFirstMegabyteIsCounted) {
    const std::string longAnswer(kLettersCountedBytes, 'a');
    EXPECT_TRUE(extraLetters(listOf("x\t" + longAnswer + "\ny\tStraße\n"), DirectionMode::PhraseToTranslation)
                    .empty());
    EXPECT_EQ(extraLetters(listOf("y\tStraße\nx\t" + longAnswer + "\n"), DirectionMode::PhraseToTranslation),
              std::vector<char32_t>{U'ß'});
}

// There are 22 different letters, each occurring once, so only the cap can bring the result down
// to kMostExtraLetters.
TEST(ExtraLetters, AtMostSixteen) {
    std::string list;
    const std::u32string many = U"àáâãäåæçèéêëìíîïðñòóôõ";
    for (char32_t letter : many) {
        std::string line = "x\t";
        const std::u32string one(1, letter);
        // The list is read as UTF-8, so the single code point is converted by way of QString.
        line += QString::fromStdU32String(one).toStdString();
        list += line + "\n";
    }
    EXPECT_EQ(extraLetters(listOf(list), DirectionMode::PhraseToTranslation).size(), kMostExtraLetters);
}

// Builds the 44 bytes of a plain PCM header for one channel. The defaults make a header the reader
// accepts; `bits` and `rate` exist so that a test can spoil one field at a time. `dataSize` is
// only what the header claims, and the caller appends whatever data it likes.
std::string waveHeader(std::uint32_t dataSize, std::uint16_t bits = 16, std::uint32_t rate = 22050) {
    std::string bytes = "RIFF";
    // WAVE numbers are little-endian. Shifting writes the lowest byte first whatever the host's
    // byte order: 22050, or 0x5622, becomes 22 56 00 00.
    const auto put32 = [&bytes](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    const auto put16 = [&bytes](std::uint16_t value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    };
    // The RIFF size leaves out its own eight bytes, so it is the remaining 36 of the header plus
    // the data.
    put32(36 + dataSize);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    // Bytes per second: one channel of two-byte samples, so 44100 at the default rate.
    put32(rate * 2);
    put16(2);
    put16(bits);
    bytes += "data";
    put32(dataSize);
    return bytes;
}

TEST(WaveSounds, StreamedSizesRunToTheEndOfWhatWasWritten) {
    // A program writing to a pipe cannot go back and fill in the size, so the header claims far
    // more than follows. The reader has to stop at the real end, and of 101 bytes it keeps 100,
    // which is fifty whole samples.
    const std::string streamed = waveHeader(0x7FFFF000) + std::string(101, 'x');
    const std::optional<WaveSound> sound = readWaveSound(streamed);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, 22050);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->samples.size(), 100u) << "a half sample at the end is left out";
}

// Here the claimed size is smaller than what follows, so it wins and the seven bytes of the
// trailer are not played as sound.
TEST(WaveSounds, ExactSizeStopsAtTheData) {
    const std::string bytes = waveHeader(4) + "abcdTRAILER";
    const std::optional<WaveSound> sound = readWaveSound(bytes);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples, "abcd");
}

TEST(WaveSounds, GarbageGivesNoSound) {
    // In turn: nothing at all, plain text, samples of 8 bits, a rate of zero, a header cut off
    // inside its format chunk, and a RIFF file without any chunk. The last one is given its length
    // of 12 because the zero bytes in it would otherwise end the string early.
    for (const std::string& garbage : {std::string(), std::string("not a wave file at all, really"),
                                       waveHeader(4, 8) + "abcd", waveHeader(4, 16, 0) + "abcd",
                                       waveHeader(4).substr(0, 30), std::string("RIFF\x04\0\0\0WAVE", 12)}) {
        EXPECT_FALSE(readWaveSound(garbage)) << garbage.size() << " bytes";
    }
}

} // namespace
} // namespace kelo
