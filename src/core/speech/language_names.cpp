/*
 * Turns a language code into a name for display. The code is first brought into the form the table
 * uses, then found by binary search in a constant table sorted by code. The Russian name found
 * there is both the result of russianLanguageName and the source text that languageName hands to
 * Qt for translation. Checks at compile time hold the table to what the search relies on, so a
 * misplaced or repeated row stops the build. A code without its own row is not shortened to a
 * broader one.
 */
#include "speech/language_names.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace kelo {
namespace {

// Must be the same text as the context in the table's QT_TRANSLATE_NOOP rows: Qt looks a
// translation up by context and source text together, and with another context here it would find
// none and give the Russian name back. The rows repeat the literal because lupdate collects it
// from the source text, where a constant's name would tell it nothing.
constexpr const char* kContext = "kelo::LanguageNames";

struct NamedLanguage {
    // A view of a string literal in the table's rows, but of a local string in the probe
    // russianLanguageName searches with, so that probe must not outlive its call.
    std::string_view code; // in small letters, subtags joined by '-'
    // UTF-8 text that is also the key of its translations: a changed spelling needs the catalogues
    // changed too, or the interface shows the Russian text. Rows with the same text, such as `cmn`
    // and `zh-cmn`, share one translation.
    const char* russianName;
};

// Every language `espeak-ng --voices` lists, as a voice's own language or as another one it speaks, and
// Chinese in traditional characters, which the language identifier tells apart.
constexpr auto kNames = std::to_array<NamedLanguage>({
    {"af", QT_TRANSLATE_NOOP("kelo::LanguageNames", "африкаанс")},
    {"am", QT_TRANSLATE_NOOP("kelo::LanguageNames", "амхарский")},
    {"an", QT_TRANSLATE_NOOP("kelo::LanguageNames", "арагонский")},
    {"ar", QT_TRANSLATE_NOOP("kelo::LanguageNames", "арабский")},
    {"as", QT_TRANSLATE_NOOP("kelo::LanguageNames", "ассамский")},
    {"az", QT_TRANSLATE_NOOP("kelo::LanguageNames", "азербайджанский")},
    {"ba", QT_TRANSLATE_NOOP("kelo::LanguageNames", "башкирский")},
    {"be", QT_TRANSLATE_NOOP("kelo::LanguageNames", "белорусский")},
    {"bg", QT_TRANSLATE_NOOP("kelo::LanguageNames", "болгарский")},
    {"bn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "бенгальский")},
    {"bpy", QT_TRANSLATE_NOOP("kelo::LanguageNames", "бишнуприя-манипури")},
    {"bs", QT_TRANSLATE_NOOP("kelo::LanguageNames", "боснийский")},
    {"ca", QT_TRANSLATE_NOOP("kelo::LanguageNames", "каталанский")},
    {"chr-us-qaaa-x-west", QT_TRANSLATE_NOOP("kelo::LanguageNames", "чероки")},
    {"cmn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "китайский (мандаринский)")},
    {"cmn-latn-pinyin", QT_TRANSLATE_NOOP("kelo::LanguageNames", "китайский (мандаринский, пиньинь)")},
    {"cs", QT_TRANSLATE_NOOP("kelo::LanguageNames", "чешский")},
    {"cv", QT_TRANSLATE_NOOP("kelo::LanguageNames", "чувашский")},
    {"cy", QT_TRANSLATE_NOOP("kelo::LanguageNames", "валлийский")},
    {"da", QT_TRANSLATE_NOOP("kelo::LanguageNames", "датский")},
    {"de", QT_TRANSLATE_NOOP("kelo::LanguageNames", "немецкий")},
    {"el", QT_TRANSLATE_NOOP("kelo::LanguageNames", "греческий")},
    {"en", QT_TRANSLATE_NOOP("kelo::LanguageNames", "английский")},
    {"en-029", QT_TRANSLATE_NOOP("kelo::LanguageNames", "английский (Карибы)")},
    {"en-gb", QT_TRANSLATE_NOOP("kelo::LanguageNames", "английский (Великобритания)")},
    {"en-gb-scotland", QT_TRANSLATE_NOOP("kelo::LanguageNames", "английский (Шотландия)")},
    {"en-gb-x-gbclan", QT_TRANSLATE_NOOP("kelo::LanguageNames", "английский (Ланкастер)")},
    {"en-gb-x-gbcwmd", QT_TRANSLATE_NOOP("kelo::LanguageNames", "английский (Уэст-Мидлендс)")},
    {"en-gb-x-rp",
     QT_TRANSLATE_NOOP("kelo::LanguageNames", "английский (нормативное британское произношение)")},
    {"en-us", QT_TRANSLATE_NOOP("kelo::LanguageNames", "английский (США)")},
    {"en-us-nyc", QT_TRANSLATE_NOOP("kelo::LanguageNames", "английский (Нью-Йорк)")},
    {"eo", QT_TRANSLATE_NOOP("kelo::LanguageNames", "эсперанто")},
    {"es", QT_TRANSLATE_NOOP("kelo::LanguageNames", "испанский")},
    {"es-419", QT_TRANSLATE_NOOP("kelo::LanguageNames", "испанский (Латинская Америка)")},
    {"es-mx", QT_TRANSLATE_NOOP("kelo::LanguageNames", "испанский (Мексика)")},
    {"et", QT_TRANSLATE_NOOP("kelo::LanguageNames", "эстонский")},
    {"eu", QT_TRANSLATE_NOOP("kelo::LanguageNames", "баскский")},
    {"fa", QT_TRANSLATE_NOOP("kelo::LanguageNames", "персидский")},
    {"fa-latn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "персидский (латиница)")},
    {"fi", QT_TRANSLATE_NOOP("kelo::LanguageNames", "финский")},
    {"fr", QT_TRANSLATE_NOOP("kelo::LanguageNames", "французский")},
    {"fr-be", QT_TRANSLATE_NOOP("kelo::LanguageNames", "французский (Бельгия)")},
    {"fr-ch", QT_TRANSLATE_NOOP("kelo::LanguageNames", "французский (Швейцария)")},
    {"fr-fr", QT_TRANSLATE_NOOP("kelo::LanguageNames", "французский (Франция)")},
    {"ga", QT_TRANSLATE_NOOP("kelo::LanguageNames", "ирландский")},
    {"gd", QT_TRANSLATE_NOOP("kelo::LanguageNames", "шотландский гэльский")},
    {"gn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "гуарани")},
    {"grc", QT_TRANSLATE_NOOP("kelo::LanguageNames", "древнегреческий")},
    {"gu", QT_TRANSLATE_NOOP("kelo::LanguageNames", "гуджарати")},
    {"hak", QT_TRANSLATE_NOOP("kelo::LanguageNames", "хакка")},
    {"haw", QT_TRANSLATE_NOOP("kelo::LanguageNames", "гавайский")},
    {"hbs", QT_TRANSLATE_NOOP("kelo::LanguageNames", "сербохорватский")},
    {"he", QT_TRANSLATE_NOOP("kelo::LanguageNames", "иврит")},
    {"hi", QT_TRANSLATE_NOOP("kelo::LanguageNames", "хинди")},
    {"hr", QT_TRANSLATE_NOOP("kelo::LanguageNames", "хорватский")},
    {"ht", QT_TRANSLATE_NOOP("kelo::LanguageNames", "гаитянский креольский")},
    {"hu", QT_TRANSLATE_NOOP("kelo::LanguageNames", "венгерский")},
    {"hy", QT_TRANSLATE_NOOP("kelo::LanguageNames", "армянский")},
    {"hy-arevela", QT_TRANSLATE_NOOP("kelo::LanguageNames", "армянский (восточный)")},
    {"hy-arevmda", QT_TRANSLATE_NOOP("kelo::LanguageNames", "армянский (западный)")},
    {"hyw", QT_TRANSLATE_NOOP("kelo::LanguageNames", "западноармянский")},
    {"ia", QT_TRANSLATE_NOOP("kelo::LanguageNames", "интерлингва")},
    {"id", QT_TRANSLATE_NOOP("kelo::LanguageNames", "индонезийский")},
    {"io", QT_TRANSLATE_NOOP("kelo::LanguageNames", "идо")},
    {"is", QT_TRANSLATE_NOOP("kelo::LanguageNames", "исландский")},
    {"it", QT_TRANSLATE_NOOP("kelo::LanguageNames", "итальянский")},
    {"ja", QT_TRANSLATE_NOOP("kelo::LanguageNames", "японский")},
    {"jbo", QT_TRANSLATE_NOOP("kelo::LanguageNames", "ложбан")},
    {"ka", QT_TRANSLATE_NOOP("kelo::LanguageNames", "грузинский")},
    {"kk", QT_TRANSLATE_NOOP("kelo::LanguageNames", "казахский")},
    {"kl", QT_TRANSLATE_NOOP("kelo::LanguageNames", "гренландский")},
    {"kn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "каннада")},
    {"ko", QT_TRANSLATE_NOOP("kelo::LanguageNames", "корейский")},
    {"kok", QT_TRANSLATE_NOOP("kelo::LanguageNames", "конкани")},
    {"ku", QT_TRANSLATE_NOOP("kelo::LanguageNames", "курдский")},
    {"ky", QT_TRANSLATE_NOOP("kelo::LanguageNames", "киргизский")},
    {"la", QT_TRANSLATE_NOOP("kelo::LanguageNames", "латинский")},
    {"lb", QT_TRANSLATE_NOOP("kelo::LanguageNames", "люксембургский")},
    {"lfn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "лингва франка нова")},
    {"lt", QT_TRANSLATE_NOOP("kelo::LanguageNames", "литовский")},
    {"ltg", QT_TRANSLATE_NOOP("kelo::LanguageNames", "латгальский")},
    {"lv", QT_TRANSLATE_NOOP("kelo::LanguageNames", "латышский")},
    {"mi", QT_TRANSLATE_NOOP("kelo::LanguageNames", "маори")},
    {"mk", QT_TRANSLATE_NOOP("kelo::LanguageNames", "македонский")},
    {"ml", QT_TRANSLATE_NOOP("kelo::LanguageNames", "малаялам")},
    {"mr", QT_TRANSLATE_NOOP("kelo::LanguageNames", "маратхи")},
    {"ms", QT_TRANSLATE_NOOP("kelo::LanguageNames", "малайский")},
    {"mt", QT_TRANSLATE_NOOP("kelo::LanguageNames", "мальтийский")},
    {"my", QT_TRANSLATE_NOOP("kelo::LanguageNames", "бирманский")},
    {"nb", QT_TRANSLATE_NOOP("kelo::LanguageNames", "норвежский букмол")},
    {"nci", QT_TRANSLATE_NOOP("kelo::LanguageNames", "классический науатль")},
    {"ne", QT_TRANSLATE_NOOP("kelo::LanguageNames", "непальский")},
    {"nl", QT_TRANSLATE_NOOP("kelo::LanguageNames", "нидерландский")},
    {"no", QT_TRANSLATE_NOOP("kelo::LanguageNames", "норвежский")},
    {"nog", QT_TRANSLATE_NOOP("kelo::LanguageNames", "ногайский")},
    {"om", QT_TRANSLATE_NOOP("kelo::LanguageNames", "оромо")},
    {"or", QT_TRANSLATE_NOOP("kelo::LanguageNames", "ория")},
    {"pa", QT_TRANSLATE_NOOP("kelo::LanguageNames", "панджаби")},
    {"pap", QT_TRANSLATE_NOOP("kelo::LanguageNames", "папьяменто")},
    {"piqd", QT_TRANSLATE_NOOP("kelo::LanguageNames", "клингонский")},
    {"pl", QT_TRANSLATE_NOOP("kelo::LanguageNames", "польский")},
    {"pt", QT_TRANSLATE_NOOP("kelo::LanguageNames", "португальский")},
    {"pt-br", QT_TRANSLATE_NOOP("kelo::LanguageNames", "португальский (Бразилия)")},
    {"pt-pt", QT_TRANSLATE_NOOP("kelo::LanguageNames", "португальский (Португалия)")},
    {"py", QT_TRANSLATE_NOOP("kelo::LanguageNames", "пьяш")},
    {"qdb", QT_TRANSLATE_NOOP("kelo::LanguageNames", "белтерский")},
    {"qu", QT_TRANSLATE_NOOP("kelo::LanguageNames", "кечуа")},
    {"quc", QT_TRANSLATE_NOOP("kelo::LanguageNames", "киче")},
    {"qya", QT_TRANSLATE_NOOP("kelo::LanguageNames", "квенья")},
    {"ro", QT_TRANSLATE_NOOP("kelo::LanguageNames", "румынский")},
    {"ru", QT_TRANSLATE_NOOP("kelo::LanguageNames", "русский")},
    {"ru-lv", QT_TRANSLATE_NOOP("kelo::LanguageNames", "русский (Латвия)")},
    {"sd", QT_TRANSLATE_NOOP("kelo::LanguageNames", "синдхи")},
    {"shn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "шанский")},
    {"si", QT_TRANSLATE_NOOP("kelo::LanguageNames", "сингальский")},
    {"sjn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "синдарин")},
    {"sk", QT_TRANSLATE_NOOP("kelo::LanguageNames", "словацкий")},
    {"sl", QT_TRANSLATE_NOOP("kelo::LanguageNames", "словенский")},
    {"smj", QT_TRANSLATE_NOOP("kelo::LanguageNames", "луле-саамский")},
    {"sq", QT_TRANSLATE_NOOP("kelo::LanguageNames", "албанский")},
    {"sr", QT_TRANSLATE_NOOP("kelo::LanguageNames", "сербский")},
    {"sv", QT_TRANSLATE_NOOP("kelo::LanguageNames", "шведский")},
    {"sw", QT_TRANSLATE_NOOP("kelo::LanguageNames", "суахили")},
    {"ta", QT_TRANSLATE_NOOP("kelo::LanguageNames", "тамильский")},
    {"te", QT_TRANSLATE_NOOP("kelo::LanguageNames", "телугу")},
    {"th", QT_TRANSLATE_NOOP("kelo::LanguageNames", "тайский")},
    {"tk", QT_TRANSLATE_NOOP("kelo::LanguageNames", "туркменский")},
    {"tn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "тсвана")},
    {"tr", QT_TRANSLATE_NOOP("kelo::LanguageNames", "турецкий")},
    {"tt", QT_TRANSLATE_NOOP("kelo::LanguageNames", "татарский")},
    {"ug", QT_TRANSLATE_NOOP("kelo::LanguageNames", "уйгурский")},
    {"uk", QT_TRANSLATE_NOOP("kelo::LanguageNames", "украинский")},
    {"ur", QT_TRANSLATE_NOOP("kelo::LanguageNames", "урду")},
    {"uz", QT_TRANSLATE_NOOP("kelo::LanguageNames", "узбекский")},
    {"vi", QT_TRANSLATE_NOOP("kelo::LanguageNames", "вьетнамский")},
    {"vi-vn-x-central", QT_TRANSLATE_NOOP("kelo::LanguageNames", "вьетнамский (центральный)")},
    {"vi-vn-x-south", QT_TRANSLATE_NOOP("kelo::LanguageNames", "вьетнамский (южный)")},
    {"yue", QT_TRANSLATE_NOOP("kelo::LanguageNames", "кантонский")},
    {"zh", QT_TRANSLATE_NOOP("kelo::LanguageNames", "китайский")},
    {"zh-cmn", QT_TRANSLATE_NOOP("kelo::LanguageNames", "китайский (мандаринский)")},
    {"zh-hant", QT_TRANSLATE_NOOP("kelo::LanguageNames", "китайский (традиционное письмо)")},
    {"zh-yue", QT_TRANSLATE_NOOP("kelo::LanguageNames", "кантонский")},
});

// Orders by the bytes of the code alone. The hyphen and the digits come before the small letters,
// so `hy-arevmda` stands before `hyw` and `en-029` before `en-gb`; a new row has to go where this
// order puts it. The search and the compile-time check share this comparison, so they cannot
// disagree about the order.
constexpr bool byCode(const NamedLanguage& left, const NamedLanguage& right) {
    return left.code < right.code;
}

// Tells whether an ASCII code is already as lookupForm would leave it: `es-419` is, `es_419` and
// `pt-BR` are not. It is a separate test because the check runs at compile time, where
// std::tolower cannot be called.
constexpr bool isLookupForm(std::string_view code) {
    return std::none_of(code.begin(), code.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; });
}

// The lookup is a binary search over codes in the form it brings a code into; a row out of order or in
// another form would silently never be found.
static_assert(std::is_sorted(kNames.begin(), kNames.end(), byCode));
// is_sorted accepts equal neighbours, so a repeated code needs its own check. Comparing neighbours
// is enough because the assertion above has put equal codes side by side. With two rows for one
// code the search would give the first, and the other would never be shown.
static_assert(std::adjacent_find(kNames.begin(), kNames.end(),
                                 [](const NamedLanguage& left, const NamedLanguage& right) {
                                     return left.code == right.code;
                                 }) == kNames.end());
// A code in the wrong form can still be in order: `pt-BR` between `pt` and `pt-pt` would pass the
// sort check, but a search for `pt-br` would step over it to `pt-pt`.
static_assert(std::all_of(kNames.begin(), kNames.end(),
                          [](const NamedLanguage& name) { return isLookupForm(name.code); }));

// Gives a copy of the code with its letters made small and `_` turned into `-`, so `zh_Hant`
// becomes `zh-hant`. Nothing is cut off or checked: the length stays the same, an empty code stays
// empty, and a suffix such as `.UTF-8` would remain and keep the row from matching.
std::string lookupForm(std::string_view code) {
    std::string result(code);
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for bytes above 0x7F; the cast to unsigned char keeps such bytes in range.
    std::transform(result.begin(), result.end(), result.begin(), [](char c) {
        return c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return result;
}

} // namespace

// The pointer returned is to a string literal, so it stays valid for the whole run and is not to
// be freed; null means the table has no row for exactly this code.
const char* russianLanguageName(std::string_view languageCode) {
    const std::string code = lookupForm(languageCode);
    // The probe borrows the characters of `code`, which lives until the function returns. Its null
    // name is not read, as byCode compares codes alone.
    const auto found = std::lower_bound(kNames.begin(), kNames.end(), NamedLanguage{code, nullptr}, byCode);
    // lower_bound gives the first row not less than the code, which need not be equal to it:
    // `de-at` lands on `el`. A code past the last row, such as `zzz`, gives the end, which must be
    // ruled out before it is dereferenced.
    if (found == kNames.end() || found->code != code) {
        return nullptr;
    }
    return found->russianName;
}

QString languageName(std::string_view languageCode) {
    const char* russianName = russianLanguageName(languageCode);
    if (russianName == nullptr) {
        // The code is returned as the caller spelt it, not in lookup form: `de_AT` stays `de_AT`.
        // The size is passed because a string_view need not end in a null character.
        return QString::fromUtf8(languageCode.data(), static_cast<qsizetype>(languageCode.size()));
    }
    // Translated at each call rather than once, so the name follows the catalogue installed at
    // that moment; without a translation Qt returns the Russian text.
    return QCoreApplication::translate(kContext, russianName);
}

} // namespace kelo
