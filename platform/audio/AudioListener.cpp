/*
 * Holds no state of its own: each call looks up the current world's AudioSystem, so volume and
 * mute belong to that world.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() {
  return AudioSystem::Of(World::Current()).volume();
}
void AudioListener::SetVolume(float volume) {
  AudioSystem::Of(World::Current()).SetVolume(volume);
}
bool AudioListener::mute() {
  return AudioSystem::Of(World::Current()).mute();
}
void AudioListener::SetMute(bool mute) {
  AudioSystem::Of(World::Current()).SetMute(mute);
}

}  // namespace engine
