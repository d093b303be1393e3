// Feeds arbitrary bytes to the list builder's reader: a Windows-1251 file is faulty for the builder exactly
// when the trainer refuses it, with the same report, and whatever the builder would save loads whole.
#include "builder/list_file.h"
#include "lesson/word_list.h"

#include "fuzz_support.h"

#include <QTemporaryDir>

#include <string>
#include <variant>

namespace {

using kelo::fuzz::require;
using kelo::fuzz::writeInput;

void writeText(const QString& path, const std::string& text) {
    writeInput(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.txt"));
    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    const kelo::OpenedList opened = kelo::readList({reinterpret_cast<const char*>(data), size});

    if (opened.encoding == kelo::ListEncoding::Windows1251) {
        writeInput(input, data, size);
        const kelo::LoadedList trainer = kelo::loadWordList(input);
        const auto* fault = std::get_if<kelo::ListFault>(&trainer);
        require((fault == nullptr) == opened.faultyLines.empty());
        if (fault != nullptr) {
            const kelo::LineReport& first = opened.faultyLines.front();
            require(kelo::lineFaultReport(first.lineNumber, first.fault) == fault->report());
        }
    }

    if (opened.document.faults(1).empty()) {
        writeText(saved, kelo::writeList(opened.document));
        const kelo::LoadedList reloaded = kelo::loadWordList(saved);
        const auto* list = std::get_if<kelo::WordList>(&reloaded);
        require(list != nullptr && static_cast<std::size_t>(list->count()) == opened.document.entryCount());
    }
    return 0;
}
