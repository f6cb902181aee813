#pragma once
// The base of every component. Lifecycle hooks are called by the engine in the documented frame
// order (docs/architecture.md); all are optional.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace cp {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct PointerEventData;
struct TypeInfo;
struct RoutineState;
template <class T>
class TypeBuilder;
class ValidationReport;

/// The per-frame hooks a component class overrides (FrameHook bits).
enum FrameHook : unsigned {
  kUpdateHook = 1u << 0,
  kLateUpdateHook = 1u << 1,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& GetName() const override;
  /// The registered type of this component (its class name in scene data).
  const TypeInfo& Type() const;

  bool enabled() const { return enabled_; }
  /// Enables or disables per-frame calls; runs OnEnable/OnDisable when the object is active.
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnDrop(PointerEventData&) {}

  /// Runs `routine` at once up to its first wait, then on later frames; it belongs to this
  /// component. Refused (and logged) while the object is inactive or the scene is being torn down.
  RoutineId StartRoutine(const std::string& name, Routine routine);
  /// Ends every routine of this component started under `name`.
  void StopRoutine(const std::string& name);
  /// Ends one routine.
  void StopRoutine(RoutineId id);
  /// Ends every routine of this component.
  void StopAllRoutines();
  /// Number of this component's routines that have not ended.
  int RunningRoutines(const std::string& name = "") const;

  /// Calls the registered operation `method` of this component after `delay` scaled seconds.
  void Invoke(const std::string& method, float delay);
  /// Cancels the pending delayed calls of `method` (all of them when empty).
  void CancelInvoke(const std::string& method = "");
  bool IsInvoking(const std::string& method = "") const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  mutable const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not run since
  bool started_ = false;
  bool destroying_ = false;
  bool updatable_ = true;  // false for the transform, which has no lifecycle
  // Places in the engine's per-frame lists; kNotListed when the class has no such hook.
  static constexpr size_t kNotListed = static_cast<size_t>(-1);
  size_t updateIndex_ = kNotListed;
  size_t lateUpdateIndex_ = kNotListed;
  bool unlisted_ = false;  // left the per-frame lists for good
  std::vector<RoutineState*> routines_;
};

namespace frame_hooks {
template <class M>
constexpr bool IsBaseHook() {
  return std::is_same_v<M, void (Component::*)()>;
}
}  // namespace frame_hooks

/// The per-frame hooks that component class T overrides. A hook counts as overridden when T (or
/// a class between T and Component) declares it; one declared private or protected cannot be
/// named here, which also means that T declares it.
template <class T>
constexpr unsigned FrameHooksOf() {
  using frame_hooks::IsBaseHook;
  unsigned hooks = 0;
  if constexpr (!requires { requires IsBaseHook<decltype(&T::Update)>(); }) hooks |= kUpdateHook;
  if constexpr (!requires { requires IsBaseHook<decltype(&T::LateUpdate)>(); })
    hooks |= kLateUpdateHook;
  return hooks;
}

}  // namespace cp

#include "platform/core/GameObject.h"

namespace cp {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
}  // namespace cp
