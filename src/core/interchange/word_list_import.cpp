#include "interchange/import_reader.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace kelo {
namespace {

constexpr std::size_t kLinesLooked = 50;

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

// The program's own list, which the list builder opens; it is here so that the import knows it.
class WordListImport final : public ImportReader {
public:
    ImportFormat format() const override { return ImportFormat::WordList; }

    // A tab list without comment lines named as a CSV is left to the CSV reader, which claims it by name.
    Claim claim(const FileStart& start) const override {
        switch (tabListKind(firstLines(start.text(), start.isCutOff()))) {
        case TabList::WithComments:
            return Claim::TabList;
        case TabList::WithoutComments:
            return start.isNamed({u"csv", u"tsv"}) ? Claim::None : Claim::TabList;
        case TabList::No:
            break;
        }
        return start.isNamed({u"txt"}) ? Claim::Name : Claim::None;
    }

    ImportOutcome read(const QString&, const ImportOptions&) const override {
        return ImportFault{
            QCoreApplication::translate("kelo::ImportFile",
                                        "это список слов Kelomira; его открывает «Файл → Открыть»"),
            {}};
    }

    FileFilter filter() const override {
        return {QCoreApplication::translate("kelo::ImportReaders", "Текстовые файлы"),
                {QStringLiteral("*.txt")}};
    }
};

} // namespace

const ImportReader& wordListImport() {
    static const WordListImport reader;
    return reader;
}

} // namespace kelo
