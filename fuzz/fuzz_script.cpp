// Headless scripts: any text gives steps or an error naming a line; accepted steps keep their
// numbers inside the documented bounds.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "engine/platform/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    std::vector<engine::ScriptStep> steps;
    std::string error;
    if (!engine::parseScript(fuzzsupport::bytes(data, size), steps, error)) {
        if (error.compare(0, 5, "line ") != 0) std::abort();
        return 0;
    }
    for (const engine::ScriptStep& s : steps) {
        for (float c : {s.x0, s.y0, s.x1, s.y1}) {
            if (!std::isfinite(c) || std::fabs(c) > engine::kScriptMaxCoordinate) std::abort();
        }
        if (!std::isfinite(s.seconds) || s.seconds < 0 || s.seconds > engine::kScriptMaxSeconds) std::abort();
    }
    return 0;
}
