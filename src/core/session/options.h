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
    bool showHint = false;
    std::int32_t hintLength = 3;
    std::int32_t learnCount = 5;
    std::int32_t examAfter = 3;
    bool showLastWord = false;
    QString settingsFile = QStringLiteral("kelo.set");
};

// Why a switch stops the program at start-up.
enum class OptionFault {
    NotANumber,         // the number behind A, C or E cannot be converted
    LearnCountBelowOne, // no lesson can run when a word needs fewer than one correct answer
};

// A switch that stops the program at start-up. text() is the failing text itself: the rest of the
// argument behind the switch letter.
class OptionError : public std::runtime_error {
public:
    explicit OptionError(const QString& text, OptionFault fault = OptionFault::NotANumber);
    const QString& text() const { return m_text; }
    OptionFault fault() const { return m_fault; }
    // The report shown before the program ends with exit code 1.
    QString report() const;

private:
    QString m_text;
    OptionFault m_fault;
};

// A 32-bit integer as the switches write it: leading blanks, a sign, decimal digits or hexadecimal
// ones after "$", "x", "X", "0x" or "0X", and nothing after the digits.
std::optional<std::int32_t> parseOptionNumber(QStringView text);

// Reads the arguments (without the program name) into the options; throws OptionError for a number that
// cannot be converted, as soon as it is met, and for a learn count below 1 once every argument is read.
void parseOptions(Options& options, const QStringList& arguments);

} // namespace kelo
