/*
 * Defines the shared blend presets and translates between shader program names and ProgramKind
 * values.
 */
#include "engine/render/Renderer.h"

namespace engine {

const BlendFunc BlendFunc::kDisable{gl::kOne, gl::kZero};
// The colour is already multiplied by alpha, so it is added as is: white at half alpha is stored
// as 0.5 and gives 0.5 over black, where kAlphaNonPremultiplied would give 0.25.
const BlendFunc BlendFunc::kAlphaPremultiplied{gl::kOne, gl::kOneMinusSrcAlpha};
const BlendFunc BlendFunc::kAlphaNonPremultiplied{gl::kSrcAlpha, gl::kOneMinusSrcAlpha};
const BlendFunc BlendFunc::kAdditive{gl::kSrcAlpha, gl::kOne};

// Names must match exactly, including case; with no match, out keeps its value.
bool programKindForName(const std::string& name, ProgramKind& out) {
    static const struct {
        const char* name;
        ProgramKind kind;
    } kPrograms[] = {
        {"ShaderPositionColor", ProgramKind::PositionColor},
        {"ShaderPositionTextureColor", ProgramKind::PositionTextureColor},
        {"ShaderPositionTextureA8Color", ProgramKind::PositionTextureAlphaColor},
    };
    for (const auto& p : kPrograms) {
        if (name == p.name) {
            out = p.kind;
            return true;
        }
    }
    return false;
}

const char* programName(ProgramKind kind) {
    switch (kind) {
        case ProgramKind::PositionColor: return "ShaderPositionColor";
        case ProgramKind::PositionTextureColor: return "ShaderPositionTextureColor";
        case ProgramKind::PositionTextureAlphaColor: return "ShaderPositionTextureA8Color";
    }
    // Reached only by a value outside the three kinds.
    return "?";
}

}  // namespace engine
