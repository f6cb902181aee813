#pragma once
// The single argument of an operation called from scene data (a button, an event list, a delayed
// call by name).
#include <memory>
#include <string>
#include <variant>

#include "platform/core/Object.h"
#include "platform/storage/Asset.h"

namespace cp {

class GameObject;
class Component;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>,
                           Ref<Component>, std::shared_ptr<const Asset>>;

enum class ParamKind { None, Bool, Int, Float, String, Object, Component, Asset };

/// "bool", "int", … for messages.
const char* ParamKindName(ParamKind k);

}  // namespace cp
