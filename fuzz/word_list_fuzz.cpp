// Feeds arbitrary bytes to the word list reader as a file.
#include "core/word_list.h"

#include "fuzz_support.h"

#include <QTemporaryDir>


namespace {

using kelo::fuzz::Require;
using kelo::fuzz::WriteInput;

class CountingSink : public kelo::MessageSink {
public:
    void ShowMessage(std::string_view) override { ++messages; }
    int messages = 0;
};

bool AllWordChars(std::string_view text) {
    for (char c : text) {
        if (!kelo::IsWordChar(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    WriteInput(path, data, size);
    kelo::WordList list;
    std::int32_t count = 0;
    CountingSink sink;
    const bool loaded = kelo::LoadWordList(path, list, count, sink);
    Require(sink.messages == (loaded ? 0 : 1));
    Require(loaded ? count == list.Count() : list.Empty());
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        kelo::tNode& node = list.Entry(i);
        Require(!node.Phrase().empty() && !node.Translation().empty());
        Require(AllWordChars(node.Phrase()) && AllWordChars(node.Translation()));
        Require(AllWordChars(node.Note1()) && AllWordChars(node.Note2()));
        node.LowerTranslation();
    }
    return 0;
}
