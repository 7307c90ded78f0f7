// Reading the game's data files: a 500-frame sheet, six sheets of 300 frames (what launch
// registers), a 200-particle template with an embedded gzip texture, and a bitmap font.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>

#include "engine/io/formats/BMFontData.h"
#include "engine/io/formats/BMFontLayout.h"
#include "engine/io/formats/Base64.h"
#include "engine/io/formats/ParticleConfig.h"
#include "engine/io/formats/PlistReader.h"
#include "engine/io/formats/SpriteSheetData.h"

using namespace engine;

namespace {

// A format-2 sheet laid out the way a packer writes it (indented, one key per line).
std::string makeSheet(int frames, int page) {
    // The header opens the frames dictionary, which the text after the loop closes again; the two
    // must stay balanced or the result is not well-formed XML.
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"plist.dtd\">\n"
        "<plist version=\"1.0\">\n\t<dict>\n\t\t<key>frames</key>\n\t\t<dict>\n";
    for (int i = 0; i < frames; ++i) {
        // Frames sit in rows of 40 on a 50-pixel grid, so a row is 2000 wide and fits the 2048
        // sheet. Frame 499 has column 19 and row 12, which gives x 950 and y 600.
        int x = (i % 40) * 50, y = (i / 40) * 50;
        char name[64];
        // The page number keeps names apart between sheets. Two digits are a minimum: frame 7 of
        // page 1 is "p1-07.png" and frame 123 is "p1-123.png".
        std::snprintf(name, sizeof name, "p%d-%02d.png", page, i);
        s += "\t\t\t<key>" + std::string(name) + "</key>\n\t\t\t<dict>\n";
        s += "\t\t\t\t<key>frame</key>\n\t\t\t\t<string>{{" + std::to_string(x) + "," + std::to_string(y) +
             "},{48,46}}</string>\n";
        // Offsets run from -8 to 8 and from -6 to 6, so the number parser meets negative, zero and
        // positive values. Frame 0 gets {-8,-6}.
        s += "\t\t\t\t<key>offset</key>\n\t\t\t\t<string>{" + std::to_string(i % 17 - 8) + "," + std::to_string(i % 13 - 6) +
             "}</string>\n";
        // Every fifth frame is rotated, starting with frame 0, so 100 of 500 take the rotated
        // case.
        s += std::string("\t\t\t\t<key>rotated</key>\n\t\t\t\t") + (i % 5 == 0 ? "<true/>" : "<false/>") + "\n";
        // The same rectangle for all frames: 48 x 46 centred in the 768 x 1280 source, as (768 -
        // 48) / 2 is 360 and (1280 - 46) / 2 is 617.
        s += "\t\t\t\t<key>sourceColorRect</key>\n\t\t\t\t<string>{{360,617},{48,46}}</string>\n";
        s += "\t\t\t\t<key>sourceSize</key>\n\t\t\t\t<string>{768,1280}</string>\n\t\t\t</dict>\n";
    }
    s += "\t\t</dict>\n\t\t<key>metadata</key>\n\t\t<dict>\n\t\t\t<key>format</key>\n\t\t\t<integer>2</integer>\n"
         "\t\t\t<key>realTextureFileName</key>\n\t\t\t<string>p.png</string>\n\t\t\t<key>size</key>\n"
         "\t\t\t<string>{2048,2048}</string>\n\t\t\t<key>textureFileName</key>\n\t\t\t<string>p.png</string>\n"
         "\t\t</dict>\n\t</dict>\n</plist>\n";
    return s;
}

std::string gzipOf(const std::string& in) {
    // Zeroed fields matter here: null allocator pointers make zlib use its default ones.
    z_stream zs{};
    // Window bits of 31 are 15 for the largest window plus 16, which asks zlib for a gzip header
    // and trailer instead of its own.
    deflateInit2(&zs, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case lets the single deflate() call below finish the whole stream, with
    // no loop to refill the output.
    std::string out(deflateBound(&zs, static_cast<uLong>(in.size())) + 32, '\0');
    // The cast only satisfies zlib's non-const input pointer; deflate() does not write to its
    // input.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the string from its worst-case size to the bytes produced. The count lives in the
    // stream, so it is read before deflateEnd().
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// A 200-particle template whose texture is a 64 x 64 RGBA image's worth of bytes.
std::string makeParticleTemplate() {
    // The explicit length of 8 takes just the PNG signature. What follows is filler, not real PNG
    // chunks, so the image must not be handed to a PNG decoder.
    std::string image("\x89PNG\r\n\x1A\n", 8);
    // Adds 16384 bytes that are the same in every run. The first term repeats every 256 bytes and
    // the second shifts each block by 7: byte 0 is 0, byte 1 is 31 and byte 256 is 7. The data
    // thus compresses, but is not one constant run.
    for (int i = 0; i < 64 * 64 * 4; ++i) image.push_back(static_cast<char>((i * 31 + (i >> 8) * 7) & 0xFF));
    const char* numbers[] = {"angle", "angleVariance", "duration", "blendFuncSource", "blendFuncDestination",
                             "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
                             "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue",
                             "startColorVarianceAlpha", "finishColorRed", "finishColorGreen", "finishColorBlue",
                             "finishColorAlpha", "finishColorVarianceRed", "finishColorVarianceGreen",
                             "finishColorVarianceBlue", "finishColorVarianceAlpha", "startParticleSize",
                             "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
                             "sourcePositionx", "sourcePositiony", "sourcePositionVariancex", "sourcePositionVariancey",
                             "rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance",
                             "emitterType", "gravityx", "gravityy", "speed", "speedVariance", "radialAcceleration",
                             "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance", "maxRadius",
                             "maxRadiusVariance", "minRadius", "rotatePerSecond", "rotatePerSecondVariance",
                             "particleLifespan", "particleLifespanVariance"};
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    s += "\t<key>maxParticles</key>\n\t<real>200</real>\n";
    for (const char* k : numbers) {
        // The order of the prefix tests matters: "blendFuncSource" also starts with "blendFunc",
        // so the longer name must be tried first. Only the destination key reaches the second
        // test.
        std::string v = std::string(k).find("blendFuncSource") == 0 ? "770"
                        : std::string(k).find("blendFunc") == 0   ? "1"
                        : std::string(k) == "emitterType"          ? "0"
                                                                   : "0.5";
        s += std::string("\t<key>") + k + "</key>\n\t<real>" + v + "</real>\n";
    }
    s += "\t<key>textureFileName</key>\n\t<string>part/spark.png</string>\n";
    // The image is gzipped first and then written as Base64, because raw bytes cannot stand in XML
    // text.
    s += "\t<key>textureImageData</key>\n\t<string>" + Base64::encode(gzipOf(image), 0) + "</string>\n";
    s += "\t<key>yCoordFlipped</key>\n\t<integer>1</integer>\n</dict>\n</plist>\n";
    return s;
}

std::string makeFont() {
    std::string s =
        "info face=\"DejaVu Sans\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing=1,1\ncommon lineHeight=38 base=30 scaleW=512 scaleH=512 pages=1 packed=0\n"
        "page id=0 file=\"d-32.png\"\nchars count=95\n";
    // Ids 32 to 126 make 95 glyphs, matching the count in the header line. Cells are 30 x 40 with
    // 16 to a row: id 65 lands at x 30, y 160. The last row ends at y 312, inside the 512 page.
    for (int id = 32; id < 127; ++id)
        s += "char id=" + std::to_string(id) + " x=" + std::to_string((id % 16) * 30) + " y=" +
             std::to_string((id / 16) * 40) + " width=24 height=32 xoffset=1 yoffset=4 xadvance=22 page=0 chnl=15\n";
    // Kerns the pair 65, 86 ("AV") and its reverse ("VA"), both of which occur in the text laid
    // out by the font benchmark.
    s += "kernings count=2\nkerning first=65 second=86 amount=-2\nkerning first=86 second=65 amount=-2\n";
    return s;
}

void BM_PlistRead_Sheet500(benchmark::State& state) {
    const std::string text = makeSheet(500, 1);
    for (auto _ : state) {
        // Made inside the loop, so each pass fills an empty tree, and freeing that tree is part of
        // the measured time.
        Value v;
        ParseStatus s = PlistReader::read(text.data(), text.size(), v, "bench");
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(v);
    }
    // Lets the library report throughput as bytes per second beside the time per pass.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PlistRead_Sheet500)->Unit(benchmark::kMicrosecond);

void BM_SpriteSheet_Sheet500(benchmark::State& state) {
    const std::string text = makeSheet(500, 1);
    for (auto _ : state) {
        SpriteSheetData sheet;
        ParseStatus s = SpriteSheetData::parse(text.data(), text.size(), sheet, "bench");
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(sheet.frames.data());
    }
}
BENCHMARK(BM_SpriteSheet_Sheet500)->Unit(benchmark::kMicrosecond);

// Measures only the step from a parsed tree to frames. Set against BM_SpriteSheet_Sheet500, which
// starts from the text, it shows how much of the time goes into reading the XML.
void BM_SpriteSheet_FromParsedValue500(benchmark::State& state) {
    const std::string text = makeSheet(500, 1);
    Value root;
    // Read once outside the loop; every pass then uses the same tree.
    PlistReader::read(text.data(), text.size(), root, "bench");
    for (auto _ : state) {
        SpriteSheetData sheet;
        ParseStatus s = SpriteSheetData::fromValue(root, sheet, "bench");
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(sheet.frames.data());
    }
}
BENCHMARK(BM_SpriteSheet_FromParsedValue500)->Unit(benchmark::kMicrosecond);

void BM_SpriteSheet_SixSheetsOf300(benchmark::State& state) {
    std::string texts[6];
    // Pages 1 to 6 give each sheet its own frame names. One pass parses all six, 1800 frames, so
    // the time is for the whole set.
    for (int i = 0; i < 6; ++i) texts[i] = makeSheet(300, i + 1);
    for (auto _ : state) {
        for (const std::string& text : texts) {
            SpriteSheetData sheet;
            ParseStatus s = SpriteSheetData::parse(text.data(), text.size(), sheet, "bench");
            benchmark::DoNotOptimize(s);
        }
    }
}
BENCHMARK(BM_SpriteSheet_SixSheetsOf300)->Unit(benchmark::kMillisecond);

// Times the template with its embedded image; the variant without the image gives the base to
// subtract.
void BM_Particle_Template200(benchmark::State& state) {
    const std::string text = makeParticleTemplate();
    for (auto _ : state) {
        ParticleConfig c;
        ParseStatus s = ParticleConfig::parse(text.data(), text.size(), c, "bench");
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c.textureImage.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Particle_Template200)->Unit(benchmark::kMicrosecond);

void BM_Particle_Template200_NoImage(benchmark::State& state) {
    std::string text = makeParticleTemplate();
    size_t a = text.find("<key>textureImageData</key>");
    // The search starts at the key, so it finds the end of the image's own string and not that of
    // the file name before it. The 9 is the length of "</string>".
    size_t b = text.find("</string>", a) + 9;
    // Key and value go together, since a key left without its value would break the dictionary.
    text.erase(a, b - a);
    for (auto _ : state) {
        ParticleConfig c;
        ParseStatus s = ParticleConfig::parse(text.data(), text.size(), c, "bench");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Particle_Template200_NoImage)->Unit(benchmark::kMicrosecond);

void BM_BMFont_ParseAndLayout(benchmark::State& state) {
    const std::string text = makeFont();
    for (auto _ : state) {
        BMFontData font;
        ParseStatus s = BMFontData::parse(text.data(), text.size(), font, "bench");
        BMFontLayoutOptions o;
        // Narrow enough to force wrapping: at 22 per character the 51-character text is about 1120
        // wide, and a line of 300 holds 13 characters.
        o.widthLimit = 300;
        o.alignment = TextAlignment::Center;
        TextLayout l = BMFontLayout::layout(font, "Level 128 - Collect 45 AVA fruit pieces in 20 moves", o);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(l.glyphs.data());
    }
}
BENCHMARK(BM_BMFont_ParseAndLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
