/*
 * Keeps the outline's vertices between frames and rebuilds them through outlineBars only when
 * their inputs change. Each draw writes the current colour into them, submits them and then sets
 * the colour of the following frame, so a new pulse value shows one frame later.
 */
#include "csDataBase/csKuang2.h"

#include <cmath>
#include <cstring>

#include "base/POS.h"
#include "base/zu_rand.h"
#include "engine/core/Director.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// Clamps before the cast, since converting a float outside 0..255 to uint8_t is undefined and the
// cosine makes the pulse negative for part of its round.
uint8_t toByte(float v) { return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<uint8_t>(v); }
}  // namespace

csKuang2* csKuang2::create(const bBack_type* shape) {
    auto* n = new csKuang2();
    n->_back = shape;
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool csKuang2::init() {
    if (!Node::init()) return false;
    setContentSize(engine::Director::getInstance()->getWinSize());
    // setColor leaves alpha alone, so it is set here once.
    for (auto& c : _colors) c.a = 1;
    setPosition(0, 0);
    setColor(engine::Color3B(30, 0, 0));
    _shader.usePositionColor();
    zu_srand_now();
    // The most outlineBars can add: 81 cells x 4 sides x 4 points = 1296, so neither vector grows
    // later.
    _points.reserve(81 * 4 * 4);
    _vertices.reserve(81 * 4 * 4);
    return true;
}

void csKuang2::setColor(const engine::Color3B& c) {
    Node::setColor(c);
    _color = c;
    for (auto& v : _colors) {
        v.r = c.r / 255.0f;
        v.g = c.g / 255.0f;
        v.b = c.b / 255.0f;
    }
}

void csKuang2::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    _opacity = o;
}

void csKuang2::outlineBars(std::vector<engine::Vec2>& points) const {
    // Cleared before the null test, so a null shape gives no bars instead of the caller's old
    // ones.
    points.clear();
    if (!_back) return;
    static const int sides[4] = {2, 4, 6, 8};  // below, left, right, above
    engine::Vec2 bar[4];
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const h_pos cell(x, y);
            if ((*_back)[cell] == 0) continue;
            for (int k : sides) {
                const h_pos n = cell.getNumId(k);
                // The spare byte answers for cells off the board; they are edges whatever it holds.
                if (bBack_type::inside(n) && (*_back)[n] != 0) continue;
                POS::setKVertices4Kuang(cell, n, bar);
                points.insert(points.end(), bar, bar + 4);
            }
        }
    }
}

void csKuang2::draw(engine::Renderer& renderer, const engine::AffineTransform& m) {
    if (_shader.checkShader("draw", __LINE__)) {
        const engine::Vec2 origin = POS::shareOb();
        // The map is compared by content because its cells can change behind the same pointer. A
        // null shape never matches, so the bars are emptied when there is no map.
        const bool same = _cacheValid && _back && std::memcmp(_cachedShape.b, _back->b, sizeof _cachedShape.b) == 0 &&
                          origin == _cachedOrigin && std::memcmp(&m, &_cachedTransform, sizeof m) == 0;
        if (!same) {
            outlineBars(_points);
            _vertices.resize(_points.size());
            for (size_t i = 0; i < _points.size(); ++i) _vertices[i].pos = m.apply(_points[i]);
            if (_back) _cachedShape = *_back;
            _cachedOrigin = origin;
            _cachedTransform = m;
            _cacheValid = _back != nullptr;
        }
        if (!_vertices.empty()) {
            // A renderer that only counts calls reads no colours.
            const bool placed = renderer.readsVertices();
            if (placed) {
                const engine::Color4B c[4] = {_colors[0].toColor4B(), _colors[1].toColor4B(), _colors[2].toColor4B(),
                                              _colors[3].toColor4B()};
                // i & 3 gives the corner within a bar: vertices 4 to 7 take c[0] to c[3] again.
                for (size_t i = 0; i < _vertices.size(); ++i) _vertices[i].color = c[i & 3];
            }
            renderer.drawQuads(nullptr, placed ? _vertices.data() : nullptr, _vertices.size() / 4,
                               engine::BlendFunc::kDisable, _shader.getShaderProgram()->kind(), this);
        }
    }
    // The pulse for the next frame: once per drawn frame, however many times the frame walks
    // the scene.
    const uint64_t drawn = engine::Director::getInstance()->sceneDraws();
    // _pulsed lets the very first draw through even if the director's count still equals the
    // initial 0.
    if (drawn == _pulsedAt && _pulsed) return;
    _pulsedAt = drawn;
    _pulsed = true;
    _frame = static_cast<uint8_t>(_frame + 1);
    // The counter wraps from 255 to 0, and 256 steps make one full turn, so the pulse repeats
    // without a jump. Step 0 gives (200, 100, 0), step 32 gives (169, 70, 0), and step 128 is
    // negative in both channels, which toByte turns into black.
    const float phi = kPi * static_cast<float>(_frame) / 128.0f;
    setColor(engine::Color3B(toByte(40 * std::sin(phi) + 200 * std::cos(phi)), toByte(100 * std::cos(phi)), 0));
}
