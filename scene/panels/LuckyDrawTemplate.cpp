/*
 * Builds the wheel panel and hands its moving parts and buttons to the LuckyDrawPanel on the root.
 * Frames, disc, hub and result picture share one centre, and the pointer's place is derived from
 * the same centre and the disc's size, so the wheel can be moved or resized through the constants.
 * The panel component is added first and gets its references as the objects come into being, the
 * last ones just before the root is returned.
 */
#include "scene/panels/LuckyDrawTemplate.h"

#include "core/MatchTuning.h"
#include "host/ADGGType.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "scene/panels/PanelWidgets.h"
#include "ui/LuckyDrawPanel.h"

namespace devour {

namespace {

// Wheel centre, from the canvas centre, and the disc's size on screen.
constexpr Vector2 kWheelCentre{0, 140};
constexpr float kDisc = 860;
// 100 more than the disc, so the frame stands out 50 pixels all round it.
constexpr float kFrame = 960;

}  // namespace

Template LuckyDrawTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& root = panels::Root(scene, parent, "LuckyDrawPanel");
        LuckyDrawPanel& wheel = root.AddComponent<LuckyDrawPanel>();
        const MatchTuning& tuning = scene.engine().Use<MatchTuning>();
        // A tuning value of zero or less counts as not set and leaves the panel's own default in
        // place.
        if (tuning.wheelBase > 0) wheel.baseProbability = tuning.wheelBase;
        if (tuning.wheelDecay > 0) wheel.probabilityDecay = tuning.wheelDecay;
        panels::Dim(scene, root, 0.7f);

        SceneObject& plate = panels::Node(scene, root, "Panel", {0, 20}, {1000, 1320});
        panels::AddImage(plate, "UI/wheel/panel", true);

        SceneObject& header = panels::Node(scene, root, "Header", {0, 790}, {620, 130});
        panels::AddImage(header, "UI/common/header", true);
        panels::AddText(scene, header, "Title", "wheel.title", {0, 4}, {560, 110}, 60);

        SceneObject& frameAnim =
            panels::Node(scene, root, "FrameAnim", kWheelCentre, {kFrame, kFrame});
        for (const char* name : {"Frame1", "Frame2"}) {
            SceneObject& frame = panels::Node(scene, frameAnim, name, {0, 0}, {kFrame, kFrame});
            // name[5] is the digit after "Frame": it picks the sprite and also lets only Frame1
            // start active, so one frame is lit at first. Another name in this list must keep its
            // digit at that index.
            panels::AddImage(frame, name[5] == '1' ? "UI/wheel/frame_1" : "UI/wheel/frame_2")
                .raycastTarget = false;
            frame.SetActive(name[5] == '1');
        }

        SceneObject& disc = panels::Node(scene, root, "PanelBase", kWheelCentre, {kDisc, kDisc});
        panels::AddImage(disc, "UI/wheel/disc");
        // The disc rests with segment 1 under the pointer before the first spin.
        disc.transform().SetLocalRotation(345);

        SceneObject& hub = panels::Node(scene, root, "Hub", kWheelCentre, {190, 190});
        panels::AddImage(hub, "UI/wheel/hub");
        // The pointer's pivot is near its tip, which touches the disc's rim.
        SceneObject& pointer = scene.CreateObject("Pointer", &root);
        // With the centre at 140 and a radius of 430 the rim's top is at 570; the pivot goes to
        // 552, 18 pixels inside it. The pivot is 8% up the 180 pixel picture, so the picture
        // reaches about 14 pixels further down.
        pointer.AddComponent<RectTransform>().Place(
            {0.5f, 0.5f}, {kWheelCentre.x, kWheelCentre.y + kDisc / 2 - 18}, {130, 180},
            {0.5f, 0.08f});
        panels::AddImage(pointer, "UI/wheel/pointer");

        SceneObject& spin = panels::Node(scene, root, "SpinButton", {0, -450}, {380, 150});
        wheel.confirmButton = panels::AddButton(spin, "UI/wheel/spin_button");
        spin.AddComponent<ADGGType>();  // a spin costs a video
        // The caption lies on the button and must not take the touch meant for it.
        panels::AddText(scene, spin, "Text", "wheel.spin", {50, 6}, {220, 100}, 54).raycastTarget =
            false;

        SceneObject& close = panels::Node(scene, root, "CloseButton", {430, 620}, {120, 120});
        wheel.closeButton = panels::AddButton(close, "UI/wheel/close_button");

        SceneObject& result = panels::Node(scene, root, "ResultImg", kWheelCentre, {620, 620});
        Image& resultImage = panels::AddImage(result, "UI/wheel/result");
        resultImage.raycastTarget = false;
        panels::AddText(scene, result, "Text", "wheel.prize", {0, -10}, {300, 120}, 64,
                        Color(0.45f, 0.2f, 0.05f, 1))
            .raycastTarget = false;
        // The prize text is a child of this object, so the one switch hides both.
        result.SetActive(false);

        wheel.panelBase = disc;
        wheel.frameAnim = frameAnim;
        wheel.resultImg = resultImage;
        return root;
    };
}

}  // namespace devour
