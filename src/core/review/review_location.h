#pragma once

#include "review/review_store.h"

#include <QString>

#include <memory>

namespace kelo {

// The folders the review store may live in: the progress file's, and the user's data folder that the
// progress file itself falls back to.
struct ReviewPlaces {
    QString progressFolder;
    QString userDataFolder;
};

// Opens the review store where it lives. A store beside the progress file is always used, whatever it
// holds; else one in the user's data folder, where an earlier start made it. Without either, a new store
// is made beside the progress file, or in the user's data folder when the progress file's folder refuses
// it. An empty file counts as no store, since a refused start may leave one. Throws ReviewStoreError: the
// store's own fault, or the refusal of the last folder tried.
std::unique_ptr<ReviewStore> openReviewStoreAt(const ReviewPlaces& places,
                                               const ReviewStoreSettings& settings = {});

} // namespace kelo
