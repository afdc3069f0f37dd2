#include "host/SDKPlatformManager.h"

namespace devour {

SDKPlatformManager& SDKPlatformManager::getInstance() {
    static SDKPlatformManager instance;
    return instance;
}

}  // namespace devour
