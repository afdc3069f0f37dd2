/*
 * Turns web addresses and shipped file names into one-sprite atlas pages, tracked by tickets.
 * Download and LoadShipped both take a slot in `tickets_` through Finished; a download that must
 * be fetched starts as Pending and goes to the backend under the same id. Step collects results in
 * the Input phase and Arrive settles the matching slot, adding the sprite and recording the
 * address in `downloaded_`, which answers later requests for it. `outstanding_` equals the number
 * of Pending slots, released ones included, and decides whether the backend is polled.
 */
#include "runtime/render/PictureDownloads.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/assets/Assets.h"
#include "runtime/render/SpriteAtlas.h"

namespace devour {

namespace {

// sprite() returns a reference, so an unknown ticket needs an empty text that outlives the call.
const std::string kNoSprite;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool HasBlankOrControl(std::string_view text) {
    for (char c : text) {
        // Where char is signed, bytes above 0x7f would be negative and count as control characters
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return true;
    }
    return false;
}

// Long addresses from outside are cut in log lines: the first 200 characters, then "...".
constexpr size_t kLoggedLength = 200;
std::string_view Cut(std::string_view text) {
    return text.substr(0, kLoggedLength);
}
// Logged right after Cut of the same text; exactly 200 characters are shown whole, without dots.
std::string_view More(std::string_view text) {
    return text.size() > kLoggedLength ? "..." : "";
}

// Reads four bytes, which the caller must have checked are there: 00 00 01 00 gives 256. Each of
// the first three is widened before its shift, as a high byte shifted by 24 would not fit an int.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

// `width` and `height` are written only on success, `error` only on failure.
bool PictureDownloads::ReadPngSize(const AssetSource& source, const std::string& path, int& width,
                                   int& height, std::string& error) {
    const std::optional<AssetBytes> file = source.Map(path);
    if (!file) {
        error = "cannot open";
        return false;
    }
    const std::span<const unsigned char> head = file->bytes();
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first because the others read into the head: 8 signature bytes, 4 of
    // chunk length, the chunk type at 12, then width at 16 and height at 20, which end at byte 24.
    if (head.size() < 24 ||
        !std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
        std::string_view(reinterpret_cast<const char*>(head.data() + 12), 4) != "IHDR") {
        error = "not a PNG file";
        return false;
    }
    const uint32_t w = BigEndian32(head.data() + 16);
    const uint32_t h = BigEndian32(head.data() + 20);
    constexpr uint32_t kMaxSide = 16384;
    // Checked while still unsigned: a side of 0x80000000 would turn negative as an int.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        error = "unusable picture size";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

PictureDownloads::PictureDownloads(Engine& engine) : engine_(engine) {
    // Slots with room for usual addresses and sprite names, so taking a ticket allocates nothing.
    tickets_.resize(kTicketsAtOnce);
    for (Entry& entry : tickets_) {
        entry.url.reserve(kAddressRoom);
        entry.sprite.reserve(kSpriteNameRoom);
    }
}
PictureDownloads::~PictureDownloads() = default;

// The assignment destroys the old backend first, so none of its fetches can be collected any more.
// Its pending tickets are then settled here, or they would stay Pending with nothing left to
// answer them.
void PictureDownloads::SetBackend(std::unique_ptr<PictureBackend> backend) {
    backend_ = std::move(backend);
    if (outstanding_ == 0) return;
    outstanding_ = 0;
    for (Entry& entry : tickets_) {
        if (entry.id == 0 || entry.status != PictureStatus::Pending) continue;
        // Nobody holds this ticket any more, so its slot is freed without a warning.
        if (entry.released) {
            Free(entry);
            continue;
        }
        entry.status = PictureStatus::Failed;
        engine_.log().Warning("picture download dropped (downloader replaced): {0}{1}",
                              Cut(entry.url), More(entry.url));
    }
}

PictureDownloads::Entry* PictureDownloads::Find(uint32_t id) {
    // Free slots carry id 0, so without this test an empty ticket would match one of them. The
    // pointer returned holds only until `tickets_` grows.
    if (id == 0) return nullptr;
    for (Entry& entry : tickets_)
        if (entry.id == id) return &entry;
    return nullptr;
}

const PictureDownloads::Entry* PictureDownloads::Find(uint32_t id) const {
    return const_cast<PictureDownloads*>(this)->Find(id);
}

// clear() keeps the texts' capacity for the next ticket. The status may stay as it is, since a
// slot with id 0 is never found and Finished sets it anew.
void PictureDownloads::Free(Entry& entry) {
    entry.id = 0;
    entry.released = false;
    entry.url.clear();
    entry.sprite.clear();
}

bool PictureDownloads::IsFetchableAddress(std::string_view url) {
    if (url.size() > kMaxAddressLength || HasBlankOrControl(url)) return false;
    std::string_view rest;
    if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // A host must follow the scheme ("http:///etc/passwd" has none).
    return !rest.empty() && rest.front() != '/' && rest.front() != '\\' && rest.front() != '?' &&
           rest.front() != '#';
}

// ".." is refused anywhere in the name, so "a..b" fails too; a colon is refused because it can
// name a drive on Windows.
bool PictureDownloads::IsPlainFileName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           !HasBlankOrControl(name) && name.find(':') == std::string_view::npos;
}

// Makes every ticket, pending ones included. Ids count up instead of following the slot, so an old
// ticket does not match the slot's next user. Growing `tickets_` may move the slots, so no Entry
// pointer may be kept across this call.
PictureTicket PictureDownloads::Finished(PictureStatus status, std::string_view url,
                                         std::string_view sprite) {
    const PictureTicket t{nextTicket_++};
    Entry* entry = nullptr;
    for (Entry& e : tickets_)
        if (e.id == 0) {
            entry = &e;
            break;
        }
    if (!entry) {
        // More tickets held at once than made at the start: the new slot gets the same room.
        entry = &tickets_.emplace_back();
        entry->url.reserve(kAddressRoom);
        entry->sprite.reserve(kSpriteNameRoom);
    }
    entry->id = t.id;
    entry->status = status;
    entry->url.assign(url);
    entry->sprite.assign(sprite);
    entry->released = false;
    return t;
}

// The order matters: a kept address is answered even without a backend, and only an address that
// passed the check reaches Fetch.
PictureTicket PictureDownloads::Download(std::string_view url) {
    if (!IsFetchableAddress(url)) {
        engine_.log().Warning("picture address refused (only http and https are fetched): {0}{1}",
                              Cut(url), More(url));
        return Finished(PictureStatus::Failed, url, {});
    }
    if (const std::string* sprite = DownloadedSprite(url))
        return Finished(PictureStatus::Ready, url, *sprite);
    if (!backend_) {
        engine_.log().Warning("no picture downloader: {0}{1}", Cut(url), More(url));
        return Finished(PictureStatus::Failed, url, {});
    }
    // The slot must exist before Fetch, as Arrive finds it by id and drops results it cannot
    // match.
    const PictureTicket t = Finished(PictureStatus::Pending, url, {});
    ++outstanding_;
    backend_->Fetch(t.id, Find(t.id)->url);
    return t;
}

// Works synchronously: the ticket returned is already Ready or Failed, so it never counts in
// `outstanding_`.
PictureTicket PictureDownloads::LoadShipped(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) {
        engine_.log().Warning("picture name refused (a plain file name is needed): {0}{1}",
                              Cut(fileName), More(fileName));
        return Finished(PictureStatus::Failed, fileName, {});
    }
    shippedName_.assign(kShippedPrefix).append(fileName);
    SpriteAtlas& atlas = engine_.Use<SpriteAtlas>();
    // The atlas serves as the cache here: "btn_bg" is looked up as "shipped/btn_bg", and a second
    // request reads no file.
    if (atlas.Find(shippedName_)) return Finished(PictureStatus::Ready, fileName, shippedName_);
    // A copy to move into AddSprite, so `shippedName_` keeps its room.
    std::string name = shippedName_;
    if (atlas.assetDir().empty()) {
        engine_.log().Warning("no assets folder for the picture " + std::string(fileName));
        return Finished(PictureStatus::Failed, std::string(fileName), {});
    }
    std::string path = atlas.assetDir() + "/" + std::string(fileName) + ".png";
    int w = 0, h = 0;
    std::string error;
    if (!ReadPngSize(engine_.Use<Assets>().source(), path, w, h, error)) {
        engine_.log().Warning("cannot load the picture " + path + ": " + error);
        return Finished(PictureStatus::Failed, std::string(fileName), {});
    }
    return Finished(PictureStatus::Ready, std::string(fileName),
                    AddSprite(std::move(name), std::move(path), w, h));
}

// Counts from the slots in use, not from the vector's size: with 3 in use, 4 made and `count` 5,
// it grows to 8 and slots 3 to 7 get room.
void PictureDownloads::Reserve(size_t count) {
    engine_.Use<SpriteAtlas>().Reserve(count, kSpriteNameRoom);
    if (downloaded_.size() >= downloadedCount_ + count) return;
    downloaded_.resize(downloadedCount_ + count);
    for (size_t i = downloadedCount_; i < downloaded_.size(); ++i) {
        downloaded_[i].url.reserve(kAddressRoom);
        downloaded_[i].sprite.reserve(kSpriteNameRoom);
    }
}

// Addresses are compared byte for byte, so a different spelling is fetched separately. The pointer
// holds only until `downloaded_` grows.
const std::string* PictureDownloads::DownloadedSprite(std::string_view url) const {
    for (size_t i = 0; i < downloadedCount_; ++i)
        if (downloaded_[i].url == url) return &downloaded_[i].sprite;
    return nullptr;
}

// Gives the picture a page of its own, with one sprite covering all of it and its pivot in the
// centre.
std::string PictureDownloads::AddSprite(std::string name, std::string imagePath, int width,
                                        int height, std::shared_ptr<const DecodedPicture> pixels) {
    SpriteAtlas& atlas = engine_.Use<SpriteAtlas>();
    const int page = atlas.AddPage(AtlasPage{.imagePath = std::move(imagePath),
                                             .jsonPath = {},
                                             .usedW = width,
                                             .usedH = height,
                                             .pixels = std::move(pixels)});
    SpriteInfo info;
    // Copied, not moved, because the name is also the return value.
    info.name = name;
    info.page = page;
    info.w = width;
    info.h = height;
    info.pivotX = info.pivotY = 0.5f;
    atlas.AddSprite(std::move(info));
    return name;
}

// A ticket released while pending still has its slot, but reads as Unknown like one that was
// freed.
PictureStatus PictureDownloads::status(PictureTicket ticket) const {
    const Entry* entry = Find(ticket.id);
    return !entry || entry->released ? PictureStatus::Unknown : entry->status;
}

// The reference points into the ticket's slot: Release of a settled ticket clears it, so use or
// copy the name first.
const std::string& PictureDownloads::sprite(PictureTicket ticket) const {
    const Entry* entry = Find(ticket.id);
    return entry ? entry->sprite : kNoSprite;
}

// A pending slot has to stay: Arrive needs its address to keep the picture and its id to count the
// fetch as ended. Unknown and already freed tickets are ignored.
void PictureDownloads::Release(PictureTicket ticket) {
    Entry* entry = Find(ticket.id);
    if (!entry) return;
    if (entry->status == PictureStatus::Pending)
        entry->released = true;
    else
        Free(*entry);
}

void PictureDownloads::Step(FramePhase phase, Engine&) {
    // The loop below takes all results that are waiting, not one per frame, and stops early once
    // nothing is outstanding.
    if (phase != FramePhase::Input || outstanding_ == 0 || !backend_) return;
    while (outstanding_ > 0 && backend_->TakeFinished(arrival_)) Arrive(arrival_);
}

void PictureDownloads::Arrive(PictureArrival& arrival) {
    Entry* found = Find(arrival.ticket);
    // Results for unknown or already settled tickets are dropped before the count changes, so
    // `outstanding_` keeps matching the pending slots.
    if (!found || found->status != PictureStatus::Pending) return;
    --outstanding_;
    Entry& entry = *found;
    // A result without a positive size counts as failed even if the backend reports success.
    // Failures are not recorded in `downloaded_`, so asking again fetches again.
    if (!arrival.ok || arrival.width <= 0 || arrival.height <= 0) {
        engine_.log().Warning(
            "picture download failed: {0}{1}: {2}", Cut(entry.url), More(entry.url),
            arrival.ok ? std::string_view("empty picture") : std::string_view(arrival.error));
        entry.status = PictureStatus::Failed;
    } else if (const std::string* known = DownloadedSprite(entry.url)) {
        // Two requests for one address: the first picture serves both.
        entry.sprite.assign(std::string_view(*known));  // a copy-assignment may drop the room
        entry.status = PictureStatus::Ready;
    } else {
        // The counter moves only for new pictures, giving "download/1", "download/2" and so on.
        std::string name = std::string(kDownloadedPrefix) + std::to_string(nextPicture_++);
        const std::string sprite =
            AddSprite(std::move(name), std::move(arrival.imagePath), arrival.width, arrival.height,
                      std::move(arrival.pixels));
        // Copied into the slot's own room: a text moved in would take it from later tickets.
        entry.sprite.assign(std::string_view(sprite));
        // Slots made by Reserve are used up first; the vector grows only when none is left.
        if (downloadedCount_ == downloaded_.size()) downloaded_.emplace_back();
        Downloaded& kept = downloaded_[downloadedCount_++];
        kept.url.assign(entry.url);
        kept.sprite.assign(entry.sprite);
        entry.status = PictureStatus::Ready;
    }
    // Comes last, so a picture whose ticket was released is still kept for later requests.
    if (entry.released) Free(entry);
}

}  // namespace devour
