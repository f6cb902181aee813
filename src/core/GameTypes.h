#pragma once
// Every game component scene data may name, subsystem by subsystem.
namespace cp {
class AssetDatabase;
class TypeRegistry;
/// Puts the components of every subsystem in the registry (one explicit list per subsystem).
void RegisterGameTypes(TypeRegistry& registry);
void RegisterCoreTypes(TypeRegistry& registry);
void RegisterMenusTypes(TypeRegistry& registry);
void RegisterMissionTypes(TypeRegistry& registry);
void RegisterMinigamesTypes(TypeRegistry& registry);
void RegisterSecurityTypes(TypeRegistry& registry);
void RegisterActionTypes(TypeRegistry& registry);
void RegisterAdsTypes(TypeRegistry& registry);
/// Teaches the asset database the game's own data files (the tattoo studio's body parts).
void RegisterGameAssets(AssetDatabase& assets);
void RegisterMinigamesAssets(AssetDatabase& assets);
}  // namespace cp
