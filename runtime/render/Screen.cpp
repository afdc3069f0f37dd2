/*
 * Keeps both screen sides at 1 or more for later divisions.
 */
#include "runtime/render/Screen.h"

namespace devour {

void Screen::SetSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
}

}  // namespace devour
