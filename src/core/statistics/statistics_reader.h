#pragma once

#include "statistics/review_statistics.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace kelo {

class SqliteDatabase;

// Which list's figures: one list of the review memory by its name, or all of them.
using ListChoice = std::optional<std::string>;

// What the statistics window shows for one choice of list: the lists to choose from and the figures.
struct StatisticsReading {
    // Each list name of the review memory once, in the order of their bytes.
    std::vector<std::string> listNames;
    ReviewStatistics statistics;
};

// Reads the review store's file through a read-only connection of its own, in one read transaction, so
// that a lesson writing meanwhile is neither held up nor seen half-way. Throws ReviewStoreError.
StatisticsReading readStatistics(const QString& storePath, const ListChoice& list, Day today,
                                 const FsrsParameters& parameters = {});

} // namespace kelo
