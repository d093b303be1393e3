// Feeds arbitrary bytes to the word list reader as a file.
#include "lesson/word_list.h"

#include "fuzz_support.h"

#include <QTemporaryDir>

namespace {

using kelo::fuzz::require;
using kelo::fuzz::writeInput;

class CountingSink : public kelo::MessageSink {
public:
    void showMessage(std::string_view) override { ++messages; }
    int messages = 0;
};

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
    kelo::WordList list;
    std::int32_t count = 0;
    CountingSink sink;
    const bool loaded = kelo::loadWordList(path, list, count, sink);
    require(sink.messages == (loaded ? 0 : 1));
    require(loaded ? count == list.count() : list.empty());
    for (std::int32_t i = 0; i < list.count(); ++i) {
        kelo::WordEntry& node = list.Entry(i);
        require(!node.phrase().empty() && !node.translation().empty());
        require(allWordChars(node.phrase()) && allWordChars(node.translation()));
        require(allWordChars(node.note1()) && allWordChars(node.note2()));
        node.lowerTranslation();
    }
    return 0;
}
