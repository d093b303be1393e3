#include "text/unicode_text.h"

#include "lesson/word_chars.h"

#include <QChar>

#include <algorithm>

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

} // namespace

bool isUnicodeWordChar(char32_t code) {
    if (code < 0x80) {
        return isWordChar(static_cast<unsigned char>(code));
    }
    if (isTypographicWordChar(code)) {
        return true;
    }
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

QString answerKey(const QString& text) {
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
}

std::string answerKey(std::string_view utf8) {
    if (isAscii(utf8)) {
        std::string key(utf8);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return key;
    }
    return answerKey(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))).toStdString();
}

std::string normalizedUtf8(std::string_view utf8) {
    if (isAscii(utf8)) {
        return std::string(utf8);
    }
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // QString::isNormalized is newer than Debian 12's Qt 6.4.
    const QString normal = text.normalized(QString::NormalizationForm_C);
    if (normal == text) {
        return std::string(utf8);
    }
    return normal.toStdString();
}

} // namespace kelo
