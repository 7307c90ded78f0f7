#include "engine/render/ResourceFiles.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/platform/LaunchOptions.h"

namespace engine {

static bool isFile(const std::string& p) {
    struct stat st {};
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string resolveResourcePath(const std::string& name) {
    if (name.empty() || name[0] == '/') return name;
    const std::string& root = LaunchOptions::current().assetsDir;
    if (!root.empty()) {
        std::string p = root + (root.back() == '/' ? "" : "/") + name;
        if (isFile(p)) return p;
    }
    return name;
}

bool readResourceFile(const std::string& name, std::vector<uint8_t>& out, std::string* fullPath) {
    out.clear();
    std::string path = resolveResourcePath(name);
    if (fullPath) *fullPath = path;
    if (!isFile(path)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace engine
