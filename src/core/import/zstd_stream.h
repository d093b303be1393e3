#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

struct ZSTD_DCtx_s;

namespace kelo {

// Streaming zstd decompression through libzstd. A frame's window is held to kZstdWindowLogMost, so that a
// frame cannot claim more memory than Anki's own files need.
class ZstdDecompressor {
public:
    static constexpr int kZstdWindowLogMost = 24;

    ZstdDecompressor();
    ~ZstdDecompressor();
    ZstdDecompressor(const ZstdDecompressor&) = delete;
    ZstdDecompressor& operator=(const ZstdDecompressor&) = delete;

    // The size that the first frame of `start` declares for its content, when it declares one.
    static std::optional<unsigned long long> declaredSize(std::string_view start);

    // Decompresses the next compressed bytes, handing the output to `sink` a chunk at a time. Returns false
    // on damaged data (with errorText()) or when the sink returns false (errorText() empty).
    bool feed(std::string_view compressed, const std::function<bool(std::string_view)>& sink);
    // True when the data fed so far ends at the end of a frame.
    bool complete() const { return m_frameEnded; }
    const QString& errorText() const { return m_error; }

private:
    ZSTD_DCtx_s* m_context;
    bool m_frameEnded = true;
    QString m_error;
};

} // namespace kelo
