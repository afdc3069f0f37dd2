#pragma once
// The toast panel: a MessageToast root whose child "Bg" is the plate the panel manager pops in
// and out, with the message label "Bg/Text". It never catches touches.
#include "runtime/Scene.h"

namespace devour {

Template ToastTemplate();

}  // namespace devour
