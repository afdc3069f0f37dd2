/*
 * Looks a face up in two steps: Find asks fontconfig through FromSystem, and turns to the copy in
 * the assets when that gives nothing. The face's row in kNeeds drives both steps and also the text
 * for a face that neither step finds. DEVOUR_HAVE_FONTCONFIG compiles the fontconfig parts in or
 * out; without them FromSystem answers an empty font. The constructor loads the configuration
 * once, and the lookups share it until the destructor frees it.
 */
#include "platform/sdl/FontFinder.h"

#include <strings.h>

#include "runtime/assets/AssetSource.h"
#if DEVOUR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace devour {

bool FontFinder::HasFontconfig() {
#if DEVOUR_HAVE_FONTCONFIG
    return true;
#else
    return false;
#endif
}

FontFinder::FontFinder(FontSource source) : source_(std::move(source)) {
#if DEVOUR_HAVE_FONTCONFIG
    // A configuration of our own, freed with the finder, rather than fontconfig's global one.
    if (source_.system) config_ = FcInitLoadConfigAndFonts();
#endif
}

FontFinder::~FontFinder() {
#if DEVOUR_HAVE_FONTCONFIG
    if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
#endif
}

FoundFont FontFinder::FromSystem([[maybe_unused]] Face face) const {
    FoundFont font;
#if DEVOUR_HAVE_FONTCONFIG
    // Null when the system search is switched off or the configuration failed to load; Find then
    // goes on to the assets.
    if (!config_) return font;
    auto* config = static_cast<FcConfig*>(config_);
    const FaceNeed& need = kNeeds[face];
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(need.family));
    FcLangSet* wanted = FcLangSetCreate();
    FcLangSetAdd(wanted, reinterpret_cast<const FcChar8*>(need.language));
    // The pattern keeps its own copy of the language set, so wanted is still ours to destroy
    // below.
    FcPatternAddLangSet(pattern, FC_LANG, wanted);
    FcPatternAddInteger(pattern, FC_WEIGHT, need.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions first: the configuration's rules, then defaults for
    // what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        FcLangSet* covers = nullptr;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        const bool named = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                           strcasecmp(reinterpret_cast<const char*>(family), need.family) == 0;
        // fontconfig always answers with something: take it only when it is the family asked
        // for or a font that has the language's letters.
        const bool covering =
            FcPatternGetLangSet(match, FC_LANG, 0, &covers) == FcResultMatch &&
            FcLangSetHasLang(covers, reinterpret_cast<const FcChar8*>(need.language)) !=
                FcLangDifferentLang;
        // The weight is a wish in the pattern, not a condition here. The strings belong to match,
        // so the path is copied before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && (named || covering)) {
            font.path = reinterpret_cast<const char*>(file);
            font.index = index;
            font.where = font.path + " (fontconfig)";
        }
        FcPatternDestroy(match);
    }
    FcLangSetDestroy(wanted);
    FcPatternDestroy(pattern);
#endif
    return font;
}

FoundFont FontFinder::Find(Face face) const {
    FoundFont font = FromSystem(face);
    if (font.found() || !source_.assets) return font;
    // With the folder "assets" the Latin face is read from "assets/fonts/DejaVuSans.ttf"; an empty
    // folder adds no slash.
    const std::string path =
        source_.folder.empty() ? kNeeds[face].shipped : source_.folder + "/" + kNeeds[face].shipped;
    // An empty file counts as missing, in step with FoundFont::found. The path member stays empty,
    // which tells the caller to use the bytes.
    if (std::optional<AssetBytes> bytes = source_.assets->Map(path); bytes && bytes->size() > 0) {
        font.bytes = std::move(*bytes);
        font.where = path + " (shipped with the game)";
    }
    return font;
}

// The face must be a real one: kFaceCount is one past the end of kNeeds.
std::string FontFinder::MissingText(Face face) {
    const FaceNeed& need = kNeeds[face];
    return std::string("font missing: ") + need.family + (need.bold ? " Bold" : "") +
           (HasFontconfig() ? " is not known to fontconfig" : "") + " and the assets lack " +
           need.shipped + ": install the package " + need.package + " (apt-get install " +
           need.package + "), or rebuild so the assets ship it";
}

}  // namespace devour
