#pragma once
// The type registry: every component class scene data may name, with its editor-set fields and
// its public operations, listed with member pointers in the class's static Describe:
//
//   void CheckPassenger::Describe(TypeBuilder<CheckPassenger>& t) {
//     t.Field("AcceptButton", &CheckPassenger::AcceptButton)   // button, accepts the passenger
//      .Op("WrongDecision", &CheckPassenger::WrongDecision);
//   }
//
// A class whose scene data has invariants also declares, just before Describe, a static
// Validate(const T&, ValidationReport&) that the scene loader runs on every built scene
// (platform/core/ValidationReport.h); Add finds it the way it finds Describe.
//
// Each subsystem puts its classes in the registry with one explicit list (register.cpp). The same
// registry serves persistent calls of event lists, delayed calls by name and animation events.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/PointerEventData.h"
#include "platform/core/Value.h"

namespace cp {

class Component;
class GameObject;
class ValidationReport;
struct TypeInfo;

struct OpInfo {
  std::string name;
  ParamKind param = ParamKind::None;
  // For Component and Asset parameters: which argument objects are acceptable.
  std::function<bool(const Object*)> accepts;
  std::type_index assetType = typeid(void);
  std::function<void(Object& target, const Value& arg)> call;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<void(Component& dst, const Component& src, const RefRemap&)> copy;
  // Reading it may resolve references, so the scene loader sets it once every object exists.
  bool readsReferences = true;
};

struct TypeInfo {
  std::string name;
  std::type_index cpp = typeid(void);
  const TypeInfo* base = nullptr;
  // Scene load creates components in this order first (lower first), then hierarchy order.
  int creationOrder = 100;
  unsigned pointerHooks = 0;  // the pointer hooks the class overrides (PointerHook bits)
  // The per-frame hooks the class overrides (FrameHook bits); a class that is not registered
  // itself is called for both.
  unsigned frameHooks = kUpdateHook | kLateUpdateHook;
  std::function<std::unique_ptr<Component>()> create;  // empty for GameObject and base types
  // Reports the breaches of a built component's scene data; empty when the class has no Validate.
  std::function<void(const Component&, ValidationReport&)> validate;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  /// The field `name` of this type or a base, or nullptr.
  const FieldInfo* FindField(std::string_view name) const;
  /// The operation `name` of this type or a base, or nullptr.
  const OpInfo* FindOp(std::string_view name) const;
  /// Of overloads registered under one name (Play() and Play(float)), the one that takes an
  /// argument or none as asked; else the first of that name, or nullptr.
  const OpInfo* FindOp(std::string_view name, bool withArgument) const;
  bool IsA(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
 public:
  TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;

  /// Registers component class T under `name`, runs T::Describe and keeps T::Validate (each if
  /// T declares one itself).
  template <class T>
  TypeBuilder<T> Add(std::string name);
  /// The type registered under `name`, or nullptr. "Behaviour" names the base of all components.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  /// The registered type of a live object (its most derived registered class), or nullptr.
  const TypeInfo* TypeOf(const Object& object) const;
  /// Resolves "Type.Operation", or nullptr.
  const OpInfo* FindCall(std::string_view call, const TypeInfo** type = nullptr) const;
  /// The same, choosing between overloads by whether the call passes an argument.
  const OpInfo* FindCall(std::string_view call, bool withArgument,
                         const TypeInfo** type = nullptr) const;
  std::vector<const TypeInfo*> All() const;
  TypeInfo& ComponentBase() { return *componentBase_; }
  TypeInfo& GameObjectType() { return *gameObjectType_; }

 private:
  TypeInfo& Insert(std::string name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  TypeInfo* componentBase_ = nullptr;
  TypeInfo* gameObjectType_ = nullptr;

  template <class T>
  friend class TypeBuilder;
};

// ---- Operation parameters -------------------------------------------------------------------

template <class A>
struct ParamTraits;
template <>
struct ParamTraits<bool> {
  static constexpr ParamKind kind = ParamKind::Bool;
  static bool Get(const Value& v) { return std::get<bool>(v); }
};
template <>
struct ParamTraits<int> {
  static constexpr ParamKind kind = ParamKind::Int;
  static int Get(const Value& v) { return std::get<int>(v); }
};
template <>
struct ParamTraits<float> {
  static constexpr ParamKind kind = ParamKind::Float;
  static float Get(const Value& v) { return std::get<float>(v); }
};
template <>
struct ParamTraits<std::string> {
  static constexpr ParamKind kind = ParamKind::String;
  static const std::string& Get(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct ParamTraits<const std::string&> : ParamTraits<std::string> {};
template <>
struct ParamTraits<GameObject*> {
  static constexpr ParamKind kind = ParamKind::Object;
  static GameObject* Get(const Value& v) { return std::get<Ref<GameObject>>(v).Get(); }
};
template <class C>
requires std::is_base_of_v<Component, C>
struct ParamTraits<C*> {
  static constexpr ParamKind kind = ParamKind::Component;
  static C* Get(const Value& v) { return dynamic_cast<C*>(std::get<Ref<Component>>(v).Get()); }
  static bool Accepts(const Object* o) { return dynamic_cast<const C*>(o) != nullptr; }
};
template <class A>
requires std::is_base_of_v<Asset, A>
struct ParamTraits<const A*> {
  static constexpr ParamKind kind = ParamKind::Asset;
  using AssetType = A;
  static const A* Get(const Value& v) {
    return dynamic_cast<const A*>(std::get<std::shared_ptr<const Asset>>(v).get());
  }
  static bool Accepts(const Object*) { return true; }
};

// ---- The builder ----------------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

  /// An editor-set field that scene data can set and that Instantiate copies.
  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      Codec<M>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    f.copy = [member](Component& dst, const Component& src, const RefRemap& remap) {
      Codec<M>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
    };
    f.readsReferences = CodecReadsReferences<M>::value;
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A public operation with no argument.
  TypeBuilder& Op(std::string name, void (T::*fn)()) {
    OpInfo op;
    op.name = std::move(name);
    op.call = [fn](Object& target, const Value&) { (static_cast<T&>(target).*fn)(); };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  /// A public operation with one argument (bool, int, float, string, object, component, asset).
  template <class A>
  TypeBuilder& Op(std::string name, void (T::*fn)(A)) {
    using Traits = ParamTraits<A>;
    OpInfo op;
    op.name = std::move(name);
    op.param = Traits::kind;
    if constexpr (requires(const Object* o) { Traits::Accepts(o); }) op.accepts = &Traits::Accepts;
    if constexpr (requires { typename Traits::AssetType; })
      op.assetType = std::type_index(typeid(typename Traits::AssetType));
    op.call = [fn](Object& target, const Value& arg) {
      (static_cast<T&>(target).*fn)(Traits::Get(arg));
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  /// An operation implemented by a free function (for engine properties such as "enabled").
  template <class A>
  TypeBuilder& Setter(std::string name, void (*fn)(T&, A)) {
    using Traits = ParamTraits<A>;
    OpInfo op;
    op.name = std::move(name);
    op.param = Traits::kind;
    op.call = [fn](Object& target, const Value& arg) {
      fn(static_cast<T&>(target), Traits::Get(arg));
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  /// Scene load creates components of this type before others (lower numbers first).
  TypeBuilder& CreationOrder(int order) {
    info_.creationOrder = order;
    return *this;
  }

  /// Declares the registered base class whose fields and operations this type inherits.
  template <class B>
  TypeBuilder& Base() {
    const TypeInfo* b = registry_.Find(std::type_index(typeid(B)));
    if (b) info_.base = b;
    return *this;
  }

  TypeInfo& Info() { return info_; }

 private:
  TypeRegistry& registry_;
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Add(std::string name) {
  TypeInfo& info = Insert(std::move(name), std::type_index(typeid(T)));
  if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>)
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  if constexpr (std::is_base_of_v<Component, T>) {
    info.base = componentBase_;
    info.pointerHooks = PointerHooksOf<T>();
    info.frameHooks = FrameHooksOf<T>();
  }
  TypeBuilder<T> builder(*this, info);
  if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) T::Describe(builder);
  // Only a Validate of T itself: one inherited from a registered base is run for the base.
  if constexpr (requires { static_cast<void (*)(const T&, ValidationReport&)>(&T::Validate); })
    info.validate = [](const Component& c, ValidationReport& report) {
      T::Validate(static_cast<const T&>(c), report);
    };
  return builder;
}

}  // namespace cp
