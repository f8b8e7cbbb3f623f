/*
 * Finds or creates a world's audio, turns resource names into cached clips and merges volume and
 * mute into the backend's one master gain. Asking for a missing system adds a silent one, so
 * CreateForRun has to come before the first Of on that world. LoadFolder gets its clips through
 * LoadClip, so both fill the same cache.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

#include <algorithm>
#include <cassert>
#include <strings.h>
#include <system_error>

namespace engine {

namespace {

bool IsSoundFile(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  return strcasecmp(ext.c_str(), ".wav") == 0 || strcasecmp(ext.c_str(), ".ogg") == 0;
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  assert(backend_ && "an AudioSystem needs a backend");
  ApplyMasterGain();
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(World& world) {
  if (auto* existing = world.GetSystem<AudioSystem>()) return *existing;
  return world.AddSystem<AudioSystem>(MakeNullBackend(world));
}

AudioSystem& AudioSystem::CreateForRun(World& world, bool headless) {
  assert(!world.GetSystem<AudioSystem>() && "the world already has its audio");
  if (!headless) {
    if (auto sdl = SdlAudioBackend::Open()) return world.AddSystem<AudioSystem>(std::move(sdl));
    LogWarning("Audio", "no sound device: the game runs silent");
  }
  return world.AddSystem<AudioSystem>(MakeNullBackend(world));
}

std::unique_ptr<AudioBackend> AudioSystem::MakeNullBackend(World& world) {
  // The lambda keeps a reference to the world, so the backend must not ask for the time once that
  // world is gone.
  return std::make_unique<NullAudioBackend>([&world] { return world.clock().unscaledTime(); });
}

AudioClipPtr AudioSystem::LoadClip(std::string_view resourceName) {
  if (auto cached = clips_.find(resourceName); cached != clips_.end()) return cached->second;
  AudioClipPtr clip;
  const auto file = Resources::Path(resourceName);
  if (!file) {
    LogWarning("Audio", "no sound \"" + std::string(resourceName) + "\" under " +
                            Resources::Root().string());
  } else {
    clip = backend_->LoadClip(*file, file->stem().string());
  }
  clips_.emplace(std::string(resourceName), clip);
  return clip;
}

std::vector<NamedClip> AudioSystem::LoadFolder(std::string_view folder) {
  std::vector<NamedClip> found;
  const std::filesystem::path dir = Resources::Root() / folder;
  std::error_code error;
  // Any ".." in the name is refused, even within a folder called "a..b". With the error_code
  // overload a failed check gives false instead of throwing.
  if (Resources::Root().empty() || folder.find("..") != std::string_view::npos ||
      !std::filesystem::is_directory(dir, error)) {
    LogWarning("Audio", "no sound folder \"" + std::string(folder) + "\" under " +
                            Resources::Root().string());
    return found;
  }
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::directory_iterator(dir, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    if (it->is_regular_file(error)) files.push_back(it->path());
  // Directory order differs between machines; sorted names make every run load the same.
  std::sort(files.begin(), files.end());
  // Makes "Sounds" and "Sounds/" lead to the same cache keys, such as "Sounds/button".
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (const auto& file : files) {
    std::string name = file.stem().string();
    // The key has no extension, so "button.ogg" and "button.wav" in one folder share the clip
    // cached for "button".
    AudioClipPtr clip = IsSoundFile(file) ? LoadClip(prefix + name) : nullptr;
    found.push_back({std::move(name), std::move(clip)});
  }
  return found;
}

size_t AudioSystem::UnloadUnused() {
  // Voices that have ended may still hold their clips, which would keep the use counts below above
  // 1.
  backend_->ReleaseFinished();
  // A count of 1 means that only the cache holds the clip. Null entries stay, so a name that
  // failed is not looked up on disk again.
  return std::erase_if(
      clips_, [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
}

size_t AudioSystem::cachedClipCount() const {
  return static_cast<size_t>(std::count_if(clips_.begin(), clips_.end(),
                                           [](const auto& e) { return e.second != nullptr; }));
}

void AudioSystem::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyMasterGain();
}

void AudioSystem::SetMute(bool mute) {
  mute_ = mute;
  ApplyMasterGain();
}

// Muting leaves volume_ untouched: at volume 0.4, mute sends 0 and unmuting sends 0.4 again.
void AudioSystem::ApplyMasterGain() {
  backend_->SetMasterGain(mute_ ? 0.0f : volume_);
}

}  // namespace engine
