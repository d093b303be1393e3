#include "correction_box.h"

#include "text/text_cut.h"

#include <algorithm>

namespace kelo::app {
namespace {

// Dark red passes the contrast a label needs on a light background; the underline carries the mark
// where the colour cannot be seen.
constexpr char kDifferingStyle[] = "color:#b00000; text-decoration:underline;";

QString ellipsis() {
    return QString(QChar(0x2026));
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString cutLine(std::string_view utf8, std::size_t mostCharacters) {
    const CutText shown = cutText(utf8, mostCharacters);
    return shown.cut ? shown.text + ellipsis() : shown.text;
}

// The typed answer with its differing characters marked, as far as the cut line shows it.
QString markedAnswer(const Correction& correction, std::size_t mostCharacters) {
    const CutText shown = cutText(correction.typed, mostCharacters);
    const auto shownBytes = static_cast<std::size_t>(shown.text.toUtf8().size());
    const std::string_view typed(correction.typed.data(), shownBytes);
    QString rich;
    std::size_t at = 0;
    for (const TextRange& range : correction.differing()) {
        if (range.start >= shownBytes) {
            break;
        }
        const std::size_t end = std::min(range.start + range.length, shownBytes);
        rich += fromUtf8(typed.substr(at, range.start - at)).toHtmlEscaped();
        rich += QStringLiteral("<span style=\"%1\">").arg(QLatin1String(kDifferingStyle));
        rich += fromUtf8(typed.substr(range.start, end - range.start)).toHtmlEscaped();
        rich += QStringLiteral("</span>");
        at = end;
    }
    rich += fromUtf8(typed.substr(at)).toHtmlEscaped();
    return shown.cut ? rich + ellipsis() : rich;
}

} // namespace

CorrectionBox correctionBox(const Correction& correction, std::size_t mostCharacters) {
    const QString rightAnswer = cutLine(correction.rightAnswer, mostCharacters);
    const QString prefix = QString::fromStdString(yourAnswerPrefix());
    if (correction.typed.empty()) {
        const QString empty = QString::fromStdString(emptyAnswerText());
        return {.plainText = rightAnswer + QLatin1Char('\n') + prefix + empty,
                .richText =
                    QStringLiteral("<p style=\"white-space:pre-wrap\">%1<br>%2%3</p>")
                        .arg(rightAnswer.toHtmlEscaped(), prefix.toHtmlEscaped(), empty.toHtmlEscaped())};
    }
    return {.plainText = rightAnswer + QLatin1Char('\n') + prefix + cutLine(correction.typed, mostCharacters),
            .richText = QStringLiteral("<p style=\"white-space:pre-wrap\">%1<br>%2%3</p>")
                            .arg(rightAnswer.toHtmlEscaped(), prefix.toHtmlEscaped(),
                                 markedAnswer(correction, mostCharacters))};
}

} // namespace kelo::app
