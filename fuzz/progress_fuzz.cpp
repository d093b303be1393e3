// Feeds arbitrary bytes to the progress store as its file, then uses and saves what it loaded.
#include "core/progress_store.h"

#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

using kelo::fuzz::Require;
using kelo::fuzz::WriteInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.set"));
    const QString out = dir.filePath(QStringLiteral("out.set"));
    WriteInput(in, data, size);
    kelo::ProgressStore store;
    store.LoadProgress(in);
    const std::size_t records = size / kelo::kProgressRecordSize;
    Require(store.Count() == records);
    store.SaveProgress(out);

    QFile saved(out);
    Require(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    Require(static_cast<std::size_t>(bytes.size()) == records * kelo::kProgressRecordSize);
    // Whole records only, each as read, in reverse order.
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t from = (records - 1 - i) * kelo::kProgressRecordSize;
        Require(std::memcmp(bytes.constData() + i * kelo::kProgressRecordSize, data + from,
                            kelo::kProgressRecordSize) == 0);
    }
    // Using a damaged record stays inside it.
    if (records > 0) {
        kelo::Options options;
        const kelo::tProgress& head = store.Record(0);
        store.SelectProgress(
            QString::fromLatin1(head.ListName().data(), static_cast<qsizetype>(head.ListName().size())),
            options);
        store.AppendScore(100);
        Require(store.CurrentProgress()->ScoreCount() <= kelo::kMaxScores);
    }
    return 0;
}
