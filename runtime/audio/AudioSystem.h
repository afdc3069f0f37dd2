#pragma once
// The engine's sound system: owns the backend, loads clips and hands out channel groups to
// audio sources.
//
//   auto& audio = engine.Use<AudioSystem>();
//   audio.SetBackend(std::make_unique<HeadlessAudioBackend>());   // the app picks one
//   audio.SetAssetFolder(assetDir);
//   std::vector<const AudioClip*> clips = audio.LoadFolder("AudioClip");
//
// Without a backend nothing loads (a warning says so) and sources play silently.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/EngineSystem.h"
#include "runtime/audio/AudioBackend.h"
#include "runtime/audio/AudioClip.h"

namespace devour {

class Assets;
class Engine;
class Log;

class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(Engine& engine);

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }
    void SetAssetFolder(std::string folder) { assetFolder_ = std::move(folder); }
    const std::string& assetFolder() const { return assetFolder_; }

    // Every .wav of the asset folder's subfolder, read through the engine's asset source, in
    // file-name order. A file loads once; later
    // calls give the same clips. Unreadable files are skipped with a warning.
    std::vector<const AudioClip*> LoadFolder(std::string_view folder);

    // A fresh channel group for one audio source.
    int NewGroup() { return nextGroup_++; }

    // App background / foreground.
    void SetPaused(bool paused);

  private:
    Log* log_;
    const Assets* assets_;  // the engine's; systems live as long as their engine
    std::unique_ptr<AudioBackend> backend_;
    std::string assetFolder_;
    std::deque<AudioClip> clips_;  // stable addresses: sources keep pointers to clips
    std::map<std::string, const AudioClip*> byPath_;
    int nextGroup_ = 0;
};

}  // namespace devour
