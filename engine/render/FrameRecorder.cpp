/*
 * Records a frame's draw calls as items with hashes and bounding boxes, so that two frames can be
 * compared without looking at pixels. beginFrame() starts an empty frame, and the draw, scissor
 * and target calls append to it in order. changes() walks two recordings side by side and lists
 * the design-space boxes that differ, or returns false when they cannot be matched.
 * damageInPixels() turns such a list into a limited number of clipped pixel rectangles.
 */
#include "engine/render/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Xors each byte in, then multiplies by the 64-bit FNV prime, wrapping on overflow. Passing an
// earlier result as h chains several ranges into one hash, as drawTriangles() does with vertices
// and indices.
uint64_t fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}
constexpr uint64_t kFnvStart = 1469598103934665603ull;

Rect bounds(const Vertex* v, size_t n) {
    if (n == 0) return Rect();
    float x0 = v[0].pos.x, y0 = v[0].pos.y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y);
        x1 = std::max(x1, v[i].pos.x);
        y1 = std::max(y1, v[i].pos.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// A difference here can move or recolour pixels outside the recorded boxes, which a box-by-box
// comparison would miss.
bool sameSetup(const FrameSetup& a, const FrameSetup& b) {
    return a.viewportX == b.viewportX && a.viewportY == b.viewportY && a.viewportWidth == b.viewportWidth &&
           a.viewportHeight == b.viewportHeight && a.designSize == b.designSize && a.frameSize == b.frameSize &&
           a.clearColor.r == b.clearColor.r && a.clearColor.g == b.clearColor.g &&
           a.clearColor.b == b.clearColor.b && a.clearColor.a == b.clearColor.a;
}

Rect unite(const Rect& a, const Rect& b) {
    float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool touches(const Rect& a, const Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

float area(const Rect& r) { return r.size.width * r.size.height; }

// Whether one rectangle around both costs little more than the pixels the two cover: true for
// overlapping boxes and for pieces of one strip, false for two sides of an outline, whose
// union would be all that lies between them.
bool cheapToMerge(const Rect& a, const Rect& b) {
    const float ix = std::max(0.0f, std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()));
    const float iy = std::max(0.0f, std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()));
    const float covered = area(a) + area(b) - ix * iy;
    // Two 10 by 10 boxes side by side cover 200 and their union is 200, so they merge; meeting
    // only at a corner, the union is 400 against a limit of 300, so they stay apart.
    return area(unite(a, b)) <= 1.5f * covered;
}

}  // namespace

void FrameRecorder::beginFrame(const FrameSetup& setup) {
    frame_ = Frame();
    frame_.setup = setup;
    depth_ = 0;
}

void FrameRecorder::drawQuads(const Texture2D* texture, const Vertex* vertices, size_t quadCount, BlendFunc blend,
                              ProgramKind program, const Node* source) {
    if (!vertices || quadCount == 0) return;
    Item it;
    it.node = source;
    it.texture = texture;
    it.textureVersion = texture ? texture->version() : 0;
    it.blend = blend;
    it.program = program;
    it.hash = fnv(kFnvStart, vertices, quadCount * 4 * sizeof(Vertex));
    it.box = bounds(vertices, quadCount * 4);
    // A single quad needs no entry of its own, since the item's box is already its box. Above
    // kQuadsKept the item is compared as a whole, which bounds the memory a large batch takes.
    if (quadCount > 1 && quadCount <= kQuadsKept) {
        it.firstQuad = static_cast<uint32_t>(frame_.quads.size());
        it.quadCount = static_cast<uint32_t>(quadCount);
        for (size_t q = 0; q < quadCount; ++q) {
            const Vertex* v = vertices + 4 * q;
            frame_.quads.push_back(Quad{fnv(kFnvStart, v, 4 * sizeof(Vertex)), bounds(v, 4)});
        }
    }
    add(it);
}

void FrameRecorder::drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                                  const uint16_t* indices, size_t indexCount, BlendFunc blend, ProgramKind program,
                                  const Node* source) {
    if (!vertices || !indices || vertexCount == 0 || indexCount == 0) return;
    Item it;
    it.node = source;
    it.texture = texture;
    it.textureVersion = texture ? texture->version() : 0;
    it.blend = blend;
    it.program = program;
    // Indices go into the hash too, so the same vertices joined differently count as a change.
    it.hash = fnv(fnv(kFnvStart, vertices, vertexCount * sizeof(Vertex)), indices, indexCount * sizeof(uint16_t));
    it.box = bounds(vertices, vertexCount);
    add(it);
}

void FrameRecorder::pushScissor(const Rect& rect) {
    Item it;
    it.kind = Item::Kind::ScissorPush;
    // changes() compares a scissor by this hash and gives up when it differs, because a moved clip
    // can show or hide parts of draws that are themselves unchanged.
    it.hash = fnv(kFnvStart, &rect, sizeof rect);
    it.box = rect;
    add(it);
    ++depth_;
}

void FrameRecorder::popScissor() {
    add(marker(Item::Kind::ScissorPop));
    if (depth_ > 0) --depth_;
}

bool FrameRecorder::pushRenderTarget(Texture2D* target) {
    Item it;
    it.kind = Item::Kind::TargetPush;
    it.texture = target;
    add(it);
    ++targets_;
    return true;
}

void FrameRecorder::popRenderTarget() {
    add(marker(Item::Kind::TargetPop));
    if (targets_ > 0) --targets_;
}

bool FrameRecorder::changes(const Frame& before, const Frame& after, std::vector<Rect>& out) {
    out.clear();
    // Items are paired by index, so one added or removed item ends the comparison. After a false
    // result the list may be partly filled and means nothing; true with an empty list means no
    // change was found.
    if (!sameSetup(before.setup, after.setup) || before.items.size() != after.items.size()) return false;
    for (size_t i = 0; i < after.items.size(); ++i) {
        const Item& a = before.items[i];
        const Item& b = after.items[i];
        if (a.kind != b.kind || a.node != b.node || a.texture != b.texture || a.blend != b.blend ||
            a.program != b.program) {
            return false;
        }
        switch (b.kind) {
            case Item::Kind::Draw:
                if (a.hash != b.hash || a.textureVersion != b.textureVersion) {
                    const size_t start = out.size();
                    // A new texture version can alter the look of every quad without altering any
                    // quad's hash, so the whole item counts then.
                    bool few = a.textureVersion == b.textureVersion && a.quadCount > 0 && a.quadCount == b.quadCount;
                    // The same quads, some of them changed: their places only, unless there are
                    // many (a particle system), which the whole box answers for at less cost.
                    for (uint32_t q = 0; few && q < b.quadCount; ++q) {
                        const Quad& qa = before.quads[a.firstQuad + q];
                        const Quad& qb = after.quads[b.firstQuad + q];
                        if (qa.hash == qb.hash) continue;
                        // Both boxes are needed: the old one to repaint what the quad uncovered,
                        // the new one to show it where it is now.
                        out.push_back(qa.box);
                        out.push_back(qb.box);
                        few = out.size() - start <= 2 * kChangedQuadsApart;
                    }
                    if (!few) {
                        // Drops only the quad boxes gathered for this item; those of earlier items
                        // stay.
                        out.resize(start);
                        out.push_back(a.box);
                        out.push_back(b.box);
                    }
                }
                break;
            case Item::Kind::ScissorPush:
                if (a.hash != b.hash) return false;
                break;
            case Item::Kind::TargetPush:
            case Item::Kind::Clear:
                return false;  // drawn into a target or cleared during the frame: not tracked
            default:
                break;
        }
    }
    return true;
}

std::vector<Rect> damageInPixels(const std::vector<Rect>& design, const FrameSetup& setup, float margin,
                                 size_t maxRects) {
    std::vector<Rect> rects;
    const float dw = setup.designSize.width > 0 ? setup.designSize.width : 1;
    const float dh = setup.designSize.height > 0 ? setup.designSize.height : 1;
    const float sx = static_cast<float>(setup.viewportWidth) / dw, sy = static_cast<float>(setup.viewportHeight) / dh;
    const float fw = setup.frameSize.width, fh = setup.frameSize.height;
    for (const Rect& d : design) {
        // Rounds outwards so that partly covered pixels are included. With a scale of 2, no
        // viewport offset and a margin of 1, design x from 10 to 20.3 becomes floor(19) = 19 to
        // ceil(41.6) = 42.
        float x0 = std::floor(static_cast<float>(setup.viewportX) + d.minX() * sx - margin);
        float y0 = std::floor(static_cast<float>(setup.viewportY) + d.minY() * sy - margin);
        float x1 = std::ceil(static_cast<float>(setup.viewportX) + d.maxX() * sx + margin);
        float y1 = std::ceil(static_cast<float>(setup.viewportY) + d.maxY() * sy + margin);
        x0 = std::max(0.0f, x0), y0 = std::max(0.0f, y0), x1 = std::min(fw, x1), y1 = std::min(fh, y1);
        if (x1 <= x0 || y1 <= y0) continue;
        Rect r(x0, y0, x1 - x0, y1 - y0);
        // Merge with whatever it overlaps where that costs little, repeatedly. Rectangles left
        // overlapping are drawn twice there, which shows the same.
        for (bool merged = true; merged;) {
            // A grown rectangle may now reach one already passed over, so the scan starts again
            // after each merge. It ends because each merge takes one entry out of the list.
            merged = false;
            for (size_t i = 0; i < rects.size(); ++i) {
                if (touches(rects[i], r) && cheapToMerge(rects[i], r)) {
                    r = unite(rects[i], r);
                    rects.erase(rects.begin() + static_cast<long>(i));
                    merged = true;
                    break;
                }
            }
        }
        rects.push_back(r);
    }
    // A limit of 0 is treated as 1, so at least two rectangles are present inside the loop and the
    // starting pair 0 and 1 exists.
    while (rects.size() > std::max<size_t>(1, maxRects)) {
        size_t bi = 0, bj = 1;
        float best = -1;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // The area the union adds: two 10 by 10 boxes in a row with a gap of 10 give 300 -
                // 200 = 100 pixels redrawn for nothing.
                float cost = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (best < 0 || cost < best) best = cost, bi = i, bj = j;
            }
        }
        rects[bi] = unite(rects[bi], rects[bj]);
        // bj is greater than bi, so this erase leaves bi pointing at the merged rectangle.
        rects.erase(rects.begin() + static_cast<long>(bj));
        // The merge may now overlap a third: fold those in too where that costs little.
        for (size_t k = 0; k < rects.size();) {
            if (k != bi && touches(rects[k], rects[bi]) && cheapToMerge(rects[k], rects[bi])) {
                rects[bi] = unite(rects[bi], rects[k]);
                rects.erase(rects.begin() + static_cast<long>(k));
                // Erasing an entry before bi shifts the merged rectangle down by one, and bi has
                // to follow it.
                if (k < bi) --bi;
                k = 0;
            } else {
                ++k;
            }
        }
    }
    return rects;
}

}  // namespace engine
