#include "text/text_cut.h"

#include "text/utf8.h"

#include <QTextBoundaryFinder>

namespace kelo {
namespace {

// No UTF-16 unit takes more than three bytes of UTF-8 and a pair takes four; the head also keeps the
// character after the cut, so that a mark there shows whether the cut splits a letter.
constexpr std::size_t kBytesPerUnit = 3;
constexpr std::size_t kLookAheadBytes = 64;

} // namespace

CutText cutText(std::string_view utf8, std::size_t most) {
    const std::size_t headBytes =
        most > (utf8.size() - std::min(utf8.size(), kLookAheadBytes)) / kBytesPerUnit
            ? utf8.size()
            : most * kBytesPerUnit + kLookAheadBytes;
    const std::string_view head = utf8Head(utf8, headBytes);
    QString text = QString::fromUtf8(head.data(), static_cast<qsizetype>(head.size()));
    if (static_cast<std::size_t>(text.size()) <= most) {
        return {std::move(text), head.size() != utf8.size()};
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(static_cast<qsizetype>(most));
    if (!graphemes.isAtBoundary()) {
        graphemes.toPreviousBoundary();
    }
    text.truncate(std::max<qsizetype>(graphemes.position(), 0));
    return {std::move(text), true};
}

} // namespace kelo
