#include "progress/progress_store.h"

#include "support/io_error.h"
#include "support/regular_file.h"
#include "text/text_1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace kelo {
namespace {

// Reads and writes go through a buffer of this many records rather than one record a call.
constexpr std::size_t kRecordsPerChunk = 4096;

[[noreturn]] void throwFileError(const QFileDevice& file) {
    throw IoError(file.fileName(), file.errorString());
}

// Saving over a file whose records were never read would put this run's records in place of all the
// earlier ones.
QString unreadFileText(const QString& loadFailure) {
    return QCoreApplication::translate("kelo::ProgressStore", "при запуске файл не удалось прочитать (") +
           loadFailure +
           QCoreApplication::translate("kelo::ProgressStore",
                                       "), поэтому он не перезаписан: иначе прежние результаты пропали бы");
}

} // namespace

std::string_view ProgressRecord::listName() const {
    return {name, std::min<std::size_t>(nameLength, kMaxListName)};
}

std::size_t ProgressRecord::scoreCount() const {
    return std::min<std::size_t>(lessons, kMaxScores);
}

void ProgressStore::newProgress(std::string_view listName) {
    ProgressRecord record;
    const std::size_t length = std::min(listName.size(), kMaxListName);
    record.nameLength = static_cast<std::uint8_t>(length);
    std::memcpy(record.name, listName.data(), length);
    m_records.push_back(record);
}

void ProgressStore::addProgressCopy(const ProgressRecord& record) {
    m_records.push_back(record);
}

ProgressRecord* ProgressStore::findProgress(std::string_view listName) {
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        if (it->listName() == listName) {
            return &*it;
        }
    }
    return nullptr;
}

void ProgressStore::loadProgress(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        return;
    }
    try {
        readRecords(path);
    } catch (const IoError& error) {
        m_loadFailure = error.systemText();
        throw;
    }
}

void ProgressStore::readRecords(const QString& path) {
    // Reading only: a progress file the user may not write still gives its records.
    QFile file;
    openRegularFile(file, path);
    const qint64 wholeRecords = file.size() / static_cast<qint64>(kProgressRecordSize);
    std::vector<ProgressRecord> chunk(kRecordsPerChunk);
    for (qint64 done = 0; done < wholeRecords;) {
        const qint64 count = std::min<qint64>(wholeRecords - done, static_cast<qint64>(kRecordsPerChunk));
        const qint64 bytes = count * static_cast<qint64>(kProgressRecordSize);
        const qint64 got = file.read(reinterpret_cast<char*>(chunk.data()), bytes);
        if (got < 0) {
            throw IoError(path, file.errorString());
        }
        // A file that shrank under us ends the load at its last whole record.
        const qint64 gotRecords = got / static_cast<qint64>(kProgressRecordSize);
        for (qint64 i = 0; i < gotRecords; ++i) {
            addProgressCopy(chunk[static_cast<std::size_t>(i)]);
        }
        if (got < bytes) {
            break;
        }
        done += count;
    }
}

void ProgressStore::saveProgress(const QString& path) const {
    if (m_loadFailure) {
        throw IoError(path, unreadFileText(*m_loadFailure));
    }
    // The user's data folder is made by the first save there.
    const QString folder = QFileInfo(path).absolutePath();
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        throw IoError(folder, QString::fromLocal8Bit(error.message()));
    }
    // Replacing the file by renaming would also get round its permissions, so an existing file must be
    // one that the user may write.
    requireWritableRegularFile(path);
    // The new content is written beside the old file and replaces it in one step, so a failed save
    // leaves the previous file as it was. A folder that refuses the new file while the file itself may
    // be written gets the file written in place: saved, if without that safety, rather than never.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Unbuffered, so that a short write shows at once rather than vanishing in a buffer flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throwFileError(file);
    }
    std::vector<ProgressRecord> chunk;
    chunk.reserve(kRecordsPerChunk);
    auto flush = [&file, &chunk] {
        writeAll(file, reinterpret_cast<const char*>(chunk.data()),
                 static_cast<qint64>(chunk.size() * kProgressRecordSize));
        chunk.clear();
    };
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        chunk.push_back(*it);
        if (chunk.size() == kRecordsPerChunk) {
            flush();
        }
    }
    flush();
    if (!file.commit()) {
        throwFileError(file);
    }
}

void ProgressStore::selectProgress(const QString& chosenPath, std::int32_t examAfter,
                                   std::string_view nameSuffix) {
    const std::string name = listNameOf(chosenPath, nameSuffix);
    m_current = findProgress(name);
    if (m_current == nullptr) {
        newProgress(name);
        m_current = findProgress(name);
    }
    m_examMode = static_cast<std::int32_t>(m_current->lessons) > examAfter;
}

void ProgressStore::appendScore(std::int32_t score) {
    // A damaged count above 10 is treated as a full record rather than wrapping round.
    if (m_current->lessons >= kMaxScores) {
        m_current->lessons = kMaxScores;
        return;
    }
    ++m_current->lessons;
    m_current->scores[m_current->lessons - 1] = static_cast<std::uint8_t>(score);
}

QString exeFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return QStringLiteral("./");
    }
    return QString::fromStdString(exe.parent_path().string()) + QLatin1Char('/');
}

std::string listNameOf(const QString& chosenPath, std::string_view nameSuffix) {
    qsizetype cut = chosenPath.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    cut = std::max(cut, chosenPath.lastIndexOf(QLatin1Char('\\')));
#endif
    std::string name = fromUnicodeKeepingEvery(chosenPath.mid(cut + 1));
    const std::string suffix = fromUnicodeKeepingEvery(
        QString::fromUtf8(nameSuffix.data(), static_cast<qsizetype>(nameSuffix.size())));
    const std::size_t room = kMaxListName - std::min(suffix.size(), kMaxListName);
    if (name.size() > room) {
        name.resize(room);
    }
    return name + suffix.substr(0, kMaxListName);
}

} // namespace kelo
