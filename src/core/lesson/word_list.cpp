#include "lesson/word_list.h"

#include "support/io_error.h"
#include "support/regular_file.h"

#include <QFile>

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace kelo {
namespace {

// Column lengths are kept in 32 bits, and a column may grow threefold as it becomes UTF-8 in NFC.
constexpr qint64 kMaxFileSize = std::numeric_limits<std::uint32_t>::max() / 3;
constexpr qint64 kReadChunk = 1 << 20;

[[noreturn]] void throwTooLarge(const QString& path) {
    throw IoError(path, QStringLiteral("файл слишком велик"));
}

// A large list's buffer is filled by the read a page at a time; in 2 MiB pages where the system offers them
// on request, that is 512 times fewer faults.
void adviseHugePages(char* buffer, std::size_t size) {
    constexpr std::uintptr_t kHugePage = 2u << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(buffer) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer) + size) & ~(kHugePage - 1);
    if (end > start) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
}

// Reads the whole file, in one go unless it grows while it is read.
std::size_t readAll(QFile& file, const QString& path, std::unique_ptr<char[]>& text) {
    const qint64 expected = file.size();
    if (expected > kMaxFileSize) {
        throwTooLarge(path);
    }
    qint64 capacity = std::max<qint64>(expected + 1, kReadChunk);
    text = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity));
    adviseHugePages(text.get(), static_cast<std::size_t>(capacity));
    qint64 size = 0;
    for (;;) {
        if (size == capacity) {
            if (capacity > kMaxFileSize) {
                throwTooLarge(path);
            }
            auto larger = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity * 2));
            std::memcpy(larger.get(), text.get(), static_cast<std::size_t>(size));
            text = std::move(larger);
            capacity *= 2;
        }
        const qint64 got = file.read(text.get() + size, capacity - size);
        if (got < 0) {
            throw IoError(path, file.errorString());
        }
        if (got == 0) {
            return static_cast<std::size_t>(size);
        }
        size += got;
    }
}

// memchr is vectorised where a counting loop over bytes is not.
std::size_t countLineEnds(const char* at, const char* end) {
    std::size_t count = 0;
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))))) {
        ++count;
        ++at;
    }
    return count;
}

} // namespace

WordEntry::WordEntry(const std::array<std::string_view, 4>& columns) : m_start(columns[0].data()) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        m_lengths[c] = static_cast<std::uint32_t>(columns[c].size());
    }
}

std::string_view WordEntry::column(int index) const {
    if (m_lengths[static_cast<std::size_t>(index)] == 0) {
        return {};
    }
    std::size_t offset = 0;
    for (int i = 0; i < index; ++i) {
        offset += m_lengths[static_cast<std::size_t>(i)] + 1;
    }
    return {m_start + offset, m_lengths[static_cast<std::size_t>(index)]};
}

// Fills a list from the text of its file; a friend of WordList, which keeps its parts private.
class WordListLoader {
public:
    static LoadedList read(std::unique_ptr<char[]> bytes, std::size_t size);

private:
    static LoadedList readLines(WordList list, ListReader& reader);
};

LoadedList WordListLoader::readLines(WordList list, ListReader& reader) {
    list.m_encoding = reader.encoding();
    ListLine line;
    while (reader.next(line)) {
        if (line.kind == LineKind::Faulty) {
            return ListFault{line.number, std::move(line.fault)};
        }
        if (line.kind == LineKind::Entry) {
            list.m_entries.emplace_back(line.columns);
        }
    }
    list.m_store = reader.takeStore();
    return list;
}

// A list whose first letter beyond ASCII is UTF-8 is read as UTF-8 at once, since the reader checks every
// byte as it goes; only a text that proves not to be UTF-8 on the way is read again, as Windows-1251. That
// spares a UTF-8 list a whole pass of its own to decide the encoding.
LoadedList WordListLoader::read(std::unique_ptr<char[]> bytes, std::size_t size) {
    const std::string_view text(bytes.get(), size);
    WordList list;
    list.m_entries.reserve(countLineEnds(bytes.get(), bytes.get() + size) + 1);
    ListReader reader(text, ListReader::DecideOnTheWay{});
    LoadedList read = readLines(std::move(list), reader);
    const bool faulty = std::holds_alternative<ListFault>(read);
    if (!reader.tryingUtf8() || (!reader.metNonUtf8() && (!faulty || reader.restIsValidUtf8()))) {
        if (auto* loaded = std::get_if<WordList>(&read)) {
            loaded->m_bytes = std::move(bytes);
        }
        return read;
    }
    WordList again;
    ListReader codePage(text, ListEncoding::Windows1251);
    again.m_bytes = std::move(bytes);
    return readLines(std::move(again), codePage);
}

LoadedList readWordList(std::unique_ptr<char[]> bytes, std::size_t size) {
    return WordListLoader::read(std::move(bytes), size);
}

LoadedList loadWordList(const QString& fileName) {
    QFile file;
    openRegularFile(file, fileName);
    std::unique_ptr<char[]> text;
    const std::size_t size = readAll(file, fileName, text);
    file.close();
    return readWordList(std::move(text), size);
}

} // namespace kelo
