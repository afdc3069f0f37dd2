/*
 * Drives the simulated picture host with small PNG heads written to a temporary folder and checks
 * each arrival it hands back. The fixture makes the folder, its two pictures and a quiet engine,
 * and removes the folder afterwards. Files are served under names, fetched by address with a
 * ticket, and taken back in turn. Pictures that load, one whose file is absent, an unknown name
 * and a foreign address all pass through the same queue.
 */
#include "platform/hosts/SimulatedAdPictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Engine.h"

namespace devour {
namespace {

namespace fs = std::filesystem;

// The first 24 bytes of a PNG: all a size read looks at.
void WritePngHead(const fs::path& path, uint32_t width, uint32_t height) {
    // The length is given because the literal holds zero bytes, which would end it early: 8
    // signature bytes, 4 of chunk length and 4 of chunk type make 16.
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Most significant byte first, as PNG stores numbers: 300 becomes 00 00 01 2c. Two sizes of 4
    // bytes bring the head to 24.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) head += static_cast<char>((v >> shift) & 0xff);
    std::ofstream(path, std::ios::binary) << head;
}

class SimulatedAdPicturesTest : public ::testing::Test {
  protected:
    SimulatedAdPicturesTest() {
        engine.log().SetEcho(false);
        fs::create_directories(dir);
        WritePngHead(dir / "wide.png", 300, 100);
        WritePngHead(dir / "tall.png", 20, 90);
    }
    ~SimulatedAdPicturesTest() override { fs::remove_all(dir); }

    std::string Address(std::string_view name) const {
        return std::string(SimulatedAdPictures::kAddress).append(name);
    }

    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("devour-ad-pictures-" + std::to_string(::getpid()));
    Engine engine;
};

// Answers come one frame later, oldest first, however many wait (more than it keeps ready),
// and each picture's size is the one read when it was served.
TEST_F(SimulatedAdPicturesTest, AnswersEveryFetchInOrderWithTheSizeReadWhenServed) {
    SimulatedAdPictures pictures(engine, nullptr);
    pictures.Serve("wide.png", (dir / "wide.png").string());
    pictures.Serve("tall.png", (dir / "tall.png").string());
    pictures.Serve("gone.png", (dir / "gone.png").string());
    fs::remove(dir / "wide.png");  // read already

    struct Case {
        std::string url;
        bool ok;
        int width, height;
        std::string path;
    };
    const Case cases[] = {
        {Address("wide.png"), true, 300, 100, (dir / "wide.png").string()},
        {Address("tall.png"), true, 20, 90, (dir / "tall.png").string()},
        {Address("gone.png"), false, 0, 0, ""},
        {Address("unknown.png"), false, 0, 0, ""},
        {"https://elsewhere.test/x.png", false, 0, 0, ""},
        {Address("tall.png"), true, 20, 90, (dir / "tall.png").string()},
        {Address("wide.png"), true, 300, 100, (dir / "wide.png").string()},
    };
    // Reused for every take, so a failed answer must also clear the size and path left by the
    // picture before it.
    PictureArrival out;
    // All fetched before any is taken, then each taken between fetches.
    for (bool interleaved : {false, true}) {
        // The second round numbers its tickets from 100, so an answer left over from the first
        // round, numbered 1 to 7, could not pass for one of its own.
        uint32_t ticket = interleaved ? 100 : 1;
        uint32_t next = ticket;
        size_t taken = 0;
        auto take = [&] {
            ASSERT_TRUE(pictures.TakeFinished(out));
            const Case& c = cases[taken++];
            EXPECT_EQ(out.ticket, next++) << c.url;
            EXPECT_EQ(out.ok, c.ok) << c.url;
            EXPECT_EQ(out.width, c.width) << c.url;
            EXPECT_EQ(out.height, c.height) << c.url;
            EXPECT_EQ(out.imagePath, c.path) << c.url;
            EXPECT_EQ(out.error.empty(), c.ok) << c.url << ": " << out.error;
        };
        for (const Case& c : cases) {
            pictures.Fetch(ticket++, c.url);
            // Taking after every second fetch gives 3 takes during the loop; the other 4 of the 7
            // answers are drained below.
            if (interleaved && ticket % 2 == 0) take();
        }
        while (taken < std::size(cases)) take();
        EXPECT_FALSE(pictures.TakeFinished(out));
    }
}

}  // namespace
}  // namespace devour
