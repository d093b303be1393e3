#pragma once

#include <QFile>
#include <QFileDevice>
#include <QString>

#include <string_view>

namespace kelo {

// Opens the file at `path` for reading when it is a regular file, and throws IoError at once otherwise:
// a named pipe, a device or a folder would block the program or never end. The kind is checked on a
// descriptor opened without waiting, so a pipe with no writer cannot hold the caller up.
void openRegularFile(QFile& file, const QString& path);

// Throws IoError unless there is no file at `path`, or a regular file that the user may write. Nothing is
// opened in a way that could wait for a pipe's reader.
void requireWritableRegularFile(const QString& path);

// Writes every byte or throws IoError with the system's reason. A write that stores only part of the
// bytes is tried again for the rest: either that goes on, or the next write fails with the reason (a full
// disk), which the count alone would not tell.
void writeAll(QFileDevice& file, const char* data, qint64 size);

// Replaces the file at `path` with the bytes in one step (QSaveFile): a failure leaves the old file as it
// was and throws IoError with the system's reason.
void replaceFile(const QString& path, std::string_view bytes);

} // namespace kelo
