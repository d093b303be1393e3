#include "interchange/format_detect.h"

#include "interchange/csv_reader.h"
#include "text/utf8.h"

#include <QFileInfo>

#include <algorithm>

namespace kelo {
namespace {

constexpr std::size_t kLinesLooked = 50;
constexpr std::string_view kZipLocalHeader = "PK\x03\x04";
constexpr std::string_view kZipEmptyArchive = "PK\x05\x06";

// The lines with text among the first ones, without their line ends.
std::vector<std::string_view> firstLines(std::string_view text, bool cutOff) {
    if (cutOff) {
        text = text.substr(0, text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n'));
    }
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size() && lines.size() < kLinesLooked) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            lines.push_back(line);
        }
        at = end + 1;
    }
    return lines;
}

// A line of a tab list: phrase TAB translation and maybe more, none of it a quoted line break.
bool isTabEntry(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos) {
        return false;
    }
    const std::size_t second = line.find('\t', tab + 1);
    const std::size_t translationEnd = second == std::string_view::npos ? line.size() : second;
    // A field that opens a quote and a line that does not close it: the field goes on past the line end.
    const bool opensQuote = line.starts_with('"') || line.find("\t\"") != std::string_view::npos;
    const bool quotedBreak = opensQuote && std::count(line.begin(), line.end(), '"') % 2 != 0;
    return translationEnd > tab + 1 && !quotedBreak;
}

enum class TabList { No, WithComments, WithoutComments };

TabList tabListKind(const std::vector<std::string_view>& lines) {
    bool comments = false;
    bool entries = false;
    for (std::string_view line : lines) {
        if (line.starts_with(';')) {
            comments = true;
        } else if (isTabEntry(line)) {
            entries = true;
        } else {
            return TabList::No;
        }
    }
    if (!entries) {
        return TabList::No;
    }
    return comments ? TabList::WithComments : TabList::WithoutComments;
}

bool startsLikeMarkup(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

ImportFormat formatByName(const QString& suffix) {
    if (suffix == u"kvtml" || suffix == u"xml") {
        return ImportFormat::Kvtml;
    }
    if (suffix == u"apkg" || suffix == u"colpkg") {
        return ImportFormat::Anki;
    }
    if (suffix == u"csv" || suffix == u"tsv") {
        return ImportFormat::Csv;
    }
    if (suffix == u"txt") {
        return ImportFormat::WordList;
    }
    return ImportFormat::Unknown;
}

} // namespace

ImportFormat detectImportFormat(const QString& path, std::string_view firstBytes) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (firstBytes.starts_with(kZipLocalHeader) || firstBytes.starts_with(kZipEmptyArchive)) {
        return ImportFormat::Anki;
    }
    const std::string_view text = withoutByteOrderMark(firstBytes);
    if (startsLikeMarkup(text)) {
        return text.find("<kvtml") != std::string_view::npos ? ImportFormat::Kvtml : ImportFormat::Unknown;
    }
    if (startsWithAnkiHeader(text)) {
        return ImportFormat::Csv;
    }
    const bool cutOff = firstBytes.size() >= kFormatProbeBytes;
    const TabList tabList = tabListKind(firstLines(text, cutOff));
    if (tabList == TabList::WithComments) {
        return ImportFormat::WordList;
    }
    if (tabList == TabList::WithoutComments) {
        return suffix == u"csv" || suffix == u"tsv" ? ImportFormat::Csv : ImportFormat::WordList;
    }
    const std::string_view table = cutOff ? text.substr(0, text.rfind('\n') + 1) : text;
    for (char delimiter : kCsvDelimiters) {
        if (isConsistentDelimiter(table, delimiter)) {
            return ImportFormat::Csv;
        }
    }
    return formatByName(suffix);
}

} // namespace kelo
