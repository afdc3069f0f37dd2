#include "host/Native_Selfad.h"

#include <algorithm>

#include "host/ADManager.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/NumberText.h"
#include "runtime/SceneObject.h"
#include "runtime/render/PictureDownloads.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"

namespace devour {

Native_Selfad::AdList& Native_Selfad::allAd() {
    return Engine::RequireCurrent("Native_Selfad::allAd").slots().Get<AdList>();
}

namespace {

constexpr std::string_view kShortWebp = ".short.webp";
// Room for the card's own texts (four numbers and a picture name) and for the host's values
// and picture addresses.
constexpr size_t kTextRoom = 96;
constexpr size_t kAddressRoom = 256;
// An ad's logo and picture, and those of one more ad.
constexpr size_t kPicturesKept = 4;

// Calls `entry(key, value)` for each entry of an ad text, in order, until it returns false.
template <class Entry>
void ForEachAdEntry(std::string_view text, Entry entry) {
    while (!text.empty()) {
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view one = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t comma = one.find(',');
        if (comma == std::string_view::npos || comma == 0) continue;
        std::string_view value = one.substr(comma + 1);
        value = value.substr(0, value.find(','));
        if (!entry(one.substr(0, comma), value)) return;
    }
}

// The value as kept: one ending in ".short.webp" loses every ".short.webp".
void KeepValue(std::string_view value, std::string& out) {
    out.assign(value);
    if (value.ends_with(kShortWebp))
        for (size_t at; (at = out.find(kShortWebp)) != std::string::npos;)
            out.erase(at, kShortWebp.size());
}

// Hands a ticket back when the routine ends or is stopped with its card.
struct TicketRelease {
    PictureDownloads& pictures;
    PictureTicket ticket;
    ~TicketRelease() { pictures.Release(ticket); }
};

// Places the element and its ancestors from the top down: the UI pass skips hidden elements,
// and the card's body is hidden while it is measured.
void LayOutChain(const SceneObject& go) {
    if (go.parent()) LayOutChain(*go.parent());
    if (RectTransform* rt = go.GetComponent<RectTransform>()) rt->UpdateLayout();
}

void GiveSprite(Engine& engine, const Ref<Image>& image, const std::string& sprite) {
    engine.log().Info(sprite);
    if (image) image->SetSprite(sprite);
}

}  // namespace

// ---- showing -------------------------------------------------------------------------------

void Native_Selfad::OnCreated() {
    adstr.reserve(kTextRoom);
    btnstr.reserve(kTextRoom);
    value_.reserve(kTextRoom);
    logoAddress_.reserve(kAddressRoom);
    pictureAddress_.reserve(kAddressRoom);
    AdList& ads = allAd();
    ads.reserve(ads.size() + 1);
    // The button's shipped picture is read now, and room is kept for the ad's pictures.
    PictureDownloads& pictures = engine().Use<PictureDownloads>();
    pictures.Reserve(kPicturesKept);
    if (!btnbgname.empty()) pictures.Release(pictures.LoadShipped(btnbgname));
}

void Native_Selfad::OnEnabled() {
    MeasureCanvas();
    Log& log = engine().log();
    log.Info(NumberText::General7(sw) + ":" + NumberText::General7(sh));
    log.Info("Native_Selfad=OnEnable");
    const ObjectRef key(object());
    AdList& ads = allAd();
    if (std::none_of(ads.begin(), ads.end(), [&](const auto& e) { return e.first == key; }))
        ads.emplace_back(key, Ref<Native_Selfad>(this));
    if (bg) bg->object().SetActive(false);
    // The card may be switched off within the delay; it then asks for nothing.
    Ref<Native_Selfad> self(this);
    auto run = [self] {
        if (self && self->isActiveAndEnabled()) self->iv();
    };
    if (ADManager* ad = ADManager::_instance())
        ad->setTimeOut(*this, "iv", run, 0.01f);
    else
        Invoke("iv", 0.01f, run);
}

void Native_Selfad::OnDestroyed() {
    const ObjectRef key(object());
    std::erase_if(allAd(), [&](const auto& e) { return e.first == key; });
}

void Native_Selfad::MeasureCanvas() {
    SceneObject* root = &object();
    while (root->parent()) root = root->parent();
    Canvas* canvas = root->GetComponentInChildren<Canvas>(true);
    canvas_ = Ref<Canvas>(canvas);
    if (!canvas) {
        engine().log().Warning("Native_Selfad: no canvas above the card on \"" + object().name() +
                               "\"");
        sw = sh = 0;
        return;
    }
    // Laid out now: a canvas made this frame has not been sized to the screen yet.
    canvas->UpdateLayout();
    const Vector2 size = canvas->rectTransform().size();
    sw = size.x;
    sh = size.y;
}

void Native_Selfad::iv() {
    Image* button = clickBtn ? clickBtn->GetComponent<Image>() : nullptr;
    if (button)
        StartRoutine(loadBtnbg(Ref<Image>(button), btnbgname));
    else
        engine().log().Warning("Native_Selfad: clickBtn has no image for its background");
    Log& log = engine().log();
    const Screen& screen = engine().Use<Screen>();
    log.Info("{0},{1}", screen.width(), screen.height());
    if (canvas_) canvas_->UpdateLayout();
    if (bg)
        tranInto(bg->object(), adstr);
    else
        adstr.clear();
    if (clickBtn) {
        tranInto(*clickBtn, btnstr);
        btnstr.append(";").append(btnbgname);
    } else
        log.Info("btnstr=null");
    log.Info(adstr);
    log.Info(btnstr);

    Ref<Native_Selfad> self(this);
    auto answer = [self](std::optional<std::string_view> text) {
        if (self) self->OnAdText(text);
    };
    if (ADManager* ad = ADManager::_instance())
        ad->showNativeImageId(answer, "", adstr, btnstr, 0);
    else
        log.Warning("Native_Selfad: no ad bridge, no ad");
}

std::string Native_Selfad::tran(const SceneObject& go) const {
    std::string out;
    tranInto(go, out);
    return out;
}

void Native_Selfad::tranInto(const SceneObject& go, std::string& out) const {
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) {
        engine().log().Warning("Native_Selfad: \"{0}\" has no rectangle", go.name());
        out.assign("0;0;0;0");
        return;
    }
    LayOutChain(go);
    const Screen& screen = engine().Use<Screen>();
    const auto width = static_cast<float>(screen.width());
    const auto height = static_cast<float>(screen.height());
    const Vector3 topLeft = rt->GetWorldCorners()[1];
    const Vector2 size = rt->size();
    // Without a canvas size the element's own units are taken as screen pixels.
    const float sx = sw > 0 ? width / sw : 1.0f;
    const float sy = sh > 0 ? height / sh : 1.0f;
    out.clear();
    for (float v : {topLeft.x, height - topLeft.y, size.x * sx, size.y * sy}) {
        if (!out.empty()) out += ';';
        out += NumberText::General7(v);
    }
}

// ---- the host's answer ---------------------------------------------------------------------

Native_Selfad::AdText Native_Selfad::ParseAdText(std::string_view text) {
    AdText ad;
    ForEachAdEntry(text, [&ad](std::string_view key, std::string_view value) {
        std::string kept;
        KeepValue(value, kept);
        ad.emplace(std::string(key), std::move(kept));
        return true;
    });
    return ad;
}

bool Native_Selfad::AdValue(std::string_view text, std::string_view key, std::string& out) {
    bool found = false;
    ForEachAdEntry(text, [&](std::string_view k, std::string_view value) {
        if (k != key) return true;
        KeepValue(value, out);
        found = true;
        return false;  // a repeated key keeps its first value
    });
    if (!found) out.clear();
    return found;
}

void Native_Selfad::OnAdText(std::optional<std::string_view> text) {
    if (!text || text->empty()) return;
    if (bg) bg->object().SetActive(true);
    for (const auto& [key, card] : allAd()) {
        if (!key || !card || card.get() == this || !card->bg) continue;
        SceneObject& other = card->bg->object();
        if (other.activeSelf()) other.SetActive(false);
    }
    // Read into kept texts: showing an ad allocates nothing once the texts have room.
    AdValue(*text, "clickBnText", value_);
    if (adtext) adtext->text.assign(value_);
    Log& log = engine().log();
    if (AdValue(*text, "logo", logoAddress_) && !logoAddress_.empty()) {
        log.Info(logoAddress_);
        StartRoutine(loadImg(logo, logoAddress_));
    }
    if (AdValue(*text, "img", pictureAddress_) && !pictureAddress_.empty()) {
        log.Info("img：{0}", pictureAddress_);
        StartRoutine(loadImg(bg, pictureAddress_));
    } else if (AdValue(*text, "icon", pictureAddress_) && !pictureAddress_.empty()) {
        log.Info("icon:{0}", pictureAddress_);
        StartRoutine(loadImg(bg, pictureAddress_));
    }
}

void Native_Selfad::onAdClick() {
    if (ADManager* ad = ADManager::_instance()) ad->nativeImageBtnClicked();
    if (bg) bg->object().SetActive(false);
}

// ---- pictures ------------------------------------------------------------------------------

Routine Native_Selfad::loadImg(Ref<Image> image, std::string_view url) {
    PictureDownloads& pictures = engine().Use<PictureDownloads>();
    const TicketRelease ticket{pictures, pictures.Download(url)};
    while (pictures.status(ticket.ticket) == PictureStatus::Pending) co_await NextFrame{};
    // A failure was logged by the downloader; the image keeps its picture.
    if (pictures.status(ticket.ticket) == PictureStatus::Ready)
        GiveSprite(engine(), image, pictures.sprite(ticket.ticket));
}

Routine Native_Selfad::loadBtnbg(Ref<Image> image, std::string_view btnname) {
    PictureDownloads& pictures = engine().Use<PictureDownloads>();
    const TicketRelease ticket{pictures, pictures.LoadShipped(btnname)};
    if (pictures.status(ticket.ticket) == PictureStatus::Ready)
        GiveSprite(engine(), image, pictures.sprite(ticket.ticket));
    co_return;
}

}  // namespace devour
