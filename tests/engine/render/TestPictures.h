#pragma once
// Small pictures made in code for render tests, so that a wrong rotation, flip or offset
// shows as a wrong colour in a known place.
#include "engine/render/Image.h"

namespace testpics {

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
