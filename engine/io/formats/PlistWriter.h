#pragma once
// Writes a Value as an XML property list that PlistReader reads back to an equal Value:
// for tools that emit sheets and templates, and for round-trip tests.
// Strings are escaped; a string holding a NUL byte is written as <data> (Base64), since XML
// cannot carry NUL. Reals are written with full precision ("nan", "+infinity", "-infinity").
// A null Value or a dictionary key holding a NUL byte cannot be represented: the status says
// where, "plist" logs it and `out` is left empty. The caller owns `out`.
#include <string>

#include "engine/base/Value.h"
#include "engine/io/formats/ParseStatus.h"

namespace engine {

class PlistWriter {
public:
    static ParseStatus write(const Value& root, std::string& out);
};

}  // namespace engine
