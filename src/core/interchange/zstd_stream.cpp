/*
 * Wraps one libzstd context that lives as long as the decompressor and carries the decoding state
 * from one feed() to the next, so compressed data may be cut at arbitrary points. Pieces must be
 * fed in order. declaredSize() is independent of that state and just reads a frame header.
 */
#include "interchange/zstd_stream.h"

#include <zstd.h>

#include <new>
#include <vector>

namespace kelo {

ZstdDecompressor::ZstdDecompressor() : m_context(ZSTD_createDCtx()) {
    if (m_context == nullptr) {
        throw std::bad_alloc();
    }
    // The limit is a power of two: 24 allows a window of 16 MiB, and a frame asking for more fails
    // in feed().
    ZSTD_DCtx_setParameter(m_context, ZSTD_d_windowLogMax, kZstdWindowLogMost);
}

ZstdDecompressor::~ZstdDecompressor() {
    ZSTD_freeDCtx(m_context);
}

std::optional<unsigned long long> ZstdDecompressor::declaredSize(std::string_view start) {
    const unsigned long long size = ZSTD_getFrameContentSize(start.data(), start.size());
    // Nullopt covers both a header without a size and a start that is too short or not zstd. A
    // declared size of 0 is returned as 0.
    if (size == ZSTD_CONTENTSIZE_UNKNOWN || size == ZSTD_CONTENTSIZE_ERROR) {
        return std::nullopt;
    }
    return size;
}

namespace {

ImportFault damage(std::size_t result) {
    return ImportFault{QString::fromUtf8(ZSTD_getErrorName(result)), {}};
}

} // namespace

std::optional<ImportFault> ZstdDecompressor::feed(std::string_view compressed,
                                                  const std::function<bool(std::string_view)>& sink) {
    // The size libzstd recommends, enough to flush a complete block at once.
    std::vector<char> output(ZSTD_DStreamOutSize());
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    while (in.pos < in.size) {
        ZSTD_outBuffer out{output.data(), output.size(), 0};
        const std::size_t result = ZSTD_decompressStream(m_context, &out, &in);
        if (ZSTD_isError(result)) {
            return damage(result);
        }
        // Zero means that a frame is fully decoded and flushed. Input left after it starts the
        // next frame in the same loop.
        m_frameEnded = result == 0;
        if (out.pos > 0 && !sink(std::string_view(output.data(), out.pos))) {
            return std::nullopt;
        }
        // A full output buffer may leave output behind with no input left: flush it.
        while (in.pos == in.size && out.pos == out.size) {
            out = {output.data(), output.size(), 0};
            const std::size_t more = ZSTD_decompressStream(m_context, &out, &in);
            if (ZSTD_isError(more)) {
                return damage(more);
            }
            m_frameEnded = more == 0;
            if (out.pos > 0 && !sink(std::string_view(output.data(), out.pos))) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

} // namespace kelo
