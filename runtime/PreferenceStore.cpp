#include "runtime/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "runtime/Engine.h"
#include "runtime/Json.h"
#include "runtime/Log.h"
#include "runtime/NumberText.h"

namespace devour {

namespace {
constexpr int kFormatVersion = 1;

bool WriteAll(int fd, const std::string& text) {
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
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Json FloatToJson(float v) {
    if (std::isfinite(v)) return static_cast<double>(v);
    return NumberText::General7(v);  // JSON has no NaN or infinity
}

std::optional<float> FloatFromJson(const Json& j) {
    if (j.is_number()) {
        const double d = j.get<double>();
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
    : log_(&log), self_(std::make_shared<PreferenceStore* const>(this)) {}

PreferenceStore::~PreferenceStore() {
    // The runtime's flush at exit: whatever was set and not yet saved reaches the file.
    if (dirty_ && !folder_.empty()) Save();
}

std::string PreferenceStore::filePath() const {
    if (folder_.empty()) return {};
    return (std::filesystem::path(folder_) / kFileName).string();
}

bool PreferenceStore::SetFolder(const std::string& folder) {
    folder_ = folder;
    entries_.clear();
    dirty_ = false;
    return Load();
}

bool PreferenceStore::Load() {
    const std::string path = filePath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_->Warning("Preference file " + path + " cannot be opened; starting empty");
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const Json root = Json::parse(buffer.str(), nullptr, false);
    if (root.is_discarded()) {
        SetAside("not valid JSON, possibly cut short");
        return false;
    }
    const auto version = root.is_object() ? root.find("version") : root.end();
    if (!root.is_object() || !root.contains("keys") || !root["keys"].is_object() ||
        version == root.end() || !version->is_number_integer() ||
        version->get<int64_t>() != kFormatVersion) {
        SetAside("not a preference file of this version");
        return false;
    }
    std::map<std::string, Entry, std::less<>> loaded;
    for (const auto& [key, value] : root["keys"].items()) {
        if (!value.is_object()) {
            SetAside("bad entry for key " + key);
            return false;
        }
        Entry e;
        if (auto it = value.find("int"); it != value.end()) {
            const bool fits =
                it->is_number_unsigned()
                    ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                    : it->is_number_integer() &&
                          it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                          it->get<int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                SetAside("bad int for key " + key);
                return false;
            }
            e.intValue = static_cast<int>(it->get<int64_t>());
        }
        if (auto it = value.find("float"); it != value.end()) {
            e.floatValue = FloatFromJson(*it);
            if (!e.floatValue) {
                SetAside("bad float for key " + key);
                return false;
            }
        }
        if (auto it = value.find("string"); it != value.end()) {
            if (!it->is_string()) {
                SetAside("bad string for key " + key);
                return false;
            }
            e.stringValue = it->get<std::string>();
        }
        loaded.emplace(key, std::move(e));
    }
    entries_ = std::move(loaded);
    return true;
}

void PreferenceStore::SetAside(const std::string& reason) {
    const std::string path = filePath();
    std::error_code ec;
    std::string aside;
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

PreferenceStore::Entry& PreferenceStore::EntryFor(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    dirty_ = true;
    return it->second;
}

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

void PreferenceStore::SetInt(std::string_view key, int value) {
    EntryFor(key).intValue = value;
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    EntryFor(key).floatValue = value;
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    EntryFor(key).stringValue = std::string(value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
        dirty_ = true;
    }
}

void PreferenceStore::DeleteAll() {
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
}

bool PreferenceStore::Save() {
    if (folder_.empty()) return true;
    if (!dirty_) return true;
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
    const std::string text = root.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";

    const std::string path = filePath();
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        log_->Error("Preferences not saved to " + path + ": " +
                    std::strerror(savedErrno ? savedErrno : errno));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder_);
    dirty_ = false;
    return true;
}

}  // namespace devour
