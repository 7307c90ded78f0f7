#pragma once
// Reads XML property lists (the subset sheets, particle templates and settings use) from bytes:
// plist, dict, array, key, string, integer, real, true, false, date, data; the five named
// entities and numeric character references; CDATA; comments, <?...?> and <!DOCTYPE> skipped.
//
// Mapping onto Value: integer -> Integer (64-bit), real -> Real, true/false -> Bool,
// string/key -> String (bytes as written, entities resolved, CR LF and lone CR read as LF),
// date -> String (the ISO 8601 text, checked for shape), data -> String holding the decoded
// Base64 bytes (Value has no binary kind; callers that expect data know which keys carry it).
//
// Strict: unclosed or mismatched tags, unknown elements, text between elements, a key without
// a value, a duplicate key, a bad number, a bad entity, truncated input or anything after the
// root is an error; so are binary and UTF-16 property lists. On error `out` is null, the status carries the 1-based line, and a "plist"
// line naming the source is logged. Never a partial result. The caller owns `out`.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/io/formats/ParseStatus.h"

namespace engine {

struct PlistReadOptions {
    // std::map sorts keys; callers that need the file's order of one dictionary (a sheet's
    // frames) name it by its path of keys from the root dictionary ({"frames"}); its keys are
    // then listed in file order in `keyOrder`. Empty path: nothing is recorded.
    std::vector<std::string> keyOrderPath;
    std::vector<std::string>* keyOrder = nullptr;
    // Nesting deeper than this is refused (keeps hostile input from exhausting the stack).
    int maxDepth = 256;
};

class PlistReader {
public:
    static ParseStatus read(const void* data, size_t size, Value& out, const char* sourceName = "<memory>",
                            const PlistReadOptions& options = {});
};

}  // namespace engine
