#pragma once
// The fonts of the game, opened with SDL2_ttf at the sizes asked for.
//
// Three faces, found by FontFinder (fontconfig, else the copies shipped in the assets): the
// Latin face (DejaVu Sans) and its bold, and the Chinese face (WenQuanYi Micro Hei), which
// draws Chinese screens whole and any text with characters beyond Latin. A missing face is
// logged once, naming the package to install; texts then use whichever face exists.
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/FontFinder.h"
#include "runtime/render/RenderBackend.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace devour {

class Log;

class SdlFonts {
  public:
    explicit SdlFonts(Log& log, FontSource source = {});
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // True when at least one face was found.
    bool available() const;
    // A font for `text` at `pixelSize` in `face` (or in one that has its characters), or null.
    // One font serves every size of a face (set to the size asked for on each call): a face
    // opened per size held its tables and glyph cache once per size. Valid until the next call.
    TTF_Font* FontFor(std::string_view text, int pixelSize, bool bold,
                      FontFace face = FontFace::Latin);
    // Whether the text holds characters beyond Latin (and so needs the Chinese-capable font).
    static bool NeedsCjkFont(std::string_view utf8);
    // Where a face came from ("" when missing).
    const std::string& where(FontFinder::Face face) const { return found_[face].where; }
    bool found(FontFinder::Face face) const { return found_[face].found(); }

  private:
    TTF_Font* Open(FontFinder::Face face, int pixelSize);

    Log& log_;
    bool ttfReady_ = false;
    FoundFont found_[FontFinder::kFaceCount];
    struct OpenFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    std::map<std::pair<int, bool>, OpenFont> open_;  // by (face, bold)
};

}  // namespace devour
