// Picture downloads over a real socket: a small HTTP server on the loopback interface serves
// a picture, a too large body, a picture whose header claims a huge size, a text, a missing
// page and a redirect to a local file.
#include "platform/sdl/HttpPictureBackend.h"
#include "platform/sdl/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>

using namespace devour;

namespace {

// Answers one request per connection on a single thread. The map goes from an exact path to the
// complete raw reply, status line and headers included, so a test can serve malformed or
// misleading answers byte for byte.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::map<std::string, std::string> responses)
        : responses_(std::move(responses)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the system picks a free one; getsockname
        // then reads it back for Url.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len);
        ::listen(fd_, 8);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, since Serve uses the listening socket at once.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The flag is raised and the thread joined before the socket is closed, so Serve cannot
        // poll a closed descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 50 ms timeout bounds how long an idle server takes to notice stop_; a timeout or
            // an error goes back to that check.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buf[1024];
            // A request may arrive in several pieces, so reading goes on to the blank line that
            // ends the headers, or until the client hangs up.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // Takes the text between the first two spaces: in "GET /ok.png HTTP/1.1" start is 4
            // and the next space is at 11, which gives the 7 characters of "/ok.png".
            const size_t start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            auto it = responses_.find(path);
            // Any path not in the map gets a 404; the tests use /missing.png for this.
            const std::string reply = it != responses_.end()
                                          ? it->second
                                          : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::map<std::string, std::string> responses_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Content-Length comes from the string's size, so bodies holding zero bytes are sent whole.
std::string Ok(const std::string& body, const char* type = "application/octet-stream") {
    return std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string PngBytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    // A file of this process's own: the tests run side by side.
    const auto path = std::filesystem::temp_directory_path() /
                      ("devour_http_picture_test-" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// Waits (without a time goal) for the backend's answer to one fetch.
PictureArrival Await(HttpPictureBackend& backend) {
    PictureArrival a;
    // After 20 seconds the arrival is returned as it was built, so a lost answer shows up in the
    // caller's expectations instead of blocking the run.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!backend.TakeFinished(a) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return a;
}

// Small hostile pictures: each passed the old header check and then hung or blew up the decoder.
const std::string kPngHeader(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\x1f\x15\xc4\x89",
    33);
// 41 bytes: a text chunk claiming a megabyte that is not there sent the decoder into a loop.
const std::string kEndlessPng = kPngHeader + std::string("\x00\x10\x00\x00tEXt", 8);
// 29 bytes: a 1x1 screen whose one frame says 16000x16000 (a 1 GB decode).
const std::string kHugeFrameGif(
    "GIF89a\x01\x00\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x80\x3e\x80\x3e\x00\x02\x02\x4c"
    "\x01\x00\x3b",
    29);
// A JPEG start with a 16x16 frame, then an SVG of 20000x20000 that content sniffing decoded.
const std::string kSvgInJpeg =
    std::string(
        "\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03"
        "\x11\x01",
        21) +
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"20000\">"
    "<rect width=\"20000\" height=\"20000\" fill=\"red\"/></svg>";

// Runs `step` on a thread of its own and fails (ending the test program: the step's thread
// cannot be taken back) when it does not return within a minute.
void FinishesSoon(const std::function<void()>& step, const char* what) {
    // Written by the step's thread and polled by this one, hence atomic. The step must include the
    // destruction of what it tests if a hang there is to count.
    std::atomic<bool> done{false};
    std::thread t([&] {
        step();
        done = true;
    });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!done) {
        ADD_FAILURE() << what << " did not finish";
        // _Exit does not flush stdio buffers, so the failure message is pushed out first. It also
        // skips destructors; destroying the thread while it is still joinable would call
        // std::terminate.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    t.join();
}

class HttpPictureBackendTest : public ::testing::Test {
  protected:
    HttpPictureBackendTest() {
        // A proxy set for the machine must not take the loopback requests.
        ::setenv("no_proxy", "127.0.0.1", 1);
        ::setenv("NO_PROXY", "127.0.0.1", 1);
        // The picture cache goes to the user's cache folder: a folder of this test's own.
        cacheHome = std::filesystem::temp_directory_path() /
                    ("devour-cache-test-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, so each test starts with
        // an empty cache home.
        std::filesystem::remove_all(cacheHome);
        std::filesystem::create_directories(cacheHome);
        ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
        png = PngBytes(24, 12);
        // The 33 bytes are the 8-byte signature and the 25-byte IHDR chunk. Width sits at bytes 16
        // to 19 and height at 20 to 23, high byte first: 00 01 11 70 is 65536 + 4464 = 70000. The
        // chunk's checksum is left as it was, yet the answer expected for this picture is about
        // its size.
        std::string huge = png.substr(0, 33);  // a header that claims 70000 x 70000
        huge[16] = 0, huge[17] = 1, huge[18] = 0x11, huge[19] = 0x70;
        huge[20] = 0, huge[21] = 1, huge[22] = 0x11, huge[23] = 0x70;
        server = std::make_unique<LoopbackServer>(std::map<std::string, std::string>{
            {"/ok.png", Ok(png, "image/png")},
            {"/big.png", Ok(png + std::string(4000, 'x'), "image/png")},
            {"/huge.png", Ok(huge, "image/png")},
            {"/text", Ok("hello, not a picture", "text/plain")},
            {"/endless.png", Ok(kEndlessPng, "image/png")},
            {"/frame.gif", Ok(kHugeFrameGif, "image/gif")},
            {"/svg.jpg", Ok(kSvgInJpeg, "image/jpeg")},
            {"/redirect",
             "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n"
             "Content-Length: 0\r\n\r\n"},
        });
    }

    ~HttpPictureBackendTest() override {
        ::unsetenv("XDG_CACHE_HOME");
        // The test's own backends are gone by now, as they live in the test body; what remains is
        // removed without throwing.
        std::error_code ec;
        std::filesystem::remove_all(cacheHome, ec);
    }

    std::filesystem::path cacheHome;
    std::string png;
    std::unique_ptr<LoopbackServer> server;
};

TEST_F(HttpPictureBackendTest, APictureIsDecodedAndKeptAsAPngUntilTheBackendGoes) {
    std::string folder;
    {
        HttpPictureBackend backend;
        // Copied out so that the path can still be checked after the backend is destroyed at the
        // end of the block.
        folder = backend.cacheFolder();
        backend.Fetch(7, server->Url("/ok.png"));
        const PictureArrival a = Await(backend);
        ASSERT_TRUE(a.ok) << a.error;
        EXPECT_EQ(a.ticket, 7u);
        EXPECT_EQ(a.width, 24);
        EXPECT_EQ(a.height, 12);
        // Loaded while the backend lives, because its destructor removes the folder and the
        // picture with it.
        SDL_Surface* kept = IMG_Load(a.imagePath.c_str());
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->w, 24);
        SDL_FreeSurface(kept);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(HttpPictureBackendTest, UnsafeOrUnusableAnswersFailWithAReason) {
    HttpPictureDesc desc;
    // Measured from the real picture, so the limit holds whatever size the encoder gives: /big.png
    // is 4000 bytes longer than png and so 3000 over the limit, while the other bodies fit.
    desc.maxBytes = png.size() + 1000;
    // One backend takes every case in turn, so a failed fetch must also leave the worker able to
    // serve the next.
    HttpPictureBackend backend(desc);
    struct Case {
        std::string url;
        std::string reason;
    };
    // Each reason names the check that has to refuse the answer; failing for some other cause does
    // not pass.
    const Case cases[] = {
        {"file:///etc/hostname", "only http and https addresses are fetched"},
        {server->Url("/big.png"), "larger than"},
        {server->Url("/huge.png"), "larger than 4096 px a side"},
        {server->Url("/text"), "not a PNG, JPEG, GIF or WebP picture"},
        {server->Url("/endless.png"), "chunks run past its end"},
        {server->Url("/frame.gif"), "16000x16000 is larger than 4096 px a side"},
        {server->Url("/svg.jpg"), "cannot decode"},
        {server->Url("/missing.png"), "HTTP 404"},
        {server->Url("/redirect"), "Unsupported protocol"},
    };
    for (const Case& c : cases) {
        backend.Fetch(1, c.url);
        // Each answer is taken before the next fetch starts, which matters because all of them use
        // ticket 1.
        const PictureArrival a = Await(backend);
        EXPECT_FALSE(a.ok) << c.url;
        EXPECT_FALSE(a.error.empty()) << c.url;
        EXPECT_NE(a.error.find(c.reason), std::string::npos) << c.url << ": " << a.error;
    }
}

TEST_F(HttpPictureBackendTest, PicturesAreKeptInAFreshPrivateFolderOfTheUserCache) {
    namespace fs = std::filesystem;
    // Both are alive at once in the same process, so a folder name built from the process id alone
    // would not pass.
    HttpPictureBackend first, second;
    EXPECT_NE(first.cacheFolder(), second.cacheFolder()) << "made fresh, never shared";
    for (const HttpPictureBackend* b : {&first, &second}) {
        const fs::path folder = b->cacheFolder();
        EXPECT_EQ(folder.parent_path(), cacheHome / "devour");
        // Masked to the permission bits, the mode must be exactly 0700: full access for the owner
        // and none for group or others.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    first.Fetch(3, server->Url("/ok.png"));
    const PictureArrival a = Await(first);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(fs::path(a.imagePath).parent_path(), fs::path(first.cacheFolder()));
}

TEST_F(HttpPictureBackendTest, ALinkInPlaceOfTheCacheFolderIsRefused) {
    namespace fs = std::filesystem;
    const fs::path elsewhere = cacheHome / "elsewhere";
    fs::create_directories(elsewhere);
    // The link has to be in place before the backend is built, since the folder is already settled
    // when the constructor returns.
    fs::create_directory_symlink(elsewhere, cacheHome / "devour");
    HttpPictureBackend backend;
    EXPECT_TRUE(backend.cacheFolder().empty());
    // A backend without a folder still answers a fetch, and its error gives the reason the folder
    // was refused.
    backend.Fetch(1, server->Url("/ok.png"));
    const PictureArrival a = Await(backend);
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.error.find("link"), std::string::npos) << a.error;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing written through the link";
}

// A decode past its time limit is given up (here every decode is), and the worker goes on
// and stops when the backend goes.
TEST_F(HttpPictureBackendTest, ADecodePastItsTimeLimitIsAbandonedAndTheWorkerStillStops) {
    // The backend lives inside the step, so its destructor, which has to stop the worker, falls
    // within the one-minute limit too.
    FinishesSoon(
        [&] {
            HttpPictureDesc desc;
            desc.decodeSeconds = 0;
            HttpPictureBackend backend(desc);
            backend.Fetch(1, server->Url("/ok.png"));
            const PictureArrival a = Await(backend);
            EXPECT_FALSE(a.ok);
            EXPECT_NE(a.error.find("abandoned"), std::string::npos) << a.error;
        },
        "a backend with an abandoned decode");
}

// The stop once went unseen when it came between the worker's check and its wait.
TEST_F(HttpPictureBackendTest, TheWorkerStopsWhenTheBackendGoesAtAnyMoment) {
    FinishesSoon(
        [&] {
            // Odd rounds destroy the backend straight after Fetch, even ones after the answer, and
            // every third round fetches the missing page. Rounds 0 to 3 already cover all four
            // pairings: missing and awaited, picture not awaited, picture awaited, missing not
            // awaited. Repeating them varies the moment at which the stop reaches the worker.
            for (int round = 0; round < 60; ++round) {
                HttpPictureBackend backend;
                backend.Fetch(1, server->Url(round % 3 == 0 ? "/missing.png" : "/ok.png"));
                if (round % 2 == 0) Await(backend);
            }
        },
        "stopping the worker");
}

TEST(HttpPictureSize, HeadersOfEachFormat) {
    // The size follows the six signature bytes, low byte first: 40 01 is 0x0140 = 320 wide and F0
    // 00 is 240 high.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 0x40, 0x01, 0xF0, 0x00};
    // The first segment (FF E0) has length 4, counting its own two length bytes, and must be
    // stepped over to reach the frame header at FF C0. There the height comes before the width,
    // high byte first: 01 2C is 300 and 02 58 is 600.
    const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF,
                                  0xC0, 0x00, 0x11, 0x08, 0x01, 0x2C, 0x02, 0x58, 0x03};
    unsigned char webp[30] = {'R', 'I', 'F', 'F', 0,   0,   0,   0,
                              'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
    webp[24] = 99;  // width - 1, little-endian, 24 bits
    // The height is stored the same way, less one: 49 stands for 50.
    webp[27] = 49;
    int w = 0, h = 0;
    PictureHeader p;
    ASSERT_TRUE(PictureFile::ReadHeader(gif, sizeof gif, p));
    w = p.width, h = p.height;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    ASSERT_TRUE(PictureFile::ReadHeader(jpeg, sizeof jpeg, p));
    w = p.width, h = p.height;
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 300);
    ASSERT_TRUE(PictureFile::ReadHeader(webp, sizeof webp, p));
    w = p.width, h = p.height;
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    // Long enough to hold a signature, but not one of the accepted formats.
    const unsigned char bmp[] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(PictureFile::ReadHeader(bmp, sizeof bmp, p));
    // Six bytes end inside the first segment, before any frame header, so there is no size to
    // report and reading must stop at the given length.
    EXPECT_FALSE(PictureFile::ReadHeader(jpeg, 6, p)) << "cut short";
}

}  // namespace
