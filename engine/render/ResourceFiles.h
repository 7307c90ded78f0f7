#pragma once
// Reads a resource file whole: an absolute or existing path as it stands, otherwise relative
// to the resource root (--assets). False when the file is missing or unreadable.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

bool readResourceFile(const std::string& name, std::vector<uint8_t>& out, std::string* fullPath = nullptr);
// The path `name` resolves to (the name itself when nothing matches).
std::string resolveResourcePath(const std::string& name);

}  // namespace engine
