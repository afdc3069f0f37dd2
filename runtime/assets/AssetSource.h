#pragma once
// Where the game's files (atlases, skeletons, sounds, fonts) come from: a folder on the desktop,
// the APK's assets on a phone, or files packed in memory. Everything that reads an asset reads
// it through the engine's source (runtime/assets/Assets.h), never through the file system.
//
//   const AssetSource& source = engine.Use<Assets>().source();
//   for (const std::string& name : source.List("assets/atlas")) ...
//   if (std::optional<AssetBytes> json = source.Read("assets/atlas/ui.json")) Parse(json->text());
//
// Paths are '/'-separated and name files the way the source knows them; a source does not
// resolve "..". Sources are read from the main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/AssetBytes.h"

namespace devour {

class AssetSource {
  public:
    virtual ~AssetSource() = default;
    // The names (not paths) of the files directly inside `folder`, sorted; empty when the folder
    // is missing or holds no files.
    virtual std::vector<std::string> List(std::string_view folder) const = 0;
    // The whole file; nullopt when it is missing or cannot be read.
    virtual std::optional<AssetBytes> Read(std::string_view path) const = 0;
    // As Read, without a copy where the source can hand out its own bytes; the default reads.
    virtual std::optional<AssetBytes> Map(std::string_view path) const { return Read(path); }
    virtual bool Contains(std::string_view path) const = 0;
};

}  // namespace devour
