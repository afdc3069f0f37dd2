#pragma once
// An engine with a recording host and helpers to make the ad bridge the way a scene does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/ADManager.h"
#include "platform/hosts/RecordingHost.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostBridge.h"

namespace devour {

class BridgeFixture : public ::testing::Test {
  protected:
    static constexpr const char* kHostClass = "com.game.common.VantaMainActivity";

    BridgeFixture() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        auto owned = std::make_unique<RecordingHost>();
        host = owned.get();
        engine.Use<HostBridge>().SetBackend(std::move(owned));
    }

    // The host reports `reported` as the ad type (a negative value: the query fails).
    ADManager& MakeBridge(ADManager::gnhw area, int reported, std::string name = "ADManager") {
        if (reported < 0)
            host->Fail("activity.getGGtype", "no activity");
        else
            host->Answer("activity.getGGtype", HostResult::Int(reported));
        SceneObject& o = engine.scene().CreateObject(std::move(name));
        o.SetActive(false);
        ADManager& ad = o.AddComponent<ADManager>();
        ad.Locale_area = area;
        o.SetActive(true);
        return ad;
    }
    // Frames of `step` real seconds until `seconds` have passed.
    void Run(double seconds, float step = 0.1f) {
        for (double t = 0; t < seconds - 1e-6; t += step) engine.Frame(step);
    }
    // A domestic bridge with ads of `type`, past its first frame and the first second of play.
    ADManager& Ready(int type, ADManager::gnhw area = ADManager::gnhw::CN) {
        ADManager& ad = MakeBridge(area, type);
        Run(1.2);
        host->calls.clear();
        engine.log().ClearCaptured();
        return ad;
    }
    std::string Static(const std::string& method, const std::string& args = "") const {
        return std::string(kHostClass) + "." + method + "(" + args + ")";
    }
    int HostCalls(const std::string& method) const {
        return static_cast<int>(host->CallsTo(std::string(kHostClass) + "." + method + "(").size());
    }
    std::string Toast(const std::string& text) const {
        return Static("androidToast", "\"" + text + "\"");
    }

    Engine engine;
    RecordingHost* host = nullptr;
};

}  // namespace devour
