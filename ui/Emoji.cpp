/*
 * Keeps the icons hidden at one shared scale and plays each pop-up as a coroutine: switch on,
 * grow, wait, shrink, switch off. Start must run before Show, since it captures that scale.
 */
#include "ui/Emoji.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

#include <cassert>

namespace Qivo {

void Emoji::Start() {
  assert(!emojies.empty() && emojies.front().Go && "Emoji needs a first entry for its scale");
  if (emojies.empty() || !emojies.front().Go) {
    engine::LogError("Emoji", "\"" + name() + "\" has no first emoji to take its scale from");
    return;
  }
  scale_ = emojies.front().Go->transform().localScale();
  Hide();
}

void Emoji::Hide() {
  for (const EmojiPair& pair : emojies) {
    if (!pair.Go) continue;
    pair.Go->SetActive(false);
    pair.Go->transform().SetLocalScale(scale_);
  }
}

void Emoji::Show(EmojiType type) {
  for (const EmojiPair& pair : emojies) {
    if (pair.Type != type) continue;
    if (pair.Go) StartRoutine(ShowRoutine(pair.Go));
    return;
  }
}

engine::Routine Emoji::ShowRoutine(engine::Ref<engine::GameObject> go) {
  go->SetActive(true);
  engine::Transform& place = go->transform();
  place.SetLocalScale(glm::vec3(0.0f));
  engine::Tweens::Scale(place, scale_, kPopSeconds);
  // The growth isn't awaited, so it uses the first 0.2 s of this wait: about 0.8 s at full size,
  // and gone about 1.2 s after Show.
  co_await engine::WaitForSeconds(kHoldSeconds);
  if (!go) co_return;
  // Copied so the completion callback needs no access to this component.
  const glm::vec3 shown = scale_;
  engine::Tweens::Scale(go->transform(), glm::vec3(0.0f), kPopSeconds).OnComplete([go, shown] {
    if (!go) return;
    go->SetActive(false);
    go->transform().SetLocalScale(shown);
  });
}

}  // namespace Qivo
