#include "bot/WidgetLookup.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/TextMesh.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIEventSystem.h"

namespace devour {

namespace {

constexpr uint64_t kRetryFrames = 10;
// Addresses remembered at most: the bot's names are a few dozen literals.
constexpr size_t kAddressesKept = 256;
// The arena's monsters and apples are most of the scene and hold no screen: a search for a
// screen does not go through them.
constexpr std::string_view kArena = "DevouringController";
// Nor through the object pools: effects waiting for use, a third of the scene beside the arena.
constexpr std::string_view kPools = "Pool Container";

}  // namespace

int WidgetLookup::FirstNumber(std::string_view text, int fallback) {
    size_t i = 0;
    while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
    if (i == text.size()) return fallback;
    long value = 0;
    // Nine digits at most, so the value always fits an int.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100'000'000; ++i)
        value = value * 10 + (text[i] - '0');
    return static_cast<int>(value);
}

WidgetLookup::Path& WidgetLookup::Entry(const char* path) {
    // The address may be reused for another text once a caller's string ends: check the text.
    for (const auto& [address, index] : byAddress_)
        if (address == path && paths_[index].path == path) return paths_[index];
    auto [it, added] = byText_.try_emplace(path, paths_.size());
    if (added) paths_.push_back(Path{path, ObjectRef(), false, 0, 0});
    for (auto& [address, index] : byAddress_)
        if (address == path) {
            index = it->second;  // the address now holds another path
            return paths_[it->second];
        }
    if (byAddress_.size() >= kAddressesKept) byAddress_.clear();  // callers' own strings
    byAddress_.emplace_back(path, it->second);
    return paths_[it->second];
}

SceneObject* WidgetLookup::Find(const char* pathText) {
    Path& entry = Entry(pathText);
    if (SceneObject* o = entry.found.get(); o && !o->destroyPending()) return o;
    const uint64_t frame = engine_.time().frameCount;
    if (entry.missed && frame < entry.retry) return nullptr;
    // Nothing was made, shown, hidden, moved, renamed or destroyed since the last miss: the
    // search would miss again.
    const uint64_t version = engine_.scene().structureVersion();
    if (entry.missed && !entry.found.get() && version == entry.missedVersion) {
        entry.retry = frame - frame % kRetryFrames + kRetryFrames;
        return nullptr;
    }
    const std::string& path = entry.path;
    const size_t slash = path.find('/');
    const std::string_view head = std::string_view(path).substr(0, slash);
    size_t h = 0;
    while (h < heads_.size() && heads_[h] != head) ++h;
    if (sweptFrame_ != frame || h == heads_.size()) {
        Sweep(frame, head);
        h = 0;
        while (heads_[h] != head) ++h;
    }
    // As a search of each root for the first object of that name would find it: the first
    // shown one, else the first at all.
    const size_t roots = engine_.scene().roots().size();
    SceneObject* hit = nullptr;
    for (size_t pass = 0; pass < 2 && !hit; ++pass) {
        for (size_t r = 0; r < roots && !hit; ++r) {
            SceneObject* top = firsts_[(h * roots + r) * 2 + pass].get();
            if (!top) continue;
            hit = slash == std::string::npos ? top : top->Find(path.substr(slash + 1));
        }
    }
    if (hit) {
        entry.found = ObjectRef(hit);
    } else {
        // On the same frames for every path missing, so that one walk looks for them all.
        entry.missed = true;
        entry.retry = frame - frame % kRetryFrames + kRetryFrames;
        entry.missedVersion = version;
    }
    return hit;
}

void WidgetLookup::Sweep(uint64_t frame, std::string_view head) {
    // Every name looked for again now, found in one walk of the scene. The names' strings are
    // kept from sweep to sweep, so that a sweep allocates nothing once they are known.
    size_t count = 0;
    auto add = [this, &count](std::string_view name) {
        for (size_t k = 0; k < count; ++k)
            if (heads_[k] == name) return;
        if (count == heads_.size()) heads_.emplace_back();
        heads_[count++].assign(name);
    };
    const uint64_t version = engine_.scene().structureVersion();
    for (const Path& p : paths_)
        if (p.missed && frame >= p.retry && !p.found.get() && p.missedVersion != version)
            add(std::string_view(p.path).substr(0, p.path.find('/')));
    add(head);
    heads_.resize(count);
    const std::vector<SceneObject*>& roots = engine_.scene().roots();
    firsts_.assign(heads_.size() * roots.size() * 2, ObjectRef());
    for (size_t r = 0; r < roots.size(); ++r) Walk(*roots[r], r, roots.size());
    sweptFrame_ = frame;
}

void WidgetLookup::Walk(SceneObject& at, size_t root, size_t roots) {
    for (size_t h = 0; h < heads_.size(); ++h) {
        if (at.name() != heads_[h] || at.destroyPending()) continue;
        ObjectRef* first = &firsts_[(h * roots + root) * 2];
        if (!first[0] && at.activeInHierarchy()) first[0] = ObjectRef(&at);
        if (!first[1]) first[1] = ObjectRef(&at);
    }
    if (at.name() == kArena || at.name() == kPools) return;
    for (int i = 0; i < at.childCount(); ++i) Walk(*at.GetChild(i), root, roots);
}

bool WidgetLookup::Shows(const char* path) {
    SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
}

std::string WidgetLookup::Text(const char* path) {
    SceneObject* o = Find(path);
    if (!o) return {};
    if (auto* label = o->GetComponent<Label>()) return label->text;
    if (auto* text = o->GetComponent<TextMesh>()) return text->text;
    return {};
}

int WidgetLookup::Number(const char* path, int fallback) {
    return FirstNumber(Text(path), fallback);
}

std::optional<Vector2> WidgetLookup::TapPoint(const char* path) {
    SceneObject* o = Find(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    if (auto* button = o->GetComponent<Button>(); button && !button->IsInteractable())
        return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    const Vector2 middle{(corners[0].x + corners[2].x) * 0.5f,
                         (corners[0].y + corners[2].y) * 0.5f};
    UIEventSystem* ui = engine_.FindSystem<UIEventSystem>();
    if (!ui) return std::nullopt;
    SceneObject* top = ui->RaycastTop(middle);
    if (!top || (top != o && !top->IsChildOf(*o))) return std::nullopt;
    return middle;
}

}  // namespace devour
