// Decoding pictures from outside: damaged PNGs (checksums, truncation, a header that lies
// about the size) are refused with a reason, and good ones decode to the pixels written.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/io/formats/Inflate.h"
#include "engine/render/Image.h"
#include "tests/engine/render/TestPictures.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;
using testpics::png;

// Offset of the first byte of the IDAT chunk's data, and its length.
size_t idatAt(const Bytes& file, uint32_t& length) {
    for (size_t pos = 8; pos + 12 <= file.size();) {
        length = (uint32_t(file[pos]) << 24) | (uint32_t(file[pos + 1]) << 16) | (uint32_t(file[pos + 2]) << 8) |
                 file[pos + 3];
        if (std::string(file.begin() + static_cast<long>(pos) + 4, file.begin() + static_cast<long>(pos) + 8) == "IDAT")
            return pos + 8;
        pos += 12 + length;
    }
    ADD_FAILURE() << "no IDAT";
    return 0;
}

// Rewrites the CRC of the chunk whose data starts at `data`, as a careful forger would.
void refreshCrc(Bytes& file, size_t data, uint32_t length) {
    uint32_t crc = Inflate::crc32(file.data() + data - 4, length + 4);
    for (int i = 0; i < 4; ++i) file[data + length + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

Bytes goodPng() {
    Bytes out;
    std::string error;
    EXPECT_TRUE(encodePng(testpics::marker(16, 8), out, error)) << error;
    return out;
}

TEST(ImageDecode, AGoodPngDecodesToThePixelsWritten) {
    Image img;
    std::string error;
    Bytes file = goodPng();
    ASSERT_TRUE(decodeImage(file.data(), file.size(), img, error)) << error;
    EXPECT_EQ(img.width, 16);
    EXPECT_EQ(img.height, 8);
    EXPECT_EQ(img.rgba, testpics::marker(16, 8).rgba);
}

TEST(ImageDecode, DamagedOrOversizedPngsAreRefusedWithAReason) {
    struct Case {
        const char* label;
        Bytes file;
        const char* reason;  // a part of the error text
    };
    std::vector<Case> cases;
    {
        cases.push_back({"a small file claiming a huge picture", testpics::imageBomb(),
                         "20000x20000 is larger than allowed"});
    }
    {
        Bytes f = goodPng();
        uint32_t len = 0;
        size_t at = idatAt(f, len);
        f[at + len + 3] ^= 0x01;  // the chunk's CRC itself
        cases.push_back({"a chunk CRC that does not match", f, "IDAT fails its CRC-32"});
    }
    {
        Bytes f = goodPng();
        uint32_t len = 0;
        size_t at = idatAt(f, len);
        f[at + len - 1] ^= 0x01;  // the zlib stream's Adler-32, with the chunk CRC made to fit
        refreshCrc(f, at, len);
        cases.push_back({"an Adler-32 that does not match", f, "image data is damaged"});
    }
    {
        // A byte changed inside the compressed pixels, the chunk CRC made to fit.
        Bytes raw;
        for (int y = 0; y < 4; ++y) {
            raw.push_back(0);
            for (int x = 0; x < 4 * 4; ++x) raw.push_back(static_cast<uint8_t>(x * 16 + y));
        }
        Bytes f = png(4, 4, 8, 6, 0, raw);
        uint32_t len = 0;
        size_t at = idatAt(f, len);
        f[at + len / 2] ^= 0x40;
        refreshCrc(f, at, len);
        cases.push_back({"changed image data", f, "image data"});
    }
    {
        Bytes f = goodPng();
        f.resize(f.size() - 12);  // no IEND
        cases.push_back({"a file cut before its end", f, "no IEND"});
    }
    {
        Bytes f = goodPng();
        uint32_t len = 0;
        size_t at = idatAt(f, len);
        f.resize(at + len / 2);
        cases.push_back({"a file cut inside its image data", f, "truncated PNG chunk"});
    }
    {
        // Claims more rows than its data holds.
        Bytes raw(1 + 4 * 4, 0);
        cases.push_back({"fewer rows than the header says", png(4, 3, 8, 6, 0, raw), "expected"});
    }
    {
        // A JPEG whose Huffman table claims more codes than it can hold: other formats are never
        // handed to a decoder.
        Bytes jpeg = {0xff, 0xd8, 0xff, 0xc4, 0xe3, 0xc4, 0, 0, 0, 0, 0xfe, 0xff, 0, 0};
        cases.push_back({"a JPEG", jpeg, "not a PNG picture"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Image img;
        std::string error;
        EXPECT_FALSE(decodeImage(c.file.data(), c.file.size(), img, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(img.empty());
    }
}

TEST(ImageDecode, LimitsComeFromTheCallerAndInterlacedPicturesStillDecode) {
    // 5 x 3 RGBA, Adam7: passes 1, 2, 4 and 6 hold a pixel column or more at these sizes.
    const int w = 5, h = 3;
    auto pixel = [](int x, int y) { return static_cast<uint8_t>(10 + x * 40 + y * 7); };
    static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    Bytes raw;
    for (int p = 0; p < 7; ++p) {
        for (int y = y0[p]; y < h; y += dy[p]) {
            if (x0[p] >= w) break;
            raw.push_back(0);
            for (int x = x0[p]; x < w; x += dx[p]) raw.insert(raw.end(), {pixel(x, y), pixel(x, y), pixel(x, y), 255});
        }
    }
    Bytes file = png(w, h, 8, 6, 1, raw);
    Image img;
    std::string error;
    ASSERT_TRUE(decodeImage(file.data(), file.size(), img, error)) << error;
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(img.rgba[static_cast<size_t>((y * w + x) * 4)], pixel(x, y)) << x << "," << y;

    ImageLimits narrow;
    narrow.maxSide = 4;
    EXPECT_FALSE(decodeImage(file.data(), file.size(), img, error, narrow));
    EXPECT_NE(error.find("5x3"), std::string::npos) << error;
    ImageLimits few;
    few.maxPixels = 14;
    EXPECT_FALSE(decodeImage(file.data(), file.size(), img, error, few));

    int rw = 0, rh = 0;
    ASSERT_TRUE(readImageSize(file.data(), file.size(), rw, rh, error)) << error;
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
}

}  // namespace

// Files shaped by hand, chunk by chunk, as fuzzing found them.
namespace handmade {

void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}

std::string chunk(const char* type, const std::string& body) {
    std::string out;
    putBigEndian(out, uint32_t(body.size()));
    std::string typed = std::string(type, 4) + body;
    out += typed;
    putBigEndian(out, uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    return out;
}

// A 2 x 2 RGBA picture; `emptyDataFirst` puts a zero-length IDAT chunk before the real one.
std::string twoByTwo(bool emptyDataFirst) {
    const unsigned char rows[] = {0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255, 255, 9, 9, 9, 128};
    std::vector<unsigned char> packed(compressBound(sizeof rows));
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, rows, sizeof rows);
    std::string ihdr;
    putBigEndian(ihdr, 2);
    putBigEndian(ihdr, 2);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr);
    if (emptyDataFirst) png += chunk("IDAT", "");
    png += chunk("IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    return png + chunk("IEND", "");
}

Image decode(const std::string& png) {
    Image image;
    std::string error;
    EXPECT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image, error)) << error;
    return image;
}

}  // namespace handmade

using handmade::decode;
using handmade::twoByTwo;

// A zero-length data chunk is legal and carries nothing; the decoder used to copy it to a null
// pointer (found by fuzzing).
TEST(Image, EmptyDataChunkBeforeThePixelsDecodesTheSamePicture) {
    Image plain = decode(twoByTwo(false));
    Image withEmpty = decode(twoByTwo(true));
    ASSERT_EQ(plain.width, 2);
    ASSERT_EQ(plain.height, 2);
    EXPECT_EQ(withEmpty.width, 2);
    EXPECT_EQ(withEmpty.height, 2);
    EXPECT_EQ(withEmpty.rgba, plain.rgba);
    EXPECT_EQ(plain.rgba[0], 255);
    EXPECT_EQ(plain.rgba[7], 255);
}

// A chunk that claims more bytes than the file holds: the decoder would size its buffer from the
// claim (2 GB from a 72-byte file, found by fuzzing), so such a file is refused before decoding;
// bytes after IEND are ignored, as before.
TEST(Image, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
    const std::string good = twoByTwo(false);
    const std::string withoutEnd = good.substr(0, good.size() - 12);
    struct Case {
        const char* what;
        std::string png;
    } cases[] = {
        {"a data chunk claiming 2 GB", withoutEnd + std::string("\x7e\x18\x00\x0fIDATx\x9c", 10)},
        {"a chunk cut inside its CRC", good.substr(0, good.size() - 14)},
        {"a chunk header cut short", withoutEnd + std::string("\x00\x00", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        std::string error;
        EXPECT_FALSE(decodeImage(reinterpret_cast<const uint8_t*>(c.png.data()), c.png.size(), image, error));
        EXPECT_NE(error.find("truncated PNG chunk"), std::string::npos) << error;
        EXPECT_TRUE(image.empty());
    }
    std::string trailing = good + "junk after the end";
    EXPECT_EQ(decode(trailing).rgba, decode(good).rgba);
}
