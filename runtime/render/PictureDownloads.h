#pragma once
// Pictures from outside the app turned into sprites: downloads from web addresses the host
// hands over, and pictures shipped in the assets folder, named by plain file name.
//
//   PictureDownloads& pictures = engine.Use<PictureDownloads>();
//   PictureTicket t = pictures.Download("https://example.org/ad.jpg");
//   ... each frame: if (pictures.status(t) == PictureStatus::Ready)
//   image.SetSprite(pictures.sprite(t)); pictures.Release(t);
//
// Only http:// and https:// addresses are fetched; anything else (file paths, file://, other
// schemes) is refused with a warning and its ticket fails at once. Shipped pictures are loaded
// only by a plain name ("btn_bg" reads <assets>/btn_bg.png): names with "/", "\" or ".." are
// refused. Nothing blocks a frame: the backend fetches elsewhere and results are taken in
// the Input phase; with nothing outstanding that step does no work. A downloaded address is
// kept as a sprite for the run, so asking again for it is ready at once. Without a backend
// every download fails with a warning.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/render/PictureBackend.h"

namespace devour {

class AssetSource;
class Engine;

struct PictureTicket {
    uint32_t id = 0;  // 0: none
    explicit operator bool() const { return id != 0; }
    bool operator==(const PictureTicket&) const = default;
};

enum class PictureStatus : uint8_t { Unknown, Pending, Ready, Failed };

class PictureDownloads : public EngineSystem {
  public:
    static constexpr std::string_view kDownloadedPrefix = "download/";
    static constexpr std::string_view kShippedPrefix = "shipped/";
    static constexpr size_t kMaxAddressLength = 2048;

    explicit PictureDownloads(Engine& engine);
    ~PictureDownloads() override;
    PictureDownloads(const PictureDownloads&) = delete;
    PictureDownloads& operator=(const PictureDownloads&) = delete;

    // Replaces the backend (null: none). Fetches still outstanding with the old one fail.
    void SetBackend(std::unique_ptr<PictureBackend> backend);
    PictureBackend* backend() const { return backend_.get(); }

    // An http:// or https:// address with a host and no blanks or control characters.
    static bool IsFetchableAddress(std::string_view url);
    // A file name without folders: no "/", "\", ".." or control characters, not empty.
    static bool IsPlainFileName(std::string_view name);
    // A PNG's size from its header chunk, without decoding it; false with the reason.
    static bool ReadPngSize(const AssetSource& source, const std::string& path, int& width,
                            int& height, std::string& error);

    // Room for `count` more downloaded pictures (their sprites, pages and kept addresses), so
    // their arrival in play takes nothing from the heap.
    void Reserve(size_t count);

    PictureTicket Download(std::string_view url);
    // <assets>/<fileName>.png, read at once (only its header: the renderer decodes it).
    PictureTicket LoadShipped(std::string_view fileName);

    PictureStatus status(PictureTicket ticket) const;
    // The sprite's name once Ready, else empty.
    const std::string& sprite(PictureTicket ticket) const;
    // Forgets the ticket; a fetch still outstanding finishes into the cache.
    void Release(PictureTicket ticket);
    int outstandingFetches() const { return outstanding_; }

    void Step(FramePhase phase, Engine& engine) override;

  private:
    // Slots made up front, with room for their texts (more are made when needed).
    static constexpr size_t kTicketsAtOnce = 8;
    static constexpr size_t kAddressRoom = 256;
    static constexpr size_t kSpriteNameRoom = 48;

    // A ticket's slot; a released one keeps its texts' room for the next ticket.
    struct Entry {
        uint32_t id = 0;  // 0: free
        PictureStatus status = PictureStatus::Pending;
        std::string url;
        std::string sprite;
        bool released = false;  // pending when released: dropped once its fetch ends
    };
    PictureTicket Finished(PictureStatus status, std::string_view url, std::string_view sprite);
    Entry* Find(uint32_t id);
    const Entry* Find(uint32_t id) const;
    void Free(Entry& entry);
    void Arrive(PictureArrival& arrival);
    std::string AddSprite(std::string name, std::string imagePath, int width, int height,
                          std::shared_ptr<const DecodedPicture> pixels = nullptr);
    // The sprite of a downloaded address, or null.
    const std::string* DownloadedSprite(std::string_view url) const;

    Engine& engine_;
    std::unique_ptr<PictureBackend> backend_;
    std::vector<Entry> tickets_;  // slots, searched by id (a handful are held at once)
    // Each downloaded address and its sprite: the first `downloadedCount_` are in use, the
    // rest keep room for the next (a handful per run, searched in order).
    struct Downloaded {
        std::string url;
        std::string sprite;
    };
    std::vector<Downloaded> downloaded_;
    size_t downloadedCount_ = 0;
    std::string shippedName_;  // LoadShipped's sprite name, built in kept room
    uint32_t nextTicket_ = 1;
    uint32_t nextPicture_ = 1;
    int outstanding_ = 0;
    PictureArrival arrival_;  // reused, so taking results allocates only for their texts
};

}  // namespace devour
