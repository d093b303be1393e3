#include "format/list_source.h"

#include "support/io_error.h"
#include "support/whole_file.h"

#include <QCoreApplication>

#include <cstdint>
#include <limits>

namespace kelo {
namespace {

// Column lengths are kept in 32 bits, and a column may grow threefold as it becomes UTF-8 in NFC.
constexpr qint64 kMaxFileSize = std::numeric_limits<std::uint32_t>::max() / 3;

} // namespace

ListBytes readListFile(const QString& path) {
    std::optional<FileBytes> bytes = readWholeFile(path, kMaxFileSize);
    if (!bytes) {
        throw IoError(path, QCoreApplication::translate("kelo::ListSource", "файл слишком велик"));
    }
    return std::move(*bytes);
}

} // namespace kelo
