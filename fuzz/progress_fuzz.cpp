// Feeds arbitrary bytes to the progress store as its file, then uses and saves what it loaded.
#include "progress/progress_store.h"

#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

using kelo::fuzz::require;
using kelo::fuzz::writeInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.set"));
    const QString out = dir.filePath(QStringLiteral("out.set"));
    writeInput(in, data, size);
    kelo::ProgressStore store;
    store.loadProgress(in);
    const std::size_t records = size / kelo::kProgressRecordSize;
    require(store.count() == records);
    store.saveProgress(out);

    QFile saved(out);
    require(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    require(static_cast<std::size_t>(bytes.size()) == records * kelo::kProgressRecordSize);
    // Whole records only, each as read, in reverse order.
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t from = (records - 1 - i) * kelo::kProgressRecordSize;
        require(std::memcmp(bytes.constData() + i * kelo::kProgressRecordSize, data + from,
                            kelo::kProgressRecordSize) == 0);
    }
    // Using a damaged record stays inside it.
    if (records > 0) {
        kelo::Options options;
        const kelo::ProgressRecord& head = store.record(0);
        store.selectProgress(
            QString::fromLatin1(head.listName().data(), static_cast<qsizetype>(head.listName().size())),
            options);
        store.appendScore(100);
        require(store.currentProgress()->scoreCount() <= kelo::kMaxScores);
    }
    return 0;
}
