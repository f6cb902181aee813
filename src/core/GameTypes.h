#pragma once
// Every game component scene data may name, subsystem by subsystem.
namespace cp {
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
}  // namespace cp
