#pragma once
// Downloads pictures over http and https (libcurl) on a worker thread of its own, decodes them
// with SDL2_image and keeps each as a PNG in a cache folder that the renderer reads like any
// atlas page. The frame never waits: Fetch only queues, TakeFinished only takes what is done.
//
//   engine.Use<PictureDownloads>().SetBackend(std::make_unique<HttpPictureBackend>());
//
// Guards, because the addresses come from outside: only http and https (also across
// redirects, at most three), a whole-transfer timeout, a cap on the bytes received, and a
// picture size read from the file's header before decoding (PNG, JPEG, GIF, WebP only, each
// with its own decoder: see PictureFile), so a small file cannot unpack into a huge picture.
// A decode that takes longer than decodeSeconds is abandoned, so the worker goes on and stops
// when asked. Pictures are kept in a fresh private folder (0700) under the user's cache
// folder, written as new files only; the folder is removed when the backend goes away, and a
// transfer still running then is cut short. Folders left by runs that crashed are swept.
//
// libcurl is opened by the worker when the first picture is asked for, not linked: the game's
// start does not wait for it and the dozen libraries it brings. Without it (not installed),
// every download fails with that reason.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "runtime/render/PictureBackend.h"

struct SDL_Surface;

namespace devour {

struct HttpPictureDesc {
    std::string cacheFolder;  // empty: a fresh private folder in the user's cache folder
    long timeoutSeconds = 15;
    long connectTimeoutSeconds = 5;
    size_t maxBytes = size_t{4} << 20;
    int maxSide = 4096;
    double decodeSeconds = 10;
};

class HttpPictureBackend : public PictureBackend {
  public:
    explicit HttpPictureBackend(HttpPictureDesc desc = {});
    ~HttpPictureBackend() override;
    HttpPictureBackend(const HttpPictureBackend&) = delete;
    HttpPictureBackend& operator=(const HttpPictureBackend&) = delete;

    void Fetch(uint32_t ticket, const std::string& url) override;
    bool TakeFinished(PictureArrival& out) override;

    const std::string& cacheFolder() const { return desc_.cacheFolder; }

  private:
    void Work();
    PictureArrival Download(uint32_t ticket, const std::string& url);
    bool Transfer(const std::string& url, std::string& body, std::string& error);
    bool Decode(std::string body, uint32_t ticket, PictureArrival& out);
    static bool SavePrivatePng(SDL_Surface* surface, const std::string& path, std::string& error);

    struct Curl;  // the functions of libcurl, opened by the worker
    HttpPictureDesc desc_;
    std::string cacheError_;      // why there is no cache folder
    int cacheClaim_ = -1;         // held while the folder is ours (MakePrivateFolder)
    std::unique_ptr<Curl> curl_;  // touched by the worker only
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<uint32_t, std::string>> jobs_;  // guarded by mutex_
    std::deque<PictureArrival> finished_;                // guarded by mutex_
    std::atomic<bool> stop_{false};
    std::thread worker_;  // started by the first Fetch
};

}  // namespace devour
