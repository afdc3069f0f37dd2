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

std::string_view Value(const Native_Selfad::AdText& ad, std::string_view key) {
    auto it = ad.find(key);
    return it == ad.end() ? std::string_view{} : std::string_view(it->second);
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
    log.Info(std::to_string(screen.width()) + "," + std::to_string(screen.height()));
    if (canvas_) canvas_->UpdateLayout();
    adstr = bg ? tran(bg->object()) : std::string();
    if (clickBtn)
        btnstr = tran(*clickBtn) + ";" + btnbgname;
    else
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
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) {
        engine().log().Warning("Native_Selfad: \"" + go.name() + "\" has no rectangle");
        return "0;0;0;0";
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
    return NumberText::General7(topLeft.x) + ";" + NumberText::General7(height - topLeft.y) + ";" +
           NumberText::General7(size.x * sx) + ";" + NumberText::General7(size.y * sy);
}

// ---- the host's answer ---------------------------------------------------------------------

Native_Selfad::AdText Native_Selfad::ParseAdText(std::string_view text) {
    AdText ad;
    while (!text.empty()) {
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view entry = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t comma = entry.find(',');
        if (comma == std::string_view::npos || comma == 0) continue;
        std::string_view value = entry.substr(comma + 1);
        value = value.substr(0, value.find(','));
        std::string kept(value);
        if (value.ends_with(kShortWebp))
            for (size_t at; (at = kept.find(kShortWebp)) != std::string::npos;)
                kept.erase(at, kShortWebp.size());
        ad.emplace(std::string(entry.substr(0, comma)), std::move(kept));
    }
    return ad;
}

void Native_Selfad::OnAdText(std::optional<std::string_view> text) {
    if (!text || text->empty()) return;
    if (bg) bg->object().SetActive(true);
    const AdText ad = ParseAdText(*text);
    for (const auto& [key, card] : allAd()) {
        if (!key || !card || card.get() == this || !card->bg) continue;
        SceneObject& other = card->bg->object();
        if (other.activeSelf()) other.SetActive(false);
    }
    if (adtext) adtext->text = std::string(Value(ad, "clickBnText"));
    Log& log = engine().log();
    if (const std::string_view address = Value(ad, "logo"); !address.empty()) {
        log.Info(std::string(address));
        StartRoutine(loadImg(logo, std::string(address)));
    }
    if (const std::string_view img = Value(ad, "img"); !img.empty()) {
        log.Info("img：" + std::string(img));
        StartRoutine(loadImg(bg, std::string(img)));
    } else if (const std::string_view icon = Value(ad, "icon"); !icon.empty()) {
        log.Info("icon:" + std::string(icon));
        StartRoutine(loadImg(bg, std::string(icon)));
    }
}

void Native_Selfad::onAdClick() {
    if (ADManager* ad = ADManager::_instance()) ad->nativeImageBtnClicked();
    if (bg) bg->object().SetActive(false);
}

// ---- pictures ------------------------------------------------------------------------------

Routine Native_Selfad::loadImg(Ref<Image> image, std::string url) {
    PictureDownloads& pictures = engine().Use<PictureDownloads>();
    const TicketRelease ticket{pictures, pictures.Download(url)};
    while (pictures.status(ticket.ticket) == PictureStatus::Pending) co_await NextFrame{};
    // A failure was logged by the downloader; the image keeps its picture.
    if (pictures.status(ticket.ticket) == PictureStatus::Ready)
        GiveSprite(engine(), image, pictures.sprite(ticket.ticket));
}

Routine Native_Selfad::loadBtnbg(Ref<Image> image, std::string btnname) {
    PictureDownloads& pictures = engine().Use<PictureDownloads>();
    const TicketRelease ticket{pictures, pictures.LoadShipped(btnname)};
    if (pictures.status(ticket.ticket) == PictureStatus::Ready)
        GiveSprite(engine(), image, pictures.sprite(ticket.ticket));
    co_return;
}

}  // namespace devour
