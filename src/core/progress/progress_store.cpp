#include "progress/progress_store.h"

#include "progress/progress_lock.h"
#include "support/io_error.h"
#include "support/regular_file.h"
#include "support/whole_file.h"
#include "text/text_1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

namespace kelo {
namespace {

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

QString busyFileText() {
    return QCoreApplication::translate("kelo::ProgressStore",
                                       "файл занят: его сохраняет другая запущенная копия программы");
}

// Nothing when there is no file. A file that is gone was removed by hand, never by a trainer, whose saves
// replace it in one step: this run's records are then written whole, as a single trainer always did.
std::optional<std::string> readProgressFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    const std::optional<FileBytes> bytes = readWholeFile(path, std::numeric_limits<std::int64_t>::max() - 1);
    return std::string(bytes->text());
}

// A record with no lessons: zero in every byte but the name's length and characters, the name cut to 100.
ProgressRecord recordNamed(std::string_view listName) {
    ProgressRecord record;
    const std::size_t length = std::min(listName.size(), kMaxListName);
    record.nameLength = static_cast<std::uint8_t>(length);
    std::memcpy(record.name, listName.data(), length);
    return record;
}

// The `index`th whole record of a file's bytes, all 112 bytes as they stand.
ProgressRecord recordAt(std::string_view bytes, std::size_t index) {
    ProgressRecord record;
    std::memcpy(&record, bytes.data() + index * kProgressRecordSize, kProgressRecordSize);
    return record;
}

// A damaged count above 10 is treated as a full record rather than wrapping round.
void appendTo(ProgressRecord& record, std::uint8_t score) {
    if (record.lessons >= kMaxScores) {
        record.lessons = kMaxScores;
        return;
    }
    ++record.lessons;
    record.scores[record.lessons - 1] = score;
}

} // namespace

std::string_view ProgressRecord::listName() const {
    return {name, std::min<std::size_t>(nameLength, kMaxListName)};
}

std::size_t ProgressRecord::scoreCount() const {
    return std::min<std::size_t>(lessons, kMaxScores);
}

void ProgressStore::newProgress(std::string_view listName) {
    m_records.push_back(recordNamed(listName));
    touch(m_records.back().listName());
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

ProgressStore::Touched& ProgressStore::touch(std::string_view listName) {
    const auto [at, made] = m_touchedIndex.try_emplace(std::string(listName), m_touched.size());
    if (made) {
        m_touched.push_back({.name = std::string(listName), .scores = {}});
    }
    return m_touched[at->second];
}

void ProgressStore::loadProgress(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        return;
    }
    std::optional<std::string> bytes;
    try {
        bytes = readProgressFile(path);
    } catch (const IoError& error) {
        m_loadFailure = error.systemText();
        throw;
    }
    if (bytes) {
        takeRecords(*bytes);
        m_onDisk = std::move(*bytes);
    }
}

// Whole records only: a tail shorter than a record is left out, and gone after the next save.
void ProgressStore::takeRecords(std::string_view bytes) {
    for (std::size_t index = 0; index < bytes.size() / kProgressRecordSize; ++index) {
        addProgressCopy(recordAt(bytes, index));
    }
}

// The records on disk become the run's records, in the order that writes them back where they stand, and
// this run's lessons and opened lists are applied to them. The current record is found again by its name.
void ProgressStore::adoptDisk(std::string bytes) {
    const std::optional<std::string> current =
        m_current == nullptr ? std::nullopt : std::optional<std::string>(m_current->listName());
    m_records.clear();
    for (std::size_t index = bytes.size() / kProgressRecordSize; index > 0; --index) {
        m_records.push_back(recordAt(bytes, index - 1));
    }
    for (const Touched& touched : m_touched) {
        ProgressRecord* target = findProgress(touched.name);
        if (target == nullptr) {
            target = &m_records.emplace_back(recordNamed(touched.name));
        }
        for (const std::uint8_t score : touched.scores) {
            appendTo(*target, score);
        }
    }
    m_current = current ? findProgress(*current) : nullptr;
    m_onDisk = std::move(bytes);
}

void ProgressStore::takeInOtherSaves(std::optional<std::string> onDisk) {
    if (onDisk && *onDisk != m_onDisk) {
        adoptDisk(std::move(*onDisk));
    }
}

std::string ProgressStore::recordBytesFromHead() const {
    std::string bytes(m_records.size() * kProgressRecordSize, '\0');
    char* out = bytes.data();
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it, out += kProgressRecordSize) {
        std::memcpy(out, &*it, kProgressRecordSize);
    }
    return bytes;
}

void ProgressStore::refreshProgress(const QString& path) {
    if (m_loadFailure) {
        return;
    }
    const ProgressLock lock(path);
    if (lock.state() != ProgressLock::State::Held) {
        return;
    }
    try {
        takeInOtherSaves(readProgressFile(path));
    } catch (const IoError&) {
        // Left for the save, which reports it and writes nothing over records it could not read.
    }
}

void ProgressStore::saveProgress(const QString& path) {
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
    const ProgressLock lock(path);
    if (lock.state() == ProgressLock::State::Busy) {
        throw IoError(path, busyFileText());
    }
    // The faults of a file that cannot be written come first, as they did before there was a merge.
    requireWritableRegularFile(path);
    if (lock.state() == ProgressLock::State::Held) {
        takeInOtherSaves(readProgressFile(path));
    }
    std::string bytes = recordBytesFromHead();
    writeRecords(path, bytes);
    m_onDisk = std::move(bytes);
    for (Touched& touched : m_touched) {
        touched.scores.clear();
    }
}

// Replacing the file by renaming would also get round its permissions, so the caller has made sure that
// an existing file is one that the user may write.
void ProgressStore::writeRecords(const QString& path, const std::string& bytes) const {
    // The new content is written beside the old file and replaces it in one step, so a failed save
    // leaves the previous file as it was. A folder that refuses the new file while the file itself may
    // be written gets the file written in place: saved, if without that safety, rather than never.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Unbuffered, so that a short write shows at once rather than vanishing in a buffer flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throwFileError(file);
    }
    writeAll(file, bytes.data(), static_cast<qint64>(bytes.size()));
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
    touch(name);
    m_examMode = static_cast<std::int32_t>(m_current->lessons) > examAfter;
}

void ProgressStore::appendScore(std::int32_t score) {
    appendTo(*m_current, static_cast<std::uint8_t>(score));
    touch(m_current->listName()).scores.push_back(static_cast<std::uint8_t>(score));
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
