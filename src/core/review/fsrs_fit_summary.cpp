/*
 * Builds the translated text shown for a fit report, one line per fact. Too little data ends it
 * early with a single sentence; otherwise the lines gather in a list, some only under a condition,
 * and the verdict comes last. The Russian source strings and their context are the translation
 * keys, so changing either detaches the existing translations.
 */
#include "review/fsrs_fit.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace kelo {

namespace {

QString fourPlaces(double x) {
    // QString::number ignores the user's locale, so the decimal separator is a point in every
    // language.
    return QString::number(x, 'f', 4);
}

} // namespace

QString fsrsFitSummary(const FsrsFitReport& report) {
    // lupdate reads a count only as a plain name.
    const int needed = static_cast<int>(report.reviewsNeeded);
    // The plural count %n takes an int, so a larger 64-bit count is capped instead of wrapping
    // round.
    const int leftOut = static_cast<int>(std::min<std::int64_t>(report.rowsLeftOut, INT_MAX));
    if (report.outcome == FsrsFitOutcome::TooLittleData) {
        return QCoreApplication::translate("kelo::FsrsFit",
                                           "Для подбора параметров мало повторений: нужно ещё не меньше %n.",
                                           nullptr, needed);
    }
    QStringList lines;
    lines << QCoreApplication::translate("kelo::FsrsFit", "Использовано повторений: %1, записей: %2.")
                 .arg(report.reviewsUsed)
                 .arg(report.entriesUsed);
    if (report.rowsLeftOut > 0) {
        lines << QCoreApplication::translate("kelo::FsrsFit", "Пропущено строк журнала: %n.", nullptr,
                                             leftOut);
    }
    if (report.outcome == FsrsFitOutcome::InitialOnly) {
        lines << QCoreApplication::translate("kelo::FsrsFit",
                                             "Повторений хватило только на начальные стабильности (w0–w3).");
    }
    // Both evaluations are needed, since each line sets the two figures side by side.
    if (report.inUse && report.fitted) {
        lines << QCoreApplication::translate("kelo::FsrsFit",
                                             "Логарифмическая потеря: в работе %1, подобранные %2.")
                     .arg(fourPlaces(report.inUse->logLoss), fourPlaces(report.fitted->logLoss));
        lines << QCoreApplication::translate("kelo::FsrsFit",
                                             "RMSE (по группам): в работе %1, подобранные %2.")
                     .arg(fourPlaces(report.inUse->rmseBins), fourPlaces(report.fitted->rmseBins));
    }
    // Follows the report's flag, which compares log loss alone, so this may say better even where
    // the RMSE line above shows a worse figure.
    lines << (report.better
                  ? QCoreApplication::translate(
                        "kelo::FsrsFit", "Подобранные параметры лучше: они подставлены в «Параметры памяти».")
                  : QCoreApplication::translate(
                        "kelo::FsrsFit",
                        "Подобранные параметры не лучше: оставлены параметры, что в работе."));
    return lines.join(QLatin1Char('\n'));
}

} // namespace kelo
