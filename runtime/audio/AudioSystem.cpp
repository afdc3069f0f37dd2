/*
 * Turns the .wav files of a folder into clips that audio sources can point to. LoadFolder lists
 * the folder through the engine's asset source, reuses clips it already has for a path and asks
 * the backend for the rest, so a backend must be set first. Clips are never removed here.
 */
#include "runtime/audio/AudioSystem.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/assets/Assets.h"

namespace devour {

AudioSystem::AudioSystem(Engine& engine) : log_(&engine.log()), assets_(&engine.Use<Assets>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

std::vector<const AudioClip*> AudioSystem::LoadFolder(std::string_view folder) {
    std::vector<const AudioClip*> loaded;
    const std::string dir =
        assetFolder_.empty() ? std::string(folder) : assetFolder_ + "/" + std::string(folder);
    if (!backend_) {
        log_->Warning("No audio backend: the clips of " + dir + " are not loaded");
        return loaded;
    }
    // Fetched on each call, since SetSource may have replaced the source since the last one.
    const AssetSource& source = assets_->source();
    const std::vector<std::string> names = source.List(dir);
    if (names.empty()) log_->Warning("Audio folder " + dir + " cannot be read or is empty");
    for (const std::string& name : names) {
        // Compares the last four characters in lower case, so "Hit.WAV" passes; shorter names
        // leave this empty and are skipped.
        std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext != ".wav") continue;
        // The full path is the key, so equal file names in two folders stay separate clips.
        const std::string key = dir + "/" + name;
        if (auto it = byPath_.find(key); it != byPath_.end()) {
            loaded.push_back(it->second);
            continue;
        }
        const AudioClipData data = backend_->LoadClip(key, source);
        // Failures are not stored, so the next call tries the file again.
        if (data.id < 0) {
            log_->Warning("Audio clip " + key + " cannot be read; skipped");
            continue;
        }
        clips_.emplace_back(name.substr(0, name.size() - 4), data.durationSeconds, data.id);
        byPath_[key] = &clips_.back();
        loaded.push_back(&clips_.back());
    }
    return loaded;
}

void AudioSystem::SetPaused(bool paused) {
    if (backend_) backend_->SetPaused(paused);
}

}  // namespace devour
