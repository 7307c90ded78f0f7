#pragma once
// Inflates gzip (RFC 1952) or zlib (RFC 1950) data, telling them apart by their headers.
// Two back ends: zlib on the desktop, stb_image's inflater where zlib cannot be built (the
// browser). ENGINE_HAVE_ZLIB (default: on except under Emscripten) picks the one decompress()
// uses; decompressWith() reaches either so that both are tested in one binary.
// The wrappers (headers, CRC-32 / Adler-32, gzip length) are checked here for both back ends.
// Output is capped (kInflateMaxOutput by default); past the cap, on corrupt or truncated
// data, or with bytes after the stream, the status is an error, `out` is left empty and an
// "inflate" line is logged. The caller owns `out`.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/io/formats/ParseStatus.h"

#ifndef ENGINE_HAVE_ZLIB
#if defined(__EMSCRIPTEN__)
#define ENGINE_HAVE_ZLIB 0
#else
#define ENGINE_HAVE_ZLIB 1
#endif
#endif

namespace engine {

constexpr size_t kInflateMaxOutput = size_t(64) << 20;

enum class InflateBackend { Zlib, Stb };

class Inflate {
public:
    enum class Container { None, Gzip, Zlib };

    static ParseStatus decompress(const void* data, size_t size, std::vector<uint8_t>& out,
                                  size_t maxOutput = kInflateMaxOutput);
    // Zlib is refused with an error when the build has no zlib.
    static ParseStatus decompressWith(InflateBackend backend, const void* data, size_t size,
                                      std::vector<uint8_t>& out, size_t maxOutput = kInflateMaxOutput);
    static InflateBackend defaultBackend() {
        return ENGINE_HAVE_ZLIB ? InflateBackend::Zlib : InflateBackend::Stb;
    }
    // Which wrapper the bytes start with (None when neither header is valid).
    static Container sniff(const void* data, size_t size);

    static uint32_t crc32(const void* data, size_t size, uint32_t crc = 0);
    static uint32_t adler32(const void* data, size_t size, uint32_t adler = 1);
};

}  // namespace engine
