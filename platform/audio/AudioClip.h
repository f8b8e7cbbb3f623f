#pragma once
// AudioClip: one sound of the packaged resources ("Sounds/button" -> assets/Sounds/button.wav),
// decoded by the audio backend that plays it. Clips are shared: the world's AudioSystem caches
// them by name and every AudioSource holding one keeps it alive, so unloading unused clips never
// pulls a sound from under a source. A name with no sound behind it gives a null clip (and one
// warning), which every source treats as silence.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A clip's samples in the form its backend plays them; only that backend looks inside.
class AudioClipData {
 public:
  virtual ~AudioClipData() = default;
};

class AudioClip {
 public:
  AudioClip(std::string name, double lengthSeconds, std::unique_ptr<AudioClipData> data = nullptr)
      : name_(std::move(name)), length_(lengthSeconds), data_(std::move(data)) {}
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file's name without folder or extension ("button").
  const std::string& name() const { return name_; }
  // Seconds one play of the clip lasts.
  float length() const { return static_cast<float>(length_); }
  double lengthSeconds() const { return length_; }
  // Null for backends that need no samples (the silent one).
  AudioClipData* data() const { return data_.get(); }

  // The clip of a resource name, through the current world's audio (cached there); null, with
  // one warning per name, when there is no such sound.
  static std::shared_ptr<AudioClip> Load(std::string_view resourceName);

 private:
  std::string name_;
  double length_;
  std::unique_ptr<AudioClipData> data_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// One file of a resource folder: its name and its clip (null when the file is not a sound).
struct NamedClip {
  std::string name;
  AudioClipPtr clip;
};

}  // namespace engine
