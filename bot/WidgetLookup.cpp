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

// Depth first, active objects before inactive ones of the same name.
SceneObject* FindNamed(SceneObject& at, std::string_view name, bool wantActive) {
    if (at.name() == name && (!wantActive || at.activeInHierarchy()) && !at.destroyPending())
        return &at;
    for (int i = 0; i < at.childCount(); ++i)
        if (SceneObject* hit = FindNamed(*at.GetChild(i), name, wantActive)) return hit;
    return nullptr;
}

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

SceneObject* WidgetLookup::Find(const std::string& path) {
    if (auto it = found_.find(path); it != found_.end())
        if (SceneObject* o = it->second.get(); o && !o->destroyPending()) return o;
    const uint64_t frame = engine_.time().frameCount;
    if (auto it = missing_.find(path); it != missing_.end() && frame < it->second) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view head = std::string_view(path).substr(0, slash);
    SceneObject* hit = nullptr;
    for (bool wantActive : {true, false}) {
        for (SceneObject* root : engine_.scene().roots()) {
            SceneObject* top = FindNamed(*root, head, wantActive);
            if (!top) continue;
            hit = slash == std::string::npos ? top : top->Find(path.substr(slash + 1));
            if (hit) break;
        }
        if (hit) break;
    }
    if (hit)
        found_[path] = ObjectRef(hit);
    else
        missing_[path] = frame + kRetryFrames;
    return hit;
}

bool WidgetLookup::Shows(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
}

std::string WidgetLookup::Text(const std::string& path) {
    SceneObject* o = Find(path);
    if (!o) return {};
    if (auto* label = o->GetComponent<Label>()) return label->text;
    if (auto* text = o->GetComponent<TextMesh>()) return text->text;
    return {};
}

int WidgetLookup::Number(const std::string& path, int fallback) {
    return FirstNumber(Text(path), fallback);
}

std::optional<Vector2> WidgetLookup::TapPoint(const std::string& path) {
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
