#pragma once
// The engine's own types in the registry, and the loaders of the engine's asset types.
namespace cp {
class TypeRegistry;
class AssetDatabase;
/// Registers GameObject, Behaviour and every engine component scene data may name.
void RegisterPlatformTypes(TypeRegistry& registry);
/// Registers the colliders, bodies and navigation components.
void RegisterPhysicsTypes(TypeRegistry& registry);
/// Registers how sounds, sprites and the other engine assets are read.
void RegisterPlatformAssets(AssetDatabase& assets);
}  // namespace cp
