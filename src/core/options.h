#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelo {

// The command-line options. Set once at start-up, read-only afterwards.
struct Options {
    bool ShowHint = false;
    std::int32_t HintLength = 3;
    std::int32_t LearnCount = 5;
    std::int32_t ExamAfter = 3;
    bool ShowLastWord = false;
    QString SettingsFile = QStringLiteral("kelo.set");
};

// A switch number that cannot be converted. Text() is the failing text itself.
class OptionError : public std::runtime_error {
public:
    explicit OptionError(const QString& text);
    const QString& Text() const { return m_text; }
    // The report shown before the program ends with exit code 1.
    QString Report() const;

private:
    QString m_text;
};

// A 32-bit integer as the switches write it: leading blanks, a sign, decimal digits or hexadecimal
// ones after "$", "x", "X", "0x" or "0X", and nothing after the digits.
std::optional<std::int32_t> ParseOptionNumber(QStringView text);

// Reads the arguments (without the program name) into the options; throws OptionError.
void ParseOptions(Options& options, const QStringList& arguments);

} // namespace kelo
