// The fonts: found through fontconfig where the build has it, otherwise read from the copies
// shipped in the assets through the asset source (as on a phone), and a missing one named with
// the package that brings it.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlFonts.h"
#include "runtime/Log.h"
#include "runtime/assets/PackedAssetSource.h"

namespace devour {
namespace {

std::vector<unsigned char> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontFinderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.SetCapture(true);
        log.SetEcho(false);
    }
    // The built assets' fonts packed in memory under "pack/fonts/", as a phone's APK holds them.
    void PackShippedFonts(int faces = FontFinder::kFaceCount) {
        const char* dir = std::getenv("DEVOUR_TEST_ASSETS");
        if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "fonts"))
            GTEST_SKIP() << "generated assets not built (configure with DEVOUR_BUILD_ASSETS=ON)";
        for (int f = 0; f < faces; ++f) {
            const std::string shipped = FontFinder::kNeeds[f].shipped;
            auto bytes = FileBytes(std::filesystem::path(dir) / shipped);
            ASSERT_FALSE(bytes.empty()) << shipped;
            sizes.push_back(bytes.size());
            pack.Add("pack/" + shipped, std::move(bytes));
        }
    }
    int ErrorsSaying(std::string_view text) const {
        int n = 0;
        for (const LogLine& line : log.captured())
            n += line.level == LogLevel::Error && line.text.find(text) != std::string::npos;
        return n;
    }

    Log log;
    PackedAssetSource pack;
    std::vector<size_t> sizes;
    const FontSource shippedOnly{.assets = &pack, .folder = "pack", .system = false};
};

TEST_F(FontFinderTest, WithoutTheSystemsFontsTheShippedCopiesAreReadThroughTheAssets) {
    PackShippedFonts();
    if (HasFatalFailure() || IsSkipped()) return;
    const FontFinder finder(shippedOnly);
    for (int f = 0; f < FontFinder::kFaceCount; ++f) {
        const FoundFont font = finder.Find(static_cast<FontFinder::Face>(f));
        SCOPED_TRACE(FontFinder::kNeeds[f].shipped);
        EXPECT_TRUE(font.path.empty());
        EXPECT_EQ(font.bytes.size(), sizes[static_cast<size_t>(f)]);
        EXPECT_NE(font.where.find("shipped"), std::string::npos);
    }

    // Opened from memory, and the face follows the language: a Chinese screen draws its Latin
    // letters in the Chinese face too, while an English one draws a Chinese name in it.
    SdlFonts fonts(log, shippedOnly);
    ASSERT_TRUE(fonts.available());
    TTF_Font* latin = fonts.FontFor("Music", 40, false, FontFace::Latin);
    TTF_Font* bold = fonts.FontFor("Music", 40, true, FontFace::Latin);
    TTF_Font* chinese = fonts.FontFor("Music", 40, false, FontFace::Chinese);
    ASSERT_TRUE(latin && bold && chinese);
    EXPECT_NE(latin, bold);
    EXPECT_NE(latin, chinese);
    EXPECT_EQ(fonts.FontFor("音乐", 40, false, FontFace::Latin), chinese);
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(chinese, "音乐", &w, &h), 0);
    EXPECT_GT(w, 40);  // two real glyphs, not empty boxes of nothing
    EXPECT_EQ(ErrorsSaying("font missing"), 0);
}

// Every size of a face comes from one open font, set to the size asked for each time.
TEST_F(FontFinderTest, OneFontServesEverySizeOfAFace) {
    SdlFonts fonts(log);  // the system's fonts, as the game finds them
    if (!fonts.available()) GTEST_SKIP() << "no system fonts";
    int heightAt40 = 0;
    for (const int size : {40, 20, 40, 64}) {
        TTF_Font* font = fonts.FontFor("Music", size, false, FontFace::Latin);
        ASSERT_NE(font, nullptr) << size;
        EXPECT_EQ(font, fonts.FontFor("Score", 12, false, FontFace::Latin)) << size;
        ASSERT_EQ(fonts.FontFor("Music", size, false, FontFace::Latin), font);
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, "Music", &w, &h), 0);
        if (heightAt40 == 0) heightAt40 = h;
        // Text measures in proportion to the size asked for, whatever was asked before.
        EXPECT_NEAR(static_cast<double>(h) / heightAt40, size / 40.0, 0.1) << size;
    }
    EXPECT_NE(fonts.FontFor("Music", 40, true, FontFace::Latin),
              fonts.FontFor("Music", 40, false, FontFace::Latin));
}

TEST_F(FontFinderTest, AMissingFontIsNamedWithItsPackageAndNoneAtAllFailsTheStart) {
    // No font anywhere: every face is named with its package, and the start fails.
    std::string problem = CheckSdlFonts(SdlFonts(log, shippedOnly), log);
    EXPECT_NE(problem.find("no usable font"), std::string::npos) << problem;
    EXPECT_NE(problem.find("fonts-dejavu-core"), std::string::npos) << problem;
    EXPECT_NE(problem.find("fonts-wqy-microhei"), std::string::npos) << problem;
    EXPECT_EQ(ErrorsSaying("font missing"), FontFinder::kFaceCount);
    EXPECT_NE(FontFinder::MissingText(FontFinder::kChinese).find("fonts/wqy-microhei.ttc"),
              std::string::npos);

    // Only the Latin faces shipped: the game starts, and the Chinese one is reported missing.
    log.ClearCaptured();
    PackShippedFonts(2);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(CheckSdlFonts(SdlFonts(log, shippedOnly), log), "");
    EXPECT_EQ(ErrorsSaying("font missing: WenQuanYi Micro Hei"), 1);
    EXPECT_EQ(ErrorsSaying("font missing"), 1);
}

TEST_F(FontFinderTest, FontconfigFindsTheSystemsFontsByFamilyOrLanguage) {
    if (!FontFinder::HasFontconfig()) GTEST_SKIP() << "this build has no fontconfig";
    const FontFinder finder(FontSource{});
    const FoundFont chinese = finder.Find(FontFinder::kChinese);
    if (!chinese.found()) GTEST_SKIP() << "no font with Chinese letters installed";
    EXPECT_TRUE(std::filesystem::exists(chinese.path)) << chinese.path;
    EXPECT_NE(chinese.where.find("fontconfig"), std::string::npos);
}

}  // namespace
}  // namespace devour
