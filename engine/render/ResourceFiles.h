#pragma once
// Resource files for the drawing side, through FileUtils' search paths (absolute paths as they
// stand). False when the file is missing, unsafe or unreadable.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

bool readResourceFile(const std::string& name, std::vector<uint8_t>& out, std::string* fullPath = nullptr);
// The path `name` resolves to (the name itself when nothing matches).
std::string resolveResourcePath(const std::string& name);

}  // namespace engine
