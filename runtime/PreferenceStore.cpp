/*
 * Keeps integer, float and string values under text keys in memory and stores them as one small
 * JSON file. SetFolder must come first, as it picks the file and loads it; with no folder, values
 * live in memory and Save succeeds without writing. Setters and deletions mark the store dirty,
 * and Save or the destructor then writes the whole file, not single keys. Loading sorts failures
 * into two kinds: an unreadable file blocks later saves, while a damaged one is renamed aside so
 * that saving can go on. Map nodes and text buffers are kept and reused, so repeated changes and
 * saves allocate little.
 */
#include "runtime/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "runtime/Engine.h"
#include "runtime/Json.h"
#include "runtime/Log.h"
#include "runtime/NumberText.h"
#include "runtime/Utf8.h"

namespace devour {

namespace {
// Both writers store this number and LoadText demands exactly it, so raising it makes existing
// files count as damaged and be set aside.
constexpr int kFormatVersion = 1;
// Settings and progress take about a kilobyte of text.
constexpr size_t kTextRoom = 8192;

bool WriteAll(int fd, const std::string& text) {
    // write may take only part of the text: if 4096 of 5000 bytes go out, the next call starts at
    // offset 4096 with 904 left. A signal that interrupts the call before anything is written just
    // repeats it.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename durable: the folder's entry is synced as well as the file.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is ignored: the rename has already happened, so the save itself stands.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files of saves that were killed half-way. Only old ones: a young one may belong to
// another instance saving right now.
void RemoveStaleTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Has to match the start of the names Save builds for its temporary files, or leftovers are
    // not found.
    const std::string prefix = std::string(PreferenceStore::kFileName) + ".tmp";
    const auto now = fs::file_time_type::clock::now();
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !entry.is_regular_file(ec)) continue;
        const auto written = entry.last_write_time(ec);
        // A file written 10 seconds ago stays and one of 90 seconds goes. A time stamp in the
        // future gives a negative age, so that file stays too.
        if (!ec && now - written > std::chrono::minutes(1)) fs::remove(entry.path(), ec);
    }
}

// Widening a float to double is exact, so FloatFromJson gets the same float back when it narrows
// the number again.
Json FloatToJson(float v) {
    if (std::isfinite(v)) return static_cast<double>(v);
    return NumberText::General7(v);  // JSON has no NaN or infinity
}

// The text the JSON library writes for a key or a text (valid UTF-8): quotes, the escapes it
// uses, control characters as \u00xx.
void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // Unsigned, because the bytes of a multi-byte UTF-8 character could be negative as plain
        // char and would then pass the test for control characters below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                    out.append(escaped, sizeof escaped);
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void AppendInt(std::string& out, int value) {
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
    // and its error needs no check.
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// A float as FloatToJson stores it: finite ones as the library prints their double (its own
// shortest round-trip digits), the others as their text.
void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        AppendQuoted(out, NumberText::General7(value));
        return;
    }
    char digits[64];
    out.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits,
                                                  static_cast<double>(value)));
}

// Reads back both forms FloatToJson makes: a number, whole ones included, or a text such as "NaN".
// Nullopt makes LoadText reject the file.
std::optional<float> FloatFromJson(const Json& j) {
    if (j.is_number()) {
        const double d = j.get<double>();
        // Checked before the cast, since converting a double beyond float's range is undefined. A
        // stored 1e39 is refused here.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return std::nullopt;
        return static_cast<float>(d);
    }
    if (j.is_string()) return NumberText::ParseFloat(j.get<std::string>());
    return std::nullopt;
}
}  // namespace

PreferenceStore::PreferenceStore(Engine& engine) : PreferenceStore(engine.log()) {
    clock_ = &engine.clock();
}

PreferenceStore::PreferenceStore(Log& log)
    : log_(&log), self_(std::make_shared<PreferenceStore* const>(this)) {
    spareNodes_.reserve(kSpareNodes);
    std::map<std::string, Entry, std::less<>> made;
    // Each round inserts an entry and takes its node out again, which leaves the map empty so that
    // the same blank key can go in next time. EntryFor later fills these nodes instead of
    // allocating new ones.
    while (spareNodes_.size() < kSpareNodes) {
        made.emplace(std::string(), Entry{});
        spareNodes_.push_back(made.extract(made.begin()));
    }
}

PreferenceStore::~PreferenceStore() {
    // The runtime's flush at exit: whatever was set and not yet saved reaches the file.
    if (dirty_ && !folder_.empty()) Save();
}

// Starts over for another folder: values held in memory, including unsaved ones, are dropped, so
// call Save first to keep them. False means nothing was loaded, which is also the result when no
// file exists yet.
bool PreferenceStore::SetFolder(const std::string& folder) {
    folder_ = folder;
    path_ = folder.empty() ? std::string() : (std::filesystem::path(folder) / kFileName).string();
    // Room for what saves write, so the saves made in play find it there.
    temp_.reserve(path_.size() + 16);
    text_.reserve(kTextRoom);
    entries_.clear();
    dirty_ = false;
    readFailed_ = false;
    return Load();
}

// Every false result leaves the store empty, but what Save may do next differs. A missing file can
// be created, an unreadable one sets readFailed_ and is left alone, and a damaged or oversized one
// is moved away first.
bool PreferenceStore::Load() {
    const std::string& path = path_;
    if (path.empty()) return false;
    RemoveStaleTemporaries(folder_);
    // Non-blocking, so a FIFO put in the file's place cannot hang the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // No file yet is the normal first start, so it is neither logged nor a bar to saving.
        if (errno == ENOENT) return false;
        readFailed_ = true;
        log_->Error("Preference file " + path + " cannot be opened (" + std::strerror(errno) +
                    "); starting empty and not saving over it");
        return false;
    }
    struct stat st {};
    std::string text;
    // Asks about the open descriptor, not the path, so the file checked is the one read. The
    // regular-file test turns away a FIFO that the non-blocking open let through.
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool tooLarge = read && static_cast<uint64_t>(st.st_size) > kMaxFileBytes;
    if (read && !tooLarge) {
        // One byte more than the cap, in case the file grew since fstat.
        text.resize(kMaxFileBytes + 1);
        size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) read = false;
            // Zero is the end of the file; a negative result has just been recorded as a failure.
            if (n <= 0) break;
            got += static_cast<size_t>(n);
            // A full buffer holds one byte more than the cap, which is enough for the size check
            // further down to reject the file.
            if (got == text.size()) break;
        }
        text.resize(got);
    }
    ::close(fd);
    if (!read) {
        readFailed_ = true;
        log_->Error("Preference file " + path +
                    " cannot be read; starting empty and not saving over it");
        return false;
    }
    if (tooLarge || text.size() > kMaxFileBytes) {
        SetAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return false;
    }
    std::string reason;
    if (!LoadText(text, &reason)) {
        SetAside(reason);
        return false;
    }
    return true;
}

// All or nothing: entries are gathered in a separate map and taken over only once every one has
// passed, so a failure leaves the store empty rather than half filled. The reason pointer may be
// null.
bool PreferenceStore::LoadText(std::string_view text, std::string* reason) {
    entries_.clear();
    dirty_ = false;
    auto fail = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    // One bad byte in a text should cost that text, not every setting and the best score.
    const bool validUtf8 = Utf8::IsValid(text);
    // The false argument turns exceptions off; bad JSON comes back as a discarded value instead.
    const Json root = validUtf8 ? Json::parse(text, nullptr, false)
                                : Json::parse(Utf8::Repair(text), nullptr, false);
    if (root.is_discarded()) return fail("not valid JSON, possibly cut short");
    const auto version = root.is_object() ? root.find("version") : root.end();
    // The order matters: indexing a const object with a key it lacks is undefined, so contains has
    // to be asked before root["keys"] is used.
    if (!root.is_object() || !root.contains("keys") || !root["keys"].is_object() ||
        version == root.end() || !version->is_number_integer() ||
        version->get<int64_t>() != kFormatVersion)
        return fail("not a preference file of this version");
    std::map<std::string, Entry, std::less<>> loaded;
    for (const auto& [key, value] : root["keys"].items()) {
        if (!value.is_object()) return fail("bad entry for key " + key);
        // Every slot is optional. An entry with none is still kept, so HasKey gives the same
        // answer after a reload.
        Entry e;
        if (auto it = value.find("int"); it != value.end()) {
            // The parser keeps non-negative integers as unsigned, so each signedness gets its own
            // range test. 3000000000 is above 2147483647 and fails here instead of wrapping to a
            // negative int.
            const bool fits =
                it->is_number_unsigned()
                    ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                    : it->is_number_integer() &&
                          it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                          it->get<int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) return fail("bad int for key " + key);
            e.intValue = static_cast<int>(it->get<int64_t>());
        }
        if (auto it = value.find("float"); it != value.end()) {
            e.floatValue = FloatFromJson(*it);
            if (!e.floatValue) return fail("bad float for key " + key);
        }
        if (auto it = value.find("string"); it != value.end()) {
            if (!it->is_string()) return fail("bad string for key " + key);
            e.stringValue = it->get<std::string>();
        }
        loaded.emplace(key, std::move(e));
    }
    entries_ = std::move(loaded);
    if (!validUtf8)
        log_->Warning("Preference file " + filePath() +
                      " held invalid UTF-8; the bad bytes read as U+FFFD");
    return true;
}

// The file a save replaces: prefs.json itself, or the file it links to, so a link the player
// made (a synced folder, say) stays a link.
const std::string& PreferenceStore::SaveTarget() {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path_;
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path_, ec);
    if (ec) return path_;
    // Kept in a member because the function returns a reference, which holds good until the next
    // call replaces the text.
    linkTarget_ = target.string();
    return linkTarget_;
}

void PreferenceStore::SetAside(const std::string& reason) {
    const std::string& path = path_;
    std::error_code ec;
    std::string aside;
    // Takes the first free number, so a second damaged file becomes .damaged-2 and the earlier
    // copy survives.
    for (int n = 1; n < 10000; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(path, aside, ec);
    if (ec)
        log_->Warning("Preference file " + path + " is damaged (" + reason +
                      ") and could not be kept aside (" + ec.message() + "); starting empty");
    else
        log_->Warning("Preference file " + path + " is damaged (" + reason + "); kept as " + aside +
                      ", starting empty");
}

// Finds or creates the entry and marks the store dirty before the caller has written its value, so
// even setting an equal value leads to a save. Use it only for changes, not for lookups.
PreferenceStore::Entry& PreferenceStore::EntryFor(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end() && !spareNodes_.empty()) {
        auto node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        // A node's key can be changed only while it is outside a map, so this comes before the
        // insert.
        node.key().assign(key);
        // Clears what a deleted key left in the node; otherwise its old values would show up under
        // the new key.
        node.mapped() = Entry{};
        it = entries_.insert(std::move(node)).position;
    }
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    dirty_ = true;
    return it->second;
}

// The three slots of a key are independent: after only SetFloat on a key, GetInt still returns the
// default, though HasKey is true.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.intValue ? *it->second.intValue : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.floatValue ? *it->second.floatValue : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.stringValue) return *it->second.stringValue;
    return std::string(defaultValue);
}

// Changes the int slot alone; a float or string stored under the same key stays and is saved
// beside it.
void PreferenceStore::SetInt(std::string_view key, int value) {
    EntryFor(key).intValue = value;
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    EntryFor(key).floatValue = value;
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Into the text already there, so saving the same few texts again allocates nothing.
    std::optional<std::string>& slot = EntryFor(key).stringValue;
    if (slot)
        slot->assign(value);
    else
        slot.emplace(value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Keeps the node for the next new key, up to the room reserved in the constructor, so this
        // list does not grow past it.
        if (spareNodes_.size() < kSpareNodes)
            spareNodes_.push_back(entries_.extract(it));
        else
            entries_.erase(it);
        dirty_ = true;
    }
}

void PreferenceStore::DeleteAll() {
    // Emptying an already empty store is no change and causes no save.
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
}

// Writes a temporary file beside the target, syncs it and renames it into place, so an interrupted
// save leaves the old file whole. On failure the store stays dirty and a later call tries again.
// True also means there was nothing to do.
bool PreferenceStore::Save() {
    if (folder_.empty()) return true;
    if (!dirty_) return true;
    if (!WriteFileText()) WriteFileTextRepaired();

    const std::string& path = SaveTarget();
    // Holds until SetFolder is called again; the values set meanwhile stay usable in memory.
    if (readFailed_) {
        log_->Error("Preferences not saved to " + path +
                    ": the file there could not be read, so it is left as it was");
        return false;
    }
    // A temporary name of this save's own: two instances on one folder never write one file.
    temp_.assign(std::string_view(path)).append(".tmp-XXXXXX");
    const int fd = ::mkostemp(temp_.data(), O_CLOEXEC);
    // Each step runs only if the one before worked. mkostemp creates the file readable by its
    // owner alone, hence the fchmod, and the fsync has to precede the rename so that the final
    // name does not point to unwritten data.
    bool ok = fd >= 0 && ::fchmod(fd, 0644) == 0 && WriteAll(fd, text_) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && std::rename(temp_.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        log_->Error("Preferences not saved to " + path + ": " +
                    std::strerror(savedErrno ? savedErrno : errno));
        if (fd >= 0) ::unlink(temp_.c_str());
        return false;
    }
    // Compares addresses, not texts: SaveTarget returns path_ itself unless the file is a link, in
    // which case the folder to sync is the link target's.
    if (&path == &path_)
        SyncFolder(folder_);
    else
        SyncFolder(std::filesystem::path(path).parent_path().string());
    dirty_ = false;
    return true;
}

// Writes the JSON straight into the kept buffer, without building a tree. It stops with false at
// the first invalid UTF-8, leaving a partial text that WriteFileTextRepaired must replace before
// anything is written to disk.
bool PreferenceStore::WriteFileText() {
    std::string& out = text_;
    out.clear();
    out += "{\n\t\"keys\": ";
    if (entries_.empty()) out += "{}";
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const auto& [key, e] = *it;
        if (!Utf8::IsValid(key) || (e.stringValue && !Utf8::IsValid(*e.stringValue))) return false;
        out += it == entries_.begin() ? "{\n\t\t" : ",\n\t\t";
        AppendQuoted(out, key);
        out += ": ";
        if (!e.intValue && !e.floatValue && !e.stringValue) {
            out += "{}";
            continue;
        }
        // The slots in the library's (alphabetical) order.
        const char* before = "{\n\t\t\t";
        if (e.floatValue) {
            out.append(before).append("\"float\": ");
            AppendFloat(out, *e.floatValue);
            before = ",\n\t\t\t";
        }
        if (e.intValue) {
            out.append(before).append("\"int\": ");
            AppendInt(out, *e.intValue);
            before = ",\n\t\t\t";
        }
        if (e.stringValue) {
            out.append(before).append("\"string\": ");
            AppendQuoted(out, *e.stringValue);
        }
        out += "\n\t\t}";
    }
    if (!entries_.empty()) out += "\n\t}";
    out += ",\n\t\"version\": ";
    AppendInt(out, kFormatVersion);
    out += "\n}\n";
    return true;
}

// The slower way, through a JSON tree, taken only when WriteFileText refuses a text. It replaces
// text_ completely and uses the same tab-indented layout.
void PreferenceStore::WriteFileTextRepaired() {
    Json keys = Json::object();
    for (const auto& [key, e] : entries_) {
        Json v = Json::object();
        if (e.intValue) v["int"] = *e.intValue;
        if (e.floatValue) v["float"] = FloatToJson(*e.floatValue);
        if (e.stringValue) v["string"] = *e.stringValue;
        keys[key] = std::move(v);
    }
    const Json root = {{"version", kFormatVersion}, {"keys", std::move(keys)}};
    // Texts are UTF-8 by contract; a stray bad byte becomes U+FFFD instead of failing the save.
    text_ = root.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace devour
