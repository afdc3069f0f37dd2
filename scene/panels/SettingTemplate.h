#pragma once
// The settings screen: a plate with three switch rows ("Music", "Sound", "Vibration", each with
// a "Toggle" relay holding the "On" and "Off" images), the close button ("Close") and the two
// further controls of the layout ("Back", "Home").
#include "runtime/Scene.h"

namespace devour {

Template SettingTemplate();

}  // namespace devour
