#include "runtime/ui/Image.h"

#include "runtime/SceneObject.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

void Image::SetNativeSize() {
    const SpriteInfo* s = spriteInfo();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    rt->SetSizeDelta({static_cast<float>(s->w), static_cast<float>(s->h)});
}

}  // namespace devour
