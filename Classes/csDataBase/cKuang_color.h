#pragma once
// A square of side d whose four corners fade between colours of the ten-colour palette, one
// step per draw: after `period` draws every corner moves on to a new colour, the four corners
// always taking four different ones. cKuang_spr draws it into its texture each frame.
#include "csDataBase/csStrip.h"
#include "engine/scene/Node.h"

class cKuang_color : public engine::Node {
public:
    // Autoreleased, or null when `init` fails. The period is speed x 60 frames, at least 10.
    // Draws 8 numbers from the random generator.
    static cKuang_color* create(float size, float speed);
    bool init() override;
    const char* className() const override { return "cKuang_color"; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& m) override;
    // One step of the fade (the colours for the current counter; a new target at the period).
    void rc();
    // The alpha of the four corner colours.
    void setOpacityf(float a);

    int getPeriod() const { return _period; }
    int getCounter() const { return _counter; }
    int getCurrent(int corner) const { return _cur[corner]; }
    int getPrevious(int corner) const { return _prev[corner]; }
    const csStrip& getStrip() const { return _strip; }
    csShaderSlot& shader() { return _shader; }

private:
    csStrip _strip;  // vertices and the four corner colours
    int _cur[4] = {};
    int _prev[4] = {};
    int _counter = 0;
    int _period = 10;
    float _size = 0;
    csShaderSlot _shader;
};
