#include "review/review_store.h"

#include "review/review_connection.h"
#include "review/review_model_row.h"
#include "review/review_schema.h"
#include "review/review_store_faults.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kelo {

namespace {

// Makes the new file empty before SQLite opens it, so that a folder that refuses it is known by the
// system's own reason. An empty file is a new store.
void makeEmptyFile(const QString& path) {
    const int file =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (file < 0) {
        store::fail(path, ReviewFault::FolderNotWritable, store::systemText(errno));
    }
    ::close(file);
}

void makeFolder(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        store::fail(folder, ReviewFault::FolderNotWritable, QString::fromLocal8Bit(error.message()));
    }
}

} // namespace

QString ReviewStore::pathIn(const QString& folder) {
    return QFileInfo(folder + QLatin1Char('/') + QLatin1String(kReviewFileName)).filePath();
}

ReviewStore::ReviewStore(const QString& folder, const ReviewStoreSettings& settings)
    : m_path(pathIn(folder)), m_parameters(settings.parameters), m_fsrs(settings.parameters) {
    makeFolder(folder);
    const QFileInfo info(m_path);
    const bool exists = info.exists();
    if (exists && !info.isFile()) {
        store::fail(m_path, ReviewFault::NotAFile);
    }
    if (!exists) {
        makeEmptyFile(m_path);
    }
    store::guarded(m_path, ReviewFault::Damaged, [&] {
        // The file is there by now; it is opened without the right to create, so nothing can take its place.
        m_connection =
            std::make_unique<Connection>(m_path, SqliteOpenOptions{.access = SqliteAccess::ReadWrite,
                                                                   .busyTimeoutMs = settings.busyTimeoutMs});
        SqliteDatabase& database = m_connection->database;
        if (exists) {
            store::checkExistingFile(database, m_path);
        }
        // A review changes a few small rows in five or six pages, each written whole to the WAL: small pages
        // write a quarter of the bytes. Only a new file takes it.
        if (!exists) {
            database.execute("PRAGMA page_size = 1024");
        }
        if (database.queryText("PRAGMA journal_mode = WAL") != "wal") {
            store::fail(m_path, ReviewFault::FolderNotWritable,
                        QCoreApplication::translate("kelo::ReviewStore", "журнал WAL не включается"));
        }
        database.execute(settings.durability == ReviewDurability::Full ? "PRAGMA synchronous = FULL"
                                                                       : "PRAGMA synchronous = NORMAL");
        // Each checkpoint syncs the file twice; the same few hot pages are copied once for many reviews.
        database.execute("PRAGMA wal_autocheckpoint = 10000");
        store::upgradeSchema(database, m_path, store::modelOf(settings.parameters));
        m_connection->prepare();
        followKeptModel();
    });
}

ReviewStore::~ReviewStore() = default;

} // namespace kelo
