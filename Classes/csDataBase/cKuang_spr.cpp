/*
 * Each pass of upspr draws the colour square into the texture, blanks the middle through the strip
 * and then turns the square for the next pass. initFrame makes the texture and the square first,
 * because upspr uses both without a test, and runs one pass itself so that the texture holds a
 * picture before the first scheduled tick.
 */
#include "csDataBase/cKuang_spr.h"

#include <cmath>

#include "engine/scene/Sprite.h"
#include "helpers/hNode.h"

cKuang_spr* cKuang_spr::create(float speed, float size, float border, float turnRate) {
    auto* n = new cKuang_spr();
    if (!n->initFrame(speed, size, border, turnRate)) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool cKuang_spr::initFrame(float speed, float size, float border, float turnRate) {
    if (!Layer::init()) return false;
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(size > 0)) return false;
    _size = size;
    _speed = speed;
    _border = border;
    _step = turnRate / 60.0f;
    setContentSize(engine::Size(size, size));
    setAp_mm(this);
    _inner.setRect(border, border, size - border, size - border);
    _inner.setColors(engine::Color4F(0, 0, 0, 0));
    _shader.usePositionColor();

    const int pixels = static_cast<int>(std::ceil(size));
    _rt = ZuRenderTexture::create(pixels, pixels, engine::PixelFormat::RGBA4444);
    if (!_rt) return false;
    _rt->setPosition(0, 0);
    addChild(_rt, 10);

    // At 45 degrees a square of side s covers an upright one of side s / 1.414, so 1.5 x size
    // still covers the whole texture at any angle.
    _color = cKuang_color::create(1.5f * size, speed);
    if (!_color) return false;
    _color->setPosition(size / 2, size / 2);
    setAp_mm(_color);
    _color->setVisible(false);
    addChild(_color, 1);

    upspr(0);
    schedule([this](float dt) { upspr(dt); }, "upspr");
    return true;
}

void cKuang_spr::upspr(float) {
    if (_rt->beginWithClear(0, 0, 0, 0)) {
        // The square is hidden so that it shows only through the texture.
        _color->setVisible(true);
        _rt->render(_color);
        _color->setVisible(false);
        // (ZERO, SRC_ALPHA) with transparent colour clears the inside, leaving the border.
        if (_shader.checkShader("upspr", __LINE__)) {
            cs_draw_strip(*_rt->getRenderer(), engine::AffineTransform::identity(), _inner,
                          engine::BlendFunc{engine::gl::kZero, engine::gl::kSrcAlpha}, *_shader.getShaderProgram(),
                          this);
        }
        _rt->end();
    }
    // The angle is kept whole: a turnRate of 150 gives a step of 2.5 and the angles 0, 2, 4, 6.
    _color->setRotation(std::fmod(std::trunc(_color->getRotation() + _step), 360.0f));
    _rt->getSprite()->setPosition(_color->getPosition());
}
