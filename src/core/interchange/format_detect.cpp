/*
 * Picks a file's format by showing its start to each reader in turn and keeping the strongest
 * claim. What the readers share is one FileStart, made once from the path and the first bytes.
 * With no claim above None the format is Unknown.
 */
#include "interchange/format_detect.h"

#include "interchange/import_readers.h"
#include "text/utf8.h"

#include <QFileInfo>

#include <algorithm>

namespace kelo {

// Both views point into the caller's bytes, which must outlive this object. The ending is what
// follows the last dot: words.v2.CSV gives "csv".
FileStart::FileStart(const QString& path, std::string_view firstBytes)
    : m_bytes(firstBytes), m_text(withoutByteOrderMark(firstBytes)),
      m_ending(QFileInfo(path).suffix().toLower()) {}

bool FileStart::looksLikeMarkup() const {
    const std::size_t first = m_text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && m_text[first] == '<';
}

bool FileStart::isNamed(std::initializer_list<QStringView> endings) const {
    return std::ranges::any_of(endings, [this](QStringView ending) { return m_ending == ending; });
}

ImportFormat detectImportFormat(const QString& path, std::string_view firstBytes) {
    const FileStart start(path, firstBytes);
    const ImportReader* chosen = nullptr;
    Claim strongest = Claim::None;
    for (const ImportReader* reader : importReaders()) {
        const Claim claim = reader->claim(start);
        // Markup is a markup format's or nobody's, whatever its name or the delimiters in it.
        if (claim > strongest && (claim >= Claim::Markup || !start.looksLikeMarkup())) {
            // The comparison is strict, so on equal claims the reader that comes earlier in the
            // list stays chosen.
            strongest = claim;
            chosen = reader;
        }
    }
    return chosen == nullptr ? ImportFormat::Unknown : chosen->format();
}

} // namespace kelo
