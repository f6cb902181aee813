/*
 * Builds the engine, runs one frame per Step and carries components through their callbacks, from
 * Awake to OnDisable. Activation first sets the flags of a subtree, then runs a creation pass that
 * awakens components into the update lists and queues them for Start; only started components
 * receive updates. The update lists hold raw pointers, whose slots are nulled on removal and
 * squeezed out at frame end. The start queue holds handles, looked up again at use, because a
 * callback may have removed the component. Component callbacks run through Guard, so one that
 * throws is logged and the frame goes on.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/AudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineState.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/AssetDatabase.h"
#include "platform/storage/PrefStore.h"

namespace cp {
namespace {
Engine* g_current = nullptr;
constexpr int64_t kFixedStepUs = 20000;  // 0.02 s of scaled time per physics step
}  // namespace

// ---- Construction ---------------------------------------------------------------------------

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options) {
  // Made current before anything else is built, so code run from here on, InstallPlatform
  // included, reaches this engine through Current(). The previous engine is kept for the
  // destructor to restore.
  previous_ = g_current;
  g_current = this;
  registry_ = std::make_unique<TypeRegistry>();
  assets_ = std::make_unique<AssetDatabase>(options.assetsDir);
  prefs_ = options.prefs ? std::move(options.prefs) : std::make_unique<PrefStore>();
  // A nonzero seed is cut to its low 32 bits; zero draws one from std::random_device.
  random_.seed(options.randomSeed ? static_cast<uint32_t>(options.randomSeed)
                                  : std::random_device{}());
  active_ = std::make_unique<Scene>("Untitled");
  active_->activated = true;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_->activated = true;
  InstallPlatform(*this);
}

Engine::~Engine() {
  // Teardown comes first because OnDisable and OnDestroy may still use the preferences, services
  // and Current(); what they write is included in the Commit below.
  TearDown(*active_);
  TearDown(*persistent_);
  active_.reset();
  persistent_.reset();
  // A coroutine handle does not own its frame, so frames still held are destroyed by hand.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  // Waits for the frames' background writes, then writes what is left.
  prefs_->Commit();
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw ScriptFault("no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::SetAudioBackend(std::unique_ptr<AudioBackend> backend) { audio_ = std::move(backend); }

void Engine::SetMasterVolume(float v) {
  masterVolume_ = v;
  audio_->SetMasterVolume(v);
}

void Engine::AddService(EngineService* service) { services_.push_back(service); }

void Engine::RemoveService(EngineService* service) { std::erase(services_, service); }

void Engine::Quit(int exitCode) {
  quitRequested_ = true;
  exitCode_ = exitCode;
}

// ---- The frame ------------------------------------------------------------------------------

void Engine::Step(double realDt) {
  // NaN, infinite and negative times become an empty frame: the clock stands still, but updates
  // and services still run.
  if (!std::isfinite(realDt) || realDt < 0) realDt = 0;
  const double capped = std::min(realDt, Time::kMaxStep);
  const double scaled = capped * time_.timeScale;
  const int64_t before = time_.clockUs;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(capped);
  time_.deltaTime = static_cast<float>(scaled);
  time_.realTime += capped;
  // The sum keeps fractions of a microsecond and only the reading is rounded. Frames of 1/60 s at
  // time scale 1 read 16667, 33333 and 50000; rounding each frame by itself would drift to 50001.
  time_.exactClockUs += scaled * 1e6;
  time_.clockUs = std::llround(time_.exactClockUs);

  RunPendingStarts();

  // Time short of a full step carries over. Those three frames add 16667, 16666 and 16667: the
  // first runs no step, the second one (13333 left), the third one (10000 left).
  fixedAccumulatorUs_ += time_.clockUs - before;
  for (bool first = true; fixedAccumulatorUs_ >= kFixedStepUs; first = false) {
    fixedAccumulatorUs_ -= kFixedStepUs;
    // A component created by a trigger notification gets its first frame before the next
    // step can notify it: nothing reaches a component before its Start.
    if (!first) RunPendingStarts();
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->FixedStep(0.02f);
  }

  // Service loops go by index and read the size again each time, since Service<S>() may append a
  // service in the middle of a pass.
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->ProcessInput();
  RunPendingStarts();

  RunUpdates(false);
  RunDelayedCalls();
  RunRoutines();
  for (size_t i = 0; i < services_.size(); ++i)
    services_[i]->Animate(time_.deltaTime, time_.unscaledDeltaTime);
  // Late updates follow delayed calls, routines and animation, so they see what those changed in
  // this frame.
  RunUpdates(true);

  ProcessDestroyQueue();
  if (componentsNeedCompact_) {
    // Erasing shifts the later entries, so each stored index is rewritten: in [A, null, C], C
    // moves from 2 to 1. With a stale index, Unlist would null another component's slot.
    std::erase(updates_, nullptr);
    for (size_t i = 0; i < updates_.size(); ++i) updates_[i]->updateIndex_ = i;
    std::erase(lateUpdates_, nullptr);
    for (size_t i = 0; i < lateUpdates_.size(); ++i) lateUpdates_[i]->lateUpdateIndex_ = i;
    componentsNeedCompact_ = false;
  }
  // The scene manager is the first service: a finished load switches scenes before the other
  // services end their frame.
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnFrameEnd();
  // Everything written during this frame (including teardown) is committed together; the disk
  // write happens off the frame.
  prefs_->CommitInBackground();
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->Render();
}

void Engine::RunPendingStarts() {
  // First-frame calls can enable further components; repeat until none are left.
  while (!startQueue_.empty()) {
    std::vector<ObjectHandle> batch;
    batch.swap(startQueue_);
    for (ObjectHandle h : batch) {
      auto* c = static_cast<Component*>(Object::Lookup(h));
      // A component enabled, disabled and enabled again before its Start is queued twice; started_
      // drops the second entry.
      if (!c || c->started_ || c->destroying_) continue;
      // A component disabled meanwhile is queued again when it is next enabled.
      if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
      // Set before the call, so a Start that throws is not repeated and the component still gets
      // its updates.
      c->started_ = true;
      Guard(c, "Start", [c] { c->Start(); });
    }
  }
}

void Engine::RunUpdates(bool late) {
  const std::vector<Component*>& list = late ? lateUpdates_ : updates_;
  const size_t count = list.size();
  // The count is fixed up front, so a component awoken by an Update here waits for the next frame.
  // It may already be in the late list of this frame, where the started_ test skips it.
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->enableCalled_ || c->destroying_) continue;
    if (late)
      Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
    else
      Guard(c, "Update", [c] { c->Update(); });
  }
}

// ---- Lifecycle ------------------------------------------------------------------------------

void Engine::Awaken(Component& c) {
  // Set before Awake runs, so a creation pass set off from inside that callback does not awaken
  // the component again.
  c.awoken_ = true;
  if (c.updatable_) {
    ++liveComponents_;
    // Only the class's own registration knows its hooks; a subclass registered under no name
    // of its own may override either, so it is called for both.
    const TypeInfo& type = c.Type();
    unsigned hooks =
        type.cpp == std::type_index(typeid(c)) ? type.frameHooks : kUpdateHook | kLateUpdateHook;
    if (hooks & kUpdateHook) {
      c.updateIndex_ = updates_.size();
      updates_.push_back(&c);
    }
    if (hooks & kLateUpdateHook) {
      c.lateUpdateIndex_ = lateUpdates_.size();
      lateUpdates_.push_back(&c);
    }
  }
  Guard(&c, "Awake", [&c] { c.Awake(); });
}

void Engine::OnComponentEnabled(Component& c) {
  c.enableCalled_ = true;
  // Start is only queued here and runs at the next RunPendingStarts, after OnEnable. A component
  // that has already started is not queued again.
  if (!c.started_) startQueue_.push_back(c.Handle());
  Guard(&c, "OnEnable", [&c] { c.OnEnable(); });
}

void Engine::OnComponentDisabled(Component& c) {
  // Cleared before the callback, so an OnDisable that deactivates its own object does not get
  // called a second time.
  c.enableCalled_ = false;
  Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
}

void Engine::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (const auto& child : root.children_) CollectSubtree(*child, out);
}

void Engine::RunCreationPass(const std::vector<Component*>& order) {
  std::vector<ObjectHandle> handles;
  handles.reserve(order.size());
  for (Component* c : order) handles.push_back(c->Handle());
  for (ObjectHandle h : handles) {
    auto* c = static_cast<Component*>(Object::Lookup(h));
    // A callback may have deactivated or destroyed what comes later: skip it until it is
    // activated again.
    if (!c || c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
    if (!c->awoken_) Awaken(*c);
    // Awake may have disabled, destroyed or deactivated this very component, so each condition is
    // tested afresh. Each component gets Awake and OnEnable together, before the next one's turn.
    if (c->enabled_ && !c->enableCalled_ && !c->destroying_ && c->gameObject_->activeInHierarchy_)
      OnComponentEnabled(*c);
  }
}

void Engine::OnActivated(GameObject& root) {
  std::vector<GameObject*> objects;
  bool parentActive = !root.parent_ || root.parent_->activeInHierarchy_;
  SetHierarchyFlags(root, parentActive, objects);
  std::vector<Component*> order;
  for (GameObject* o : objects)
    for (const auto& c : o->components_)
      if (c->updatable_) order.push_back(c.get());
  RunCreationPass(order);
}

void Engine::SetHierarchyFlags(GameObject& o, bool parentActive,
                               std::vector<GameObject*>& changed) {
  // An object switched off itself ends the descent, so its whole subtree stays inactive. Objects
  // already active are walked through but not reported as changed, which spares them a second
  // creation pass.
  if (!parentActive || !o.activeSelf_) return;
  if (!o.activeInHierarchy_) changed.push_back(&o);
  o.activeInHierarchy_ = true;
  for (const auto& child : o.children_) SetHierarchyFlags(*child, true, changed);
}

void Engine::OnDeactivated(GameObject& root, bool stopRoutines) {
  std::vector<GameObject*> objects;
  CollectSubtree(root, objects);
  std::vector<GameObject*> wasActive;
  for (GameObject* o : objects)
    if (o->activeInHierarchy_) {
      // The flags of the whole subtree fall before the first OnDisable, so no callback finds part
      // of it still active.
      o->activeInHierarchy_ = false;
      wasActive.push_back(o);
    }
  for (GameObject* o : wasActive) {
    ObjectHandle h = o->Handle();
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (!Object::Lookup(h)) break;
      Component& c = *o->components_[i];
      if (stopRoutines) StopRoutines(c, nullptr, 0);
      if (c.enableCalled_) OnComponentDisabled(c);
    }
  }
}

void Engine::ActivateScene(Scene& scene) {
  // Set before the callbacks, so objects that an Awake creates in this scene through CreateObject
  // are activated at once.
  scene.activated = true;
  std::vector<GameObject*> objects;
  for (const auto& root : scene.roots()) SetHierarchyFlags(*root, true, objects);
  std::vector<Component*> order;
  for (GameObject* o : objects)
    for (const auto& c : o->components_)
      if (c->updatable_) order.push_back(c.get());
  // Lower orders come first and ties keep hierarchy order: A, B, C with orders 0, 5, 0 run as A,
  // C, B.
  auto byCreationOrder = [](Component* a, Component* b) {
    return a->Type().creationOrder < b->Type().creationOrder;
  };
  // Most scenes use one creation order throughout, and then the sort would change nothing.
  if (!std::is_sorted(order.begin(), order.end(), byCreationOrder))
    std::stable_sort(order.begin(), order.end(), byCreationOrder);
  RunCreationPass(order);
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnSceneActivated(scene);
}

// ---- Faults ---------------------------------------------------------------------------------

void Engine::ReportFault(Object* owner, const std::string& operation,
                         const std::string& what) noexcept {
  // Guard calls this from its handlers and is noexcept itself, so an exception escaping from here
  // would end the process.
  try {
    if (auto* c = dynamic_cast<Component*>(owner)) {
      std::string type = c->type_ ? c->type_->name : "Component";
      if (!c->type_ && g_current)
        if (const TypeInfo* t = g_current->registry_->TypeOf(*c)) type = t->name;
      Debug::LogFault(c->gameObject_ ? c->gameObject_->Path() : "?", type, operation, what);
    } else if (auto* g = dynamic_cast<GameObject*>(owner)) {
      Debug::LogFault(g->Path(), "GameObject", operation, what);
    } else if (!owner) {
      // A request made for no object (a kit's start-up) is named by its operation alone.
      Debug::Log("Fault: " + operation + ": " + what);
    } else {
      Debug::LogFault("?", "?", operation, what);
    }
  } catch (...) {
    // Logging must never take the game down.
  }
}

size_t Engine::LiveComponentCount() const { return liveComponents_; }

void Engine::Unlist(Component& c) {
  // Matches what Awaken counted, so liveComponents_ falls once per component however often this is
  // called.
  if (!c.awoken_ || !c.updatable_ || c.unlisted_) return;
  c.unlisted_ = true;
  --liveComponents_;
  if (c.updateIndex_ != Component::kNotListed) {
    // The slot is nulled, not erased, so the indices stored in other components stay right until
    // Step compacts the lists.
    updates_[c.updateIndex_] = nullptr;
    c.updateIndex_ = Component::kNotListed;
  }
  if (c.lateUpdateIndex_ != Component::kNotListed) {
    lateUpdates_[c.lateUpdateIndex_] = nullptr;
    c.lateUpdateIndex_ = Component::kNotListed;
  }
  componentsNeedCompact_ = true;
}

}  // namespace cp
