/*
 * Runs the art and sound generators as separate programs and checks the files they write, from
 * whole folders down to single header fields. The GeneratedAssets fixture runs each generator
 * once, indexes the atlas pages into static maps and leaves them, with the output folder, for its
 * tests to share; those tests read this state and do not change the files. The determinism tests
 * make folders of their own or none. WAV and PNG files are decoded by the small byte readers here
 * and not by the engine's loaders, so an error in a loader cannot hide the same error in a
 * generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/AssetNames.h"

namespace fs = std::filesystem;
using devour::assets::kSoundNames;

namespace {

std::vector<char> readBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Little-endian, as WAV stores its numbers: the bytes 44 AC 00 00 give 0xAC44, which is 44100.
// Each char goes through uint8_t first, because a signed char of 0x80 or more would otherwise
// spread its sign over the higher bytes. The top byte is widened to 32 unsigned bits before its
// shift so that it cannot run into the sign bit of an int. There is no bounds check: the caller
// must know that four bytes exist at `at`.
std::uint32_t le32(const std::vector<char>& b, size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// The operands are promoted to int, so the shift cannot overflow, and the outer cast brings the
// result back to 16 bits. The caller must ensure that two bytes exist at `at`.
std::uint16_t le16(const std::vector<char>& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// Big-endian, as PNG stores its numbers: 00 00 04 00 gives 1024. In a PNG the width sits at offset
// 16 and the height at 20, after the 8-byte signature and the length and type of the first chunk.
std::uint32_t be32(const std::vector<char>& b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) << 24 |
           static_cast<std::uint8_t>(b[at + 1]) << 16 | static_cast<std::uint8_t>(b[at + 2]) << 8 |
           static_cast<std::uint8_t>(b[at + 3]);
}

// The process id keeps test programs that run at the same time out of each other's folders. A
// folder left behind by an earlier process with the same id is removed first, so stale files
// cannot pass for fresh output.
fs::path freshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("devour_tools_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// True when the command exits with status 0. The quotes keep a program or output path with spaces
// in one piece when the shell splits the command.
bool runGenerator(const char* program, const fs::path& out) {
    const std::string cmd = std::string("\"") + program + "\" --out \"" + out.string() + "\"";
    return std::system(cmd.c_str()) == 0;
}

// Keys are paths relative to `root`, so the maps of two different output folders can be compared
// name by name.
std::map<std::string, std::vector<char>> allFiles(const fs::path& root) {
    std::map<std::string, std::vector<char>> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readBytes(e.path());
    }
    return files;
}

// Result of parseWav: `why` holds the reason when `ok` is false. Samples of a stereo file stay
// interleaved, so their number is frames times channels.
struct Wav {
    bool ok = false;
    std::string why;
    int channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Walks the chunks of a WAV file and stops at the first data chunk. It returns early with a reason
// at the first rule the file breaks, leaving `ok` false; fields filled before that point keep
// their values, so check `ok` first. The smallest file accepted has 44 bytes: 12 of RIFF header,
// 24 of fmt chunk and 8 of data header.
Wav parseWav(const std::vector<char>& b) {
    Wav w;
    if (b.size() < 44 || std::string(b.data(), 4) != "RIFF" ||
        std::string(b.data() + 8, 4) != "WAVE") {
        w.why = "not a RIFF/WAVE file";
        return w;
    }
    // The RIFF size leaves out its own four bytes and the "RIFF" tag: a file of 1044 bytes must
    // say 1036.
    if (le32(b, 4) != b.size() - 8) {
        w.why = "RIFF size does not match the file";
        return w;
    }
    // The first chunk follows the "RIFF" tag, the size and the "WAVE" tag.
    size_t at = 12;
    bool haveFmt = false;
    while (at + 8 <= b.size()) {
        const std::string id(b.data() + at, 4);
        const std::uint32_t size = le32(b, at + 4);
        // Checked before any of the chunk's content is used, so the sample loop below cannot run
        // past the buffer.
        if (at + 8 + size > b.size()) {
            w.why = "chunk " + id + " runs past the end";
            return w;
        }
        if (id == "fmt ") {
            // Format tag 1 is plain PCM. The fields after it are read at fixed offsets from the
            // chunk's start: channels at 10, rate at 12, bits per sample at 22.
            if (le16(b, at + 8) != 1) {
                w.why = "not PCM";
                return w;
            }
            w.channels = le16(b, at + 10);
            w.rate = static_cast<int>(le32(b, at + 12));
            w.bits = le16(b, at + 22);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                w.why = "data before fmt";
                return w;
            }
            // Samples are read as 16-bit whatever the fmt chunk says, so a caller has to check
            // `bits` itself. The bound leaves out a lone last byte: a size of 5 gives two samples.
            for (size_t i = 0; i + 1 < size; i += 2) {
                w.samples.push_back(static_cast<std::int16_t>(le16(b, at + 8 + i)));
            }
            w.ok = true;
            return w;
        }
        // Chunks start on even offsets, and the pad byte is not counted in the size: a chunk of 3
        // bytes moves `at` by 8 + 3 + 1 = 12. Without the padding the next tag would be read one
        // byte off.
        at += 8 + size + (size & 1);
    }
    w.why = "no data chunk";
    return w;
}

// Generates the whole asset folder once for all checks of its content.
class GeneratedAssets : public ::testing::Test {
  protected:
    // The outcome of each generator is kept in a flag and not asserted here, so a test can insist
    // on just the half it needs: sound tests on soundOk_, art tests on artOk_.
    static void SetUpTestSuite() {
        dir_ = freshDir("assets");
        artOk_ = runGenerator(DEVOUR_ARTGEN, dir_);
        soundOk_ = runGenerator(DEVOUR_SOUNDGEN, dir_);
        for (const auto& e : fs::directory_iterator(dir_ / "atlas")) {
            if (e.path().extension() != ".json") continue;
            std::ifstream f(e.path());
            // With exceptions turned off, a broken index comes back as a discarded value and is
            // skipped; its sprites then show up as missing in the tests.
            const nlohmann::json index = nlohmann::json::parse(f, nullptr, false);
            if (index.is_discarded()) continue;
            const auto png = readBytes(e.path().parent_path() / index.value("image", ""));
            // A page that is missing or too short to hold its dimensions counts as 0 by 0, so the
            // sprites on it fail the bounds check instead of causing a read past the end.
            const int w = png.size() > 24 ? static_cast<int>(be32(png, 16)) : 0;
            const int h = png.size() > 24 ? static_cast<int>(be32(png, 20)) : 0;
            for (const auto& [name, s] : index["sprites"].items()) {
                // Sprites of all pages share one map keyed by name. If two pages carry the same
                // name, the page read later replaces both the entry and its page size, which keeps
                // the two maps in step.
                sprites_[name] = s;
                pageSize_[name] = {w, h};
            }
            const auto half = readBytes(e.path().parent_path() / index.value("halfImage", ""));
            halfPages_[e.path().filename().string()] = {
                {w, h},
                {half.size() > 24 ? static_cast<int>(be32(half, 16)) : 0,
                 half.size() > 24 ? static_cast<int>(be32(half, 20)) : 0}};
        }
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // A missing file and broken JSON both come back as a discarded value, so callers test
    // is_discarded() before they look inside.
    static nlohmann::json skeleton(std::string_view name) {
        std::ifstream f(dir_ / "skeleton" / (std::string(name) + ".json"));
        return nlohmann::json::parse(f, nullptr, false);
    }

    static inline fs::path dir_;
    static inline bool artOk_ = false;
    static inline bool soundOk_ = false;
    static inline std::map<std::string, nlohmann::json> sprites_;
    static inline std::map<std::string, std::pair<int, int>> pageSize_;
    // Per index: the page's size and its half-size file's size.
    static inline std::map<std::string, std::pair<std::pair<int, int>, std::pair<int, int>>>
        halfPages_;
};

// Each run gets an empty folder, so the second cannot pick up anything the first one wrote. Equal
// file counts, together with each name of the first run being found in the second, prove that both
// runs wrote the same set of files.
TEST(GeneratorDeterminism, TwoRunsWriteTheSameBytes) {
    const fs::path a = freshDir("run_a");
    const fs::path b = freshDir("run_b");
    for (const fs::path& d : {a, b}) {
        ASSERT_TRUE(runGenerator(DEVOUR_ARTGEN, d));
        ASSERT_TRUE(runGenerator(DEVOUR_SOUNDGEN, d));
    }
    const auto first = allFiles(a);
    const auto second = allFiles(b);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not two whole
        // byte arrays.
        EXPECT_TRUE(bytes == it->second) << name << " differs between runs";
    }
    fs::remove_all(a);
    fs::remove_all(b);
}

// Without --out the generator must report failure through its exit status. Its output is sent to
// /dev/null to keep the test log readable.
TEST(GeneratorDeterminism, MissingOutputFolderArgumentFails) {
    const std::string cmd = std::string("\"") + DEVOUR_ARTGEN + "\" > /dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

TEST_F(GeneratedAssets, EveryWavIsWellFormedAudibleAndBelowFullScale) {
    ASSERT_TRUE(soundOk_);
    for (std::string_view name : kSoundNames) {
        SCOPED_TRACE(std::string(name));
        const fs::path p = dir_ / "AudioClip" / (std::string(name) + ".wav");
        ASSERT_TRUE(fs::exists(p));
        const Wav w = parseWav(readBytes(p));
        ASSERT_TRUE(w.ok) << w.why;
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        EXPECT_TRUE(w.channels == 1 || w.channels == 2);
        ASSERT_FALSE(w.samples.empty());
        int peak = 0;
        // Widened to int before abs, because -32768 has no positive counterpart in 16 bits.
        for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The upper limit is 31128.65, so a peak of 31128 passes and 31129 fails. The lower one is
        // an integer division, 8191, so a peak must reach 8192, about a quarter of full scale.
        EXPECT_LT(peak, 32767 * 0.95) << "clips at full scale";
        EXPECT_GT(peak, 32767 / 4) << "nearly silent";
    }
}

TEST_F(GeneratedAssets, TunesHaveLoopLengthsAndEffectsAreShort) {
    ASSERT_TRUE(soundOk_);
    auto seconds = [&](std::string_view name) {
        const Wav w = parseWav(readBytes(dir_ / "AudioClip" / (std::string(name) + ".wav")));
        // The samples are interleaved, so they are divided by the channels before the rate:
        // 2646000 stereo samples at 44100 Hz last 30 s. A file that cannot be parsed gives -1,
        // which fails the lower bound of each check below.
        return w.ok ? static_cast<double>(w.samples.size()) / w.channels / w.rate : -1.0;
    };
    const double home = seconds("HomePageBGM");
    EXPECT_GE(home, 15.0);
    EXPECT_LE(home, 30.0);
    for (std::string_view tune : devour::assets::kLoopingTunes)
        EXPECT_GE(seconds(tune), 10.0) << tune;
    for (std::string_view effect : {"button", "exp", "tunshi2", "1", "12", "hurt"}) {
        EXPECT_GT(seconds(effect), 0.05) << effect;
        EXPECT_LT(seconds(effect), 1.0) << effect;
    }
}

TEST_F(GeneratedAssets, EveryRequiredSpriteExistsInsideItsPage) {
    ASSERT_TRUE(artOk_);
    // Fixed sprites and monster icons come from two lists but obey the same rules, so they are
    // joined and checked in one loop.
    std::vector<std::string_view> required(devour::assets::kSprites.begin(),
                                           devour::assets::kSprites.end());
    required.insert(required.end(), devour::assets::kMonsterIcons.begin(),
                    devour::assets::kMonsterIcons.end());
    for (std::string_view name : required) {
        SCOPED_TRACE(std::string(name));
        auto it = sprites_.find(std::string(name));
        ASSERT_NE(it, sprites_.end()) << "missing sprite";
        const auto& s = it->second;
        const auto [pw, ph] = pageSize_[std::string(name)];
        EXPECT_GE(s["x"].get<int>(), 0);
        EXPECT_GE(s["y"].get<int>(), 0);
        EXPECT_GT(s["w"].get<int>(), 0);
        EXPECT_GT(s["h"].get<int>(), 0);
        // The right and bottom edges may touch the page's border but not cross it: on a page 1024
        // wide, x = 1000 with w = 24 passes and w = 25 fails.
        EXPECT_LE(s["x"].get<int>() + s["w"].get<int>(), pw);
        EXPECT_LE(s["y"].get<int>() + s["h"].get<int>(), ph);
    }
}

TEST_F(GeneratedAssets, EveryPageHasAHalfSizeFileOfHalfItsSize) {
    ASSERT_TRUE(artOk_);
    // An empty map would let the loop below pass without checking a single page.
    ASSERT_FALSE(halfPages_.empty());
    for (const auto& [index, sizes] : halfPages_) {
        const auto [full, half] = sizes;
        // Needed because an unreadable page and an unreadable half file are both recorded as 0,
        // and (0 + 1) / 2 is 0 too, so the comparison below would pass.
        EXPECT_GT(full.first, 0) << index;
        // Odd sizes round up: 1023 and 1024 both halve to 512.
        EXPECT_EQ(half.first, (full.first + 1) / 2) << index;
        EXPECT_EQ(half.second, (full.second + 1) / 2) << index;
    }
}

// Checks the references inside each skeleton: bones to parents, slots to bones and sprites,
// animations to bones. All names come from the shared asset lists, so a renamed animation or
// sprite is noticed here before a screen asks for it.
TEST_F(GeneratedAssets, SkeletonsAreConsistentAndCarryTheirAnimations) {
    ASSERT_TRUE(artOk_);
    using namespace devour::assets;
    std::vector<std::pair<std::string_view, std::vector<std::string_view>>> wanted;
    for (std::string_view m : kMonsterSkeletons)
        wanted.push_back(
            {m, {kWalkAnimation, kIdleAnimation, kWalkerWalkAnimation, kWalkerIdleAnimation}});
    wanted.push_back({kEffectSkeleton, {kEffectUpAnimation, kEffectDieAnimation}});
    wanted.push_back({kBossWarningSkeleton, {kBossWarningAnimation}});
    wanted.push_back({kMeteorSkeleton, {kMeteorAnimation}});
    for (const auto& [name, animations] : wanted) {
        SCOPED_TRACE(std::string(name));
        const nlohmann::json sk = skeleton(name);
        ASSERT_FALSE(sk.is_discarded()) << "missing or unreadable skeleton";
        std::set<std::string> bones;
        // The set grows while the bones are walked, so a parent is found only if it was listed
        // earlier. That order lets a reader resolve parents in a single pass.
        for (const auto& b : sk["bones"]) {
            if (b.contains("parent")) {
                EXPECT_TRUE(bones.count(b["parent"].get<std::string>()))
                    << b["name"] << " listed before its parent";
            }
            bones.insert(b["name"].get<std::string>());
        }
        for (const auto& s : sk["slots"]) {
            EXPECT_TRUE(bones.count(s["bone"].get<std::string>())) << s["name"];
            // A null display means the slot shows nothing at first, so there is no sprite to look
            // up.
            if (!s["display"].is_null()) {
                EXPECT_TRUE(sprites_.count(s["display"].get<std::string>())) << s["display"];
            }
        }
        for (std::string_view anim : animations) {
            ASSERT_TRUE(sk["animations"].contains(std::string(anim))) << anim;
            const auto& a = sk["animations"][std::string(anim)];
            EXPECT_GT(a["duration"].get<double>(), 0);
            for (const auto& [bone, timelines] : a["bones"].items()) {
                EXPECT_TRUE(bones.count(bone)) << anim << " animates unknown bone " << bone;
                for (const auto& [kind, keys] : timelines.items()) {
                    // Starting below zero lets the first key sit at time 0. Keys may share a time
                    // but may not go backwards.
                    double last = -1;
                    for (const auto& k : keys) {
                        EXPECT_GE(k["time"].get<double>(), last) << bone << " " << kind;
                        // The small margin absorbs rounding when the last key sits exactly on the
                        // animation's end.
                        EXPECT_LE(k["time"].get<double>(), a["duration"].get<double>() + 1e-6);
                        last = k["time"].get<double>();
                    }
                }
            }
        }
    }
}

TEST_F(GeneratedAssets, MonstersHaveBodyHeadFaceAndLimbsAndLoopBothAnimations) {
    ASSERT_TRUE(artOk_);
    for (std::string_view name : devour::assets::kMonsterSkeletons) {
        SCOPED_TRACE(std::string(name));
        const nlohmann::json sk = skeleton(name);
        ASSERT_FALSE(sk.is_discarded());
        std::set<std::string> slots;
        for (const auto& s : sk["slots"]) slots.insert(s["name"].get<std::string>());
        for (const char* part : {"body", "head", "eyes", "mouth"})
            EXPECT_TRUE(slots.count(part)) << part;
        // One complete pair is enough, legs or arms; a front leg with a back arm does not count.
        const bool limbs = (slots.count("leg_front") && slots.count("leg_back")) ||
                           (slots.count("arm_front") && slots.count("arm_back"));
        EXPECT_TRUE(limbs);
        for (std::string_view anim :
             {devour::assets::kWalkAnimation, devour::assets::kIdleAnimation}) {
            // A play count of 0 stands for endless looping.
            EXPECT_EQ(sk["animations"][std::string(anim)]["playCount"].get<int>(), 0) << anim;
        }
        // The walk swings limbs: some limb rotation changes over the cycle.
        const auto& walkBones =
            sk["animations"][std::string(devour::assets::kWalkAnimation)]["bones"];
        bool swings = false;
        for (const char* limb : {"leg_front", "leg_back", "arm_front", "arm_back"}) {
            // A monster may have just one of the two pairs, so a limb without a rotation track is
            // passed over and not failed.
            if (!walkBones.contains(limb) || !walkBones[limb].contains("rotate")) continue;
            double lo = 1e9, hi = -1e9;
            for (const auto& k : walkBones[limb]["rotate"]) {
                lo = std::min(lo, k["value"].get<double>());
                hi = std::max(hi, k["value"].get<double>());
            }
            // Keys at -12 and 12 span 24 degrees and count as a swing. A track with no keys leaves
            // `lo` above `hi`, so the difference is negative and does not count.
            swings = swings || hi - lo >= 20;
        }
        EXPECT_TRUE(swings);
    }
}

TEST_F(GeneratedAssets, TheDesktopIconComesInEachSizeWithATransparentCorner) {
    ASSERT_TRUE(artOk_);
    for (const unsigned size : {48u, 128u, 256u}) {
        const auto png = readBytes(dir_ / "icons" / ("devour_" + std::to_string(size) + ".png"));
        ASSERT_GT(png.size(), 24u) << size;
        // Compared from the second byte, since a PNG signature begins with a byte that is not
        // text.
        EXPECT_EQ(std::string(png.data() + 1, 3), "PNG") << size;
        EXPECT_EQ(be32(png, 16), size);
        EXPECT_EQ(be32(png, 20), size);
        // Byte 25 of a PNG is the colour type in its header, right after the bit depth; 6 means
        // colour with an alpha channel.
        EXPECT_EQ(static_cast<int>(png[25]), 6) << "RGBA, so the rounded corners stay see-through";
    }
}

TEST_F(GeneratedAssets, ContactSheetIsWritten) {
    ASSERT_TRUE(artOk_);
    const auto png = readBytes(dir_ / "contact_sheet.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.data() + 1, 3), "PNG");
    EXPECT_GT(be32(png, 16), 1000u);
}

}  // namespace
