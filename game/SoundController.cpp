#include "game/SoundController.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/io/PlayerPrefs.h"

namespace Qivo {

namespace {

constexpr std::string_view kSoundsFolder = "Sounds";

void TracePlay(const std::string& soundName, bool played) {
  // Checked first: building the fields copies the name, which a quiet run should not pay for.
  if (engine::trace::IsOpen())
    engine::trace::Emit("sound", {{"name", soundName}, {"played", played}});
}

}  // namespace

void SoundController::Awake() {
  instance_ = this;
  // A missing folder is logged by the audio system and leaves the table empty: every sound then
  // simply reports that it did not play.
  for (engine::NamedClip& file :
       engine::AudioSystem::Of(gameObject().world()).LoadFolder(kSoundsFolder)) {
    // The folder comes sorted by file name; the first file of a name wins ("x.json" over "x.wav").
    originSources_.try_emplace(std::move(file.name), std::move(file.clip));
  }
  SetIsMute(engine::PlayerPrefs::GetInt(SAVE_SOUND_KEY, 0) == 1);
}

bool SoundController::PlaySound(const std::string& soundName, bool isLoop, float volumn,
                                float delayBetweenSound) {
  const auto clip = originSources_.find(soundName);
  // A name whose file is not a sound counts as no sound at all.
  if (clip == originSources_.end() || !clip->second) {
    TracePlay(soundName, false);
    return false;
  }
  const float now = engine::Time::timeSinceLevelLoad();
  if (now - lastTimePlaySound_ < delayBetweenSound) {
    TracePlay(soundName, false);
    return false;
  }
  engine::AudioSource& source = FreeSource(instanceSources_[soundName]);
  source.SetClip(clip->second);
  source.SetLoop(isLoop);
  source.SetVolume(volumn);
  source.Play();
  lastTimePlaySound_ = now;
  TracePlay(soundName, true);
  return true;
}

void SoundController::PlaySoundAtEndOfFrame(const std::string& soundName, bool isLoop, float volumn,
                                            float delayBetweenSound) {
  waiting_.push_back({soundName, isLoop, volumn, delayBetweenSound});
}

void SoundController::LateUpdate() {
  if (waiting_.empty()) return;
  // Swapped out first: a sound that asks for another one waits for the next frame.
  std::vector<WaitingSound> due;
  due.swap(waiting_);
  for (const WaitingSound& sound : due) PlaySound(sound.name, sound.loop, sound.volume, sound.gap);
  due.clear();
  if (waiting_.empty()) waiting_.swap(due);  // keeps the storage for the next frame
}

engine::AudioSource& SoundController::FreeSource(
    std::vector<engine::Ref<engine::AudioSource>>& pool) {
  // Something outside may have destroyed a source; it simply leaves the pool.
  std::erase_if(pool, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
  for (const auto& source : pool)
    if (!source->isPlaying()) return *source;
  auto* created = gameObject().AddComponent<engine::AudioSource>();
  created->SetPlayOnAwake(false);
  created->SetMute(isMute_);
  pool.emplace_back(created);
  return *created;
}

void SoundController::StopSound(const std::string& soundName) {
  const auto pool = instanceSources_.find(soundName);
  if (pool == instanceSources_.end()) return;
  for (const auto& source : pool->second)
    if (source) source->Stop();
}

void SoundController::SetIsMute(bool value) {
  isMute_ = value;
  for (auto& [name, pool] : instanceSources_)
    for (const auto& source : pool)
      if (source) source->SetMute(value);
  engine::PlayerPrefs::SetInt(SAVE_SOUND_KEY, value ? 1 : 0);
}

}  // namespace Qivo
