#pragma once
// The engine's components as level templates name them: MeshRenderer, BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider, Rigidbody, ParticleSystem, TextMesh and Light,
// with their fields (docs/level-format.md lists them). ComponentRegistry::Default() starts with
// these; a test registry calls this itself.

namespace engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
