#include "app/PlatformHooks.h"

namespace app {

void InstallPlatformHooks() {}

} // namespace app
