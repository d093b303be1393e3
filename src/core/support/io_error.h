#pragma once

#include <QString>

#include <stdexcept>

namespace kelo {

// A failed step on a word list or progress file. The text is the system's own description of the
// failure; the window layer shows it in an error box.
class IoError : public std::runtime_error {
public:
    IoError(const QString& path, const QString& systemText);

    const QString& path() const { return m_path; }
    const QString& systemText() const { return m_systemText; }
    // What the error box shows.
    QString text() const;

private:
    QString m_path;
    QString m_systemText;
};

} // namespace kelo
