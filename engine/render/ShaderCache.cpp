/*
 * Makes each shader program object on its first request and hands the same object out again until
 * destroyInstance() releases them all.
 */
#include "engine/render/ShaderCache.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
ShaderCache* gInstance = nullptr;
}

ShaderCache* ShaderCache::getInstance() {
    if (!gInstance) gInstance = new ShaderCache();
    return gInstance;
}

void ShaderCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

ShaderCache::~ShaderCache() {
    for (auto& kv : programs_) kv.second->release();
}

GLProgram* ShaderCache::programForKey(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second;
    ProgramKind kind;
    // Checked before anything is stored, so an unknown name is looked up and logged again on each
    // request.
    if (!programKindForName(name, kind)) {
        ENGINE_LOGE("render", "no shader program named %s", name.c_str());
        return nullptr;
    }
    auto* p = new GLProgram(kind, name);
    programs_[name] = p;
    return p;
}

}  // namespace engine
