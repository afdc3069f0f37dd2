#pragma once
// A placeholder for a future platform SDK service: one instance, made on first use.
namespace devour {

class SDKPlatformManager {
  public:
    static SDKPlatformManager& getInstance();
    // Nothing to set up yet.
    void SDKInit() {}

  private:
    SDKPlatformManager() = default;
};

}  // namespace devour
