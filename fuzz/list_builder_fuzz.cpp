// Feeds arbitrary bytes, Windows-1251 or UTF-8, to the list builder's reader: every line the builder calls
// faulty the trainer refuses with the same report, every other line the trainer takes, and whatever the
// builder would save loads whole with the same entries.
#include "builder/list_file.h"
#include "lesson/word_list.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

#include "fuzz_support.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

using kelo::fuzz::require;

kelo::LoadedList trainerReads(std::string_view bytes) {
    auto copy = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return kelo::readWordList(kelo::ListBytes{std::move(copy), bytes.size()});
}

// The lines of the input as the reader splits them. In a UTF-8 input each line gets a byte order mark, so
// that the line alone is read as UTF-8 too, even when it is ASCII or begins with U+FEFF of its own.
std::vector<std::string> linesOf(std::string_view bytes, kelo::ListEncoding encoding) {
    if (bytes.starts_with(kelo::kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kelo::kUtf8ByteOrderMark.size());
    }
    bytes = bytes.substr(0, std::min(bytes.size(), bytes.find('\x1a')));
    const std::string prefix =
        encoding == kelo::ListEncoding::Utf8 ? std::string(kelo::kUtf8ByteOrderMark) : std::string();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.size(), bytes.find('\n', start));
        // The line end stays, so that an empty line is still a line.
        lines.push_back(prefix + std::string(bytes.substr(start, end - start)) + '\n');
        start = end + 1;
    }
    return lines;
}

void requireLinesAgree(std::string_view bytes, const kelo::OpenedList& opened) {
    const std::vector<std::string> lines = linesOf(bytes, *opened.document.encoding());
    require(lines.size() == opened.document.rowCount());
    auto report = opened.faultyLines.begin();
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const bool builderFaulty = report != opened.faultyLines.end() && report->row == row;
        // A code page line that alone is valid UTF-8 would be read in the other encoding.
        const bool sameEncoding = *opened.document.encoding() == kelo::ListEncoding::Utf8 ||
                                  kelo::detectListEncoding(lines[row]) == kelo::ListEncoding::Windows1251;
        if (sameEncoding) {
            const kelo::LoadedList alone = trainerReads(lines[row]);
            const kelo::ListFault* fault = alone ? nullptr : &alone.fault();
            require(builderFaulty == (fault != nullptr));
            require(!builderFaulty || report->fault == fault->fault);
        }
        if (builderFaulty) {
            ++report;
        }
    }
}

void requireSavedListLoads(const kelo::ListDocument& document) {
    const kelo::Result<kelo::ListEncoding, kelo::OutsideCodePage> encoding =
        kelo::decideSaveEncoding(document, std::nullopt, 1);
    require(encoding.hasValue());
    const kelo::LoadedList reloaded = trainerReads(kelo::writeList(document, *encoding));
    const kelo::WordList* list = reloaded ? &reloaded.value() : nullptr;
    require(list != nullptr && static_cast<std::size_t>(list->count()) == document.entryCount());
    std::int32_t newestFirst = list->count() - 1;
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        const kelo::ListRow& row = document.row(r);
        if (row.kind == kelo::RowKind::Entry) {
            const kelo::WordEntry& entry = list->entry(newestFirst--);
            require(entry.phrase() == kelo::normalizedUtf8(row.cell(kelo::Column::Phrase).text));
            require(entry.translation() == kelo::normalizedUtf8(row.cell(kelo::Column::Translation).text));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kelo::OpenedList opened = kelo::readList(bytes);

    const kelo::LoadedList trainer = trainerReads(bytes);
    const kelo::ListFault* fault = trainer ? nullptr : &trainer.fault();
    require((fault == nullptr) == opened.faultyLines.empty());
    if (fault != nullptr) {
        const kelo::LineReport& first = opened.faultyLines.front();
        require(kelo::lineFaultReport(first.lineNumber, first.fault) == fault->report());
    }
    requireLinesAgree(bytes, opened);

    if (opened.document.faults(1).empty()) {
        requireSavedListLoads(opened.document);
    }
    return 0;
}
