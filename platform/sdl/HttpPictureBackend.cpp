#include "platform/sdl/HttpPictureBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/sdl/SharedLibrary.h"
#include "runtime/render/PictureDownloads.h"

namespace devour {

namespace {

uint32_t Big16(const unsigned char* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}
uint32_t Big32(const unsigned char* p) {
    return (Big16(p) << 16) | Big16(p + 2);
}
uint32_t Little16(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8);
}
uint32_t Little24(const unsigned char* p) {
    return Little16(p) | (uint32_t{p[2]} << 16);
}

bool JpegSize(const unsigned char* d, size_t n, uint32_t& w, uint32_t& h) {
    size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return false;
        const unsigned char marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        const uint32_t length = Big16(d + i + 2);
        if (length < 2) return false;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > n) return false;
            h = Big16(d + i + 5);
            w = Big16(d + i + 7);
            return true;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // image data before any frame
        i += 2 + length;
    }
    return false;
}

bool WebpSize(const unsigned char* d, size_t n, uint32_t& w, uint32_t& h) {
    if (n < 30 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WEBP", 4) != 0)
        return false;
    if (std::memcmp(d + 12, "VP8 ", 4) == 0) {
        w = Little16(d + 26) & 0x3FFF;
        h = Little16(d + 28) & 0x3FFF;
        return true;
    }
    if (std::memcmp(d + 12, "VP8L", 4) == 0 && d[20] == 0x2F) {
        const uint32_t bits = Little24(d + 21) | (uint32_t{d[24]} << 24);
        w = 1 + (bits & 0x3FFF);
        h = 1 + ((bits >> 14) & 0x3FFF);
        return true;
    }
    if (std::memcmp(d + 12, "VP8X", 4) == 0) {
        w = 1 + Little24(d + 24);
        h = 1 + Little24(d + 27);
        return true;
    }
    return false;
}

struct Body {
    std::string* data;
    size_t cap;
    bool overflow = false;
};

size_t OnData(char* ptr, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body->data->size() + bytes > body->cap) {
        body->overflow = true;
        return 0;  // ends the transfer
    }
    body->data->append(ptr, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

std::string DefaultCacheFolder() {
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return (tmp / ("devour-pictures-" + std::to_string(::getpid()))).string();
}

}  // namespace

struct HttpPictureBackend::Curl {
    std::unique_ptr<SharedLibrary> library;
    bool started = false;
    std::string error;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;

    // Opens the library once; false (with the reason kept) when it or a function is missing.
    bool Open() {
        if (library) return started;
        library = std::make_unique<SharedLibrary>(
            std::initializer_list<const char*>{"libcurl.so.4", "libcurl.so"});
        SharedLibrary& lib = *library;
        lib.Load(global_init, "curl_global_init");
        lib.Load(easy_init, "curl_easy_init");
        lib.Load(easy_setopt, "curl_easy_setopt");
        lib.Load(easy_perform, "curl_easy_perform");
        lib.Load(easy_getinfo, "curl_easy_getinfo");
        lib.Load(easy_cleanup, "curl_easy_cleanup");
        lib.Load(easy_strerror, "curl_easy_strerror");
        if (!lib.ok())
            error = lib.error();
        else if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            error = "libcurl could not be started";
        else
            started = true;
        return started;
    }
};

bool HttpPictureBackend::ReadPictureSize(const unsigned char* d, size_t n, int& width,
                                         int& height) {
    uint32_t w = 0, h = 0;
    bool known = false;
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 24 && std::memcmp(d, kPng, 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0) {
        w = Big32(d + 16);
        h = Big32(d + 20);
        known = true;
    } else if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        known = JpegSize(d, n, w, h);
    } else if (n >= 10 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) {
        w = Little16(d + 6);
        h = Little16(d + 8);
        known = true;
    } else {
        known = WebpSize(d, n, w, h);
    }
    if (!known || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

HttpPictureBackend::HttpPictureBackend(HttpPictureDesc desc)
    : desc_(std::move(desc)), curl_(std::make_unique<Curl>()) {
    if (desc_.cacheFolder.empty()) desc_.cacheFolder = DefaultCacheFolder();
    // Safe to call again; done here, on the main thread, before any worker runs.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
}

HttpPictureBackend::~HttpPictureBackend() {
    stop_ = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    std::error_code ec;
    std::filesystem::remove_all(desc_.cacheFolder, ec);
}

void HttpPictureBackend::Fetch(uint32_t ticket, const std::string& url) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(ticket, url);
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

bool HttpPictureBackend::TakeFinished(PictureArrival& out) {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return false;
    out = std::move(finished_.front());
    finished_.pop_front();
    return true;
}

void HttpPictureBackend::Work() {
    for (;;) {
        std::pair<uint32_t, std::string> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        PictureArrival done = Download(job.first, job.second);
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(done));
    }
}

PictureArrival HttpPictureBackend::Download(uint32_t ticket, const std::string& url) {
    PictureArrival out;
    out.ticket = ticket;
    // Checked again here: this backend may be handed an address by other code.
    if (!PictureDownloads::IsFetchableAddress(url)) {
        out.error = "only http and https addresses are fetched";
        return out;
    }
    std::string body;
    if (!Transfer(url, body, out.error)) return out;
    Decode(body, ticket, out);
    return out;
}

bool HttpPictureBackend::Transfer(const std::string& url, std::string& body, std::string& error) {
    if (!curl_->Open()) {
        error = curl_->error;
        return false;
    }
    const Curl& lib = *curl_;
    CURL* curl = lib.easy_init();
    if (!curl) {
        error = "cannot start a transfer";
        return false;
    }
    Body sink{&body, desc_.maxBytes};
    lib.easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT, desc_.timeoutSeconds);
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, desc_.connectTimeoutSeconds);
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(desc_.maxBytes));
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &stop_);
    lib.easy_setopt(curl, CURLOPT_USERAGENT, "devour");
    const CURLcode result = lib.easy_perform(curl);
    long status = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib.easy_cleanup(curl);
    if (result == CURLE_OK) return true;
    if (result == CURLE_HTTP_RETURNED_ERROR)
        error = "HTTP " + std::to_string(status);
    else if (sink.overflow || result == CURLE_FILESIZE_EXCEEDED)
        error = "larger than " + std::to_string(desc_.maxBytes) + " bytes";
    else
        error = lib.easy_strerror(result);
    return false;
}

bool HttpPictureBackend::Decode(const std::string& body, uint32_t ticket, PictureArrival& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
    int w = 0, h = 0;
    if (!ReadPictureSize(bytes, body.size(), w, h)) {
        out.error = "not a PNG, JPEG, GIF or WebP picture";
        return false;
    }
    if (w > desc_.maxSide || h > desc_.maxSide) {
        out.error = "picture of " + std::to_string(w) + "x" + std::to_string(h) +
                    " is larger than " + std::to_string(desc_.maxSide) + " px a side";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(body.data(), static_cast<int>(body.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        out.error = std::string("cannot decode: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        out.error = std::string("cannot convert: ") + SDL_GetError();
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(desc_.cacheFolder, ec);
    const std::string path = desc_.cacheFolder + "/" + std::to_string(ticket) + ".png";
    const bool saved = IMG_SavePNG(rgba, path.c_str()) == 0;
    out.width = rgba->w;
    out.height = rgba->h;
    SDL_FreeSurface(rgba);
    if (!saved) {
        out.error = "cannot keep the picture in " + path + ": " + IMG_GetError();
        return false;
    }
    out.ok = true;
    out.imagePath = path;
    return true;
}

}  // namespace devour
