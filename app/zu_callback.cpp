// The game's identity: its share title and store page, and its ad identifiers. They are
// settings (assets/settings/berrywick.ini, --set KEY=VALUE) that the bridge hands over.
#include "bridge/ZuPlatform.h"

void zu_callback() { zu_bridge_apply_identity(); }
