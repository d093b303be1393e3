#pragma once

#include "support/result.h"

#include <QStringList>

#include <cstdint>
#include <optional>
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
enum class OptionFaultKind {
    NotANumber,         // the number behind A, C or E cannot be converted
    LearnCountBelowOne, // no lesson can run when a word needs fewer than one correct answer
};

// A switch that stops the program at start-up. `text` is the failing text itself: the rest of the
// argument behind the switch letter.
struct OptionFault {
    OptionFaultKind kind = OptionFaultKind::NotANumber;
    QString text;

    bool operator==(const OptionFault&) const = default;
    // The report shown before the program ends with exit code 1.
    QString report() const;
};

// A 32-bit integer as the switches write it: leading blanks, a sign, decimal digits or hexadecimal
// ones after "$", "x", "X", "0x" or "0X", and nothing after the digits.
std::optional<std::int32_t> parseOptionNumber(QStringView text);

// Reads the arguments (without the program name) over the defaults. The fault is the first number that
// cannot be converted, or else a learn count below 1 once every argument is read.
Result<Options, OptionFault> parseOptions(const QStringList& arguments);

} // namespace kelo
