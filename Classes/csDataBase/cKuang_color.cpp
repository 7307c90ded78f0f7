/*
 * Draws a square whose four corner colours fade without end between palette colours. Each draw
 * shows the strip, then rc prepares the colours for the next one and the counter advances, so time
 * is measured in draws and not in seconds.
 */
#include "csDataBase/cKuang_color.h"

#include <algorithm>
#include <cmath>

#include "base/h_permutation.h"
#include "base/zu_rand.h"
#include "helpers/good_ccc3.h"

cKuang_color* cKuang_color::create(float size, float speed) {
    auto* n = new cKuang_color();
    // A speed of 2 gives 120 draws per fade; 0.1 would give 6 and is raised to 10, which also
    // keeps rc from dividing by zero.
    n->_period = std::max(static_cast<int>(std::trunc(speed * 60.0f)), 10);
    for (int i = 0; i < 4; ++i) {
        n->_prev[i] = static_cast<int>(zu_rand() % 10);
        n->_cur[i] = static_cast<int>(zu_rand() % 10);
        n->_strip.c[i].a = 1;
    }
    n->_size = size;
    n->_strip.setRect(0, 0, size, size);
    n->rc();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool cKuang_color::init() {
    if (!Node::init()) return false;
    setContentSize(engine::Size(_size, _size));
    _shader.usePositionColor();
    return true;
}

void cKuang_color::rc() {
    if (_counter < _period) {
        // At draw 30 of 120, t is 0.25, so a channel going from 200 to 100 shows 175.
        const float t = static_cast<float>(_counter) / static_cast<float>(_period);
        for (int i = 0; i < 4; ++i) {
            const engine::Color3B a = good_ccc3::gcByNum(_prev[i]), b = good_ccc3::gcByNum(_cur[i]);
            engine::Color4F& c = _strip.c[i];
            c.r = a.r * (1 - t) / 255.0f + b.r * t / 255.0f;
            c.g = a.g * (1 - t) / 255.0f + b.g * t / 255.0f;
            c.b = a.b * (1 - t) / 255.0f + b.b * t / 255.0f;
        }
        return;
    }
    h_permutation<0, 9>& order = h_permutation<0, 9>::share();
    order.rerand();
    for (int i = 0; i < 4; ++i) {
        _prev[i] = _cur[i];
        // Entries 0, 2, 4 and 6 of one permutation differ, so no two corners share a target
        // number.
        _cur[i] = order.a[2 * i];
        const engine::Color3B a = good_ccc3::gcByNum(_prev[i]);
        engine::Color4F& c = _strip.c[i];
        c.r = a.r / 255.0f;
        c.g = a.g / 255.0f;
        c.b = a.b / 255.0f;
    }
    _counter = 0;
}

void cKuang_color::setOpacityf(float a) {
    // rc never writes alpha, so this value lasts through later fades.
    for (auto& c : _strip.c) c.a = a;
}

void cKuang_color::draw(engine::Renderer& renderer, const engine::AffineTransform& m) {
    if (_shader.checkShader("draw", __LINE__)) {
        cs_draw_strip(renderer, m, _strip, engine::BlendFunc::kAlphaPremultiplied, *_shader.getShaderProgram(), this);
    }
    rc();
    ++_counter;
}
