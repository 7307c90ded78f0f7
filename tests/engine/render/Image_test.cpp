#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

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

}  // namespace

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
