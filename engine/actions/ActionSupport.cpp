#include "engine/actions/ActionSupport.h"

#include "engine/actions/RepeatForever.h"

namespace engine {
namespace actiondetail {

bool checkChildren(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    if (actions.empty()) {
        ENGINE_LOGE(kTag, "%s: no actions", who);
        return false;
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            ENGINE_LOGE(kTag, "%s: action %zu is null", who, i);
            return false;
        }
        if (actions[i]->repeatsForever()) {
            ENGINE_LOGE(kTag, "%s: action %zu never ends", who, i);
            return false;
        }
    }
    return true;
}

}  // namespace actiondetail
}  // namespace engine
