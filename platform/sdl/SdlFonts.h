#pragma once
// The fonts of the game, opened with SDL2_ttf at the sizes asked for.
//
// Latin text uses DejaVu Sans (package fonts-dejavu-core); text with non-Latin characters uses
// WenQuanYi Micro Hei (package fonts-wqy-microhei). Missing files are reported once with the
// package to install; text then renders with whichever font exists, or not at all.
#include <map>
#include <string>
#include <string_view>
#include <tuple>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace devour {

class Log;

class SdlFonts {
  public:
    explicit SdlFonts(Log& log);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // True when at least one font file was found.
    bool available() const { return !latinPath_.empty() || !cjkPath_.empty(); }
    // A font for `text` at `pixelSize`, or null.
    TTF_Font* FontFor(std::string_view text, int pixelSize, bool bold);
    // Whether the text holds characters beyond Latin (and so needs the Chinese-capable font).
    static bool NeedsCjkFont(std::string_view utf8);

    static constexpr const char* kLatinPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kLatinBoldPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kCjkPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  private:
    Log& log_;
    bool ttfReady_ = false;
    std::string latinPath_, latinBoldPath_, cjkPath_;
    std::map<std::tuple<int, int, bool>, TTF_Font*> open_;  // (face, size, bold)
};

}  // namespace devour
