// Component type checks by class id: GetComponent and ComponentCast must give the answers
// dynamic_cast gives, for derived classes, mixins beside Component and unrelated classes, the
// first time a class is asked about and after the answer is remembered.

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

struct Clickable {
  virtual ~Clickable() = default;
  int clicks = 0;
};
struct Shape : Component {};
struct Circle : Shape {};
struct Button3d : Circle, Clickable {};  // a mixin after the Component base: a real offset
struct Sound : Component {};
struct Loud : Sound, Clickable {};

class ComponentTypeTest : public test::EngineTest {};

// Every component against every asked-for class, each answer compared with dynamic_cast, twice
// (the second round reads the remembered answers).
TEST_F(ComponentTypeTest, CastsAgreeWithDynamicCastColdAndWarm) {
  GameObject* go = GameObject::Create("Thing");
  const std::vector<Component*> parts = {
      go->AddComponent<Shape>(), go->AddComponent<Circle>(), go->AddComponent<Button3d>(),
      go->AddComponent<Sound>(), go->AddComponent<Loud>(),
  };
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < parts.size(); ++i) {
      Component* c = parts[i];
      const std::string where = "round " + std::to_string(round) + ", part " + std::to_string(i);
      EXPECT_EQ(ComponentCast<Shape>(c), dynamic_cast<Shape*>(c)) << where;
      EXPECT_EQ(ComponentCast<Circle>(c), dynamic_cast<Circle*>(c)) << where;
      EXPECT_EQ(ComponentCast<Button3d>(c), dynamic_cast<Button3d*>(c)) << where;
      EXPECT_EQ(ComponentCast<Sound>(c), dynamic_cast<Sound*>(c)) << where;
      EXPECT_EQ(ComponentCast<Loud>(c), dynamic_cast<Loud*>(c)) << where;
      EXPECT_EQ(ComponentCast<Clickable>(c), dynamic_cast<Clickable*>(c)) << where;
      const Component* constant = c;
      EXPECT_EQ(ComponentCast<const Circle>(constant), dynamic_cast<const Circle*>(constant))
          << where;
      EXPECT_EQ(ComponentCast<Component>(c), c) << where;
    }
  }
}

TEST_F(ComponentTypeTest, LookupsFindDerivedClassesInOrderAndNothingElse) {
  GameObject* go = GameObject::Create("Thing");
  Sound* sound = go->AddComponent<Sound>();
  Button3d* button = go->AddComponent<Button3d>();
  Circle* circle = go->AddComponent<Circle>();
  Loud* loud = go->AddComponent<Loud>();

  EXPECT_EQ(go->GetComponent<Shape>(), button) << "the first component that is a Shape";
  EXPECT_EQ(go->GetComponent<Circle>(), button);
  EXPECT_EQ(go->GetComponent<Sound>(), sound);
  EXPECT_EQ(go->GetComponent<Loud>(), loud);
  EXPECT_EQ(go->GetComponents<Shape>(), (std::vector<Shape*>{button, circle}));
  EXPECT_EQ(go->GetComponents<Clickable>(), (std::vector<Clickable*>{button, loud}));
  // The mixin pointer is the real one: writing through it reaches the component.
  go->GetComponent<Clickable>()->clicks = 3;
  EXPECT_EQ(button->clicks, 3);

  GameObject* child = GameObject::Create("Child", go);
  Circle* inner = child->AddComponent<Circle>();
  EXPECT_EQ(child->GetComponent<Sound>(), nullptr) << "no Sound here, only above";
  EXPECT_EQ(child->GetComponentInParent<Sound>(), sound);
  EXPECT_EQ(go->GetComponentsInChildren<Circle>(), (std::vector<Circle*>{button, circle, inner}));
}

}  // namespace
