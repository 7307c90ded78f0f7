#include "screens/csScreenLinks.h"

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "screens";
}  // namespace

bool cs_prelevel_is_open() { return false; }

bool cs_open_prelevel() {
    ENGINE_LOGW(kTag, "the pre-level panel is not part of this build yet: nothing opens");
    return false;
}
