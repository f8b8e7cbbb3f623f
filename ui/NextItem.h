#pragma once
// NextItem: a row of marker icons, as many as Show asks for. Markers come from the object pool
// as children of this object (a layout group on it arranges them); surplus ones go back to the
// pool oldest first. Nothing in the game drives a row yet; a scene may place one and reach it
// through Instance().

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <vector>

namespace Qivo {

class NextItem : public engine::Component {
 public:
  // The last instance created (set in Awake, never cleared; null once it is destroyed).
  static NextItem* Instance() { return instance_.get(); }

  // One marker, set by the scene builder. The default is an empty object, so a row that was
  // never given a look still keeps its count.
  engine::Template itemTemplate{"NextItemMarker", nullptr};

  // Shows exactly `number` markers (never negative): the row is hidden at 0 and shown otherwise;
  // the oldest markers go first when there are too many, new ones are appended.
  void Show(int number);
  // Hands every active marker back to the pool and forgets them all.
  void Reset();

  // The markers shown, oldest first.
  const std::vector<engine::Ref<engine::GameObject>>& items() const { return items_; }

  void Awake() override;

 private:
  inline static engine::Ref<NextItem> instance_;
  std::vector<engine::Ref<engine::GameObject>> items_;
};

}  // namespace Qivo
