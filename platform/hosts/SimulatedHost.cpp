/*
 * Answers the game's host calls without a phone: CallStatic goes by the method name and ends in an
 * overlay, a toast, a log line or a message put in the bridge's mailbox. Attach has to come first,
 * because the engine supplies the scene to build in and the bridge supplies the mailbox. The
 * overlay objects are built on first need and held through references that go empty when the scene
 * is cleared, so EnsureOverlay tests them before something is shown. Update then runs the timers,
 * handles Back and reports focus, all from whether the panels are active.
 */
#include "platform/hosts/SimulatedHost.h"

#include "runtime/Engine.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

namespace {

// The one object handle given out here; CallObject refuses a target that differs from it.
constexpr HostObject kActivity{1};

// Gives empty text when there is no first argument or it holds another type. The view still points
// at the caller's characters, so ShowToast copies it into the label.
std::string_view TextArg(std::span<const HostValue> args) {
    if (args.empty()) return {};
    if (const auto* s = std::get_if<std::string_view>(&args[0])) return *s;
    return {};
}

// The panel comes back active; EnsureOverlay hides it after its children are in place.
SceneObject& Panel(SceneObject& parent, std::string name, Color color) {
    SceneObject& o = parent.scene().CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>().Stretch();
    o.AddComponent<Image>().color = color;
    return o;
}

Label& Caption(SceneObject& parent, std::string text, Vector2 at, Vector2 size, int fontSize) {
    SceneObject& o = parent.scene().CreateObject("Label", &parent);
    o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, at, size);
    Label& label = o.AddComponent<Label>(std::move(text));
    label.fontSize = fontSize;
    return label;
}

// The caption starts empty because Speaks fills it later. The object's name is separate from the
// caption and is not translated.
Button& MakeButton(SceneObject& parent, std::string name, Vector2 at) {
    SceneObject& o = parent.scene().CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, at, {640, 150});
    o.AddComponent<Image>().color = Color{0.2f, 0.55f, 0.95f, 1};
    Button& button = o.AddComponent<Button>();
    Caption(o, "", {0, 0}, {620, 130}, 52).color = Color::White();
    return button;
}

}  // namespace

HostResult SimulatedHost::CurrentActivity() {
    return HostResult::Object(kActivity);
}

// Fails for each name, in the same result form JniHost uses for a class it cannot find.
HostResult SimulatedHost::FindClass(std::string_view className) {
    return HostResult::Failure("class not on the desktop: " + std::string(className));
}

HostResult SimulatedHost::StaticIntField(std::string_view className, std::string_view field) {
    return HostResult::Failure("field not on the desktop: " + std::string(className) + "." +
                               std::string(field));
}

// The target is tested before the method, so a wrong handle fails even with a known method name.
// Arguments are ignored.
HostResult SimulatedHost::CallObject(HostObject target, std::string_view method,
                                     std::span<const HostValue>) {
    if (target != kActivity) return HostResult::Failure("unknown host object");
    if (method == "getGGtype") return HostResult::Int(kAdType);
    if (method == "getLanguageType") return HostResult::Int(kLanguageType);
    return HostResult::Failure("no activity method " + std::string(method) + " on the desktop");
}

HostResult SimulatedHost::CallStatic(std::string_view, std::string_view method,
                                     std::span<const HostValue> args) {
    if (method == "showVideo")
        ShowVideo();
    else if (method == "showInsert")
        ShowInterstitial();
    else if (method == "androidToast")
        ShowToast(TextArg(args));
    else if (method == "more")
        ShowToast(Says("More games (simulated)", "更多游戏（模拟）"));
    else if (method == "yszc")
        ShowToast(Says("Privacy policy (simulated)", "隐私政策（模拟）"));
    else if (method == "haoping")
        ShowToast(Says("Store rating page (simulated)", "应用商店评分页（模拟）"));
    else if (method == "showNativeImage")
        Post("onRetrurnBtnStr", Says(kNativeAdText, kChineseNativeAdText));
    else if (engine_)
        engine_->log().Info("simulated host: " + std::string(method));
    // Done is the answer for an unknown method too, and for a video that could not start: that
    // outcome reaches the game as the message onVideoFailed, not as a failed result.
    return HostResult::Done();
}

// A null bridge drops the mailbox, after which Post does nothing; a null engine stops logging and
// the building of overlays.
void SimulatedHost::Attach(HostBridge* bridge, Engine* engine) {
    mailbox_ = bridge ? bridge->mailbox() : nullptr;
    engine_ = engine;
}

void SimulatedHost::Update(Engine& engine) {
    // Unscaled time, so a toast or interstitial still runs out while the game's time scale is
    // zero.
    const float dt = engine.time().unscaledDeltaTime;
    // The game may switch its language while running: the overlay's words follow.
    if (const Renderer* renderer = engine.FindSystem<Renderer>();
        renderer && renderer->textFace != captionFace_)
        Retranslate();
    // The subtraction sits inside the test, so the toast is hidden once, in the frame where the
    // timer crosses zero. With 2 s left and frames of 0.5 s that is the fourth frame; after it the
    // first test fails and nothing is touched.
    if (toastLeft_ > 0 && (toastLeft_ -= dt) <= 0 && toast_) toast_->SetActive(false);
    if (interstitialLeft_ > 0 && (interstitialLeft_ -= dt) <= 0 && interstitial_)
        interstitial_->SetActive(false);
    // Back closes what covers the game, as on a phone; the game never sees that press.
    if ((videoShowing() || interstitialShowing()) && engine.input().TakeKeyDown(Key::Back)) {
        // Goes through CloseVideo so that Back also posts onVideoClose. One press closes both
        // overlays if both show.
        if (videoShowing()) CloseVideo();
        if (interstitialShowing()) {
            interstitial_->SetActive(false);
            interstitialLeft_ = 0;
        }
    }
    // Read after the timers and Back, so an overlay that went in this frame gives the focus back
    // in this frame. Comparing with the last state sends one notice per change.
    const bool covering = videoShowing() || interstitialShowing();
    if (covering != covering_) {
        covering_ = covering;
        engine.NotifyAppFocus(!covering);
    }
}

// An empty reference counts as not showing, so clearing the scene under an open video also returns
// the focus at the next Update.
bool SimulatedHost::videoShowing() const {
    return video_ && video_->activeSelf();
}

bool SimulatedHost::interstitialShowing() const {
    return interstitial_ && interstitial_->activeSelf();
}

// The label keeps its words after the toast is hidden, so the active state decides.
std::string SimulatedHost::toastText() const {
    return toast_ && toast_->activeSelf() && toastLabel_ ? toastLabel_->text : std::string();
}

void SimulatedHost::Speaks(Label& label, std::string_view english, std::string_view chinese) {
    captions_.push_back({Ref<Label>(&label), english, chinese});
    label.text = std::string(Says(english, chinese));
}

// Recording the face here stops Update from calling again until it changes. Toasts are not in the
// list: one already on screen keeps its words.
void SimulatedHost::Retranslate() {
    const Renderer* renderer = engine_ ? engine_->FindSystem<Renderer>() : nullptr;
    captionFace_ = renderer ? renderer->textFace : FontFace::Latin;
    for (const SpokenCaption& c : captions_)
        if (c.label) c.label->text = std::string(Says(c.english, c.chinese));
}

// English is the answer for every face but Chinese, and when there is no engine or renderer.
std::string_view SimulatedHost::Says(std::string_view english, std::string_view chinese) const {
    const Renderer* renderer = engine_ ? engine_->FindSystem<Renderer>() : nullptr;
    return renderer && renderer->textFace == FontFace::Chinese ? chinese : english;
}

bool SimulatedHost::EnsureOverlay() {
    if (root_ && video_ && interstitial_ && toast_ && toastLabel_ && watchButton_ && closeButton_)
        return true;
    if (!engine_) return false;
    // Part of the old overlay may have survived; it is dropped whole so that two canvases never
    // pile up.
    if (root_) root_->Destroy();
    Scene& scene = engine_->scene();
    SceneObject& root = scene.CreateObject("SimulatedHost");
    // Inactive while it is built, and switched on at the end when the three children are already
    // hidden.
    root.SetActive(false);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.matchWidthOrHeight = 0;

    // Entries for the former overlay's labels would otherwise stay in the list with each rebuild.
    captions_.clear();
    SceneObject& video = Panel(root, "RewardedVideo", Color{0, 0, 0, 0.85f});
    Speaks(Caption(video, "", {0, 300}, {1000, 200}, 64), "Rewarded video (simulated)",
           "激励视频（模拟）");
    // The automatic player finds the buttons by these names.
    watchButton_ = MakeButton(video, "Watch to the end", {0, 0});
    Speaks(*watchButton_->object().GetComponentInChildren<Label>(true), "Watch to the end",
           "看完视频");
    closeButton_ = MakeButton(video, "Close", {0, -220});
    Speaks(*closeButton_->object().GetComponentInChildren<Label>(true), "Close", "关闭");
    // Both listeners capture `this`, so the host has to be alive whenever these buttons can be
    // clicked.
    watchButton_->AddClickListener([this] { WatchToEnd(); });
    closeButton_->AddClickListener([this] { CloseVideo(); });
    video.SetActive(false);

    SceneObject& interstitial = Panel(root, "Interstitial", Color{0.1f, 0.1f, 0.2f, 0.9f});
    Speaks(Caption(interstitial, "", {0, 0}, {1000, 200}, 64), "Interstitial (simulated)",
           "插屏广告（模拟）");
    interstitial.SetActive(false);

    SceneObject& toast = scene.CreateObject("Toast", &root);
    toast.AddComponent<RectTransform>().Place({0.5f, 0.2f}, {0, 0}, {900, 140});
    Image& back = toast.AddComponent<Image>();
    back.color = Color{0, 0, 0, 0.7f};
    // Keeps the toast's background from taking clicks meant for what lies under it.
    back.raycastTarget = false;
    toastLabel_ = Caption(toast, "", {0, 0}, {860, 120}, 44);
    toast.SetActive(false);

    Retranslate();
    root_ = root;
    video_ = video;
    interstitial_ = interstitial;
    toast_ = toast;
    root.SetActive(true);
    return true;
}

void SimulatedHost::ShowVideo() {
    if (!videoAvailable || videoShowing() || !EnsureOverlay()) {
        Post("onVideoFailed");
        return;
    }
    video_->SetActive(true);
    // At most one of onVideoComplete and onVideoClose follows, as both handlers hide the panel and
    // do nothing when it is hidden.
    Post("onVideoShow");
}

void SimulatedHost::WatchToEnd() {
    if (!videoShowing()) return;
    video_->SetActive(false);
    Post("onVideoComplete");
}

void SimulatedHost::CloseVideo() {
    if (!videoShowing()) return;
    video_->SetActive(false);
    Post("onVideoClose");
}

void SimulatedHost::ShowInterstitial() {
    if (!showInterstitials) {
        ++interstitialsSkipped_;
        if (engine_)
            engine_->log().Info(
                "simulated host: interstitial not shown (the desktop shows them with "
                "--interstitials)");
        return;
    }
    // When the overlay cannot be built, neither counter moves.
    if (!EnsureOverlay()) return;
    ++interstitialsShown_;
    if (engine_) engine_->log().Info("simulated host: interstitial shown");
    interstitial_->SetActive(true);
    // A request while one is showing counts again and restarts the full time.
    interstitialLeft_ = kInterstitialSeconds;
}

void SimulatedHost::ShowToast(std::string_view text) {
    // Said in the log too, so a headless run shows which toasts (and in which language) a
    // phone would have shown.
    if (engine_) engine_->log().Info("simulated host: toast \"" + std::string(text) + "\"");
    if (!EnsureOverlay()) return;
    toastLabel_->text = std::string(text);
    toast_->SetActive(true);
    // Last among the root's children, so it is drawn over a panel that shows at the same time.
    toast_->SetAsLastSibling();
    toastLeft_ = kToastSeconds;
}

// The views are copied into strings because the message waits in the mailbox after this call
// returns.
void SimulatedHost::Post(std::string_view method, std::string_view argument) {
    if (mailbox_)
        mailbox_->Post({std::string(kMessageTarget), std::string(method), std::string(argument)});
}

}  // namespace devour
