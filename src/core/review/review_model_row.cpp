/*
 * Maps a review model to its database columns and bound values, checks it against the allowed
 * bounds, and moves it in and out of the scheduler's full parameters.
 */
#include "review/review_model_row.h"

#include "sqlite/sqlite_database.h"

namespace kelo::store {

std::string modelColumns() {
    std::string columns = "desired_retention";
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        columns += ", w" + std::to_string(i);
    }
    return columns;
}

void bindModel(SqliteStatement& statement, const ReviewModel& model) {
    statement.bind(1, model.desiredRetention);
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        // The retention holds parameter 1, so w0 binds to 2 and w20 to 22, the order
        // modelColumns() lists them in.
        statement.bind(static_cast<int>(i) + 2, model.weights[i]);
    }
}

std::optional<ReviewModelFault> modelFault(const ReviewModel& model) {
    for (std::size_t i = 0; i < kFsrsWeightCount; ++i) {
        if (!kFsrsWeightBounds[i].holds(model.weights[i])) {
            return ReviewModelFault::WeightOutOfBounds;
        }
    }
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(model.desiredRetention >= kLowestDesiredRetention &&
          model.desiredRetention <= kHighestDesiredRetention)) {
        return ReviewModelFault::RetentionOutOfRange;
    }
    return std::nullopt;
}

ReviewModel modelOf(const FsrsParameters& parameters) {
    return {.weights = parameters.weights, .desiredRetention = parameters.desiredRetention};
}

FsrsParameters withModel(FsrsParameters parameters, const ReviewModel& model) {
    parameters.weights = model.weights;
    parameters.desiredRetention = model.desiredRetention;
    return parameters;
}

} // namespace kelo::store
