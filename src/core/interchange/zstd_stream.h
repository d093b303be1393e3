#pragma once

#include "interchange/import_source.h"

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

    // Throws std::bad_alloc when libzstd cannot make its context.
    ZstdDecompressor();
    ~ZstdDecompressor();
    ZstdDecompressor(const ZstdDecompressor&) = delete;
    ZstdDecompressor& operator=(const ZstdDecompressor&) = delete;

    // The size that the first frame of `start` declares for its content, when it declares one.
    static std::optional<unsigned long long> declaredSize(std::string_view start);

    // Decompresses the next compressed bytes, handing the output to `sink` a chunk at a time; a sink that
    // returns false stops it, which is no fault. Damaged data is a fault with zstd's name for the damage.
    std::optional<ImportFault> feed(std::string_view compressed,
                                    const std::function<bool(std::string_view)>& sink);
    // True when the data fed so far ends at the end of a frame.
    bool complete() const { return m_frameEnded; }

private:
    ZSTD_DCtx_s* m_context;
    bool m_frameEnded = true;
};

} // namespace kelo
