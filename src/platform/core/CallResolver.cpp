/*
 * Resolves JSON calls against the running scenes by handing itself to the event list codec as the
 * load context. Lookups made during the read come back to the overrides here, which log a failure
 * and return null.
 */
#include "platform/core/CallResolver.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {

CallResolver::CallResolver(GameObject* self, std::string what)
    : self_(self), what_(std::move(what)) {}

EventList CallResolver::Resolve(const nlohmann::json& calls) {
  EventList list;
  Codec<EventList>::Read(calls, list, *this);
  return list;
}

void CallResolver::Error(const std::string& message) { Debug::Log(what_ + ": " + message); }

Object* CallResolver::ResolveObject(const std::string& reference) {
  // "Level1/Guard#Animator" splits into the object path and a component type; without '#', substr
  // takes the whole text and the object itself is returned.
  const size_t hash = reference.find('#');
  const std::string path = reference.substr(0, hash);
  GameObject* object = path == "." ? self_.Get() : Engine::Current().Find(path);
  if (!object) {
    Error("no object at path \"" + path + "\"");
    return nullptr;
  }
  if (hash == std::string::npos) return object;
  const std::string typeName = reference.substr(hash + 1);
  const TypeInfo* type = Registry().Find(typeName);
  if (type)
    for (const auto& c : object->components()) {
      const TypeInfo* t = Registry().TypeOf(*c);
      // A base type's name also matches derived components, and the first match in component order
      // wins.
      if (t && t->IsA(*type)) return c.get();
    }
  // Reached both for an unregistered type name and for an object lacking that component.
  Error("\"" + path + "\" has no " + typeName);
  return nullptr;
}

std::shared_ptr<const Asset> CallResolver::LoadAsset(std::type_index type,
                                                     const std::string& path) {
  std::string error;
  auto asset = Engine::Current().Assets().Load(type, path, error);
  if (!asset) Error(error);
  return asset;
}

const TypeRegistry& CallResolver::Registry() const { return Engine::Current().Registry(); }

}  // namespace cp
