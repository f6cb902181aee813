/*
 * Finds types by name or by C++ type, and their fields and operations by name along the chain of
 * bases. One list owns the types and both maps point into it, so type pointers stay valid as more
 * types are registered.
 */
#include "platform/core/TypeRegistry.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace cp {

// The search runs from the derived type upward, so a derived field hides a base field of the same
// name. The result points into the type's field vector, and adding a field to that type can
// invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view opName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& op : t->ops)
      if (op.name == opName) return &op;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view opName, bool withArgument) const {
  // The whole chain is searched for a matching form first, so a fitting overload in a base wins
  // over a derived one of the other form.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& op : t->ops)
      if (op.name == opName && (op.param != ParamKind::None) == withArgument) return &op;
  return FindOp(opName);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Comparing addresses is enough because Insert keeps one entry per C++ type. A type counts as
  // its own kind.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

TypeRegistry::TypeRegistry() {
  // Must exist before any component is added, since Add uses it as the default base.
  componentBase_ = &Insert("Component", std::type_index(typeid(Component)));
  // Scene data names the base of all components "Behaviour" ("Behaviour.enabled").
  byName_["Behaviour"] = componentBase_;
  gameObjectType_ = &Insert("GameObject", std::type_index(typeid(GameObject)));
}

TypeInfo& TypeRegistry::Insert(std::string name, std::type_index type) {
  // A C++ type inserted again returns its existing entry, and the new name is not recorded.
  if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->cpp = type;
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[name] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Object& object) const {
  // typeid on a reference gives the object's dynamic class, and only that exact class is looked
  // up.
  return Find(std::type_index(typeid(object)));
}

const OpInfo* TypeRegistry::FindCall(std::string_view call, const TypeInfo** type) const {
  // Splits at the last dot, so "A.B.Play" means operation "Play" of type "A.B".
  size_t dot = call.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  const TypeInfo* t = Find(call.substr(0, dot));
  if (!t) return nullptr;
  // Written before the operation is searched, so a caller can tell an unknown operation from an
  // unknown type.
  if (type) *type = t;
  return t->FindOp(call.substr(dot + 1));
}

const OpInfo* TypeRegistry::FindCall(std::string_view call, bool withArgument,
                                     const TypeInfo** type) const {
  size_t dot = call.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  const TypeInfo* t = Find(call.substr(0, dot));
  if (!t) return nullptr;
  if (type) *type = t;
  return t->FindOp(call.substr(dot + 1), withArgument);
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> all;
  for (const auto& t : types_) all.push_back(t.get());
  return all;
}

const char* ParamKindName(ParamKind k) {
  switch (k) {
    case ParamKind::None:
      return "no argument";
    case ParamKind::Bool:
      return "bool";
    case ParamKind::Int:
      return "int";
    case ParamKind::Float:
      return "float";
    case ParamKind::String:
      return "string";
    case ParamKind::Object:
      return "object";
    case ParamKind::Component:
      return "component";
    case ParamKind::Asset:
      return "asset";
  }
  return "?";
}

}  // namespace cp
