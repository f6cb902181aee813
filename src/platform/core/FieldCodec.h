#pragma once
// How one field type is read from scene data and copied by Instantiate. Plain types are defined
// in FieldCodec.cpp; references, assets, lists and enums are templates over a few non-template
// helpers, so headers never need the whole JSON library.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/storage/Asset.h"

namespace cp {

class GameObject;
class Component;
class EventList;
class TypeRegistry;

/// What a field reader may ask of the scene being loaded. Errors carry the file, object path and
/// field by themselves.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual void Error(const std::string& message) = 0;
  /// The object (or, with "#Type", the component) at a scene path; reports an error if none.
  virtual Object* ResolveObject(const std::string& path) = 0;
  /// Loads an asset of `type` from a path under assets/; reports an error if it cannot.
  virtual std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& path) = 0;
  virtual const TypeRegistry& Registry() const = 0;
};

/// Maps references into an Instantiate template onto the clone (identity for everything else).
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual ObjectHandle Map(ObjectHandle h) const = 0;
};

namespace jsonio {
bool IsNull(const nlohmann::json& j);
bool IsArray(const nlohmann::json& j);
size_t Size(const nlohmann::json& j);
const nlohmann::json& At(const nlohmann::json& j, size_t i);
bool GetString(const nlohmann::json& j, std::string& out);
bool GetInt(const nlohmann::json& j, long long& out);
/// "a string", "an array", … for error messages.
std::string KindOf(const nlohmann::json& j);
/// The registered name of a C++ type (for messages), or its mangled name.
std::string TypeName(const TypeRegistry& r, std::type_index t);
/// The component of `object` that is a `T` according to `is`, or nullptr.
Component* FindComponent(GameObject& object, bool (*is)(const Component*));
GameObject* OwnerOf(Object* o);
bool IsGameObject(const Object* o);
}  // namespace jsonio

template <class T, class Enable = void>
struct Codec;

/// Whether reading a T may resolve references to other objects, so that the scene loader reads
/// it only once every object of the scene exists. Types not listed here are assumed to.
template <class T, class Enable = void>
struct CodecReadsReferences : std::true_type {};
template <class T>
struct CodecReadsReferences<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>>
    : std::false_type {};
template <class T>
struct CodecReadsReferences<std::vector<T>> : CodecReadsReferences<T> {};
#define CP_NO_REFERENCES(T) \
  template <>               \
  struct CodecReadsReferences<T> : std::false_type {};
CP_NO_REFERENCES(std::string)
CP_NO_REFERENCES(Vec2)
CP_NO_REFERENCES(Vec3)
CP_NO_REFERENCES(Quat)
CP_NO_REFERENCES(Color)
#undef CP_NO_REFERENCES

#define CP_PLAIN_CODEC(T)                                                  \
  template <>                                                              \
  struct Codec<T> {                                                        \
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx);   \
    static void Copy(T& dst, const T& src, const RefRemap&) { dst = src; } \
  };
CP_PLAIN_CODEC(bool)
CP_PLAIN_CODEC(int)
CP_PLAIN_CODEC(float)
CP_PLAIN_CODEC(double)
CP_PLAIN_CODEC(std::string)
CP_PLAIN_CODEC(Vec2)
CP_PLAIN_CODEC(Vec3)
CP_PLAIN_CODEC(Quat)
CP_PLAIN_CODEC(Color)
#undef CP_PLAIN_CODEC

template <>
struct Codec<EventList> {
  static void Read(const nlohmann::json& j, EventList& out, LoadContext& ctx);
  static void Copy(EventList& dst, const EventList& src, const RefRemap& remap);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& j, E& out, LoadContext& ctx) {
    long long v = 0;
    if (!jsonio::GetInt(j, v)) return ctx.Error("expected an integer, found " + jsonio::KindOf(j));
    out = static_cast<E>(v);
  }
  static void Copy(E& dst, const E& src, const RefRemap&) { dst = src; }
};

template <class T>
struct Codec<Ref<T>> {
  static bool Is(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
  static void Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
    out = nullptr;
    if (jsonio::IsNull(j)) return;
    std::string path;
    if (!jsonio::GetString(j, path))
      return ctx.Error("expected an object path, found " + jsonio::KindOf(j));
    Object* o = ctx.ResolveObject(path);
    if (!o) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      out = jsonio::OwnerOf(o);
    } else {
      if (T* t = dynamic_cast<T*>(o)) {
        out = t;
        return;
      }
      Component* c =
          jsonio::IsGameObject(o) ? jsonio::FindComponent(*jsonio::OwnerOf(o), &Is) : nullptr;
      if (!c)
        return ctx.Error("\"" + path + "\" has no " +
                         jsonio::TypeName(ctx.Registry(), std::type_index(typeid(T))));
      out = static_cast<T*>(c);
    }
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const RefRemap& remap) {
    dst = static_cast<T*>(Object::Lookup(remap.Map(src.Handle())));
  }
};

template <class A>
struct Codec<AssetRef<A>> {
  static void Read(const nlohmann::json& j, AssetRef<A>& out, LoadContext& ctx) {
    out = {};
    if (jsonio::IsNull(j)) return;
    std::string path;
    if (!jsonio::GetString(j, path))
      return ctx.Error("expected an asset path, found " + jsonio::KindOf(j));
    out.asset = std::dynamic_pointer_cast<const A>(ctx.LoadAsset(std::type_index(typeid(A)), path));
  }
  static void Copy(AssetRef<A>& dst, const AssetRef<A>& src, const RefRemap&) { dst = src; }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    out.clear();
    if (!jsonio::IsArray(j)) return ctx.Error("expected a list, found " + jsonio::KindOf(j));
    out.resize(jsonio::Size(j));
    for (size_t i = 0; i < out.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        Codec<bool>::Read(jsonio::At(j, i), b, ctx);
        out[i] = b;
      } else {
        Codec<T>::Read(jsonio::At(j, i), out[i], ctx);
      }
    }
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const RefRemap& remap) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        dst[i] = src[i];
      } else {
        Codec<T>::Copy(dst[i], src[i], remap);
      }
    }
  }
};

}  // namespace cp
