/*
 * Turns a weight vector into text and back, and words the reason when the text is refused.
 * parseWeights checks the count first, then each number in order, and returns at the first
 * problem, so a WeightsFault describes one fault. weightsFaultText picks its sentence by the
 * fault's kind and reads just the fields that this kind fills.
 */
#include "review/fsrs_weights_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace kelo {

QString weightsText(const FsrsWeights& weights) {
    QStringList parts;
    for (const double weight : weights) {
        // QString::number is locale-free: always a decimal point.
        parts.append(QString::number(weight, 'f', 4));
    }
    return parts.join(QStringLiteral(", "));
}

Result<FsrsWeights, WeightsFault> parseWeights(const QString& text) {
    // A run of commas and blanks is one separator, so «0.2, , 1.3» gives two parts. A decimal
    // comma splits a number: «0,2120» becomes «0» and «2120», which shows up in the count.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != static_cast<qsizetype>(kFsrsWeightCount)) {
        return WeightsFault{.kind = WeightsFaultKind::Count,
                            .count = static_cast<std::size_t>(parts.size()),
                            .index = 0,
                            .text = {}};
    }
    FsrsWeights weights{};
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        const QString& part = parts[static_cast<qsizetype>(i)];
        bool ok = false;
        // The C locale's reading: a point, never a comma; no «inf» or «nan» gets through the range check.
        const double value = QLocale::c().toDouble(part, &ok);
        if (!ok || !std::isfinite(value)) {
            return WeightsFault{
                .kind = WeightsFaultKind::NotANumber, .count = kFsrsWeightCount, .index = i, .text = part};
        }
        if (!kFsrsWeightBounds[i].holds(value)) {
            return WeightsFault{
                .kind = WeightsFaultKind::OutOfRange, .count = kFsrsWeightCount, .index = i, .text = part};
        }
        weights[i] = value;
    }
    return weights;
}

QString weightsFaultText(const WeightsFault& fault) {
    switch (fault.kind) {
    case WeightsFaultKind::Count:
        return QCoreApplication::translate("kelo::WeightsFault",
                                           "Нужно 21 число через запятую, а написано: %1")
            .arg(fault.count);
    case WeightsFaultKind::NotANumber:
        // The typed text goes in last, so a «%1» inside it is not taken for a placeholder.
        return QCoreApplication::translate("kelo::WeightsFault", "w%1 — не число: «%2»")
            .arg(fault.index)
            .arg(fault.text);
    case WeightsFaultKind::OutOfRange: {
        // The index subscripts the bounds table, so it must be below kFsrsWeightCount, as
        // parseWeights ensures.
        const WeightBounds bounds = kFsrsWeightBounds[fault.index];
        return QCoreApplication::translate("kelo::WeightsFault",
                                           "w%1 = %2 вне допустимых пределов от %3 до %4")
            .arg(fault.index)
            .arg(fault.text, QString::number(bounds.low), QString::number(bounds.high));
    }
    }
    return {};
}

} // namespace kelo
