// Feeds arbitrary bytes to the word list reader as a file.
#include "core/word_list.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class CountingSink : public kelo::MessageSink {
public:
    void ShowMessage(std::string_view) override { ++messages; }
    int messages = 0;
};

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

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
    {
        QFile file(path);
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                static_cast<qint64>(size));
    }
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
