/*
 * Plays clips through SDL_mixer and maps voice ids to mixer channels. Open starts SDL audio and
 * the mixer and hands the device's real format to the constructor, which LoadClip later needs to
 * turn chunk bytes into seconds. Play picks a free channel and records voice, clip and start time
 * in channels_, indexed by channel number. The other voice calls go through ChannelOf, which turns
 * an outdated id into -1, so they leave a channel's next user alone.
 */
#include "platform/audio/SdlAudioBackend.h"

#include "platform/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a tap's click to feel instant
// A voice id is (serial << kChannelBits) | channel, so finding its channel needs no search and a
// reused channel never matches an old id.
constexpr int kChannelBits = 16;
constexpr VoiceId kChannelMask = (VoiceId(1) << kChannelBits) - 1;

bool g_open = false;

// The chunk of a clip this backend decoded; freeing it also halts any channel still mixing it.
class SdlChunk final : public AudioClipData {
 public:
  explicit SdlChunk(Mix_Chunk* chunk) : chunk(chunk) {}
  ~SdlChunk() override { Mix_FreeChunk(chunk); }
  Mix_Chunk* chunk;
};

// Maps 0..1 to SDL_mixer's 0..128: 0.5 gives 64 and 1.5 is clamped to 128. The clamp also keeps
// negatives out, as the mixer takes a volume of -1 for a query and would change nothing.
int MixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
  assert(!g_open && "only one SdlAudioBackend can be open at a time");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning("Audio", std::string("no audio driver: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
    LogWarning("Audio", std::string("cannot open an audio device: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  // The device may run at another rate or channel count than requested, so the sizes below come
  // from what the mixer reports.
  Mix_QuerySpec(&frequency, &format, &channels);
  g_open = true;
  LogInfo("Audio", std::string("playing through ") + SDL_GetCurrentAudioDriver() + " at " +
                       std::to_string(frequency) + " Hz");
  // 16-bit stereo is 2 * (16 / 8) = 4 bytes a frame, so at 44100 Hz a chunk of 176400 bytes lasts
  // one second.
  const int bytesPerFrame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, bytesPerFrame));
}

SdlAudioBackend::SdlAudioBackend(int frequency, int bytesPerFrame)
    : frequency_(frequency), bytesPerFrame_(bytesPerFrame) {
  // An argument of -1 only asks for the channel count; the table gets one entry per channel.
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(-1)));
}

SdlAudioBackend::~SdlAudioBackend() {
  // Mixing stops before the table drops its clips, since dropping the last reference to a clip
  // frees its chunk.
  Mix_HaltChannel(-1);
  channels_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

AudioClipPtr SdlAudioBackend::LoadClip(const std::filesystem::path& file, std::string name) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    LogWarning("Audio", "cannot decode the sound " + file.string() + ": " + Mix_GetError());
    return nullptr;
  }
  // The chunk holds samples already converted to the device's format.
  const double length = double(chunk->alen) / (double(frequency_) * bytesPerFrame_);
  return std::make_shared<AudioClip>(std::move(name), length, std::make_unique<SdlChunk>(chunk));
}

VoiceId SdlAudioBackend::Play(const AudioClipPtr& clip, float gain, bool loop) {
  if (!clip) return kNoVoice;
  // Null for a clip without data or with data from another backend, which has no chunk to mix.
  auto* data = dynamic_cast<SdlChunk*>(clip->data());
  if (!data) {
    LogWarning("Audio", "the clip " + clip->name() + " was not decoded for the sound card");
    return kNoVoice;
  }
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) {
    const int count = Mix_AllocateChannels(-1);
    // Doubles the channels, 8 to 16 for example, as long as every channel number still fits the
    // id's 16 low bits: 65536 channels at most.
    if (static_cast<VoiceId>(count) * 2 <= kChannelMask + 1) Mix_AllocateChannels(count * 2);
    // Sized by what the mixer really allocated, which may be less than requested.
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(-1)));
    channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
      LogWarning("Audio", "no free mixer channel for " + clip->name());
      return kNoVoice;
    }
  }
  // The volume goes first so the channel never starts at its previous user's loudness.
  Mix_Volume(channel, MixVolume(gain));
  if (Mix_PlayChannel(channel, data->chunk, loop ? -1 : 0) < 0) {
    LogWarning("Audio", "cannot play " + clip->name() + ": " + Mix_GetError());
    return kNoVoice;
  }
  // Serial 3 on channel 5 gives 3 * 65536 + 5 = 196613. The serial grows with each started voice,
  // so the next one on channel 5 gets a different id.
  const VoiceId voice = (++lastSerial_ << kChannelBits) | static_cast<VoiceId>(channel);
  channels_[static_cast<size_t>(channel)] = {voice, clip, SDL_GetTicks64()};
  return voice;
}

// The low 16 bits give the channel and the full id must match its entry. A voice that ended by
// itself still resolves until its entry is reused or released, so IsPlaying asks the mixer as
// well.
int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  const auto channel = static_cast<size_t>(voice & kChannelMask);
  if (channel >= channels_.size() || channels_[channel].voice != voice) return -1;
  return static_cast<int>(channel);
}

void SdlAudioBackend::Stop(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channels_[static_cast<size_t>(channel)] = {};
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(gain));
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

float SdlAudioBackend::Position(VoiceId voice) const {
  if (!IsPlaying(voice)) return 0.0f;
  // The mixer does not report a channel's position; the wall clock since the start is within a
  // buffer of it.
  const Channel& c = channels_[static_cast<size_t>(ChannelOf(voice))];
  const double elapsed = double(SDL_GetTicks64() - c.startTicks) / 1000.0;
  const double length = c.clip->lengthSeconds();
  // fmod by zero would give NaN.
  if (length <= 0.0) return 0.0f;
  // A loop wraps: 5.5 s into a 2 s clip reads 1.5.
  return static_cast<float>(std::fmod(elapsed, length));
}

void SdlAudioBackend::SetMasterGain(float gain) {
  Mix_MasterVolume(MixVolume(gain));
}

// Clears the entries of voices that ended by themselves, letting go of their clips; Stop does this
// at once for the voices it halts.
void SdlAudioBackend::ReleaseFinished() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice != kNoVoice && !Mix_Playing(static_cast<int>(i))) channels_[i] = {};
}

int SdlAudioBackend::channelCount() const {
  return Mix_AllocateChannels(-1);
}

}  // namespace engine
