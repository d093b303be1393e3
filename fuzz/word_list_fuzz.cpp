// Feeds arbitrary bytes to the word list reader as a file.
#include "lesson/word_list.h"

#include "text/text_1251.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "text/word_chars.h"

#include "fuzz_support.h"

#include <QTemporaryDir>

#include <optional>

namespace {

using kelo::fuzz::require;
using kelo::fuzz::writeInput;

// Every column is UTF-8 in NFC and holds only the word characters of the list's own encoding.
bool holdsWordCharsOnly(std::string_view text, kelo::ListEncoding encoding) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const kelo::DecodedChar read = kelo::decodeUtf8Char(at, end);
        if (read.length == 0) {
            return false;
        }
        // In a list that is not UTF-8 a character is judged by its 1251 byte. One without such a
        // byte is no word character, and that is tested before the byte is used. The cast keeps
        // bytes above 127 from turning negative where char is signed.
        const std::optional<char> byte = kelo::encodeChar1251(read.code);
        const bool word = encoding == kelo::ListEncoding::Utf8
                              ? kelo::isUnicodeWordChar(read.code)
                              : byte && kelo::isWordChar(static_cast<unsigned char>(*byte));
        if (!word) {
            return false;
        }
        at += read.length;
    }
    return kelo::normalizedUtf8(text) == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder serves all the runs in a process, and each input is written to the same path in
    // it.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    writeInput(path, data, size);
    kelo::LoadedList loaded = kelo::loadWordList(path);
    if (!loaded) {
        const kelo::ListFault& fault = loaded.fault();
        // A refused file is a sound outcome as long as the fault gives a reason and a place, with
        // line and position both counted from 1.
        require(fault.line >= 1 && fault.fault.position >= 1 && !fault.fault.reason().isEmpty());
        return 0;
    }
    const kelo::WordList& list = loaded.value();
    for (std::int32_t i = 0; i < list.count(); ++i) {
        const kelo::WordEntry& node = list.entry(i);
        require(!node.phrase().empty() && !node.translation().empty());
        // The notes may be empty, unlike the phrase and the translation, but whatever they hold
        // obeys the same rule.
        for (std::string_view column : {node.phrase(), node.translation(), node.note1(), node.note2()}) {
            require(holdsWordCharsOnly(column, list.encoding()));
        }
    }
    return 0;
}
