#pragma once

#include "review/fsrs.h"
#include "review/review_store.h"

#include <optional>
#include <string>

namespace kelo {

class SqliteStatement;

} // namespace kelo

// The one row of the file that keeps the model: its columns, and the model to and from the parameters.
namespace kelo::store {

// The model's columns in the order they are bound: the desired retention, then w0 to w20.
std::string modelColumns();
void bindModel(SqliteStatement& statement, const ReviewModel& model);
std::optional<ReviewModelFault> modelFault(const ReviewModel& model);
ReviewModel modelOf(const FsrsParameters& parameters);
FsrsParameters withModel(FsrsParameters parameters, const ReviewModel& model);

} // namespace kelo::store
