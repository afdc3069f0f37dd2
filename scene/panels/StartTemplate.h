#pragma once
// The home screen: title plate, energy meter ("Energy" with its EnergyManager, labels "Count"
// and "Countdown"), settings button ("SettingBtn"), lucky box button ("LuckyBox"), start
// button ("StartBtn", with press feedback), the guide ("Guide", its button, "Guide/Arrow/Hand"),
// the energy toast pair ("EnergyToast": "Free", "Cost") and the lucky box pop-up ("Lucky", an
// alpha group, over "Lucky/Background" holding "Claim", "Claimed/Remain/Time", "Watch/Times",
// "Continue" and "Close").
#include "runtime/Scene.h"

namespace devour {

Template StartTemplate();

}  // namespace devour
