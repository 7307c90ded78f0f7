#pragma once
// Small pictures made in code for render tests, so that a wrong rotation, flip or offset
// shows as a wrong colour in a known place.
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/io/formats/Inflate.h"
#include "engine/render/Image.h"

namespace testpics {

using Bytes = std::vector<uint8_t>;

inline void putBE32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

inline Bytes chunk(const std::string& type, const Bytes& data) {
    Bytes c;
    putBE32(c, static_cast<uint32_t>(data.size()));
    c.insert(c.end(), type.begin(), type.end());
    c.insert(c.end(), data.begin(), data.end());
    putBE32(c, engine::Inflate::crc32(c.data() + 4, data.size() + 4));
    return c;
}

inline Bytes zlibOf(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// A PNG file built chunk by chunk, every CRC right: `raw` is the filtered image data (a
// filter byte before each row).
inline Bytes png(uint32_t w, uint32_t h, int depth, int colourType, int interlace, const Bytes& raw) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBE32(ihdr, w);
    putBE32(ihdr, h);
    ihdr.insert(ihdr.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(colourType), 0, 0,
                             static_cast<uint8_t>(interlace)});
    for (const Bytes& c : {chunk("IHDR", ihdr), chunk("IDAT", zlibOf(raw)), chunk("IEND", {})})
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

// A few dozen bytes claiming 20000 x 20000 grey pixels (1.6 GB once expanded to RGBA).
inline Bytes imageBomb() { return png(20000, 20000, 8, 0, 0, Bytes(64, 0)); }

// A w x h picture: left half red, right half blue, top quarter green (over both halves),
// with a white pixel at the top-left corner.
inline engine::Image marker(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[static_cast<size_t>((y * w + x) * 4)];
            p[3] = 255;
            if (y < h / 4) {
                p[0] = 0; p[1] = 200; p[2] = 0;
            } else if (x < w / 2) {
                p[0] = 220; p[1] = 0; p[2] = 0;
            } else {
                p[0] = 0; p[1] = 0; p[2] = 220;
            }
            if (x == 0 && y == 0) p[0] = p[1] = p[2] = 255;
        }
    }
    return img;
}

// Copies `src` into `dst` at (x, y); with `rotated`, turned 90 degrees clockwise as packers store it.
inline void blit(engine::Image& dst, const engine::Image& src, int x, int y, bool rotated) {
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = rotated ? x + (src.height - 1 - sy) : x + sx;
            int dy = rotated ? y + sx : y + sy;
            const uint8_t* s = &src.rgba[static_cast<size_t>((sy * src.width + sx) * 4)];
            uint8_t* d = &dst.rgba[static_cast<size_t>((dy * dst.width + dx) * 4)];
            for (int c = 0; c < 4; ++c) d[c] = s[c];
        }
    }
}

inline engine::Image blank(int w, int h) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w * h * 4), 0);
    return img;
}

}  // namespace testpics
