/*
 * Downloads pictures on one worker thread and hands them back decoded, with a PNG copy kept in the
 * cache folder. Fetch queues a ticket and an address; Work takes one job at a time through
 * Transfer, which reads the body into memory, and Decode, which runs a helper thread under a time
 * limit; TakeFinished gives the results out. mutex_ guards both queues, while the transfer and the
 * decode wait read stop_ without it, so that shutdown can cut them short. A failure travels the
 * same way as a picture, as an arrival with an error text.
 */
#include "platform/sdl/HttpPictureBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/sdl/CacheFolder.h"
#include "platform/sdl/PictureFile.h"
#include "platform/sdl/SharedLibrary.h"
#include "runtime/NumberText.h"
#include "runtime/render/PictureDownloads.h"

namespace devour {

namespace {

struct Body {
    std::string* data;
    size_t cap;
    bool overflow = false;
};

// Answering fewer bytes than were given makes libcurl fail the transfer. A chunk is kept whole or
// refused whole: with a cap of 100 and 90 held, 10 more fit and 11 end it.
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

// A nonzero answer makes libcurl abort, so a stop need not wait for the transfer's time limit.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// A decode on a thread of its own, so the worker can give up on one that stalls. Shared with
// that thread: an abandoned decode frees its own result when it ends, if it ever does.
struct DecodeJob {
    std::mutex mutex;
    std::condition_variable done;
    std::string body;
    int maxSide = 0;
    bool finished = false;   // guarded by mutex
    bool abandoned = false;  // guarded by mutex
    SDL_Surface* result = nullptr;
    std::string error;
};

// The decode runs without the mutex, so the waiter can time out meanwhile; body and maxSide are
// set before the thread starts and need no lock. The lock then settles who owns the surface:
// either this thread sees abandoned and frees it, or it publishes the result and the waiter frees
// it.
void RunDecode(const std::shared_ptr<DecodeJob>& job) {
    std::string error;
    SDL_Surface* s = PictureFile::Decode(reinterpret_cast<const unsigned char*>(job->body.data()),
                                         job->body.size(), job->maxSide, error);
    // SDL keeps its error text per thread; a thread it did not start must free that itself.
    SDL_TLSCleanup();
    std::lock_guard lock(job->mutex);
    if (job->abandoned) {
        SDL_FreeSurface(s);
        return;
    }
    job->result = s;
    job->error = std::move(error);
    job->finished = true;
    job->done.notify_all();
}

}  // namespace

// The pointers are typed from libcurl's header but filled at run time, so they may be called just
// after Open has answered true.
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
        // A failed attempt is remembered too: library is set by then, so later calls answer false
        // with the same error and do not try again.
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

HttpPictureBackend::HttpPictureBackend(HttpPictureDesc desc)
    : desc_(std::move(desc)), curl_(std::make_unique<Curl>()) {
    // A folder named by the caller is used as it is. If none can be made, construction still
    // succeeds and Decode reports cacheError_ later.
    if (desc_.cacheFolder.empty()) {
        std::string error;
        PrivateFolder folder = MakePrivateFolder(UserCacheFolder(), "pictures", error);
        desc_.cacheFolder = std::move(folder.path);
        cacheClaim_ = folder.claim;
        if (desc_.cacheFolder.empty()) cacheError_ = error;
    }
    // Safe to call again; done here, on the main thread, before any worker runs.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
}

HttpPictureBackend::~HttpPictureBackend() {
    {
        // Under the mutex: set between the worker's check and its wait, the wake-up was lost.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The worker must have ended before its folder is removed. An abandoned decode may still be
    // running, but it holds just its own job, not this object.
    if (worker_.joinable()) worker_.join();
    std::error_code ec;
    if (!desc_.cacheFolder.empty()) std::filesystem::remove_all(desc_.cacheFolder, ec);
    // Closed last, so the folder stays claimed until it is gone and another run does not sweep it
    // meanwhile.
    if (cacheClaim_ >= 0) ::close(cacheClaim_);
}

void HttpPictureBackend::Fetch(uint32_t ticket, const std::string& url) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(ticket, url);
    }
    // The thread starts with the first request. worker_ is tested outside the mutex, so Fetch must
    // not be called from two threads at once.
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

// Gives one result a call and does not wait for a download; a caller repeats it until false to
// drain the queue.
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
            // Stop is tested before the queue is used, so requests still waiting are dropped
            // without an arrival.
            if (stop_) {
                SDL_TLSCleanup();  // SDL's per-thread error text of this thread
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the mutex, so a slow download does not hold up Fetch or TakeFinished.
        PictureArrival done = Download(job.first, job.second);
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(done));
    }
}

PictureArrival HttpPictureBackend::Download(uint32_t ticket, const std::string& url) {
    PictureArrival out;
    // Set first, so that a failure too can be matched to its request.
    out.ticket = ticket;
    // Checked again here: this backend may be handed an address by other code.
    if (!PictureDownloads::IsFetchableAddress(url)) {
        out.error = "only http and https addresses are fetched";
        return out;
    }
    std::string body;
    if (!Transfer(url, body, out.error)) return out;
    // The answer is not needed here: out carries either ok or the error.
    Decode(std::move(body), ticket, out);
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
    // Redirects are followed, and the address check in Download sees just the first address, so
    // their targets need a limit of their own.
    lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT, desc_.timeoutSeconds);
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, desc_.connectTimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which do not suit a program with several
    // threads.
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Turns a status of 400 or more into a failure, so an error page is not decoded as a picture.
    lib.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Refuses a body whose announced size is too large; OnData catches one that announces none.
    // The call is variadic and libcurl reads a curl_off_t here, hence the cast.
    lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(desc_.maxBytes));
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // libcurl calls the progress callback only while NOPROGRESS is 0.
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &stop_);
    lib.easy_setopt(curl, CURLOPT_USERAGENT, "devour");
    const CURLcode result = lib.easy_perform(curl);
    long status = 0;
    // Read before the cleanup, which frees the handle.
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib.easy_cleanup(curl);
    if (result == CURLE_OK) return true;
    // A refusal by OnData comes back as a plain write error, so sink.overflow is what identifies a
    // body that was too large.
    if (result == CURLE_HTTP_RETURNED_ERROR)
        error = "HTTP " + std::to_string(status);
    else if (sink.overflow || result == CURLE_FILESIZE_EXCEEDED)
        error = "larger than " + std::to_string(desc_.maxBytes) + " bytes";
    else
        error = lib.easy_strerror(result);
    return false;
}

bool HttpPictureBackend::Decode(std::string body, uint32_t ticket, PictureArrival& out) {
    if (desc_.cacheFolder.empty()) {
        out.error = "no cache folder for pictures: " + cacheError_;
        return false;
    }
    auto job = std::make_shared<DecodeJob>();
    // The job owns the bytes, so an abandoned decode can go on reading them after this method has
    // returned.
    job->body = std::move(body);
    job->maxSide = desc_.maxSide;
    std::thread([job] { RunDecode(job); }).detach();
    SDL_Surface* rgba = nullptr;
    {
        // Waits in slices, so a stop asked meanwhile is seen at once.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(desc_.decodeSeconds);
        // The destructor notifies wake_, not job->done, so the 20 ms slices are what lets this
        // loop see stop_.
        std::unique_lock lock(job->mutex);
        while (!job->finished && !stop_ && std::chrono::steady_clock::now() < deadline)
            job->done.wait_for(lock, std::chrono::milliseconds(20));
        // Past the limit counts even when the decode ended in the last moment, so a limit
        // means the same however the threads were scheduled.
        const bool late = std::chrono::steady_clock::now() >= deadline;
        // With a limit of 2 s, a decode that finished at 1.99 s but is looked at only at 2.01 s is
        // refused.
        if (!job->finished || late) {
            if (job->finished) {
                SDL_FreeSurface(job->result);  // ended late: its result is ours to free
                job->result = nullptr;
            } else {
                // Set under the job's mutex, so RunDecode finds it when it comes to publish and
                // frees the surface itself.
                job->abandoned = true;
            }
            out.error = stop_ && !job->finished
                            ? std::string("stopped while decoding")
                            : "decoding took longer than " +
                                  NumberText::General7(static_cast<float>(desc_.decodeSeconds)) +
                                  " s; abandoned";
            return false;
        }
        rgba = job->result;
        if (!rgba) {
            out.error = job->error;
            return false;
        }
    }
    // Ticket 7 is kept as 7.png. SavePrivatePng refuses a name that exists, so a ticket must not
    // repeat while its file is there.
    const std::string path = desc_.cacheFolder + "/" + std::to_string(ticket) + ".png";
    std::string error;
    const bool saved = SavePrivatePng(rgba, path, error);
    out.width = rgba->w;
    out.height = rgba->h;
    // Handed over decoded, so the renderer does not decode the kept file again on its thread.
    auto pixels = std::make_shared<DecodedPicture>();
    pixels->width = rgba->w;
    pixels->height = rgba->h;
    pixels->rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    // Copied row by row because the surface's pitch may be larger than its pixels need, while the
    // result is packed: at a width of 3, row 2 starts at byte 24.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            pixels->rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    // The save and the copy were the last readers, and both outcomes below pass through here, so
    // one free is enough.
    SDL_FreeSurface(rgba);
    if (saved) out.pixels = std::move(pixels);
    if (!saved) {
        out.error = "cannot keep the picture in " + path + ": " + error;
        return false;
    }
    out.ok = true;
    out.imagePath = path;
    return true;
}

// A new file only: never through a link, never over a file that is there.
bool HttpPictureBackend::SavePrivatePng(SDL_Surface* surface, const std::string& path,
                                        std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Ownership moves from fd to file to rw. Each failure closes whichever holds the descriptor at
    // that point, then unlinks the name so that no partial file stays.
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    // SDL_TRUE makes closing rw close the file as well; if rw is not made, the file is still ours
    // to close.
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        error = SDL_GetError();
        std::fclose(file);
        ::unlink(path.c_str());
        return false;
    }
    // The 1 has rw closed on failure as well as on success, so just the name is left to remove.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = IMG_GetError();
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace devour
