#pragma once
// A native ad card: when shown it measures where its body and button sit on screen, asks the
// ad bridge for a native ad, and fills itself from the host's answer, a short key-value text
// ("clickBnText,Play now;logo,https://...;img,https://...;icon,https://..."): the button text,
// the logo and the picture, downloaded from the given addresses. Only one card shows an ad at a
// time: a card that receives one hides the body of every other card.
//
// The body `bg` stays hidden while there is no ad (always with ad type 0). A picture that
// fails to download leaves the image with the picture it had.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Routine.h"

namespace devour {

class Canvas;
class Image;
class Label;
class SceneObject;

// Native_Selfad: a native ad card the game draws itself.
class Native_Selfad : public Component {
  public:
    using AdText = std::map<std::string, std::string, std::less<>>;

    // Set with the scene.
    Ref<Label> adtext;
    Ref<Image> logo;
    Ref<Image> bg;
    ObjectRef clickBtn;
    std::string btnbgname;

    // Every card that has been shown, by its scene object. A card leaves it only when its
    // destruction takes effect, so no entry outlives the scene it points into. Kept per engine.
    using AdList = std::vector<std::pair<ObjectRef, Ref<Native_Selfad>>>;
    static AdList& allAd();

    float sw = 0;
    float sh = 0;
    std::string adstr;
    std::string btnstr;

    // Measures the card and asks the bridge for an ad.
    void iv();
    void flushAd() { iv(); }
    // The card's button: the bridge hears of the click and the card hides its body.
    void onAdClick();
    // tran (translate): "x;y;w;h", the top-left corner in screen pixels (y from the top edge) and
    // the size in screen pixels.
    std::string tran(const SceneObject& go) const;
    // The same into `out` (its room reused).
    void tranInto(const SceneObject& go, std::string& out) const;
    // The address and the name are read before the routine first waits, so views of kept
    // texts do.
    Routine loadImg(Ref<Image> image, std::string_view url);
    Routine loadBtnbg(Ref<Image> image, std::string_view btnname);

    // Entries split by ";", key and value by ","; the value is the text between the first and
    // second ",". Entries without a "," or with an empty key are skipped, a repeated key keeps
    // its first value, and a value ending in ".short.webp" loses every ".short.webp".
    static AdText ParseAdText(std::string_view text);
    // One key's value as ParseAdText reads it, into `out` (its room reused); false when absent.
    static bool AdValue(std::string_view text, std::string_view key, std::string& out);
    // The answer handler: fills the card from the host's text (nullopt or empty: no ad).
    void OnAdText(std::optional<std::string_view> text);

  protected:
    // Makes its room once: the texts it builds and reads, its place in the list of cards, and
    // its pictures, so that showing the card takes nothing from the heap.
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

  private:
    void MeasureCanvas();

    Ref<Canvas> canvas_;  // the card's root canvas, found when shown
    std::string value_;   // the ad text's values, read one at a time
    std::string logoAddress_, pictureAddress_;
};

}  // namespace devour
