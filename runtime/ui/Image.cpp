/*
 * Draws a sprite or a plain colour over the widget's rectangle, and tells the painter beforehand
 * which sprite that takes. Draw narrows the rectangle in order: aspect fit, then horizontal fill,
 * which cuts the UVs too. What is left goes out as one quad or as nine slices.
 */
#include "runtime/ui/Image.h"

#include <algorithm>

#include "runtime/SceneObject.h"
#include "runtime/render/Painter.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

void Image::SetNativeSize() {
    const SpriteInfo* s = spriteInfo();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    rt->SetSizeDelta({static_cast<float>(s->w), static_cast<float>(s->h)});
}

void Image::Draw(Painter& painter, const Affine& m, float alpha, float /*pixelsPerUnit*/) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Color c = color * tint;
    c.a *= alpha;
    if (c.a <= 0 || (fillHorizontal && fillAmount <= 0)) return;
    int texture = 0;
    UvRect uv;
    const SpriteInfo* info = nullptr;
    if (!sprite().empty()) {
        info = spriteInfo();
        if (!painter.SpriteTexture(info, texture, uv)) {
            // Clearing info also turns off aspect fit and slicing below, which need the sprite's
            // size and border.
            texture = painter.Missing(sprite());
            uv = {};
            info = nullptr;
        }
    }
    if (info && preserveAspect && info->h > 0 && r.height > 0) {
        const float spriteAspect = static_cast<float>(info->w) / static_cast<float>(info->h);
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            // The pivot shares out the spare width: a square sprite in a 300x100 rectangle with
            // pivot x 0.5 gets w = 100 and moves right by 100.
            r.x += (r.width - w) * rt->pivot().x;
            r.width = w;
        } else {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * rt->pivot().y;
            r.height = h;
        }
    }
    if (fillHorizontal) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0) return;
        const float w = r.width * amount;
        // UVs shrink by the same share as the width, so the sprite is cut rather than squeezed. At
        // 0.25 of a width of 200, origin 1 draws the last 50 units with the last quarter of the u
        // range.
        const float du = (uv.u1 - uv.u0) * amount;
        if (fillOrigin == 1) {
            r.x += r.width - w;
            uv.u0 = uv.u1 - du;
        } else {
            uv.u1 = uv.u0 + du;
        }
        r.width = w;
    }
    const bool slice = sliced && info && !fillHorizontal &&
                       (info->border[0] || info->border[1] || info->border[2] || info->border[3]);
    if (!slice) {
        painter.Quad(texture, m, r.x, r.y, r.x + r.width, r.y + r.height, uv, c);
        return;
    }
    // Nine slices: corners keep their pixel size, edges and centre stretch.
    const float bl = static_cast<float>(info->border[0]), bb = static_cast<float>(info->border[1]);
    const float br = static_cast<float>(info->border[2]), bt = static_cast<float>(info->border[3]);
    // Keeps opposite corners from overlapping: borders of 30 and 30 in a width of 40 give 40/60,
    // so each takes 20. The inner max avoids dividing by zero when an axis has no border.
    const float shrink =
        std::min({1.0f, r.width / std::max(bl + br, 1.0f), r.height / std::max(bb + bt, 1.0f)});
    const float xs[4] = {r.x, r.x + bl * shrink, r.x + r.width - br * shrink, r.x + r.width};
    const float ys[4] = {r.y, r.y + bb * shrink, r.y + r.height - bt * shrink, r.y + r.height};
    const float du = (uv.u1 - uv.u0) / static_cast<float>(info->w);
    const float dv = (uv.vBottom - uv.vTop) / static_cast<float>(info->h);
    // The UV cuts use the full border, so shrunken corners still show their whole artwork.
    const float us[4] = {uv.u0, uv.u0 + bl * du, uv.u1 - br * du, uv.u1};
    const float vs[4] = {uv.vBottom, uv.vBottom - bb * dv, uv.vTop + bt * dv, uv.vTop};
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi)
            painter.Quad(texture, m, xs[xi], ys[yi], xs[xi + 1], ys[yi + 1],
                         {us[xi], vs[yi + 1], us[xi + 1], vs[yi]}, c);
}

void Image::WantSprites(Painter& painter, float alpha) {
    // What Draw skips (faded out, filled to nothing) needs no page yet.
    if (sprite().empty()) return;
    painter.Want(spriteInfo(),
                 (color * tint).a * alpha > 0 && !(fillHorizontal && fillAmount <= 0));
}

}  // namespace devour
