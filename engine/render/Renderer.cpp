#include "engine/render/Renderer.h"

namespace engine {

const BlendFunc BlendFunc::kDisable{gl::kOne, gl::kZero};
const BlendFunc BlendFunc::kAlphaPremultiplied{gl::kOne, gl::kOneMinusSrcAlpha};
const BlendFunc BlendFunc::kAlphaNonPremultiplied{gl::kSrcAlpha, gl::kOneMinusSrcAlpha};
const BlendFunc BlendFunc::kAdditive{gl::kSrcAlpha, gl::kOne};

}  // namespace engine
