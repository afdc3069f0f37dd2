#include "runtime/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace devour {

namespace fs = std::filesystem;

AudioSystem::AudioSystem(Engine& engine) : log_(&engine.log()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

std::vector<const AudioClip*> AudioSystem::LoadFolder(std::string_view folder) {
    std::vector<const AudioClip*> loaded;
    const fs::path dir = fs::path(assetFolder_) / fs::path(folder);
    if (!backend_) {
        log_->Warning("No audio backend: the clips of " + dir.string() + " are not loaded");
        return loaded;
    }
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".wav" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) log_->Warning("Audio folder " + dir.string() + " cannot be read: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string key = file.string();
        if (auto it = byPath_.find(key); it != byPath_.end()) {
            loaded.push_back(it->second);
            continue;
        }
        const AudioClipData data = backend_->LoadClip(key);
        if (data.id < 0) {
            log_->Warning("Audio clip " + key + " cannot be read; skipped");
            continue;
        }
        clips_.emplace_back(file.stem().string(), data.durationSeconds, data.id);
        byPath_[key] = &clips_.back();
        loaded.push_back(&clips_.back());
    }
    return loaded;
}

void AudioSystem::SetPaused(bool paused) {
    if (backend_) backend_->SetPaused(paused);
}

}  // namespace devour
