/*
 * Classifies code points for list readers and brings texts to comparable forms, using Qt's Unicode
 * data. flagsOf packs the answers for a code point into one byte; those of the basic plane are
 * computed together at the first lookup and then shared, while higher ones are worked out on each
 * call. The text functions convert to QString, work there and convert back, and answerKey and
 * normalizedUtf8 spare pure ASCII that trip.
 */
#include "text/unicode_text.h"

#include "text/word_chars.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace kelo {
namespace {

bool isTypographicWordChar(char32_t code) {
    switch (code) {
    case U'\u00A0': // no-break space
    case U'\u00AB': // «
    case U'\u00BB': // »
    case U'\u2010': // ‐
    case U'\u2013': // –
    case U'\u2014': // —
    case U'\u2018': // ‘
    case U'\u2019': // ’
    case U'\u201C': // “
    case U'\u201D': // ”
    case U'\u201E': // „
        return true;
    default:
        return false;
    }
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

constexpr std::uint8_t kWordFlag = kWordCharTrait;
constexpr std::uint8_t kDenormalizeFlag = kMayDenormalizeTrait;
constexpr char32_t kPlaneSize = 0x10000;

bool isMark(char32_t code) {
    const QChar::Category category = QChar::category(code);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// True for a character that NFC replaces even when it stands alone: the angstrom sign U+212B
// becomes U+00C5. é (U+00E9) decomposes too but composes back to itself, so it gives false. The
// cheap tag test comes first, so that few characters need a string built.
bool changesUnderNfc(char32_t code) {
    // Hangul syllables decompose canonically but always compose back.
    if (QChar::decompositionTag(code) != QChar::Canonical || (code >= 0xAC00 && code <= 0xD7A3)) {
        return false;
    }
    const QString single = QString::fromUcs4(&code, 1);
    return single.normalized(QString::NormalizationForm_C) != single;
}

// Marks and jamo are listed apart because they can stay unchanged alone and still join with a
// neighbour: e followed by U+0301 becomes é.
bool mayDenormalize(char32_t code) {
    const bool conjoiningJamo = code >= 0x1100 && code <= 0x11FF;
    return isMark(code) || conjoiningJamo || changesUnderNfc(code);
}

std::uint8_t flagsOf(char32_t code) {
    return static_cast<std::uint8_t>((isUnicodeWordChar(code) ? kWordFlag : 0) |
                                     (mayDenormalize(code) ? kDenormalizeFlag : 0));
}

// The basic plane, where nearly every list lives, from a table; the rest is asked of Qt each time.
const std::array<std::uint8_t, kPlaneSize>& basicPlaneFlags() {
    // Built once, on the first call; the language makes other threads wait until it is ready. The
    // 64 KiB live on the heap, and the pointer from basicPlaneTraits stays good until the
    // program's statics are destroyed.
    static const std::unique_ptr<std::array<std::uint8_t, kPlaneSize>> table = [] {
        auto flags = std::make_unique<std::array<std::uint8_t, kPlaneSize>>();
        for (char32_t code = 0; code < kPlaneSize; ++code) {
            (*flags)[code] = flagsOf(code);
        }
        return flags;
    }();
    return *table;
}

} // namespace

const std::uint8_t* basicPlaneTraits() {
    return basicPlaneFlags().data();
}

CharTraits charTraits(char32_t code) {
    // The table ends at U+FFFF, so a higher code point must not index it.
    const std::uint8_t flags = code < kPlaneSize ? basicPlaneFlags()[code] : flagsOf(code);
    return {.word = (flags & kWordFlag) != 0, .mayDenormalize = (flags & kDenormalizeFlag) != 0};
}

bool isUnicodeWordChar(char32_t code) {
    if (code < 0x80) {
        return isWordChar(static_cast<unsigned char>(code));
    }
    if (isTypographicWordChar(code)) {
        return true;
    }
    // Whatever is not listed is refused, other kinds of number included: the Roman numeral Ⅳ
    // (U+2163) is a Number_Letter, not a decimal digit.
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

// Folding can undo a composition (ϵ́ folds to ε with a separate accent, which NFC then joins into έ), so
// the text is decomposed before and composed after: Unicode's canonical caseless match.
QString answerKey(const QString& text) {
    return text.normalized(QString::NormalizationForm_D)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

std::string answerKey(std::string_view utf8) {
    // For ASCII both normalizations change nothing and folding only lowers A to Z, so this gives
    // the same key as the long way.
    if (isAscii(utf8)) {
        std::string key(utf8);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return key;
    }
    return answerKey(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))).toStdString();
}

// Unicode's Final_Sigma condition, simplified to what a word list holds: a letter before the sigma (marks
// between them skipped) and no letter after it (marks skipped).
bool endsAWord(const QString& text, qsizetype at) {
    qsizetype before = at - 1;
    while (before >= 0 && text[before].isMark()) {
        --before;
    }
    qsizetype after = at + 1;
    while (after < text.size() && text[after].isMark()) {
        ++after;
    }
    // In ΣΟΦΟΣ the last sigma has a letter before it and none after, so it is final; the first has
    // no letter before it and is not.
    return before >= 0 && text[before].isLetter() && (after == text.size() || !text[after].isLetter());
}

std::string lowerCaseText(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QString lower = text.toLower();
    // The loop below uses one index for both strings, which holds only while lowering keeps the
    // length. İ becomes two units, i and a combining dot.
    if (lower.size() != text.size()) {
        return lower.toStdString();
    }
    constexpr char16_t kCapitalSigma = 0x03A3;
    constexpr char16_t kFinalSigma = 0x03C2;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The original is tested, not `lower`, so a σ that was already small stays as it was
        // typed.
        if (text[i] == QChar(kCapitalSigma) && endsAWord(text, i)) {
            lower[i] = QChar(kFinalSigma);
        }
    }
    return lower.toStdString();
}

std::string normalizedUtf8(std::string_view utf8) {
    if (isAscii(utf8)) {
        return std::string(utf8);
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
        .normalized(QString::NormalizationForm_C)
        .toStdString();
}

} // namespace kelo
