/*
 * Joins path and system text into what(), as UTF-8, which text() turns back into a QString.
 */
#include "support/io_error.h"

namespace kelo {

IoError::IoError(const QString& path, const QString& systemText)
    : std::runtime_error((path + QStringLiteral(": ") + systemText).toStdString()), m_path(path),
      m_systemText(systemText) {}

QString IoError::text() const {
    return QString::fromUtf8(what());
}

} // namespace kelo
