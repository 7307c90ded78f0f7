// The property-list reader: any bytes give a document or a refusal, never a crash. A document
// it accepts is written out and read back, and must come back with the same text (text, not
// value, so that a NaN real compares equal to itself).
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "engine/io/formats/PlistReader.h"
#include "engine/io/formats/PlistWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    std::vector<std::string> order;
    engine::PlistReadOptions options;
    options.keyOrderPath = {"frames"};
    options.keyOrder = &order;
    engine::Value doc;
    if (!engine::PlistReader::read(data, size, doc, "fuzz.plist", options).ok()) return 0;

    std::string first, second;
    if (!engine::PlistWriter::write(doc, first).ok()) return 0;  // e.g. a key holding NUL
    engine::Value again;
    if (!engine::PlistReader::read(first.data(), first.size(), again, "rewritten.plist").ok()) std::abort();
    if (!engine::PlistWriter::write(again, second).ok() || first != second) std::abort();
    return 0;
}
