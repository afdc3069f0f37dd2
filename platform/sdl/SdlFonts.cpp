/*
 * Starts SDL_ttf, looks up the game's faces once and lends out opened fonts for pieces of text.
 * FontFor picks a face from the text, the bold flag and the face asked for, then opens it through
 * Open or resizes the handle kept in open_. The handles belong to this object, so a caller must
 * not close one, and a later call can change its size.
 */
#include "platform/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include "runtime/Log.h"

namespace devour {

SdlFonts::SdlFonts(Log& log, FontSource source) : log_(log) {
    // SDL_ttf counts its users: every TTF_Init is matched by the TTF_Quit below.
    if (TTF_Init() != 0) {
        log_.Error(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
        return;
    }
    // Set once TTF_Init has succeeded: after a failed start FontFor returns null and the
    // destructor skips TTF_Quit.
    ttfReady_ = true;
    const FontFinder finder(std::move(source));
    for (int f = 0; f < FontFinder::kFaceCount; ++f) {
        const auto face = static_cast<FontFinder::Face>(f);
        found_[f] = finder.Find(face);
        if (!found_[f].found()) log_.Error(FontFinder::MissingText(face));
    }
}

SdlFonts::~SdlFonts() {
    // Fonts close before TTF_Quit, and while found_ still holds the bytes a shipped face reads
    // from.
    for (auto& [key, open] : open_)
        if (open.font) TTF_CloseFont(open.font);
    if (ttfReady_) TTF_Quit();
}

bool SdlFonts::available() const {
    for (const FoundFont& font : found_)
        if (font.found()) return true;
    return false;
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
        // The bound on i + k keeps a sequence cut off at the end of the text from reading past it.
        // For E4 B8 AD, the 4 from the first byte takes in two groups of six bits and becomes
        // U+4E2D, which is not Latin.
        for (int k = 1; k < len && i + static_cast<size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        const bool latin =
            cp <= 0x024F || (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x2190 && cp <= 0x21FF);
        if (!latin) return true;
        i += static_cast<size_t>(len);
    }
    return false;
}

TTF_Font* SdlFonts::Open(FontFinder::Face face, int pixelSize) {
    const FoundFont& found = found_[face];
    if (!found.path.empty()) return TTF_OpenFontIndex(found.path.c_str(), pixelSize, found.index);
    // The shipped bytes stay alive in found_ for as long as the font is open.
    SDL_RWops* rw =
        SDL_RWFromConstMem(found.bytes.bytes().data(), static_cast<int>(found.bytes.size()));
    return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, found.index) : nullptr;
}

TTF_Font* SdlFonts::FontFor(std::string_view text, int pixelSize, bool bold, FontFace face) {
    if (!ttfReady_) return nullptr;
    using F = FontFinder;
    const bool haveLatin = found_[F::kLatin].found(), haveCjk = found_[F::kChinese].found();
    const bool wantCjk = face == FontFace::Chinese || NeedsCjkFont(text);
    // The Chinese face also stands in when the plain Latin one is missing, even if the bold one
    // was found.
    F::Face pick = (wantCjk && haveCjk) || !haveLatin      ? F::kChinese
                   : bold && found_[F::kLatinBold].found() ? F::kLatinBold
                                                           : F::kLatin;
    if (!found_[pick].found()) return nullptr;
    // Bold is part of the key because Chinese bold is a style set on the handle; a shared handle
    // would embolden plain text too.
    const auto key = std::make_pair(static_cast<int>(pick), bold);
    auto it = open_.find(key);
    if (it != open_.end()) {
        OpenFont& open = it->second;
        // A null font here is an earlier failed open, kept so that it is neither retried nor
        // logged again.
        if (!open.font || open.pixelSize == pixelSize) return open.font;
        if (TTF_SetFontSize(open.font, pixelSize) != 0) {
            log_.Error("cannot size font " + found_[pick].where + " to " +
                       std::to_string(pixelSize) + ": " + TTF_GetError());
            return nullptr;
        }
        open.pixelSize = pixelSize;
        return open.font;
    }
    TTF_Font* font = Open(pick, pixelSize);
    if (!font)
        log_.Error("cannot open font " + found_[pick].where + ": " + TTF_GetError());
    else if (pick == F::kChinese && bold)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    open_[key] = {font, pixelSize};
    return font;
}

}  // namespace devour
