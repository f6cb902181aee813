#pragma once
// What a component's scene data must hold for its operations to work. A component class may
// declare, just before its Describe,
//
//   static void Validate(const BagInsideItems& bag, ValidationReport& report);
//
// and the type registry finds it. Once a scene is built (every object created, every reference
// resolved) and before it starts, the scene loader hands each of its components to Validate.
// Validate only reads and reports: a scene with breaches plays exactly as it would without the
// check, and the checked access where the data is used still contains the fault. Each breach is
// one line in the scene loader's own format, file, object path, component and field:
//
//   scenes/GamePlay.json: BagStage/FirstBag: BagInsideItems.BagItems: the list is empty
//
// Needs that reach past the component (a manager it finds through a shared instance) are looked
// up in the scene and in the objects that survive scene loads, on any object, active or not: an
// object switched on later still registers in time for most uses, and a false report is worse
// than a missed one.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"

namespace cp {

class Component;
class Scene;
class TypeRegistry;

class ValidationReport {
 public:
  /// A report on the components of `scene`, named `file` in its lines; `survivors` holds the
  /// objects kept across scene loads (null when there are none).
  ValidationReport(const TypeRegistry& registry, std::string file, const Scene& scene,
                   const Scene* survivors);

  /// Makes `component`, registered as `typeName`, the one the next breaches are reported on.
  void Begin(const Component& component, const std::string& typeName);
  /// Reports one breach of the current component's `field` (empty: of the component as a whole).
  void Breach(std::string_view field, const std::string& what);
  /// Every breach reported so far, one line each.
  const std::vector<std::string>& Lines() const { return lines_; }

  // ---- Checks of the common shapes: each reports its breach and returns whether the data holds

  /// The reference (object, component or asset) is set.
  template <class R>
  bool Set(std::string_view field, const R& reference);
  /// A list of `size` entries has at least `needed`; `purpose` says what they are for.
  bool AtLeast(std::string_view field, size_t size, size_t needed, std::string_view purpose);
  /// Two lists indexed alike have the same length.
  bool SameSize(std::string_view field, size_t size, std::string_view otherField, size_t otherSize);
  /// Every entry of the list is set ("entry 2 is not set" for each one that is not).
  template <class R>
  bool EachSet(std::string_view field, const std::vector<R>& list);
  /// `object` has at least `needed` children; `purpose` says what they are for.
  bool Children(std::string_view field, const GameObject& object, int needed,
                std::string_view purpose);
  /// `object` carries a component of type C.
  template <class C>
  bool Carries(std::string_view field, const GameObject& object);

  // ---- The scene around the component

  /// True if some object of the scene or of the survivors passes `test`.
  bool AnyObject(const std::function<bool(const GameObject&)>& test) const;
  /// True if some object of the scene or of the survivors carries a C.
  template <class C>
  bool Holds() const {
    return AnyObject([](const GameObject& o) { return o.GetComponent<C>() != nullptr; });
  }
  /// The name a C++ component type is registered under (for messages).
  std::string NameOf(std::type_index type) const;

 private:
  const TypeRegistry& registry_;
  std::string file_;
  const Scene& scene_;
  const Scene* survivors_;
  const Component* component_ = nullptr;
  std::string typeName_;
  std::vector<std::string> lines_;
};

template <class R>
bool ValidationReport::Set(std::string_view field, const R& reference) {
  if (reference) return true;
  Breach(field, "is not set");
  return false;
}

template <class R>
bool ValidationReport::EachSet(std::string_view field, const std::vector<R>& list) {
  bool all = true;
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]) {
      Breach(field, "entry " + std::to_string(i) + " is not set");
      all = false;
    }
  return all;
}

template <class C>
bool ValidationReport::Carries(std::string_view field, const GameObject& object) {
  if (object.GetComponent<C>()) return true;
  Breach(field, "\"" + object.Path() + "\" has no " + NameOf(typeid(C)));
  return false;
}

}  // namespace cp
