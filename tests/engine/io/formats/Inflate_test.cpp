/*
 * Checks decompression of zlib and gzip data by each back end in the build, using streams that
 * zlib itself compresses on the spot. Small helpers make the good streams, and the tests then cut,
 * flip or extend them, or push them past an output cap. The rule checked throughout is that a
 * refused stream leaves the output empty, and the table of corrupt streams also expects exactly
 * one log line per refusal. Where two back ends are built, they must also agree on randomly
 * damaged input.
 */
#include "engine/io/formats/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "tests/engine/io/formats/FormatsTestSupport.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// windowBits as zlib takes them: 15 zlib wrapper, 31 gzip wrapper, -15 raw deflate.
Bytes deflateWith(const Bytes& in, int windowBits, int level = 6) {
    // Zeroing the struct leaves the allocator fields null, which tells zlib to use its own.
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer must hold the whole result, since deflate is called once with Z_FINISH and only
    // returns Z_STREAM_END if nothing is left to write. The 64 bytes are extra room on top of
    // zlib's own bound.
    Bytes out(deflateBound(&zs, static_cast<uLong>(in.size())) + 64);
    // zlib only reads from next_in, but the field may be declared without const.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from its upper bound to the bytes really written. It must come before
    // deflateEnd only in the sense that the stream is still in use here.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

Bytes zlibOf(const Bytes& in, int level = 6) { return deflateWith(in, 15, level); }
Bytes gzipOf(const Bytes& in) { return deflateWith(in, 31); }

// Lowest byte first, as gzip stores its trailer: 0x12345678 goes out as 78 56 34 12.
void putLE32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A gzip member with every optional header field: extra, name, comment and header CRC.
Bytes gzipWithAllHeaderFields(const Bytes& in) {
    // The ten fixed bytes. The fourth joins the four flags to 0x1E, and the fields they announce
    // must follow in the order used below: extra, name, comment, header CRC.
    Bytes b = {0x1F, 0x8B, 8, 0x04 | 0x08 | 0x10 | 0x02, 0, 0, 0, 0, 0, 3};
    // Length of the extra field, low byte first; it counts the four bytes pushed next.
    b.push_back(4);
    b.push_back(0);
    for (int c : {int('A'), int('B'), 2, 0}) b.push_back(static_cast<uint8_t>(c));
    for (char c : std::string("texture.png")) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    for (char c : std::string("a comment")) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    // Covers the header bytes so far, so it has to be taken before its own two bytes are appended.
    // Only the low 16 bits are stored.
    uint32_t hcrc = Inflate::crc32(b.data(), b.size()) & 0xFFFF;
    b.push_back(static_cast<uint8_t>(hcrc));
    b.push_back(static_cast<uint8_t>(hcrc >> 8));
    // Raw deflate, because the header and trailer are written by hand here.
    Bytes raw = deflateWith(in, -15);
    b.insert(b.end(), raw.begin(), raw.end());
    // The trailer describes the uncompressed data: its CRC-32, then its length.
    putLE32(b, Inflate::crc32(in.data(), in.size()));
    putLE32(b, static_cast<uint32_t>(in.size()));
    return b;
}

// Every seventh byte is random and the rest cycle through 'a' to 'm', so the data compresses but
// does not collapse to almost nothing. The callers pass fixed seeds, which keeps the streams the
// same from run to run.
Bytes sample(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i % 7 == 0 ? rng() : 'a' + i % 13);
    return b;
}

// Stb is always tested; Zlib joins only when the engine is built with it. The tests themselves
// need zlib either way to make their input.
std::vector<InflateBackend> backends() {
    std::vector<InflateBackend> b = {InflateBackend::Stb};
#if ENGINE_HAVE_ZLIB
    b.push_back(InflateBackend::Zlib);
#endif
    return b;
}

const char* nameOf(InflateBackend b) { return b == InflateBackend::Zlib ? "zlib" : "stb"; }

}  // namespace

TEST(Inflate, BothBackEndsInflateGzipAndZlib) {
    const Bytes data = sample(200000, 7);
    const Bytes empty;
    struct Case {
        const char* name;
        Bytes packed;
        // Points at data or empty above, which outlive the table, and so avoids a copy of 200000
        // bytes per case.
        const Bytes* expected;
    };
    // Level 0 makes zlib store the bytes uncompressed and level 9 compresses hardest, so the back
    // ends meet different kinds of blocks. The streams of nothing check that an empty result
    // counts as a success.
    const std::vector<Case> cases = {
        {"zlib", zlibOf(data), &data},
        {"zlib stored blocks", zlibOf(data, 0), &data},
        {"zlib best", zlibOf(data, 9), &data},
        {"gzip", gzipOf(data), &data},
        {"gzip with every header field", gzipWithAllHeaderFields(data), &data},
        {"zlib of nothing", zlibOf(empty), &empty},
        {"gzip of nothing", gzipOf(empty), &empty},
    };
    formats_test::LogCapture logs;
    for (InflateBackend backend : backends()) {
        for (const Case& c : cases) {
            Bytes out;
            ParseStatus s = Inflate::decompressWith(backend, c.packed.data(), c.packed.size(), out);
            ASSERT_TRUE(s.ok()) << nameOf(backend) << " " << c.name << ": " << s.error;
            EXPECT_EQ(out, *c.expected) << nameOf(backend) << " " << c.name;
        }
    }
    EXPECT_EQ(logs.count("inflate"), 0u);
    Bytes out;
    ASSERT_TRUE(Inflate::decompress(cases[0].packed.data(), cases[0].packed.size(), out).ok());
    EXPECT_EQ(out, data);
    // The macro is used as a value here, so it must be defined as 0 or 1; leaving it undefined
    // would not compile.
    EXPECT_EQ(Inflate::defaultBackend(), ENGINE_HAVE_ZLIB ? InflateBackend::Zlib : InflateBackend::Stb);
}

TEST(Inflate, RefusesCorruptTruncatedAndForeignData) {
    const Bytes data = sample(50000, 11);
    const Bytes z = zlibOf(data);
    const Bytes g = gzipOf(data);
    // Takes the stream by value, so z and g stay intact for the other cases. XOR with a non-zero
    // mask is certain to change the byte, whatever it was.
    auto with = [](Bytes b, size_t at, uint8_t x) {
        b[at] ^= x;
        return b;
    };
    auto cut = [](Bytes b, size_t keep) {
        b.resize(keep);
        return b;
    };
    auto plus = [](Bytes b, std::initializer_list<uint8_t> extra) {
        b.insert(b.end(), extra);
        return b;
    };
    struct Case {
        const char* name;
        Bytes packed;
    };
    // Offsets from the end aim at the trailers: zlib closes with a 4-byte checksum, gzip with a
    // 4-byte CRC at size - 8 and a 4-byte length at size - 4. Offset 30 in the full gzip header is
    // inside the comment: 10 fixed bytes, 2 + 4 for the extra field and 12 for the name put its
    // start at 28. Flipping the 'c' there spoils only the header CRC.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"plain text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}},
        {"zlib corrupt body", with(z, z.size() / 2, 0x55)},
        {"zlib bad block type", with(z, 2, 0x06)},
        {"zlib wrong checksum", with(z, z.size() - 1, 0x01)},
        {"zlib truncated", cut(z, z.size() / 2)},
        {"zlib without checksum", cut(z, z.size() - 4)},
        {"zlib header only", cut(z, 2)},
        {"zlib trailing bytes", plus(z, {1, 2, 3})},
        {"zlib header check broken", with(z, 1, 0x01)},
        {"gzip corrupt body", with(g, g.size() / 2, 0x55)},
        {"gzip wrong crc", with(g, g.size() - 8, 0x01)},
        {"gzip wrong length", with(g, g.size() - 4, 0x01)},
        {"gzip truncated", cut(g, g.size() - 3)},
        {"gzip header only", cut(g, 10)},
        {"gzip trailing bytes", plus(g, {0x1F, 0x8B, 0})},
        {"gzip unknown method", with(g, 2, 0x01)},
        {"gzip reserved flag", with(g, 3, 0x80)},
        {"gzip name never ends", Bytes{0x1F, 0x8B, 8, 0x08, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}},
        {"gzip bad header crc", with(gzipWithAllHeaderFields(data), 30, 0x01)},
    };
    // Sanity: the preset-dictionary case must still pass the header check to mean anything.
    Bytes dict = z;
    // Clears the five check bits and sets the bit that says a preset dictionary is needed.
    dict[1] = static_cast<uint8_t>((dict[1] & ~0x1F) | 0x20);
    // Refills the check bits so that the two header bytes, read as one number, divide by 31 again.
    // For 78 9C the line above gives 78 A0, which is 30880 with remainder 4; adding 27 gives 78
    // BB, or 30907 = 31 * 997. The outer % 31 adds 0 rather than 31 when the remainder is already
    // 0.
    dict[1] = static_cast<uint8_t>(dict[1] + (31 - ((unsigned(dict[0]) << 8 | dict[1]) % 31)) % 31);
    formats_test::LogCapture logs;
    for (InflateBackend backend : backends()) {
        std::vector<Case> all = cases;
        all.push_back({"zlib preset dictionary (valid header)", dict});
        for (const Case& c : all) {
            // Filled beforehand, so an empty result proves that the failure cleared it.
            Bytes out = {1, 2, 3};
            logs.clear();
            ParseStatus s = Inflate::decompressWith(backend, c.packed.data(), c.packed.size(), out);
            EXPECT_FALSE(s.ok()) << nameOf(backend) << " " << c.name;
            EXPECT_TRUE(out.empty()) << nameOf(backend) << " " << c.name;
            EXPECT_EQ(logs.count("inflate"), 1u) << nameOf(backend) << " " << c.name;
        }
    }
}

TEST(Inflate, OutputIsCappedAtExactlyTheLimit) {
    const size_t cap = 1000003;  // not a power of two on purpose
    const Bytes exact(cap, 'x');
    // One byte over the cap. Together with exact it pins the limit down: cap bytes pass, cap + 1
    // bytes are refused.
    const Bytes over(cap + 1, 'x');
    formats_test::LogCapture logs;
    for (InflateBackend backend : backends()) {
        for (const Bytes& packed : {zlibOf(exact), gzipOf(exact)}) {
            Bytes out;
            ParseStatus s = Inflate::decompressWith(backend, packed.data(), packed.size(), out, cap);
            EXPECT_TRUE(s.ok()) << nameOf(backend) << ": " << s.error;
            EXPECT_EQ(out.size(), cap) << nameOf(backend);
        }
        for (const Bytes& packed : {zlibOf(over), gzipOf(over)}) {
            Bytes out;
            ParseStatus s = Inflate::decompressWith(backend, packed.data(), packed.size(), out, cap);
            EXPECT_FALSE(s.ok()) << nameOf(backend);
            EXPECT_NE(s.error.find("exceeds the cap"), std::string::npos) << nameOf(backend) << ": " << s.error;
            EXPECT_TRUE(out.empty());
        }
        // A gzip length field that lies small does not get past the cap either.
        Bytes lying = gzipOf(over);
        // The length is the last four bytes of the stream; zeroed, it claims 0 bytes for a body
        // that holds 1000004.
        for (int i = 1; i <= 4; ++i) lying[lying.size() - static_cast<size_t>(i)] = 0;
        Bytes out;
        EXPECT_FALSE(Inflate::decompressWith(backend, lying.data(), lying.size(), out, cap).ok());
    }
}

TEST(Inflate, ChecksumsMatchTheirReferenceValues) {
    const std::string text = "123456789";
    EXPECT_EQ(Inflate::crc32(text.data(), text.size()), 0xCBF43926u);
    EXPECT_EQ(Inflate::adler32(text.data(), text.size()), 0x091E01DEu);
    const Bytes big = sample(300000, 3);
    // The :: picks zlib's own functions, whose starting values are 0 for CRC-32 and 1 for
    // Adler-32. At 300000 bytes the Adler sums pass 65521 many times, so the reduction is tested
    // as well.
    EXPECT_EQ(Inflate::crc32(big.data(), big.size()), ::crc32(0, big.data(), static_cast<uInt>(big.size())));
    EXPECT_EQ(Inflate::adler32(big.data(), big.size()), ::adler32(1, big.data(), static_cast<uInt>(big.size())));
}

TEST(Inflate, MutatedStreamsGiveAnErrorOrTheRightBytesOnBothBackEnds) {
    const Bytes data = sample(3000, 5);
    const Bytes z = zlibOf(data), g = gzipOf(data);
    // Held as strings because mutate works on std::string. The rounds take the zlib and gzip
    // streams in turn.
    const std::string goods[] = {std::string(z.begin(), z.end()), std::string(g.begin(), g.end())};
    std::mt19937 rng(formats_test::testSeed("Inflate mutation"));
    formats_test::LogCapture logs;
    for (int round = 0; round < 2000; ++round) {
        std::string bad = formats_test::mutate(goods[round % 2], rng);
        Bytes results[2];
        bool oks[2] = {false, false};
        std::vector<InflateBackend> all = backends();
        for (size_t k = 0; k < all.size(); ++k) {
            // A cap of 1 MiB is ample for 3000 bytes and bounds the work if damage makes a stream
            // expand.
            ParseStatus s = Inflate::decompressWith(all[k], bad.data(), bad.size(), results[k], 1 << 20);
            oks[k] = s.ok();
            if (!s.ok()) {
                ASSERT_TRUE(results[k].empty());
            }
        }
        // The checksums make both back ends agree on what is acceptable.
        if (all.size() == 2) {
            ASSERT_EQ(oks[0], oks[1]) << "back ends disagree in round " << round;
            if (oks[0]) {
                ASSERT_EQ(results[0], results[1]);
            }
        }
    }
}

TEST(Inflate, TheDefaultCapStopsAStreamOneBytePastIt) {
    // A small stream that inflates to one byte more than the default cap: a "zip bomb".
    const Bytes packed = deflateWith(Bytes(kInflateMaxOutput + 1, 0), 31, 1);
    // Makes sure the input really is small, under a hundredth of the cap.
    ASSERT_LT(packed.size(), kInflateMaxOutput / 100);
    formats_test::LogCapture logs;
    for (InflateBackend backend : backends()) {
        Bytes out;
        ParseStatus s = Inflate::decompressWith(backend, packed.data(), packed.size(), out);
        EXPECT_FALSE(s.ok()) << nameOf(backend);
        // 67108864 is 64 * 1024 * 1024. The number is spelled out in the expected text, so a
        // change to kInflateMaxOutput needs a change here too.
        EXPECT_NE(s.error.find("exceeds the cap of 67108864 bytes"), std::string::npos) << nameOf(backend) << ": " << s.error;
        EXPECT_TRUE(out.empty());
    }
}
