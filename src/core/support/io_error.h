#pragma once

#include <QString>

#include <stdexcept>

namespace kelo {

// The one fault of the environment in the whole core: a failed step on a file (a list, the progress file,
// an import or an export) or on a database (the review store, an Anki collection). The text is the
// system's own description of the failure; the window layer shows it in an error box.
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
