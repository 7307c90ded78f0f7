#include "screens/csScreenLinks.h"

#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "screens";

bool notThereYet(const char* what) {
    ENGINE_LOGW(kTag, "%s is not part of this build yet: nothing opens", what);
    return false;
}

}  // namespace

bool cs_prelevel_is_open() { return false; }

bool cs_open_prelevel() { return notThereYet("the pre-level panel"); }

bool cs_open_prop_shop(unsigned page) {
    ENGINE_LOGI(kTag, "prop shop asked for page 0x%x", page);
    return notThereYet("the prop shop");
}

bool cs_show_status_bar() { return notThereYet("the lives-and-gold bar"); }
