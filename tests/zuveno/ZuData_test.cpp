/*
 * Covers the path a saved record takes, from raw bytes to Base64 text to the key-value store and
 * back, along with the helpers around it. The codec and scrambler tests come first and need no
 * fixture, because those functions work on the buffers they are given. The record, file and path
 * tests run on ZuFixture, which supplies the store and the folders under dir_. A load reports the
 * number of bytes it copied, and 0 stands for missing, empty, damaged and too large alike, so the
 * tests also look at the buffer to tell these apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ZuFixture.h"
#include "tests/engine/io/LogCapture.h"

namespace {

using engine::testing::LogCapture;

class ZuData : public zutest::ZuFixture {};

// Wrapping the text in a std::string picks the overload that returns the bytes rather than the one
// that fills a caller's buffer.
std::string decode(const char* text) { return zu_base64_decode(std::string(text)); }

// Lengths 0 to 6 go through each padding case twice: one byte over a multiple of three gives "==",
// two give "=", none gives no padding.
TEST(ZuBase64, EncodesAndDecodesTheStandardVectors) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(zu_base64_encode(std::string(c.plain)), c.encoded);
        EXPECT_EQ(decode(c.encoded), c.plain);
        char out[64];
        int n = zu_base64_encode(out, c.plain, int(std::strlen(c.plain)), false);
        EXPECT_EQ(n, int(std::strlen(c.encoded)) + 1);  // the terminator counts
        EXPECT_STREQ(out, c.encoded);
    }
}

// Padding and characters outside the alphabet end the decoding at once, so the "YmFy" behind '='
// or '*' is never read. Spaces, tabs and line breaks are passed over and the group goes on after
// them.
TEST(ZuBase64, DecodingStopsAtPaddingAndStrangersAndSkipsBlanks) {
    EXPECT_EQ(decode("="), "");
    EXPECT_EQ(decode("Zm9v=YmFy"), "foo");
    EXPECT_EQ(decode("Zm9v*YmFy"), "foo");
    EXPECT_EQ(decode("Zm 9v\tYm\r\nFy"), "foobar");
    EXPECT_EQ(decode("Z"), "");  // too few bits for a byte
    EXPECT_EQ(zu_base64_decode(static_cast<char*>(nullptr), nullptr), 0);
}

TEST(ZuBase64, LineBreaksFollowEvery57BytesAndDecodeTheSame) {
    std::string bytes;
    // Since 7 and 256 share no factor, the 200 bytes are all different, and a lost or swapped
    // group would show.
    for (int i = 0; i < 200; ++i) bytes += char(i * 7);
    std::vector<char> out(size_t(zu_base64_encode_len(int(bytes.size()))));
    int n = zu_base64_encode(out.data(), bytes.data(), int(bytes.size()), true);
    ASSERT_LE(n, int(out.size()));
    std::string text(out.data());
    EXPECT_EQ(text.substr(76, 2), "\r\n");
    EXPECT_EQ(text.substr(154, 2), "\r\n");
    // 57 bytes make 76 characters, so the breaks stand at 76 and, after two characters of break
    // and another 76, at 154. The 200 bytes give 67 groups, 268 characters, and three full lines
    // with a break each: 274 in all. The last 29 bytes get no break.
    EXPECT_EQ(text.size(), size_t((200 + 2) / 3 * 4 + 3 * 2));
    EXPECT_EQ(decode(text.c_str()), bytes);
    EXPECT_EQ(decode(text.c_str()), decode(zu_base64_encode(bytes).c_str()));
}

// The range takes in each remainder of three and the lengths around 57, 114, 171, 228 and 285,
// where a further line break comes in.
TEST(ZuBase64, BufferSizesAlwaysSuffice) {
    for (int n = 0; n <= 300; ++n) {
        std::string bytes(size_t(n), '\xff');
        // The fill is '#', not zero, so a terminator the encoder failed to write would not be
        // there by accident.
        std::vector<char> out(size_t(zu_base64_encode_len(n)), '#');
        int written = zu_base64_encode(out.data(), bytes.data(), n, true);
        ASSERT_LE(written, int(out.size())) << n;
        std::vector<char> back(size_t(zu_base64_decode_len(out.data())));
        // The added one is room for a terminator after the decoded bytes, as a caller treating
        // them as text needs.
        ASSERT_LE(zu_base64_decode(back.data(), out.data()) + 1, int(back.size())) << n;
    }
}

// Each variant is decoded by its own partner. The encoded text is passed on as a C string, so it
// must hold no zero byte or the rest would be cut off.
TEST(ZuBase64, ShiftedVariantsRoundTripIdentifiers) {
    const std::string ids[] = {"ca-app-pub-1234567890123456/1234567890", "https://example.org/report", "x", ""};
    for (const std::string& id : ids) {
        EXPECT_EQ(zuBase64Decode(zuBase64Encode(id.data(), unsigned(id.size())).c_str()), id);
        EXPECT_EQ(zuBase64DecodeV2(zuBase64EncodeV2(id.data(), unsigned(id.size())).c_str()), id);
    }
    // V2 is exact for every byte value.
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(zuBase64DecodeV2(zuBase64EncodeV2(all.data(), unsigned(all.size())).c_str()), all);
    // The shift really changes the text.
    EXPECT_NE(zuBase64Encode("abc", 3), zu_base64_encode(std::string("abc")));
}

TEST(ZuScrambler, RestoresEveryByteValue) {
    std::vector<unsigned char> bytes(256 * 8);
    // Each value fills a run of eight bytes, so it is scrambled at eight neighbouring positions
    // and not just one.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i / 8);
    std::vector<unsigned char> copy = bytes;
    __zu_encrypt(copy.data(), int(copy.size()));
    EXPECT_NE(copy, bytes);
    __zu_decrypt(copy.data(), int(copy.size()));
    EXPECT_EQ(copy, bytes);
}

// The new buffer is four bytes of magic followed by the nine scrambled ones, 13 in all. Decrypting
// therefore starts at made + 4 with the length of the text alone, and the caller releases the
// buffer with free.
TEST(ZuScrambler, NewBufferCarriesTheMagic) {
    const unsigned char text[] = "key=value";
    unsigned char* made = __zu_encrypt_new(text, 9);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::memcmp(made, "zuv!", 4), 0);
    EXPECT_TRUE(__zu_is_encrypted(made, 13));
    // Three bytes are fewer than the magic, so the answer is no even though they match its start.
    EXPECT_FALSE(__zu_is_encrypted(made, 3));
    EXPECT_FALSE(__zu_is_encrypted(text, 9));
    __zu_decrypt(made + 4, 9);
    EXPECT_EQ(std::memcmp(made + 4, text, 9), 0);
    std::free(made);
}

TEST_F(ZuData, RecordsRoundTripThroughTheStore) {
    const unsigned char record[10] = {0, 1, 2, 250, 251, 252, 253, 254, 255, 9};
    zu_data_save("data", record, 10);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("data"), zu_base64_encode(std::string((const char*)record, 10)));

    unsigned char exact[10];
    EXPECT_EQ(zu_data_load("data", exact, 10), 10);
    EXPECT_EQ(std::memcmp(exact, record, 10), 0);

    // With one byte to spare, the byte after the record is set to zero; the 0x55 fill proves that
    // the load wrote it.
    unsigned char roomy[11];
    std::memset(roomy, 0x55, sizeof roomy);
    EXPECT_EQ(zu_data_load("data", roomy, 11), 10);
    EXPECT_EQ(roomy[10], 0);

    // A record of ten bytes does not go into nine: the load refuses it whole instead of cutting it
    // short.
    unsigned char small[9];
    std::memset(small, 0x55, sizeof small);
    EXPECT_EQ(zu_data_load("data", small, 9), 0);
    EXPECT_EQ(small[0], 0x55);  // nothing copied
}

// Only the text zu_data_save writes is a record: the Base64 decoder stops at the first character
// outside its alphabet, which would let a record followed by anything load as whole.
TEST_F(ZuData, TextThatIsNotExactlyOneRecordIsDamage) {
    const std::string record = "\x01\x02\x03\x04\x05";  // 5 bytes: one '=' of padding
    // The good text is "AQIDBAU=". In the last case 'R' takes the place of 'U': it stands for 17,
    // bits 010001, of which the first four complete the fifth byte and the last two are left over.
    // An encoder leaves those two at zero, so a 1 there means the text was not written by it.
    const std::string good = zu_base64_encode(record);
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"garbage after the record", good + "#junk"},
        {"more Base64 after the padding", good + "QQ=="},
        {"padding too early", "AQI=AwQF"},
        {"a dangling character", "AQIDB"},
        {"padding left off", good.substr(0, 7)},
        {"bits set past the last byte", good.substr(0, 6) + "R="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::UserDefault::getInstance()->setStringForKey("data", c.text);
        // Sixteen bytes are ample for the five of the record, so a refusal here is never about
        // room.
        unsigned char buf[16];
        std::memset(buf, 0x55, sizeof buf);
        LogCapture log("zuveno");
        EXPECT_EQ(zu_data_load("data", buf, sizeof buf), 0);
        EXPECT_EQ(buf[0], 0x55) << "nothing copied";
        EXPECT_EQ(log.lines().size(), 1u);
    }
    // Blanks and MIME line breaks are still read through.
    std::vector<char> mime(size_t(zu_base64_encode_len(200)));
    std::string bytes(200, '\x7f');
    zu_base64_encode(mime.data(), bytes.data(), 200, true);
    // One more break at the very end, where the encoder puts none, must not count as garbage after
    // the record.
    engine::UserDefault::getInstance()->setStringForKey("data", std::string(mime.data()) + "\r\n");
    std::vector<unsigned char> back(200);
    EXPECT_EQ(zu_data_load("data", back.data(), 200), 200);
    EXPECT_EQ(std::string(back.begin(), back.end()), bytes);
}

// A key never saved and a record of length 0 both load as 0 and clear the first byte, whereas a
// damaged or too large record leaves the buffer alone. Only hasKey tells the empty record from the
// missing one.
TEST_F(ZuData, EmptyAndMissingRecordsLoadAsNothing) {
    unsigned char buf[4] = {7, 7, 7, 7};
    EXPECT_EQ(zu_data_load("never-saved", buf, 4), 0);
    EXPECT_EQ(buf[0], 0);
    zu_data_save("data", "abc", 0);
    EXPECT_TRUE(engine::UserDefault::getInstance()->hasKey("data"));
    buf[0] = 7;
    EXPECT_EQ(zu_data_load("data", buf, 4), 0);
    EXPECT_EQ(buf[0], 0);
}

TEST_F(ZuData, RecordsSurviveReopeningTheSqliteStore) {
    std::string db = dir_ + "data/records.sqlite3";
    // From here on the database takes the place of the fixture's memory store, so store_ must not
    // be used in this test.
    ASSERT_TRUE(engine::UserDefault::getInstance()->open(db));
    zu_data_save("lastep", "\x01\x02\x03", 3);
    // Dropping the instance drops its store with it, so the record read below has to come from the
    // database file.
    engine::UserDefault::destroyInstance();
    ASSERT_TRUE(engine::UserDefault::getInstance()->open(db));
    char back[3];
    EXPECT_EQ(zu_data_load("lastep", back, 3), 3);
    EXPECT_EQ(std::string(back, 3), "\x01\x02\x03");
}

TEST_F(ZuData, BinFilesLoadFromResourcesAndDumpToTheWritableFolder) {
    // The length is given because the bytes begin with a zero, which would otherwise make an empty
    // string.
    writeResource("conf/a.bin", std::string("\0\x01xyz", 5));
    int size = -1;
    char* data = zu_bin_load("conf/a.bin", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::string(data, 5), std::string("\0\x01xyz", 5));
    std::free(data);
    // A missing file gives null and also sets the size to 0, overwriting the 5 of the load before.
    EXPECT_EQ(zu_bin_load("conf/missing.bin", &size), nullptr);
    EXPECT_EQ(size, 0);

    EXPECT_TRUE(zu_bin_dump("hello", 5, "out.dat"));
    std::ifstream in(dir_ + "data/out.dat", std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "hello");
    EXPECT_TRUE(zu_bin_dump("abs", 3, (dir_ + "abs.dat").c_str()));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "abs.dat"));
    // A dump does not create missing folders; it returns false.
    EXPECT_FALSE(zu_bin_dump("x", 1, (dir_ + "no/such/folder/x.dat").c_str()));
}

// A path for reading must exist, or the answer is empty. A path for writing is not looked up: a
// relative name goes under the writable folder, while a leading slash, a leading backslash or a
// drive letter leaves it as it is.
TEST_F(ZuData, PathsForReadingAndWriting) {
    writeResource("zu.ini", "a=1\n");
    EXPECT_EQ(zu_path_get_read("zu.ini"), dir_ + "res/zu.ini");
    EXPECT_EQ(zu_path_get_read("none.ini"), "");
    EXPECT_EQ(zu_path_get_write("save.dat"), dir_ + "data/save.dat");
    EXPECT_EQ(zu_path_get_write("/tmp/x"), "/tmp/x");
    EXPECT_EQ(zu_path_get_write("\\x"), "\\x");
    EXPECT_EQ(zu_path_get_write("C:x"), "C:x");
}

TEST(ZuDateTime, FormatsTheLocalTime) {
    ZU_DATETIME t;
    // A new value already holds the current time; a year of 1970 or a field never filled in would
    // fail here.
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(std::regex_match(t.toDateString(), std::regex(R"(\d{4}-\d{2}-\d{2})")));
    EXPECT_TRUE(std::regex_match(t.toDateTimeString(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
    // Single digits in each field but the year show the padding with zeros.
    t.year = 2026, t.month = 3, t.day = 4, t.hour = 5, t.minute = 6, t.second = 7;
    EXPECT_EQ(t.toDateTimeString(), "2026-03-04 05:06:07");
}

}  // namespace
