#pragma once

#include "review/fsrs.h"
#include "support/result.h"

#include <QString>

#include <cstddef>

namespace kelo {

// Why a written weight vector was refused.
enum class WeightsFaultKind {
    Count,      // not 21 numbers
    NotANumber, // `index` holds `text`, which is no number
    OutOfRange, // `index` is outside the model's bounds
};

struct WeightsFault {
    WeightsFaultKind kind = WeightsFaultKind::Count;
    std::size_t count = 0; // how many were written
    std::size_t index = 0; // 0-based
    QString text;
};

// The weights as FSRS tools write them, whatever the interface language: «0.2120, 1.2931, …».
QString weightsText(const FsrsWeights& weights);
// Reads 21 numbers with a decimal point, separated by commas and/or blanks, each within the model's bounds.
Result<FsrsWeights, WeightsFault> parseWeights(const QString& text);
// The fault in the user's language: what is wrong and, for one weight, which (w0 to w20) and its text.
QString weightsFaultText(const WeightsFault& fault);

} // namespace kelo
