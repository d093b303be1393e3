#include "correction_box.h"

#include "text/text_cut.h"

#include <algorithm>

namespace kelo::app {
namespace {

// Dark red passes the contrast a label needs on a light background; the underline carries the mark
// where the colour cannot be seen.
constexpr char kDifferingStyle[] = "color:#b00000; text-decoration:underline;";

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
    return shown.cut ? rich + QChar(kEllipsis) : rich;
}

} // namespace

CorrectionBox correctionBox(const Correction& correction, std::size_t mostCharacters) {
    const QString rightAnswer = cutText(correction.rightAnswer, mostCharacters).line().toHtmlEscaped();
    const QString prefix = QString::fromStdString(yourAnswerPrefix()).toHtmlEscaped();
    const QString typed = correction.typed.empty() ? QString::fromStdString(emptyAnswerText()).toHtmlEscaped()
                                                   : markedAnswer(correction, mostCharacters);
    return {.plainText = plainText(correction, mostCharacters),
            .richText = QStringLiteral("<p style=\"white-space:pre-wrap\">%1<br>%2%3</p>")
                            .arg(rightAnswer, prefix, typed)};
}

} // namespace kelo::app
