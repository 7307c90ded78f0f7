// The gallery run headless with real rendering: a script steps through every page, shooting
// each; every page is a distinct, non-blank picture and the scene names follow the pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "Gallery.h"
#include "engine/render/Image.h"

namespace {

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened gives an empty vector,
// not an error.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(Gallery, AScriptShootsEveryPage) {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char tmpl[] = "/tmp/berrywick-gallery-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string script;
    const int n = engine::GalleryApp::kPageCount;
    // The tap at the end of each round turns to the next page, which then has 0.6 + 0.5 = 1.1 s
    // before its name is checked and it is shot. The tap after the last page must wrap round to
    // page 0, checked below the loop.
    for (int i = 0; i < n; ++i) {
        script += "wait 0.5\n";
        script += "expect-scene " + engine::GalleryApp::pageName(i) + "\n";
        script += "shot " + dir + "/page" + std::to_string(i + 1) + ".png\n";
        script += "tap 384 640\nwait 0.6\n";
    }
    script += "expect-scene " + engine::GalleryApp::pageName(0) + "\n";
    std::ofstream(dir + "/script.txt") << script;
    std::string cmd = std::string(BERRYWICK_DEMO_BINARY) + " --headless --render offscreen --gallery --script " + dir +
                      "/script.txt > " + dir + "/out.txt 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream outFile(dir + "/out.txt");
    std::string out((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << out;
    // Holds whole pixel buffers, so two identical pages collapse into one entry and the size falls
    // below n.
    std::set<std::vector<uint8_t>> distinct;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(engine::GalleryApp::pageName(i));
        std::vector<uint8_t> bytes = readAll(dir + "/page" + std::to_string(i + 1) + ".png");
        engine::Image img;
        std::string error;
        ASSERT_TRUE(engine::decodeImage(bytes.data(), bytes.size(), img, error)) << error;
        EXPECT_EQ(img.width, 768);
        EXPECT_EQ(img.height, 1280);
        // Not one flat colour: count the colours of a sparse grid.
        std::set<uint32_t> colours;
        // Steps of 16 give 48 x 80 = 3840 samples on a 768 x 1280 picture. The pixel at x 16, y 32
        // starts at byte (32 * 768 + 16) * 4 = 98368.
        for (int y = 0; y < img.height; y += 16) {
            for (int x = 0; x < img.width; x += 16) {
                const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 768 + static_cast<size_t>(x)) * 4];
                // Alpha is left out, so pixels that differ only in transparency count as one
                // colour.
                colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
            }
        }
        EXPECT_GT(colours.size(), 3u);
        distinct.insert(img.rgba);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(n));
    std::string rm = "rm -rf '" + dir + "'";
    (void)std::system(rm.c_str());
}

}  // namespace
