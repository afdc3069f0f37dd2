#pragma once
// The game's key-value preference store: per key an int, a float and a string slot.
//
//   PreferenceStore& prefs = engine.Use<PreferenceStore>();
//   prefs.SetFolder(dataDir);            // loads <dataDir>/prefs.json
//   prefs.SetInt("CurrentEnergy", 19);
//   prefs.Save();                        // the file changes only here (and at shutdown)
//
// The file is written crash-safe: a temporary file beside it, flushed and synced, then renamed
// over the old one, so a crash at any moment leaves either the old or the new file whole.
// A file that was read and found damaged (truncated, not ours, larger than kMaxFileBytes) loads
// as empty; it is renamed to prefs.json.damaged-N beside it for inspection and a warning is
// logged. A file that exists but cannot be read (no permission, not a plain file) is never
// overwritten: the store starts empty and every Save fails until a later SetFolder reads it.
// Invalid UTF-8 in a text is repaired (U+FFFD), not a reason to set the file aside. Each save
// writes a temporary file of its own, so two instances on one folder never share one; when
// prefs.json is a symbolic link, the file it points to is replaced and the link kept.
// Without a folder the store lives in memory only and Save does nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/EngineSystem.h"

namespace devour {

class Engine;
class Log;
class WallClock;

class PreferenceStore : public EngineSystem {
  public:
    static constexpr const char* kFileName = "prefs.json";
    // Settings and progress take a few kilobytes; a larger file is not one this game wrote.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    explicit PreferenceStore(Engine& engine);
    // A store of its own with this log (tools and tests without an engine).
    explicit PreferenceStore(Log& log);
    ~PreferenceStore() override;

    // Sets the data folder and loads its file, replacing what the store held. False when the
    // file was absent or damaged (the store is then empty).
    bool SetFolder(const std::string& folder);
    const std::string& folder() const { return folder_; }
    // <folder>/prefs.json; empty without a folder.
    const std::string& filePath() const { return path_; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Whether any slot of the key holds a value.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Replaces what the store holds by the preference text `text` (the file's contents). False
    // with the reason when the text is not a store of this version; the store is then empty.
    bool LoadText(std::string_view text, std::string* reason = nullptr);

    // Writes the store to its file if it changed since the last save. False on a write error,
    // or while the file that was there could not be read (logged; the old file stays as it was).
    bool Save();
    // Whether the folder's file exists but could not be read, so saves are refused.
    bool readFailed() const { return readFailed_; }
    bool dirty() const { return dirty_; }

    Log& log() const { return *log_; }
    // The engine's wall clock (null for a store made from a log alone).
    const WallClock* clock() const { return clock_; }
    // Reads as null once this store is gone: for static bindings that may outlive an engine.
    std::weak_ptr<PreferenceStore* const> Handle() const { return self_; }

  private:
    struct Entry {
        std::optional<int> intValue;
        std::optional<float> floatValue;
        std::optional<std::string> stringValue;
    };
    bool Load();
    const std::string& SaveTarget();
    // Writes the file's text into text_, as the JSON library would dump it; false when a key
    // or a text is not valid UTF-8 (the library then repairs it).
    bool WriteFileText();
    void WriteFileTextRepaired();
    void SetAside(const std::string& reason);
    Entry& EntryFor(std::string_view key);

    Log* log_;
    const WallClock* clock_ = nullptr;
    std::string folder_;
    std::string path_;
    // Kept between saves, so a save in play allocates nothing: the file's text, the name of the
    // temporary file, and the file a linked prefs.json points to.
    std::string text_;
    std::string temp_;
    std::string linkTarget_;
    std::map<std::string, Entry, std::less<>> entries_;
    // Map nodes made at the start for keys set first in play (the best score after the first
    // match), so a new key there allocates nothing; deleted keys give theirs back.
    static constexpr size_t kSpareNodes = 8;
    std::vector<std::map<std::string, Entry, std::less<>>::node_type> spareNodes_;
    bool dirty_ = false;
    bool readFailed_ = false;
    std::shared_ptr<PreferenceStore* const> self_;
};

}  // namespace devour
