#pragma once
// The lucky wheel panel: dimmed backdrop, the wheel plate with its header, two decorative frames
// that light up in turn ("FrameAnim/Frame1", "FrameAnim/Frame2"), the disc ("PanelBase", whose
// art shows the level each segment grants), the fixed pointer at the top and hub, the spin
// button ("SpinButton"), the close button ("CloseButton") and the result image ("ResultImg").
//
// The disc art puts segment k under the pointer when it rests at 345 - 36 (k - 1) degrees.
#include "runtime/Scene.h"

namespace devour {

Template LuckyDrawTemplate();

}  // namespace devour
