#pragma once
// The result screen's banners (UI/result/win_banner and lose_banner): a picture of kWidth by
// kHeight pixels whose plate, the rounded bar that carries the outcome's word, spans the
// rectangle below (pixels from the top-left). The art draws the plate there and the screen
// sets the word inside it, so the two cannot drift apart.
namespace devour::assets {

struct ResultBanner {
    static constexpr int kWidth = 860;
    static constexpr int kHeight = 360;
    static constexpr int kPlateLeft = 90;
    static constexpr int kPlateTop = 150;
    static constexpr int kPlateWidth = 680;
    static constexpr int kPlateHeight = 120;
    // The plate's middle from the picture's middle, y up as the screens count.
    static constexpr float PlateCentreX() {
        return kPlateLeft + kPlateWidth / 2.0f - kWidth / 2.0f;
    }
    static constexpr float PlateCentreY() {
        return kHeight / 2.0f - (kPlateTop + kPlateHeight / 2.0f);
    }
};

}  // namespace devour::assets
