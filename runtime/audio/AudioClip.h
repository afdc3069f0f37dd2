#pragma once
// A loaded sound: its asset name (the file name without extension), its length, and the id
// its backend knows it by. Clips belong to the audio system and live as long as the engine.
#include <string>

namespace devour {

class AudioClip {
  public:
    AudioClip(std::string name, float lengthSeconds, int backendId)
        : name_(std::move(name)), length_(lengthSeconds), id_(backendId) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int backendId() const { return id_; }

  private:
    std::string name_;
    float length_;
    int id_;
};

}  // namespace devour
