#pragma once
// The bytes of one asset file: a buffer of its own, or a read-only view into memory its source
// keeps alive for as long as any AssetBytes refers to it. Cheap to copy.
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace devour {

class AssetBytes {
  public:
    AssetBytes() = default;
    explicit AssetBytes(std::vector<unsigned char> owned);
    AssetBytes(std::span<const unsigned char> view, std::shared_ptr<const void> keeper)
        : keeper_(std::move(keeper)), view_(view) {}

    std::span<const unsigned char> bytes() const { return view_; }
    std::string_view text() const {
        return {reinterpret_cast<const char*>(view_.data()), view_.size()};
    }
    size_t size() const { return view_.size(); }

  private:
    std::shared_ptr<const void> keeper_;
    std::span<const unsigned char> view_;
};

}  // namespace devour
