#pragma once
// A placeholder for a future platform SDK service: one instance per engine, made on first use.
namespace devour {

class SlotRegistry;

class SDKPlatformManager {
  public:
    static SDKPlatformManager& getInstance();
    // Nothing to set up yet.
    void SDKInit() {}

  private:
    friend class SlotRegistry;  // makes the one instance
    SDKPlatformManager() = default;
};

}  // namespace devour
