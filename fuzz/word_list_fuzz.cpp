// Feeds arbitrary bytes to the word list reader as a file, in whichever encoding the reader takes them for.
#include "lesson/word_list.h"

#include "text/unicode_text.h"
#include "text/utf8.h"

#include "fuzz_support.h"

#include <QTemporaryDir>

namespace {

using kelo::fuzz::require;
using kelo::fuzz::writeInput;

// Entries are UTF-8 whatever the file's encoding, and a Windows-1251 word character is a Unicode one.
bool allWordChars(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        char32_t code = 0;
        const std::size_t length = kelo::decodeUtf8Char(at, end, code);
        if (length == 0 || !kelo::isUnicodeWordChar(code)) {
            return false;
        }
        at += length;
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
    const kelo::WordList& list = std::get<kelo::WordList>(loaded);
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const kelo::WordEntry& node = list.entry(i);
        require(!node.phrase().empty() && !node.translation().empty());
        require(allWordChars(node.phrase()) && allWordChars(node.translation()));
        require(allWordChars(node.note1()) && allWordChars(node.note2()));
        require(kelo::isValidUtf8(kelo::lowerCaseText(node.translation())));
    }
    return 0;
}
