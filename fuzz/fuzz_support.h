#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace kelo::fuzz {

// A broken expectation is a crash, which is what the fuzzer reports.
inline void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

inline void writeInput(const QString& path, const std::uint8_t* data, std::size_t size) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
            static_cast<qint64>(size));
}

} // namespace kelo::fuzz
