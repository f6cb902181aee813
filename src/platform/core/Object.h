#pragma once
// Every scene object and component is an Object with a generation-checked handle. A Ref<T> is a
// weak handle: it reads as null once its target has been destroyed, so a reference set from scene
// data, a shared instance or a routine's owner can never dangle.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/ScriptFault.h"

namespace cp {

/// `p` as a T (or a class derived from T), else nullptr: a dynamic_cast, except that for a final T
/// it is one comparison of the dynamic type, cheap enough for lookups made on every object of
/// every frame (components by type, services).
template <class T, class B>
T* DownCast(B* p) {
  if constexpr (std::is_final_v<T>)
    return p && typeid(*p) == typeid(T) ? static_cast<T*>(p) : nullptr;
  else
    return dynamic_cast<T*>(p);
}

struct ObjectHandle {
  uint32_t index = 0;  // 0 is the null handle
  uint32_t generation = 0;
  friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle Handle() const { return handle_; }
  /// Increases with every object made: sorting by it gives creation order (handles are reused).
  uint64_t CreationSerial() const { return serial_; }
  /// The object's name (a component reports its scene object's name).
  virtual const std::string& GetName() const = 0;

  /// The live object behind `h`, or nullptr once it has been destroyed.
  static Object* Lookup(ObjectHandle h) {
    if (h.index == 0 || h.index >= Slots().size()) return nullptr;
    const Slot& s = Slots()[h.index];
    return s.generation == h.generation ? s.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeSlots();
  ObjectHandle handle_;
  uint64_t serial_ = 0;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target)
      : handle_(target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The target, or nullptr if it was never set or has been destroyed.
  T* Get() const { return static_cast<T*>(Object::Lookup(handle_)); }
  /// The target; a missing target is a ScriptFault (checked access).
  T& Deref() const {
    T* t = Get();
    if (!t) throw ScriptFault("missing reference");
    return *t;
  }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  ObjectHandle Handle() const { return handle_; }

 private:
  ObjectHandle handle_;
};

/// Narrows a reference to a derived type; null if the target is not a `T`.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace cp
