/*
 * Follows pictures from a request to a sprite in the atlas, using a backend that never touches the
 * network. Download checks the address and returns a ticket; the test then plays the server with
 * Succeed or Fail, and the next Engine::Frame takes the result and settles the ticket's status.
 * Shipped pictures skip the backend and the frame: they are read at once from the folder the atlas
 * last loaded. The log is captured because refusals and failures are checked by their messages.
 */
#include "runtime/render/PictureDownloads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/headless/HeadlessPictureBackend.h"
#include "runtime/Engine.h"
#include "runtime/render/SpriteAtlas.h"

namespace devour {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PictureDownloadsTest : public ::testing::Test {
  protected:
    PictureDownloadsTest() {
        engine.log().SetEcho(false);
        engine.log().SetCapture(true);
        auto owned = std::make_unique<HeadlessPictureBackend>();
        // Kept before ownership moves to the service, so that tests can inspect requests and
        // answer them. It may be used only while the service still holds this backend.
        backend = owned.get();
        pictures().SetBackend(std::move(owned));
    }
    PictureDownloads& pictures() { return engine.Use<PictureDownloads>(); }

    Engine engine;
    HeadlessPictureBackend* backend = nullptr;
};

TEST_F(PictureDownloadsTest, OnlyWebAddressesWithAHostAreFetched) {
    struct Case {
        const char* url;
        bool fetched;
    };
    // Accepted addresses need an http or https scheme in either letter case, a host, and no spaces
    // or line breaks. Three slashes in a row leave the host empty, so that entry is refused
    // although its scheme is right.
    const Case cases[] = {
        {"https://cdn.test/ad.jpg", true},
        {"http://cdn.test/ad.jpg?x=1", true},
        {"HTTPS://CDN.TEST/AD.JPG", true},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"../assets/secret.png", false},
        {"ftp://cdn.test/ad.jpg", false},
        {"data:image/png;base64,iVBORw0KGgo=", false},
        {"javascript:alert(1)", false},
        {"http:///etc/passwd", false},
        {"https://cdn.test/a b.jpg", false},
        {"https://cdn.test/a\n.jpg", false},
        {"httpx://cdn.test/a.jpg", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Both records are emptied for each case, so the request count and the refusal message can
        // only come from the address under test.
        backend->requests.clear();
        engine.log().ClearCaptured();
        const PictureTicket t = pictures().Download(c.url);
        EXPECT_EQ(backend->requests.size(), c.fetched ? 1u : 0u) << c.url;
        // No frame runs here: a refusal settles the ticket at once, while an accepted address
        // stays pending because nothing has answered it.
        EXPECT_EQ(pictures().status(t), c.fetched ? PictureStatus::Pending : PictureStatus::Failed)
            << c.url;
        if (!c.fetched) {
            EXPECT_TRUE(engine.log().Contains(
                std::string("picture address refused (only http and https are fetched): ") + c.url))
                << c.url;
        }
    }
}

TEST_F(PictureDownloadsTest, ADownloadBecomesACentredSpriteAtTheNextFrameAndIsKept) {
    const PictureTicket t = pictures().Download("https://cdn.test/ad.jpg");
    engine.Frame(0.02f);
    EXPECT_EQ(pictures().status(t), PictureStatus::Pending) << "nothing arrived";
    ASSERT_TRUE(backend->Succeed("https://cdn.test/ad.jpg", 640, 320));
    // The backend has already answered, but the status must not change between frames; only the
    // next Frame moves the result over.
    EXPECT_EQ(pictures().status(t), PictureStatus::Pending) << "taken at the next frame";
    engine.Frame(0.02f);
    ASSERT_EQ(pictures().status(t), PictureStatus::Ready);
    // The ticket leads to a sprite, the sprite to its atlas entry, and the entry's page index to
    // the page that names the downloaded image. A pivot of 0.5 on both axes is the picture's
    // centre.
    const SpriteInfo* info = engine.Use<SpriteAtlas>().Find(pictures().sprite(t));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->w, 640);
    EXPECT_EQ(info->h, 320);
    EXPECT_FLOAT_EQ(info->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(info->pivotY, 0.5f);
    EXPECT_EQ(engine.Use<SpriteAtlas>().pages()[static_cast<size_t>(info->page)].imagePath,
              "headless:https://cdn.test/ad.jpg");

    const PictureTicket again = pictures().Download("https://cdn.test/ad.jpg");
    EXPECT_EQ(pictures().status(again), PictureStatus::Ready) << "the address is kept";
    EXPECT_EQ(pictures().sprite(again), pictures().sprite(t));
    // Still the one request from the first download: the repeated address got a new ticket for the
    // same sprite without reaching the backend.
    EXPECT_EQ(backend->requests.size(), 1u);
    EXPECT_EQ(pictures().outstandingFetches(), 0);
}

TEST_F(PictureDownloadsTest, AFailedDownloadIsLoggedAndAReleasedOneIsForgotten) {
    const PictureTicket failed = pictures().Download("https://cdn.test/missing.jpg");
    const PictureTicket released = pictures().Download("https://cdn.test/late.jpg");
    // Released before any answer exists. This forgets the ticket but does not stop the fetch,
    // whose result is still taken at the frame below and kept under its address.
    pictures().Release(released);
    backend->Fail("https://cdn.test/missing.jpg", "HTTP 404");
    backend->Succeed("https://cdn.test/late.jpg", 10, 10);
    engine.Frame(0.02f);
    EXPECT_EQ(pictures().status(failed), PictureStatus::Failed);
    EXPECT_TRUE(
        engine.log().Contains("picture download failed: https://cdn.test/missing.jpg: HTTP 404"));
    EXPECT_EQ(pictures().status(released), PictureStatus::Unknown);
    // Both fetches are counted off, the failed one and the one whose ticket was already gone.
    EXPECT_EQ(pictures().outstandingFetches(), 0);
    // What arrived for the released ticket still serves the next request.
    EXPECT_EQ(pictures().status(pictures().Download("https://cdn.test/late.jpg")),
              PictureStatus::Ready);
}

TEST_F(PictureDownloadsTest, WithoutABackendEveryDownloadFails) {
    pictures().SetBackend(nullptr);
    const PictureTicket t = pictures().Download("https://cdn.test/ad.jpg");
    // Fails immediately, without waiting for a frame, since there is nothing that could ever
    // answer.
    EXPECT_EQ(pictures().status(t), PictureStatus::Failed);
    EXPECT_TRUE(engine.log().Contains("no picture downloader: https://cdn.test/ad.jpg"));
}

TEST_F(PictureDownloadsTest, ShippedPicturesAreReadOnlyByAPlainNameFromTheAssetsFolder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "devour-picture-downloads-test";
    fs::create_directories(dir / "inner");
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0,
                                 0,    13,  'I', 'H', 'D',  'R',  0,    0,    0, 200,
                                 0,    0,   0,   80,  8,    6,    0,    0,    0};
    for (const char* name : {"btn_bg.png", "inner/deep.png"}) {
        // Closed at the end of each pass, so the bytes are on disk before anything reads the file.
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png), sizeof png);
    }
    std::ofstream(dir / "notpng.png") << "hello, this is not a picture at all";
    // Makes inner the folder that shipped names are looked up in; btn_bg.png lies one level above
    // it.
    engine.Use<SpriteAtlas>().LoadFolder((dir / "inner").string(), engine.log());

    struct Case {
        const char* name;
        PictureStatus status;
    };
    // Names come without their extension. The entry "../btn_bg" points at a file that really
    // exists, so its failure comes from refusing the name, not from a missing file; "absent" is a
    // proper name with no file behind it.
    const Case cases[] = {
        {"deep", PictureStatus::Ready},       {"../btn_bg", PictureStatus::Failed},
        {"..", PictureStatus::Failed},        {"sub/deep", PictureStatus::Failed},
        {"sub\\deep", PictureStatus::Failed}, {"C:deep", PictureStatus::Failed},
        {"", PictureStatus::Failed},          {"absent", PictureStatus::Failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictures().status(pictures().LoadShipped(c.name)), c.status) << c.name;
    EXPECT_TRUE(
        engine.log().Contains("picture name refused (a plain file name is needed): ../btn_bg"));

    // Loading the parent folder moves the lookup there, so the picture refused above through a
    // path is now found by its plain name.
    engine.Use<SpriteAtlas>().LoadFolder(dir.string(), engine.log());
    // The file exists under a picture's name, but its content is plain text, so the name alone is
    // not enough.
    EXPECT_EQ(pictures().status(pictures().LoadShipped("notpng")), PictureStatus::Failed);
    const PictureTicket t = pictures().LoadShipped("btn_bg");
    ASSERT_EQ(pictures().status(t), PictureStatus::Ready);
    const SpriteInfo* info = engine.Use<SpriteAtlas>().Find(pictures().sprite(t));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->w, 200);
    EXPECT_EQ(info->h, 80);
    EXPECT_THAT(backend->requests, IsEmpty()) << "local files are never fetched";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace devour
