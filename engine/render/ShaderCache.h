#pragma once
// The shader programs by name, for nodes that draw their own vertices: a node keeps the
// program it was given and hands its kind to the renderer with each draw. Names:
// "ShaderPositionColor" (untextured, per-vertex colour), "ShaderPositionTextureColor"
// (texture times colour), "ShaderPositionTextureA8Color" (colour with the texture's alpha).
// A process-wide singleton; the programs themselves live in each GL back end. Unknown names
// give null (and a "render" log line).
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class GLProgram : public Ref {
public:
    ProgramKind kind() const { return kind_; }
    const std::string& name() const { return name_; }

private:
    friend class ShaderCache;
    GLProgram(ProgramKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    ProgramKind kind_;
    std::string name_;
};

class ShaderCache {
public:
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionTextureA8Color = "ShaderPositionTextureA8Color";

    static ShaderCache* getInstance();
    static void destroyInstance();
    // Not retained for the caller: the cache keeps every program it handed out.
    GLProgram* programForKey(const std::string& name);

private:
    ShaderCache() = default;
    ~ShaderCache();
    std::map<std::string, GLProgram*> programs_;  // retained
};

}  // namespace engine
