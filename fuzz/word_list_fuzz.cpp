// Feeds arbitrary bytes to the word list reader as a file.
#include "lesson/word_list.h"

#include "fuzz_support.h"

#include <QTemporaryDir>

namespace {

using kelo::fuzz::require;
using kelo::fuzz::writeInput;

bool allWordChars(std::string_view text) {
    for (char c : text) {
        if (!kelo::isWordChar(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    writeInput(path, data, size);
    kelo::LoadedList loaded = kelo::loadWordList(path);
    if (const auto* fault = std::get_if<kelo::ListFault>(&loaded)) {
        require(fault->line >= 1 && fault->fault.position >= 1 && !fault->fault.message.empty());
        return 0;
    }
    kelo::WordList& list = std::get<kelo::WordList>(loaded);
    for (std::int32_t i = 0; i < list.count(); ++i) {
        kelo::WordEntry& node = list.entry(i);
        require(!node.phrase().empty() && !node.translation().empty());
        require(allWordChars(node.phrase()) && allWordChars(node.translation()));
        require(allWordChars(node.note1()) && allWordChars(node.note2()));
        node.lowerTranslation();
    }
    return 0;
}
