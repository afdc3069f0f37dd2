#pragma once
// Finds the fonts the game draws its texts with, one per face (FontFinder::Face):
//   - through fontconfig where the build has it: the face's family, or else any font that
//     covers the face's language (a desktop with another CJK font still draws Chinese);
//   - else the copy shipped in the assets (fonts/, copied from Debian's packages at build
//     time), read through the engine's AssetSource, so a phone reads it from its APK.
//
//   FontFinder finder(FontSource{.assets = &engine.Use<Assets>().source(), .folder = assetDir});
//   FoundFont chinese = finder.Find(FontFinder::kChinese);
//   if (!chinese.found()) log.Error(FontFinder::MissingText(FontFinder::kChinese));
#include <string>

#include "runtime/assets/AssetBytes.h"

namespace devour {

class AssetSource;

// Where fonts are looked for: the system's (fontconfig) unless `system` is off, then the
// assets' fonts/ folder under `folder`, read through `assets` (none when null).
struct FontSource {
    const AssetSource* assets = nullptr;
    std::string folder = {};
    bool system = true;
};

// Where a face was found: a file of the system's, or the bytes of a shipped copy.
struct FoundFont {
    std::string path;   // empty when the font comes from the assets
    int index = 0;      // the face's number within a collection (.ttc)
    AssetBytes bytes;   // the shipped copy, when `path` is empty
    std::string where;  // for the log: the file, or the asset's name
    bool found() const { return !path.empty() || bytes.size() > 0; }
};

class FontFinder {
  public:
    enum Face { kLatin, kLatinBold, kChinese, kFaceCount };

    // What each face is: its family, the language it must cover, whether bold, the shipped
    // copy's asset path and the Debian package that brings it.
    struct FaceNeed {
        const char* family;
        const char* language;
        bool bold;
        const char* shipped;
        const char* package;
    };
    static constexpr FaceNeed kNeeds[kFaceCount] = {
        {"DejaVu Sans", "en", false, "fonts/DejaVuSans.ttf", "fonts-dejavu-core"},
        {"DejaVu Sans", "en", true, "fonts/DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
        {"WenQuanYi Micro Hei", "zh-cn", false, "fonts/wqy-microhei.ttc", "fonts-wqy-microhei"},
    };

    explicit FontFinder(FontSource source);
    ~FontFinder();
    FontFinder(const FontFinder&) = delete;
    FontFinder& operator=(const FontFinder&) = delete;

    FoundFont Find(Face face) const;
    // One line naming the missing face and how to get it.
    static std::string MissingText(Face face);
    // Whether this build asks fontconfig.
    static bool HasFontconfig();

  private:
    FoundFont FromSystem(Face face) const;

    FontSource source_;
    void* config_ = nullptr;  // the fontconfig configuration, when there is one
};

}  // namespace devour
