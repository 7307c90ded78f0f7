/*
 * Looks a file name up through FileUtils and, on request, loads its bytes; both functions fall
 * back to the bare name when the lookup finds nothing.
 */
#include "engine/render/ResourceFiles.h"

#include "engine/io/FileUtils.h"

namespace engine {

std::string resolveResourcePath(const std::string& name) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

bool readResourceFile(const std::string& name, std::vector<uint8_t>& out, std::string* fullPath) {
    // Cleared first, so a failed lookup cannot leave old bytes behind.
    out.clear();
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    if (fullPath) *fullPath = full.empty() ? name : full;
    if (full.empty()) return false;
    return FileUtils::getInstance()->readFile(full, out) == FileStatus::Ok;
}

}  // namespace engine
