#pragma once
// A square frame of turning, fading colours (on food pieces and goal icons): every frame a
// colour square (cKuang_color) is drawn, turned by a step, into a render texture whose inside
// is then cleared, leaving a border of width w. Anchored at its middle; the frame keeps
// redrawing while the node is on stage.
#include "ZuRenderTexture.h"
#include "csDataBase/cKuang_color.h"
#include "csDataBase/csStrip.h"
#include "engine/scene/Layer.h"

class cKuang_spr : public engine::Layer {
public:
    // A frame of size x size units with a border of `border`, colours changing every
    // speed x 60 frames (at least 10), turning turnRate / 60 degrees per frame.
    // Autoreleased, or null when the texture cannot be made or the size is not positive.
    static cKuang_spr* create(float speed, float size, float border, float turnRate);
    const char* className() const override { return "cKuang_spr"; }

    // Redraws the frame into the texture and turns the colour square (scheduled every frame).
    void upspr(float dt);

    ZuRenderTexture* getTexture() const { return _rt; }
    cKuang_color* getColorSquare() const { return _color; }
    float getTurnStep() const { return _step; }
    float getBorder() const { return _border; }
    float getSize() const { return _size; }
    csShaderSlot& shader() { return _shader; }

private:
    bool initFrame(float speed, float size, float border, float turnRate);

    ZuRenderTexture* _rt = nullptr;    // child
    cKuang_color* _color = nullptr;    // child, hidden: only drawn into the texture
    csStrip _inner;                    // the inside, cleared every frame
    float _step = 0;
    float _size = 0;
    float _speed = 0;
    float _border = 0;
    csShaderSlot _shader;
};
