#include "platform/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "runtime/Log.h"

namespace devour {

namespace {
std::string Existing(const char* path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? std::string(path) : std::string();
}
}  // namespace

SdlFonts::SdlFonts(Log& log) : log_(log) {
    // SDL_ttf counts its users: every TTF_Init is matched by the TTF_Quit below.
    if (TTF_Init() != 0) {
        log_.Error(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
        return;
    }
    ttfReady_ = true;
    latinPath_ = Existing(kLatinPath);
    latinBoldPath_ = Existing(kLatinBoldPath);
    cjkPath_ = Existing(kCjkPath);
    if (latinPath_.empty())
        log_.Error(std::string("font missing: ") + kLatinPath +
                   " (install the package fonts-dejavu-core)");
    if (cjkPath_.empty())
        log_.Error(std::string("font missing: ") + kCjkPath +
                   " (install the package fonts-wqy-microhei)");
}

SdlFonts::~SdlFonts() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

bool SdlFonts::NeedsCjkFont(std::string_view utf8) {
    // Anything past Latin Extended-B (U+024F) and the general punctuation DejaVu carries.
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        int len = 1;
        if (c >= 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        for (int k = 1; k < len && i + static_cast<size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        const bool latin =
            cp <= 0x024F || (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x2190 && cp <= 0x21FF);
        if (!latin) return true;
        i += static_cast<size_t>(len);
    }
    return false;
}

TTF_Font* SdlFonts::FontFor(std::string_view text, int pixelSize, bool bold) {
    if (!ttfReady_) return nullptr;
    const bool cjk = (NeedsCjkFont(text) && !cjkPath_.empty()) || latinPath_.empty();
    int face = cjk ? 2 : (bold && !latinBoldPath_.empty() ? 1 : 0);
    const std::string& path = face == 2 ? cjkPath_ : face == 1 ? latinBoldPath_ : latinPath_;
    if (path.empty()) return nullptr;
    const auto key = std::make_tuple(face, pixelSize, bold);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font)
        log_.Error("cannot open font " + path + ": " + TTF_GetError());
    else if (face == 2 && bold)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    open_[key] = font;
    return font;
}

}  // namespace devour
