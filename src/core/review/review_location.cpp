/*
 * Chooses the folder for the review store in two passes over the same ordered list. The first
 * looks for a store that already exists and opens it, with any fault going straight to the caller.
 * The second runs when none was found and tries to create one in each folder in turn.
 */
#include "review/review_location.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace kelo {
namespace {

// Both paths are made absolute and cleaned so that one folder written in two ways compares equal
// and is not tried twice.
QString absoluteFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Never empty: the progress file's folder is always one.
std::vector<QString> foldersInOrder(const ReviewPlaces& places) {
    std::vector<QString> folders{absoluteFolder(places.progressFolder)};
    if (!places.userDataFolder.isEmpty() && absoluteFolder(places.userDataFolder) != folders.front()) {
        folders.push_back(absoluteFolder(places.userDataFolder));
    }
    return folders;
}

bool holdsStore(const QString& folder) {
    const QFileInfo file(ReviewStore::pathIn(folder));
    // Only an empty regular file is passed over; a directory of that name counts as a store.
    return file.exists() && !(file.isFile() && file.size() == 0);
}

} // namespace

std::unique_ptr<ReviewStore> openReviewStoreAt(const ReviewPlaces& places,
                                               const ReviewStoreSettings& settings) {
    const std::vector<QString> folders = foldersInOrder(places);
    for (const QString& folder : folders) {
        if (holdsStore(folder)) {
            return std::make_unique<ReviewStore>(folder, settings);
        }
    }
    std::optional<ReviewStoreError> refused;
    for (const QString& folder : folders) {
        try {
            return std::make_unique<ReviewStore>(folder, settings);
        } catch (const ReviewStoreError& error) {
            // Only an unwritable folder leads on to the next one; other faults end the search.
            if (error.fault() != ReviewFault::FolderNotWritable) {
                throw;
            }
            refused = error;
        }
    }
    // Always set here, since the list is never empty and each pass of the loop returns, throws or
    // stores a refusal.
    throw *refused;
}

} // namespace kelo
