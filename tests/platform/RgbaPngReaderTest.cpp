// The fast reader of the game's RGBA pages against SDL_image on the same files, and the files it
// must decline (left to SDL_image, which reports what is wrong) without reading past them.
#include "platform/sdl/RgbaPngReader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/PictureFile.h"

namespace devour {
namespace {

using Bytes = std::vector<unsigned char>;

// Writes the most significant byte first, the order PNG and the zlib trailer both use: 0x01020304
// goes out as 01 02 03 04.
void Put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit instead of from a table: the files here
// are small enough for that. The register starts as all ones and is inverted at the end, as the
// format requires.
uint32_t Crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The mask 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Appends one PNG chunk: length, type, body, CRC. The length counts the body alone, while the CRC
// covers type and body, so start is taken after the length is written. type must have at least
// four characters.
void Chunk(Bytes& out, const char* type, const Bytes& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) blocks: valid input for any inflater.
Bytes Stored(const Bytes& raw) {
    // The two-byte zlib header: deflate, no preset dictionary. Read as one number, 0x7801 is
    // 30721, a multiple of 31, which inflaters check.
    Bytes z = {0x78, 0x01};
    size_t at = 0;
    // The loop runs its body before testing, so empty input still yields one final block and a
    // complete stream.
    do {
        // A stored block keeps its length in 16 bits, so longer data is split. The 9000 by 6 case
        // has 6 * 36001 = 216006 bytes and takes four blocks.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        // The low bit marks the last block, and the zero type bits above it mean stored. The rest
        // of the byte is padding, so the length starts on a byte boundary.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        // The length is repeated with its bits inverted; an inflater rejects the block when the
        // two disagree.
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at),
                 raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes. It closes the stream with b in the high half and, unlike
    // the lengths above, is stored big-endian.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

// Picks whichever of left, up and up-left is nearest to a + b - c, ties going to a, then b. With a
// = 10, b = 20, c = 15 the estimate is 15, the distances are 5, 5 and 0, and c is returned.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Row y filtered with filter(y); the IDAT data split into `idats` chunks.
struct PngDesc {
    int width = 1, height = 1;
    // A plain function pointer, so only lambdas without captures fit. The number goes into the
    // row's filter byte as it is, even one PNG does not define.
    int (*filter)(int y) = [](int) { return 0; };
    // Must be at least 1, since MakePng divides by it.
    int idats = 1;
    // These two change the header only: the rows are still written as plain RGBA from top to
    // bottom.
    uint8_t colourType = 6, interlace = 0;
    int declaredHeight = 0;  // when set, the header's height instead of the real one
    bool end = true;
};

// Builds a PNG from rgba, which must hold width * height * 4 bytes. The header comes from the
// description and not from the data, so a test can make the two disagree while every chunk's CRC
// stays right.
Bytes MakePng(const PngDesc& d, const std::vector<uint8_t>& rgba) {
    const size_t stride = static_cast<size_t>(d.width) * 4;
    Bytes raw;
    for (int y = 0; y < d.height; ++y) {
        const int f = d.filter(y);
        raw.push_back(static_cast<unsigned char>(f));
        const uint8_t* row = rgba.data() + static_cast<size_t>(y) * stride;
        // Filters predict from the unfiltered pixels of the row above. The first row has none, and
        // its missing neighbours count as zero.
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // The left neighbour is the same channel of the previous pixel, four bytes back, not
            // the previous byte.
            const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0,
                      c = up && i >= 4 ? up[i - 4] : 0;
            // An unknown filter number predicts 0, so such a row holds its raw bytes and only its
            // filter byte is wrong.
            const int pred = f == 1   ? a
                             : f == 2 ? b
                             : f == 3 ? (a + b) / 2
                             : f == 4 ? Paeth(a, b, c)
                                      : 0;
            // The difference wraps modulo 256, and the reader's addition wraps back: 5 - 250 is
            // stored as 11.
            raw.push_back(static_cast<unsigned char>(row[i] - pred));
        }
    }
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    Put32(ihdr, static_cast<uint32_t>(d.width));
    Put32(ihdr, static_cast<uint32_t>(d.declaredHeight ? d.declaredHeight : d.height));
    // Eight bits per channel, then colour type, compression method, filter method and interlace.
    ihdr.insert(ihdr.end(), {8, d.colourType, 0, 0, d.interlace});
    Chunk(png, "IHDR", ihdr);
    const Bytes z = Stored(raw);
    // Rounded up so that no more than idats chunks come out. The 33 by 17 case makes a stream of
    // 2272 bytes, split as 758, 758 and 756.
    const size_t part =
        (z.size() + static_cast<size_t>(d.idats) - 1) / static_cast<size_t>(d.idats);
    for (size_t at = 0; at < z.size(); at += part)
        Chunk(png, "IDAT",
              Bytes(z.begin() + static_cast<long>(at),
                    z.begin() + static_cast<long>(std::min(z.size(), at + part))));
    if (d.end) Chunk(png, "IEND", {});
    return png;
}

// The seed is fixed, so a failure repeats with the same pixels. Each value takes the top byte
// because the low bits of such a generator repeat after few steps.
std::vector<uint8_t> Pixels(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint32_t seed = 12345;
    for (uint8_t& v : rgba) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint8_t>(seed >> 24);
    }
    return rgba;
}

// What SDL_image reads from the same bytes, as RGBA bytes.
std::vector<uint8_t> SdlImagePixels(const Bytes& png) {
    // SDL reads straight from png without copying it, so the bytes must outlive this call. The
    // final 1 makes IMG_Load_RW close the stream, also when loading fails.
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    if (!s) return {};
    // ABGR8888 names the order within a 32-bit value; on a little-endian machine the bytes lie in
    // memory as R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    std::vector<uint8_t> out;
    // Copied row by row because a surface's pitch may be larger than its width in bytes.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.insert(out.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

struct ReadCase {
    const char* name;
    PngDesc png;
};

TEST(RgbaPngReader, ReadsWhatSdlImageReadsFromTheSameFile) {
    if (!RgbaPngReader::available()) GTEST_SKIP() << "built without libdeflate";
    const ReadCase cases[] = {
        {"one pixel", {.width = 1, .height = 1}},
        {"unfiltered", {.width = 7, .height = 5}},
        {"sub", {.width = 7, .height = 5, .filter = [](int) { return 1; }}},
        {"up", {.width = 7, .height = 5, .filter = [](int) { return 2; }}},
        {"average", {.width = 7, .height = 5, .filter = [](int) { return 3; }}},
        {"paeth", {.width = 7, .height = 5, .filter = [](int) { return 4; }}},
        {"every filter, rows wider than a stored block",
         {.width = 9000, .height = 6, .filter = [](int y) { return y % 5; }}},
        {"data over three chunks",
         {.width = 33, .height = 17, .filter = [](int y) { return y % 5; }, .idats = 3}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> pixels = Pixels(c.png.width, c.png.height);
        const Bytes png = MakePng(c.png, pixels);
        // Checked before the reader runs, so a mistake in MakePng is not blamed on the reader. It
        // also ties both readers to the same expected pixels.
        ASSERT_EQ(SdlImagePixels(png), pixels) << "the test's file is not what it means to be";
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(
            RgbaPngReader::Read(png.data(), png.size(), PictureFile::kPageMaxSide, w, h, rgba));
        EXPECT_EQ(w, c.png.width);
        EXPECT_EQ(h, c.png.height);
        EXPECT_TRUE(rgba == pixels);
    }
}

// The atlas keeps one buffer with room for its largest page, so that pages first drawn in play
// cost no heap work: reading into it must not outgrow it, filter bytes and all.
TEST(RgbaPngReader, ABufferKeptWithRoomForThePixelsIsNotOutgrown) {
    if (!RgbaPngReader::available()) GTEST_SKIP() << "built without libdeflate";
    const std::vector<uint8_t> pixels = Pixels(31, 9);
    const Bytes png =
        MakePng({.width = 31, .height = 9, .filter = [](int y) { return y % 5; }}, pixels);
    // The tightest room is 31 * 9 * 4 = 1116 bytes, too little for the pixels plus one filter byte
    // for each of the 9 rows; the second, 1125, holds exactly both.
    for (const size_t room : {pixels.size(), pixels.size() + 9, pixels.size() * 2}) {
        SCOPED_TRACE(room);
        std::vector<uint8_t> kept;
        kept.reserve(room);
        // A vector that reallocates moves to another block, so an unchanged address after the read
        // shows the reserved one was used.
        const uint8_t* const block = kept.data();
        int w = 0, h = 0;
        ASSERT_TRUE(
            RgbaPngReader::Read(png.data(), png.size(), PictureFile::kPageMaxSide, w, h, kept));
        EXPECT_EQ(kept.data(), block) << "the kept buffer was replaced";
        EXPECT_TRUE(kept == pixels);
    }
}

TEST(RgbaPngReader, DeclinesWhatIsNotAWholeRgbaPageAndReadsNothingPastTheBytes) {
    if (!RgbaPngReader::available()) GTEST_SKIP() << "built without libdeflate";
    const std::vector<uint8_t> pixels = Pixels(6, 4);
    const Bytes good = MakePng({.width = 6, .height = 4}, pixels);
    Bytes badFilter = MakePng({.width = 6, .height = 4, .filter = [](int) { return 7; }}, pixels);
    struct Case {
        const char* name;
        Bytes png;
        int maxSide = PictureFile::kPageMaxSide;
    };
    // Signature and header take 33 bytes and the IDAT length and type 8 more, so the cut at 60
    // leaves 19 of the 111 data bytes the chunk announces. An IEND chunk is 12 bytes long, which
    // is what the second case removes. The page is 6 wide, one more than the limit of 5.
    const Case cases[] = {
        {"cut in its image data", Bytes(good.begin(), good.begin() + 60)},
        {"cut before its end chunk", Bytes(good.begin(), good.end() - 12)},
        {"no end chunk", MakePng({.width = 6, .height = 4, .end = false}, pixels)},
        {"a filter that does not exist", badFilter},
        {"fewer rows than its header says",
         MakePng({.width = 6, .height = 4, .declaredHeight = 5}, pixels)},
        {"more rows than its header says",
         MakePng({.width = 6, .height = 4, .declaredHeight = 3}, pixels)},
        {"RGB, not RGBA", MakePng({.width = 6, .height = 4, .colourType = 2}, pixels)},
        {"interlaced", MakePng({.width = 6, .height = 4, .interlace = 1}, pixels)},
        {"wider than allowed", good, 5},
        {"not a PNG", Bytes(good.begin() + 1, good.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of exactly its own size, so that reading past the end shows under ASan.
        const std::vector<unsigned char> exact(c.png.begin(), c.png.end());
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        EXPECT_FALSE(RgbaPngReader::Read(exact.data(), exact.size(), c.maxSide, w, h, rgba));
    }
    // A reader that declined everything would pass the loop above, so the uncut file must still be
    // accepted.
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(
        RgbaPngReader::Read(good.data(), good.size(), PictureFile::kPageMaxSide, w, h, rgba))
        << "the file the cases are cut from reads";
}

}  // namespace
}  // namespace devour
