/*
 * Reads the command line into Options, or into the fault that stops the program. parseOptions()
 * hands each argument that starts with "-" or "/" to applySwitch(), which picks the field by its
 * letter and converts the rest with parseOptionNumber(). A later switch overwrites an earlier one.
 * A number that cannot be converted ends the parse at once, while the range of the learn count is
 * checked after the loop.
 */
#include "session/options.h"

#include <QCoreApplication>

#include <limits>

namespace kelo {
namespace {

constexpr std::uint64_t kMaxHex = 0xFFFFFFFFu;
constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
// The smallest 32-bit integer is -2147483648, so a negative number's digits may reach one more
// than a positive one's.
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
    // Letters are valued before the base is known to allow them: "f" is 15, which base 10 turns
    // into -1 here.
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

// Sets what the switch sets; a switch letter the program does not know is no switch.
std::optional<OptionFault> applySwitch(Options& options, QStringView body) {
    if (body.isEmpty()) {
        return std::nullopt;
    }
    // Upper-casing makes "-c5" and "-C5" the same switch.
    const QChar letter = body.front().toUpper();
    std::int32_t* target = nullptr;
    if (letter == u'A') {
        target = &options.hintLength;
    } else if (letter == u'C') {
        target = &options.learnCount;
    } else if (letter == u'E') {
        target = &options.examAfter;
    } else if (letter == u'L') {
        options.showLastWord = true;
    }
    // Holds for L, which takes no number, and for unknown letters; whatever follows the letter is
    // ignored.
    if (target == nullptr) {
        return std::nullopt;
    }
    const QStringView rest = body.mid(1);
    // A bare "-A" fails here, since an empty text holds no digits.
    const std::optional<std::int32_t> number = parseOptionNumber(rest);
    if (!number) {
        return OptionFault{.kind = OptionFaultKind::NotANumber, .text = rest.toString()};
    }
    *target = *number;
    return std::nullopt;
}

bool isLearnCountSwitch(QStringView body) {
    return !body.isEmpty() && body.front().toUpper() == u'C';
}

} // namespace

QString OptionFault::report() const {
    switch (kind) {
    case OptionFaultKind::LearnCountBelowOne:
        return QCoreApplication::translate("kelo::Options",
                                           "'%1' не является допустимым числом ответов для заучивания слова "
                                           "(ключ -C): нужно не меньше 1")
            .arg(text);
    case OptionFaultKind::NotANumber:
        break;
    }
    return QCoreApplication::translate("kelo::Options", "'%1' не является допустимым целым числом").arg(text);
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
    // Nothing is left after the blanks, sign and prefix, as in "-" or "$", so there is no number.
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
        // Checking after each digit also keeps the 64-bit sum from overflowing: a value within the
        // limit, times 16 plus 15, stays below 2^36.
        if (value > limit) {
            return std::nullopt;
        }
    }
    // Hexadecimal takes all 32 bits, so $FFFFFFFF is -1; the sign then negates with wrap-around.
    const auto bits = static_cast<std::uint32_t>(value);
    // The subtraction is unsigned because negating the smallest int would overflow. "-$1" gives
    // 0xFFFFFFFF, which is -1, and "-2147483648" maps 0x80000000 onto itself.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

Result<Options, OptionFault> parseOptions(const QStringList& arguments) {
    Options options;
    // A view into `arguments`, which outlives it; it is copied when it goes into a fault.
    QStringView learnCountText;
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) {
            // An empty argument ends the reading, so switches behind it have no effect.
            break;
        }
        if (argument == QStringLiteral("showhint")) {
            options.showHint = true;
        } else if (argument.front() == u'-' || argument.front() == u'/') {
            const QStringView body = QStringView(argument).mid(1);
            if (std::optional<OptionFault> fault = applySwitch(options, body)) {
                return std::move(*fault);
            }
            if (isLearnCountSwitch(body)) {
                // Follows the last -C, the one whose value counts: "-C0 -C4" passes, while "-C4
                // -C0" is reported with the text "0".
                learnCountText = body.mid(1);
            }
        }
    }
    // The drill could never count a word learned; said once now rather than at every open.
    if (options.learnCount < 1) {
        return OptionFault{.kind = OptionFaultKind::LearnCountBelowOne, .text = learnCountText.toString()};
    }
    return options;
}

} // namespace kelo
