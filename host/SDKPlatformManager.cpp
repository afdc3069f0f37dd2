/*
 * Fetches the instance from the current engine's slots, so separate engines never share one.
 */
#include "host/SDKPlatformManager.h"

#include "runtime/Engine.h"

namespace devour {

SDKPlatformManager& SDKPlatformManager::getInstance() {
    return Engine::RequireCurrent("SDKPlatformManager").slots().Get<SDKPlatformManager>();
}

}  // namespace devour
