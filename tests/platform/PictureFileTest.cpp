// Picture files as the renderer reads atlas pages and cached pictures: damaged or hostile
// bytes are refused quickly with a reason, before any decoder could hang or blow up.
#include "platform/sdl/PictureFile.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/assets/FolderAssetSource.h"

using namespace devour;

namespace {

// Turns pairs of hex digits into raw bytes: "4749" becomes "GI". Some callers' literals break in
// the middle of a pair, but adjacent literals are joined before the call, so the pairs still line
// up.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    // The bound i + 1 < size keeps each piece at two digits, so a lone last digit would be
    // dropped. In base 16 a pair gives 0 to 255, and std::stoi throws if the pair does not start
    // with a number.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Encodes a blank picture of w by h into memory. The buffer is a fixed 64 KiB that SDL writes into
// directly, so it must not be reallocated while the stream is open, and the picture has to be
// small enough to fit.
std::string PngOf(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::string bytes(size_t{1} << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The last argument 0 leaves the stream open after saving. Its position is then the length of
    // the PNG, which the next line needs to cut off the unused zeros of the buffer.
    IMG_SavePNG_RW(s, rw, 0);
    bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return bytes;
}

TEST(PictureFile, DamagedOrHostilePagesAreRefusedWithAReason) {
    // The signature (8 bytes) and a complete IHDR chunk (4 length, 4 type, 13 data, 4 checksum)
    // make 33. The length is passed explicitly because the data holds zero bytes, at which a plain
    // C string would end.
    const std::string header(
        "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
        "\x00\x1f\x15\xc4\x89",
        33);
    // The width of 8 is what the loading check below expects of a PNG, so the two must change
    // together.
    const std::string good = PngOf(8, 4);
    // The numbers in the cases: the text chunk claims 0x00100000, or 1048576 bytes, in a file of
    // 41. The cut drops 12 bytes, a whole IEND chunk. GIF sizes are little-endian, so 80 3e is
    // 16000 pixels, while PNG sizes are big-endian, so 00 00 4e 20 is 20000.
    const struct {
        const char* what;
        std::string bytes;
        // Matched as a part of the error text, so the wording around it may change but this phrase
        // may not.
        const char* reason;  // null: loads
    } cases[] = {
        {"a text chunk past the end (41 bytes)", header + std::string("\x00\x10\x00\x00tEXt", 8),
         "chunks run past its end"},
        {"cut before its end chunk", good.substr(0, good.size() - 12), "chunks run past its end"},
        {"a huge frame in a small GIF",
         std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x80\x3e\x80\x3e\x00"
                     "\x02\x02\x4c\x01\x00\x3b",
                     29),
         "larger than"},
        {"a huge frame after stray bytes the decoder skips",
         std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00\x00\x00\x80\xff\xff\xff\x2c\x00\x00"
                     "\x01\x00\x80\xff\xff\xff\x2c\x00\x00\x01\x3b",
                     33),
         "larger than"},
        // An empty frame, then a huge one inside what reads as its data: the decoder found it.
        {"a huge frame hidden in an empty frame's data",
         std::string("\x47\x49\x46\x38\x39\x61\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                     "\x00\x00\x00\x2c\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x5f\x40\x00\x00"
                     "\xa2\x10\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x2c\x00\x00\x00\x80\x21"
                     "\xff\xff\xff\x06\x00\x80\x21\x8c\x8c\x8c\x8c\x47\x49\x46\x34\x34\x8c\x8c"
                     "\x27\x3e",
                     74),
         "do not hold together"},
        {"a frame with a 249-bit LZW code size",
         std::string("\x47\x49\x46\x38\x39\x61\x01\x00\x01\x00\x80\x02\x00\x00\x40\x00\xff\xff"
                     "\xff\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x01\xf9\x47\x49\x46\x38\x00\x00"
                     "\x00\x00\x01\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x2c\x00"
                     "\x00\xff\xfc\xfe\xff\x76\xc1\x80\x47\x49\x46\x38\x39\x61\x01\x00\x01\xf9"
                     "\x80\x00\x00\x40\x00\x00\x00\x00\x00\x00\x2c\x00\x00\x01\x03\x00\x00\x89"
                     "\x3e\x80\x47\x3d\x3d\x0a\x3d\x00\x02\x02\x44\x01\x00\x3b",
                     104),
         "do not hold together"},
        {"a code past the decoder's table",
         std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00"
                     "\x00\x00\x01\x00\x01\x00\x00\x02\x02\xc4\x0b\x00\x3b",
                     35),
         "do not hold together"},
        // The decoder followed its codes into entries it never made and corrupted the heap.
        {"codes that once corrupted the decoder's heap",
         FromHex(
             "47494638396101000100800000000000ffffdd2c0000000001005b0101020101010101010101010102020"
             "202"
             "0202020101010102830301010101010103030303010101010101010103030303010101010102010101010"
             "101"
             "010201030101020101010101020103010101010102013d010101010101020101010101010101010102020"
             "202"
             "0202010101010283030101010201010101010202070301260101010103030303010101010102013d01010"
             "101"
             "010201010101013f010101010101010201010101010101020103010102010101010102014749463839610"
             "100"
             "0100800000000000fffdff2c0000000001000103010101010102013d01010101010102010101010101010"
             "101"
             "0102020202020201000101010283030101010201010101010202070301260101010103030303010101010"
             "102"
             "013d01010101010201010101013f010101010200020132003b0101010202030301f20101011f1f26"),
         "do not hold together"},
        // Two clear codes in a row after the first colour: the decoder took the second as a
        // colour and freed a pointer it never had.
        {"a second clear code, read by the decoder as a colour",
         FromHex("474946383961010001002fffbf2c00000100010080000002550000484848c8484848c8484849"
                 "48445200000048480048000048484848474946383961f5010001000080fb2c00000000010001"
                 "0010020146010101010101010101010101010101010101010101010101010101013b0101003b"),
         "do not hold together"},
        {"a good GIF",
         std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00"
                     "\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                     35),
         nullptr},
        {"SVG behind a JPEG start",
         std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01"
                     "\x03\x11\x01",
                     21) +
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"20000\"/>",
         "cannot decode"},
        {"plain SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>",
         "not a PNG, JPEG, GIF or WebP picture"},
        {"a page of 20000 px",
         header.substr(0, 16) + std::string("\x00\x00\x4e\x20\x00\x00\x00\x01", 8) +
             header.substr(24),
         "larger than"},
        {"a good page", good, nullptr},
    };
    // The process id keeps test processes running at once from overwriting each other's file. The
    // name ends in .png for the GIF and SVG cases too; Decode is handed bytes and no path, so the
    // extension cannot help it.
    const auto path = std::filesystem::temp_directory_path() /
                      ("devour-picture-file-" + std::to_string(::getpid()) + ".png");
    for (const auto& c : cases) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the file is mapped. Opening also truncates, so nothing of a longer earlier case is left
        // behind.
        std::ofstream(path, std::ios::binary) << c.bytes;
        // As the renderer reads a page: the file's bytes through the asset source, decoded.
        const std::optional<AssetBytes> file = FolderAssetSource().Map(path.string());
        // Stops here if the file could not be mapped, since the lines below dereference the
        // optional.
        ASSERT_TRUE(file) << c.what;
        std::string error;
        // The file object has to outlive this call, as Decode is given a bare pointer into its
        // bytes and their length.
        SDL_Surface* s = PictureFile::Decode(file->bytes().data(), file->size(),
                                             PictureFile::kPageMaxSide, error);
        if (!c.reason) {
            ASSERT_NE(s, nullptr) << c.what << ": " << error;
            // Width tells the two loading cases apart: the good GIF is 1 pixel wide, the good PNG
            // 8.
            EXPECT_EQ(s->w, c.bytes.starts_with("GIF") ? 1 : 8);
            // Both formats must come out in the same pixel layout, whatever the file stored.
            EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
            // A decoded surface belongs to the caller. The refused cases below return null, so
            // they have nothing to free.
            SDL_FreeSurface(s);
            continue;
        }
        EXPECT_EQ(s, nullptr) << c.what;
        // Checking the reason as well as the null shows that the intended check refused the bytes,
        // and not some other one that happened to fail first.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::filesystem::remove(path);
    // On Linux this path leads to a directory. It exists, so a test for existence alone would let
    // it through; Map must return an empty optional.
    EXPECT_FALSE(FolderAssetSource().Map("/proc/self")) << "not a file";
}

}  // namespace
