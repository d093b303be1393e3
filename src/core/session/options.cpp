#include "session/options.h"

#include <QCoreApplication>

#include <limits>

namespace kelo {
namespace {

constexpr std::uint64_t kMaxHex = 0xFFFFFFFFu;
constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kMaxNegative = kMaxPositive + 1;

int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= '0' && u <= '9') {
        value = u - '0';
    } else if (u >= 'a' && u <= 'f') {
        value = u - 'a' + 10;
    } else if (u >= 'A' && u <= 'F') {
        value = u - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Number of characters of a hexadecimal prefix at the start of the text, 0 if there is none.
qsizetype hexPrefixLength(QStringView text) {
    if (text.startsWith(u'$') || text.startsWith(u'x') || text.startsWith(u'X')) {
        return 1;
    }
    if (text.startsWith(u"0x") || text.startsWith(u"0X")) {
        return 2;
    }
    return 0;
}

// Returns the switch letter in capitals, or nothing when the argument is no switch the program knows.
std::optional<char16_t> applySwitch(Options& options, QStringView body) {
    if (body.isEmpty()) {
        return std::nullopt;
    }
    const QChar letter = body.front().toUpper();
    const QStringView rest = body.mid(1);
    std::int32_t* target = nullptr;
    if (letter == u'A') {
        target = &options.hintLength;
    } else if (letter == u'C') {
        target = &options.learnCount;
    } else if (letter == u'E') {
        target = &options.examAfter;
    } else if (letter == u'L') {
        options.showLastWord = true;
        return letter.unicode();
    } else {
        return std::nullopt;
    }
    const std::optional<std::int32_t> number = parseOptionNumber(rest);
    if (!number) {
        throw OptionError(rest.toString());
    }
    *target = *number;
    return letter.unicode();
}

} // namespace

OptionError::OptionError(const QString& text, OptionFault fault)
    : std::runtime_error(
          (fault == OptionFault::NotANumber ? "not a valid integer: " : "learn count below 1: ") +
          text.toStdString()),
      m_text(text), m_fault(fault) {}

QString OptionError::report() const {
    switch (m_fault) {
    case OptionFault::LearnCountBelowOne:
        return QCoreApplication::translate("kelo::Options",
                                           "'%1' не является допустимым числом ответов для заучивания слова "
                                           "(ключ -C): нужно не меньше 1")
            .arg(m_text);
    case OptionFault::NotANumber:
        break;
    }
    return QCoreApplication::translate("kelo::Options", "'%1' не является допустимым целым числом")
        .arg(m_text);
}

std::optional<std::int32_t> parseOptionNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype prefix = hexPrefixLength(text.mid(i));
    const int base = prefix > 0 ? 16 : 10;
    i += prefix;
    const std::uint64_t limit = base == 16 ? kMaxHex : (negative ? kMaxNegative : kMaxPositive);
    if (i == text.size()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) {
            return std::nullopt;
        }
    }
    // Hexadecimal takes all 32 bits, so $FFFFFFFF is -1; the sign then negates with wrap-around.
    const auto bits = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

void parseOptions(Options& options, const QStringList& arguments) {
    options.showLastWord = false;
    QStringView learnCountText;
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) {
            break;
        }
        if (argument == QStringLiteral("showhint")) {
            options.showHint = true;
        } else if (argument.front() == u'-' || argument.front() == u'/') {
            const QStringView body = QStringView(argument).mid(1);
            if (applySwitch(options, body) == u'C') {
                learnCountText = body.mid(1);
            }
        }
    }
    // The drill could never count a word learned; said once now rather than at every open.
    if (options.learnCount < 1) {
        throw OptionError(learnCountText.toString(), OptionFault::LearnCountBelowOne);
    }
}

} // namespace kelo
