#pragma once
// Where the UI system plugs its drawing into the renderer (render stays below ui). The overlay
// is an engine system too, so it lives as long as the engine.
#include "runtime/EngineSystem.h"

namespace devour {

class Overlay;

class OverlaySlot : public EngineSystem {
  public:
    Overlay* overlay = nullptr;
};

}  // namespace devour
