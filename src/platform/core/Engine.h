#pragma once
// The engine: owns the scenes, the clock, the per-frame lists of components, routines and
// delayed calls, the preference store, the type registry and the assets, and runs one frame per
// Step(dt) in the documented order (docs/architecture.md, "The frame").
//
// Design notes
// - Lists that are iterated during a frame (components, routines, delayed calls, start queue)
//   take their count before the loop; what is added during the loop runs from the next frame.
//   Removals only mark entries; they are compacted at the end of the frame.
// - Every call into component code goes through Guard(): a ScriptFault (or any exception) is
//   logged with object, component and operation, and only that callback is abandoned.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"

namespace cp {

class AssetDatabase;
class AudioBackend;
class Component;
class GameObject;
class PrefStore;
class Scene;
class SceneManager;
class TypeRegistry;
struct RoutineState;

class Engine {
 public:
  struct Options {
    std::filesystem::path assetsDir;
    std::unique_ptr<PrefStore> prefs;  // in-memory when empty
    uint64_t randomSeed = 0;           // 0: seeded from the clock
  };

  Engine();
  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;

  /// The running engine (the most recently constructed one that still exists).
  static Engine& Current();
  static Engine* CurrentOrNull();

  /// Runs one frame of `realDt` seconds (capped at 1/3 s, then scaled by the time scale).
  void Step(double realDt);

  TimeState& Clock() { return time_; }
  TypeRegistry& Registry() { return *registry_; }
  AssetDatabase& Assets() { return *assets_; }
  PrefStore& Prefs() { return *prefs_; }
  /// Scene loading by name (the first service of every engine).
  SceneManager& Scenes() { return *scenes_; }
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  std::mt19937& Random() { return random_; }
  AudioBackend& Audio() { return *audio_; }
  /// Replaces the audio backend (the silent one records what plays).
  void SetAudioBackend(std::unique_ptr<AudioBackend> backend);
  float MasterVolume() const { return masterVolume_; }
  void SetMasterVolume(float v);
  void AddService(EngineService* service);
  void RemoveService(EngineService* service);
  /// The engine's own service of type S (UI events, animation), created and added to the frame
  /// on first use (given the engine, if it takes one); it lives as long as the engine.
  template <class S>
  S& Service() {
    for (const auto& owned : ownedServices_)
      if (auto* found = DownCast<S>(owned.get())) return *found;
    if constexpr (std::is_constructible_v<S, Engine&>)
      ownedServices_.push_back(std::make_unique<S>(*this));
    else
      ownedServices_.push_back(std::make_unique<S>());
    AddService(ownedServices_.back().get());
    return static_cast<S&>(*ownedServices_.back());
  }

  /// Creates an empty object at the top of the active scene (or under `parent`); on an active
  /// parent it is active at once.
  GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
  /// Marks an object (with its subtree) or a component for removal at the end of the frame.
  void Destroy(Object* target);
  /// Destroys `target` after `delay` seconds of scaled time.
  void Destroy(Object* target, float delay);
  /// Clones `original` with its components and field values; references into the original are
  /// remapped to the clone. The clone goes under `parent` (or the top of the active scene).
  GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  /// Keeps the object's top-level object (and its subtree) alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);
  /// The object at "Root/Child" in the active scene, else in the surviving objects; or nullptr.
  GameObject* Find(const std::string& path) const;

  /// True while an old scene is being torn down (starting routines or loads is refused).
  bool TearingDown() const { return tearingDown_; }
  /// Ends the run with `exitCode` after the current frame.
  void Quit(int exitCode = 0);
  bool QuitRequested() const { return quitRequested_; }
  int ExitCode() const { return exitCode_; }

  /// Runs `fn` as one callback of `component`: faults are logged and the callback abandoned.
  template <class F>
  static void Guard(Object* owner, const char* operation, F&& fn) noexcept {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportFault(owner, operation, e.what());
    } catch (...) {
      ReportFault(owner, operation, "unknown exception");
    }
  }
  static void ReportFault(Object* owner, const std::string& operation,
                          const std::string& what) noexcept;

  // ---- Used by components, scenes and the loader -----------------------------------------
  RoutineId StartRoutine(Component& owner, const std::string& name, Routine routine);
  void StopRoutines(Component& owner, const std::string* name, RoutineId id);
  void ScheduleCall(Object& target, const std::string& name, float delay, std::function<void()> fn);
  /// Cancels `target`'s delayed calls named `name` (all by-name calls when empty); a null `name`
  /// also cancels a pending delayed destroy.
  void CancelCalls(const Object& target, const std::string* name);
  /// True if `target` has a pending delayed call named `name` (any by-name call when empty).
  bool HasCalls(const Object& target, const std::string* name) const;
  void OnActivated(GameObject& root);  // creation/enable pass after activation
  void OnDeactivated(GameObject& root, bool stopRoutines);
  void OnComponentEnabled(Component& c);
  void RunCreationPass(const std::vector<Component*>& order);
  void OnComponentDisabled(Component& c);
  void ActivateScene(Scene& scene);  // the scene-start pass (creation order, then hierarchy)
  void TearDown(Scene& scene);       // two-phase teardown of everything in `scene`
  void ReplaceActiveScene(std::unique_ptr<Scene> next);
  size_t LiveComponentCount() const;

 private:
  struct DelayedCall {
    ObjectHandle target;
    std::string name;
    std::function<void()> fn;
    int64_t dueUs = 0;
    uint64_t scheduledFrame = 0;
    uint64_t seq = 0;
    bool cancelled = false;
    bool destroy = false;  // a delayed Destroy: CancelInvoke must not call it off
  };
  void AddDelayedCall(Object& target, const std::string& name, float delay,
                      std::function<void()> fn, bool destroy);
  void Awaken(Component& c);
  /// Takes an awoken component out of the per-frame lists (once; later calls do nothing).
  void Unlist(Component& c);
  void RunPendingStarts();
  void RunUpdates(bool late);
  void RunDelayedCalls();
  void RunRoutines();
  void ResumeRoutine(RoutineState& r);
  void FinishRoutine(RoutineState& r);
  void CompactRoutines();
  void ProcessDestroyQueue();
  void MarkDestroying(GameObject& object);
  void MarkDestroying(Component& component);
  void RemoveObject(GameObject& object);
  static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
  static void SetHierarchyFlags(GameObject& o, bool parentActive,
                                std::vector<GameObject*>& changed);

  TimeState time_;
  std::unique_ptr<TypeRegistry> registry_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<PrefStore> prefs_;
  SceneManager* scenes_ = nullptr;  // one of ownedServices_, set by its constructor
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::mt19937 random_;
  std::unique_ptr<AudioBackend> audio_;
  float masterVolume_ = 1;
  std::vector<EngineService*> services_;
  std::vector<std::unique_ptr<EngineService>> ownedServices_;  // see Service<S>()

  // The components whose class overrides Update, and those overriding LateUpdate, each in
  // creation order; null entries are removed at frame end. A component that overrides neither
  // costs the frame nothing.
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  size_t liveComponents_ = 0;  // awoken and not yet removed
  bool componentsNeedCompact_ = false;
  bool routinesNeedCompact_ = false;
  int64_t fixedAccumulatorUs_ = 0;
  std::vector<ObjectHandle> startQueue_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  RoutineId nextRoutineId_ = 1;
  std::vector<DelayedCall> delayed_;
  uint64_t nextCallSeq_ = 1;
  std::vector<ObjectHandle> destroyQueue_;
  bool tearingDown_ = false;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  Engine* previous_ = nullptr;

  friend class SceneManager;
};

/// Puts the engine's services (in frame order), types, asset kinds and packages into a new
/// engine; every engine's constructor calls it. It is defined at the top of the engine
/// (platform/setup), which may include every service, so that core names it without including
/// any of them.
void InstallPlatform(Engine& engine);

// ---- Free functions in the voice of scene scripts -------------------------------------------

/// Destroys an object or component at the end of this frame (or after `delay` seconds).
void Destroy(Object* target);
void Destroy(Object* target, float delay);
/// Clones `original` at a position and rotation (see Engine::Instantiate).
GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        GameObject* parent = nullptr);
void DontDestroyOnLoad(GameObject& object);

}  // namespace cp
