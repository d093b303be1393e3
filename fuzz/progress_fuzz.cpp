// Feeds arbitrary bytes to the progress store as its file, then uses and saves what it loaded, and saves
// once more on a file system that gives out half-way.
#include "progress/progress_store.h"

#include "fuzz_support.h"
#include "support/io_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

using kelo::fuzz::require;
using kelo::fuzz::writeInput;

QByteArray readAll(const QString& path) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Makes every write past `bytes` fail, as a full disk does, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        require(getrlimit(RLIMIT_FSIZE, &m_old) == 0);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        require(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
};

// The records as saved: whole records only, each as read, in reverse order.
void requireSavedAsRead(const QByteArray& bytes, const std::uint8_t* data, std::size_t records) {
    require(static_cast<std::size_t>(bytes.size()) == records * kelo::kProgressRecordSize);
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t from = (records - 1 - i) * kelo::kProgressRecordSize;
        require(std::memcmp(bytes.constData() + i * kelo::kProgressRecordSize, data + from,
                            kelo::kProgressRecordSize) == 0);
    }
}

// A save cut off at a point the input chooses fails with the system's reason (a file grown past its
// limit) and leaves the earlier file whole, with nothing beside it.
void requireFailedSaveKeepsTheFile(kelo::ProgressStore& store, const QTemporaryDir& dir, const QString& out,
                                   std::size_t cutSeed) {
    const QByteArray before = readAll(out);
    store.newProgress("one more.txt");
    const std::size_t newSize = store.count() * kelo::kProgressRecordSize;
    bool failed = false;
    {
        FileSizeLimit limit(cutSeed % newSize);
        try {
            store.saveProgress(out);
        } catch (const kelo::IoError& error) {
            failed = error.systemText() == qt_error_string(EFBIG);
        }
    }
    require(failed);
    require(readAll(out) == before);
    require(QDir(dir.path()).entryList(QDir::Files).size() == 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    // The cut save must come back as an error, not as the signal that ends the process.
    static const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    (void)ignored;
    const QString in = dir.filePath(QStringLiteral("in.set"));
    const QString out = dir.filePath(QStringLiteral("out.set"));
    writeInput(in, data, size);
    kelo::ProgressStore store;
    store.loadProgress(in);
    const std::size_t records = size / kelo::kProgressRecordSize;
    require(store.count() == records);
    // A file at the save's place would be merged with, as another trainer's.
    QFile::remove(out);
    store.saveProgress(out);
    requireSavedAsRead(readAll(out), data, records);

    // Using a damaged record stays inside it.
    if (records > 0) {
        constexpr std::int32_t kExamAfter = 3;
        const kelo::ProgressRecord& head = store.record(0);
        store.selectProgress(
            QString::fromLatin1(head.listName().data(), static_cast<qsizetype>(head.listName().size())),
            kExamAfter);
        store.appendScore(100);
        require(store.currentProgress()->scoreCount() <= kelo::kMaxScores);
    }
    requireFailedSaveKeepsTheFile(store, dir, out, size > 0 ? data[size - 1] * 131u + size : 0);
    return 0;
}
