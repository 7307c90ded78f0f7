/*
 * Unpacks gzip or zlib data in three stages: frame() locates the raw deflate stream and reads the
 * trailer, a back end inflates that stream, and decompressWith() compares the result with the
 * trailer's checksum and, for gzip, its length. Both back ends take the same Framed record and
 * report through an error string, so clearing the output and logging happen in one place, fail().
 * The stb path also shares two thread-local variables with its allocator, which must be set before
 * each decoder run.
 */
#include "engine/io/formats/Inflate.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

#if ENGINE_HAVE_ZLIB
#include <zlib.h>
#endif

// stb_image is compiled here with every image format off and only its inflater kept, as
// static functions private to this file, so the texture code may include its own copy.
// Its allocations go through the capped allocator below, which is how the output cap holds.
namespace engine {
namespace {
// The stb allocation macros have no room for a context argument, so the cap and the "cap was hit"
// mark travel in these variables. They are per thread, so that decoders running at once don't
// disturb each other.
thread_local size_t tStbCap = 0;
thread_local bool tStbCapHit = false;
void* stbCappedMalloc(size_t n) {
    if (n > tStbCap) {
        tStbCapHit = true;
        return nullptr;
    }
    // malloc(0) may return null, which the decoder would take for a failed allocation, so at least
    // one byte is asked for.
    return std::malloc(n ? n : 1);
}
// A refusal leaves the old block allocated, as a failed realloc does; the caller still has to free
// it.
void* stbCappedRealloc(void* p, size_t n) {
    if (n > tStbCap) {
        tStbCapHit = true;
        return nullptr;
    }
    return std::realloc(p, n ? n : 1);
}
}  // namespace
}  // namespace engine

#define STBI_NO_JPEG
#define STBI_NO_PNG
#define STBI_NO_BMP
#define STBI_NO_PSD
#define STBI_NO_TGA
#define STBI_NO_GIF
#define STBI_NO_HDR
#define STBI_NO_PIC
#define STBI_NO_PNM
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_SUPPORT_ZLIB
#define STBI_ASSERT(x) ((void)0)
#define STBI_MALLOC(n) ::engine::stbCappedMalloc(n)
#define STBI_REALLOC(p, n) ::engine::stbCappedRealloc(p, n)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

// Each entry is the effect of eight shift steps on one byte value, lowest bit first. For 128,
// seven shifts bring the set bit down to 1 and the eighth step yields 0xEDB88320.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

// Gzip stores its trailer fields low byte first, zlib its checksum high byte first. Building the
// value from bytes works at any alignment and on any host byte order.
uint32_t readLE32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint32_t readBE32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Besides clearing, this asks for the memory back, since a failed run may have grown the buffer up
// to the cap.
ParseStatus fail(std::vector<uint8_t>& out, const std::string& message) {
    out.clear();
    out.shrink_to_fit();
    ENGINE_LOGE("inflate", "%s", message.c_str());
    return ParseStatus::failure(message);
}

// The low four bits name the method (8 is deflate), the high four the window size, and both bytes
// read as a big-endian number must divide by 31: 0x78 0x9C is 30876 = 996 * 31. The size test
// comes first so short input is never read.
bool validZlibHeader(const uint8_t* p, size_t size) {
    return size >= 2 && (p[0] & 0x0F) == 8 && (p[0] >> 4) <= 7 && ((unsigned(p[0]) << 8) | p[1]) % 31 == 0;
}

// The raw deflate stream inside a wrapper, and what its trailer promises.
struct Framed {
    // Points into the caller's input, which must stay alive until the back end has finished.
    const uint8_t* deflate = nullptr;
    size_t deflateSize = 0;  // everything up to the trailer
    Inflate::Container container = Inflate::Container::None;
    uint32_t check = 0;      // CRC-32 (gzip) or Adler-32 (zlib)
    uint32_t gzipSize = 0;   // ISIZE: length mod 2^32
};

// Fills `f` from the header and the trailer, or sets `error` and returns false. The comma in the
// return statements does both in one expression. A null `p` is fine with size 0, because every
// read sits behind a size test.
bool frame(const uint8_t* p, size_t size, Framed& f, std::string& error) {
    if (size >= 2 && p[0] == 0x1F && p[1] == 0x8B) {
        f.container = Inflate::Container::Gzip;
        // The fixed header takes 10 bytes and the trailer 8, so `limit` below is at least 10 and
        // the subtraction can't wrap.
        if (size < 18) return error = "truncated gzip data", false;
        if (p[2] != 8) return error = "gzip data with an unknown compression method", false;
        uint8_t flags = p[3];
        if (flags & 0xE0) return error = "gzip header with reserved flags set", false;
        size_t pos = 10;
        const size_t limit = size - 8;  // the trailer
        if (flags & 0x04) {  // FEXTRA
            if (pos + 2 > limit) return error = "truncated gzip header", false;
            size_t extra = size_t(p[pos]) | (size_t(p[pos + 1]) << 8);
            pos += 2;
            if (extra > limit - pos) return error = "truncated gzip header", false;
            pos += extra;
        }
        // The optional fields have no offsets, so they must be walked in the order the format lays
        // them down: extra, name, comment, header checksum. Each step keeps pos at or below limit,
        // which keeps `limit - pos` from wrapping.
        for (uint8_t bit : {uint8_t(0x08), uint8_t(0x10)}) {  // FNAME, FCOMMENT: zero-terminated
            if (!(flags & bit)) continue;
            const void* zero = pos < limit ? std::memchr(p + pos, 0, limit - pos) : nullptr;
            if (!zero) return error = "truncated gzip header", false;
            pos = static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) + 1;
        }
        if (flags & 0x02) {  // FHCRC: low 16 bits of the CRC-32 of the header
            if (pos + 2 > limit) return error = "truncated gzip header", false;
            uint32_t want = uint32_t(p[pos]) | (uint32_t(p[pos + 1]) << 8);
            if ((Inflate::crc32(p, pos) & 0xFFFF) != want) return error = "gzip header checksum mismatch", false;
            pos += 2;
        }
        if (pos > limit) return error = "truncated gzip data", false;
        f.deflate = p + pos;
        f.deflateSize = limit - pos;
        f.check = readLE32(p + size - 8);
        f.gzipSize = readLE32(p + size - 4);
        return true;
    }
    if (validZlibHeader(p, size)) {
        f.container = Inflate::Container::Zlib;
        if (p[1] & 0x20) return error = "zlib data needing a preset dictionary", false;
        // Two header bytes and a four-byte checksum are the least a zlib wrapper can hold.
        if (size < 6) return error = "truncated zlib data", false;
        f.deflate = p + 2;
        f.deflateSize = size - 6;
        f.check = readBE32(p + size - 4);
        return true;
    }
    error = size == 0 ? "no data" : "neither gzip nor zlib data";
    return false;
}

std::string capMessage(size_t cap) { return "inflated data exceeds the cap of " + std::to_string(cap) + " bytes"; }

#if ENGINE_HAVE_ZLIB
// Feeds the stream to zlib and grows `out` as it fills. Negative window bits select raw deflate,
// as frame() has already removed the wrapper. The gzip length is only a first guess for the buffer
// size, held to the cap, and decompressWith() verifies it later.
bool inflateZlib(const Framed& f, std::vector<uint8_t>& out, size_t cap, std::string& error) {
    if (f.deflateSize > UINT_MAX) return error = "compressed data too large", false;
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return error = "zlib initialisation failed", false;
    size_t guess = f.container == Inflate::Container::Gzip ? f.gzipSize : f.deflateSize * 4;
    if (guess < 256) guess = 256;
    if (guess > cap) guess = cap;
    out.resize(guess + 1);  // one byte over the cap tells "exactly cap" from "more"
    zs.next_in = const_cast<Bytef*>(f.deflate);
    zs.avail_in = static_cast<uInt>(f.deflateSize);
    size_t produced = 0;
    int rc = Z_OK;
    for (;;) {
        // With a cap of 1000 and a guess of 256 the buffer goes 257, 514, 1001. Filling byte 1001
        // proves the data is over the cap and ends the loop.
        if (produced == out.size()) {
            if (produced > cap) break;
            out.resize(std::min(out.size() * 2, cap + 1));
        }
        size_t room = std::min<size_t>(out.size() - produced, UINT_MAX);
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(room);
        rc = ::inflate(&zs, Z_NO_FLUSH);
        produced += room - zs.avail_out;
        if (rc == Z_STREAM_END) break;
        // A buffer error with no output room left only means the buffer is full, so the loop goes
        // on and grows it. The same error with room to spare means the input ran out.
        if (rc == Z_OK || (rc == Z_BUF_ERROR && zs.avail_out == 0)) continue;
        break;  // corrupt, or out of input before the end of the stream
    }
    size_t leftover = zs.avail_in;
    inflateEnd(&zs);
    // Tested before rc, because a stream may end normally on the very byte that passes the cap.
    if (produced > cap) return error = capMessage(cap), false;
    if (rc != Z_STREAM_END) {
        error = rc == Z_BUF_ERROR ? std::string("truncated deflate data") : std::string("corrupt deflate data");
        return false;
    }
    if (leftover) return error = "bytes after the end of the compressed stream", false;
    out.resize(produced);
    return true;
}
#endif

bool inflateStb(const Framed& f, const uint8_t* inputEnd, std::vector<uint8_t>& out, size_t cap,
                std::string& error) {
    const size_t available = static_cast<size_t>(inputEnd - f.deflate);
    if (available > static_cast<size_t>(INT_MAX)) return error = "compressed data too large", false;
    // Start at cap / 2^k so that the decoder's doubling lands on the cap exactly.
    size_t guess = f.container == Inflate::Container::Gzip ? f.gzipSize : f.deflateSize * 4;
    if (guess < 256) guess = 256;
    // With a cap of 64 MiB and a guess of 1000 the halving stops at 1024, since 512 would be below
    // the guess. Sixteen doublings then lead back to the cap.
    size_t initial = cap;
    while (initial / 2 >= guess && initial > 1) initial /= 2;
    if (initial > static_cast<size_t>(INT_MAX)) initial = static_cast<size_t>(INT_MAX);
    // The decoder is given the trailer too, so that its read-ahead sees real bytes and the
    // point where the stream really ended can be worked out: junk before the trailer is an
    // error here just as with zlib.
    stbi__zbuf z;
    // One decoding attempt; on success `z` holds the malloc'ed output, which the code below copies
    // and frees. The last argument 0 says that there is no zlib header to parse.
    auto run = [&](size_t size, bool expandable) {
        tStbCap = cap;
        tStbCapHit = false;
        char* buffer = static_cast<char*>(stbi__malloc(size));
        if (!buffer) return false;
        z.zbuffer = const_cast<stbi_uc*>(f.deflate);
        z.zbuffer_end = const_cast<stbi_uc*>(inputEnd);
        if (stbi__do_zlib(&z, buffer, static_cast<int>(size), expandable ? 1 : 0, 0)) return true;
        // The decoder may have moved the buffer while growing it, so its own pointer is freed and
        // not `buffer`.
        STBI_FREE(z.zout_start);
        z.zout_start = nullptr;
        return false;
    };
    bool ok = run(initial, true);
    // A cap of 1001 with a guess of 256 starts at 500, grows to 1000 and then asks for 2000, which
    // is refused although the data might fit in 1001. The second run settles that.
    if (!ok && tStbCapHit && initial < cap && cap <= static_cast<size_t>(INT_MAX)) {
        // Doubling stepped over the cap; one more pass into a buffer of exactly the cap.
        ok = run(cap, false);
        if (!ok && std::strcmp(stbi_failure_reason(), "output buffer limit") == 0) tStbCapHit = true;
    }
    if (!ok) {
        error = tStbCapHit ? capMessage(cap) : std::string("corrupt or truncated deflate data");
        return false;
    }
    // Whole bytes still waiting in the bit buffer were read but not used, so they are given back:
    // 20 bytes read with 19 bits left makes 18 consumed. A partly used byte counts as consumed.
    const size_t consumed = static_cast<size_t>(z.zbuffer - f.deflate) - static_cast<size_t>(z.num_bits / 8);
    out.assign(reinterpret_cast<uint8_t*>(z.zout_start), reinterpret_cast<uint8_t*>(z.zout));
    STBI_FREE(z.zout_start);
    if (consumed < f.deflateSize) return error = "bytes after the end of the compressed stream", false;
    if (consumed > f.deflateSize) return error = "truncated deflate data", false;
    return true;
}

}  // namespace

// Inverting on entry and exit lets calls be chained: passing the result for one block as `crc` for
// the next gives the checksum of both joined. Empty data returns `crc` unchanged.
uint32_t Inflate::crc32(const void* data, size_t size, uint32_t crc) {
    const auto* p = static_cast<const uint8_t*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Inflate::adler32(const void* data, size_t size, uint32_t adler) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    // The remainders are taken once per run instead of once per byte. For the single byte 97 from
    // the default start, a and b both become 98, giving 0x00620062.
    while (size) {
        size_t n = size < 5552 ? size : 5552;  // largest run before the sums can overflow
        size -= n;
        while (n--) {
            a += *p++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

Inflate::Container Inflate::sniff(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p) return Container::None;
    if (size >= 2 && p[0] == 0x1F && p[1] == 0x8B) return Container::Gzip;
    if (validZlibHeader(p, size)) return Container::Zlib;
    return Container::None;
}

ParseStatus Inflate::decompress(const void* data, size_t size, std::vector<uint8_t>& out, size_t maxOutput) {
    return decompressWith(defaultBackend(), data, size, out, maxOutput);
}

// `data` must not point into `out`, which is cleared first and written while the input is still
// being read.
ParseStatus Inflate::decompressWith(InflateBackend backend, const void* data, size_t size,
                                    std::vector<uint8_t>& out, size_t maxOutput) {
    out.clear();
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p) size = 0;
    Framed f;
    std::string error;
    if (!frame(p, size, f, error)) return fail(out, error);
    bool ok = false;
    if (backend == InflateBackend::Zlib) {
#if ENGINE_HAVE_ZLIB
        ok = inflateZlib(f, out, maxOutput, error);
#else
        return fail(out, "this build has no zlib back end");
#endif
    } else {
        ok = inflateStb(f, p + size, out, maxOutput, error);
    }
    if (!ok) return fail(out, error);
    if (f.container == Container::Gzip) {
        if (crc32(out.data(), out.size()) != f.check) return fail(out, "gzip CRC-32 mismatch (corrupt data or bytes after the stream)");
        // The trailer holds the length modulo 2^32, so the size is cut to 32 bits before
        // comparing.
        if (static_cast<uint32_t>(out.size()) != f.gzipSize) return fail(out, "gzip length mismatch");
    } else {
        if (adler32(out.data(), out.size()) != f.check) return fail(out, "zlib Adler-32 mismatch (corrupt data or bytes after the stream)");
    }
    return ParseStatus::success();
}

}  // namespace engine
