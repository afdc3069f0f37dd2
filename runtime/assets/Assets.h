#pragma once
// The engine's asset source: a FolderAssetSource until the app or a test sets another.
//
//   engine.Use<Assets>().SetSource(std::make_unique<PackedAssetSource>(std::move(pack)));
#include <memory>

#include "runtime/EngineSystem.h"
#include "runtime/assets/AssetSource.h"

namespace devour {

class Assets : public EngineSystem {
  public:
    Assets();
    // Replaces the source; files already loaded from the old one stay loaded.
    void SetSource(std::unique_ptr<AssetSource> source);
    const AssetSource& source() const { return *source_; }

  private:
    std::unique_ptr<AssetSource> source_;
};

}  // namespace devour
