#pragma once
// IfAlive(object, &Type::Method, bound...): a callable for a delayed call, a tween's completion,
// an ad's reply or a button, that calls the member on the object if the object still lives by
// then and does nothing once it has been destroyed. It holds a Ref, never the object, so it may
// outlive it. The arguments it is called with follow the bound ones:
//   Tweens::DelayedCall(0.5f, engine::IfAlive(this, &WinScene::Hide));
//   QivoSauce::ShowRewardedVideo(placement, engine::IfAlive(this, &SecondChancesScene::Hide));

#include "platform/core/Ref.h"

#include <functional>
#include <utility>

namespace engine {

template <class T, class Method, class... Bound>
auto IfAlive(T* object, Method method, Bound... bound) {
  return [target = Ref<T>(object), method, ... bound = std::move(bound)](auto&&... args) {
    if (T* alive = target.get())
      std::invoke(method, *alive, bound..., std::forward<decltype(args)>(args)...);
  };
}

}  // namespace engine
