// Timed routines and delayed calls by name: the part of the engine that resumes component code
// when scaled time has passed. Both follow one rule: a wait that began in frame F resumes in the
// first frame after F whose scaled clock has reached the wait's start plus its duration.
#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/RoutineState.h"

namespace cp {
namespace {
int64_t ToMicroseconds(float seconds) {
  return seconds > 0 ? std::llround(static_cast<double>(seconds) * 1e6) : 0;
}
}  // namespace

void SuspendFor(Routine::promise_type& p, float seconds) {
  const TimeState& t = Engine::Current().Clock();
  p.waitedInFrame = t.frameCount;
  p.resumeAtUs = t.clockUs + ToMicroseconds(seconds);
  p.until = nullptr;
}

void SuspendUntil(Routine::promise_type& p, std::function<bool()> until) {
  const TimeState& t = Engine::Current().Clock();
  p.waitedInFrame = t.frameCount;
  p.resumeAtUs = t.clockUs;
  p.until = std::move(until);
}

// ---- Routines -------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component& owner, const std::string& name, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (tearingDown_ || owner.destroying_ || !owner.gameObject_->activeInHierarchy_) {
    h.destroy();
    Debug::Log("Routine \"" + name + "\" could not be started: " +
               (tearingDown_        ? std::string("the scene is being unloaded")
                : owner.destroying_ ? "\"" + owner.gameObject_->Path() + "\" is being destroyed"
                                    : "\"" + owner.gameObject_->Path() + "\" is inactive"));
    return 0;
  }
  auto state = std::make_unique<RoutineState>();
  state->handle = h;
  state->owner = &owner;
  state->name = name;
  state->id = nextRoutineId_++;
  RoutineState* r = state.get();
  routines_.push_back(std::move(state));
  owner.routines_.push_back(r);
  ResumeRoutine(*r);
  return r->id;
}

void Engine::ResumeRoutine(RoutineState& r) {
  r.running = true;
  r.handle.resume();
  r.running = false;
  auto& promise = r.handle.promise();
  if (promise.error) {
    std::exception_ptr error = std::exchange(promise.error, nullptr);
    Guard(r.owner.Get(), ("routine " + r.name).c_str(), [&] { std::rethrow_exception(error); });
    FinishRoutine(r);
  } else if (r.handle.done()) {
    FinishRoutine(r);
  }
}

void Engine::FinishRoutine(RoutineState& r) {
  if (r.stopped) return;
  r.stopped = true;
  routinesNeedCompact_ = true;
  if (Component* owner = r.owner.Get()) std::erase(owner->routines_, &r);
}

void Engine::StopRoutines(Component& owner, const std::string* name, RoutineId id) {
  // A routine stopped while it runs finishes its current step and is never resumed.
  std::vector<RoutineState*> keep;
  for (RoutineState* r : owner.routines_) {
    bool match = name ? r->name == *name : (id == 0 || r->id == id);
    if (match) {
      r->stopped = true;
      routinesNeedCompact_ = true;
    } else {
      keep.push_back(r);
    }
  }
  owner.routines_.swap(keep);
}

void Engine::RunRoutines() {
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState* r = routines_[i].get();
    if (r->stopped) continue;
    auto& p = r->handle.promise();
    if (time_.frameCount <= p.waitedInFrame) continue;
    if (p.until) {
      bool ready = false;
      bool faulted = true;
      Guard(r->owner.Get(), ("routine " + r->name).c_str(), [&] {
        ready = p.until();
        faulted = false;
      });
      // A condition that faults is part of the routine's step: the routine ends, as it would
      // for a fault in its body, instead of logging the same fault every frame.
      if (faulted) {
        FinishRoutine(*r);
        continue;
      }
      if (!ready) continue;
      p.until = nullptr;
    } else if (time_.clockUs < p.resumeAtUs) {
      continue;
    }
    ResumeRoutine(*r);
  }
  CompactRoutines();
}

void Engine::CompactRoutines() {
  if (!routinesNeedCompact_) return;
  routinesNeedCompact_ = false;
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) {
    if (!r->stopped || r->running) return false;
    r->handle.destroy();
    return true;
  });
}

// ---- Delayed calls --------------------------------------------------------------------------

void Engine::ScheduleCall(Object& target, const std::string& name, float delay,
                          std::function<void()> fn) {
  AddDelayedCall(target, name, delay, std::move(fn), false);
}

void Engine::AddDelayedCall(Object& target, const std::string& name, float delay,
                            std::function<void()> fn, bool destroy) {
  if (tearingDown_) {
    Debug::Log("Delayed call \"" + name + "\" refused: the scene is being unloaded");
    return;
  }
  DelayedCall call;
  call.target = target.Handle();
  call.name = name;
  call.fn = std::move(fn);
  call.dueUs = time_.clockUs + ToMicroseconds(delay);
  call.scheduledFrame = time_.frameCount;
  call.seq = nextCallSeq_++;
  call.destroy = destroy;
  delayed_.push_back(std::move(call));
}

namespace {
// A delayed destroy is not a call by name: only a null name (the target itself is going away)
// matches it, so CancelInvoke() never keeps an object alive that was meant to be destroyed.
bool Matches(bool isDestroy, const std::string& callName, const std::string* name) {
  if (!name) return true;
  if (isDestroy) return false;
  return name->empty() || callName == *name;
}
}  // namespace

void Engine::CancelCalls(const Object& target, const std::string* name) {
  for (auto& call : delayed_)
    if (call.target == target.Handle() && Matches(call.destroy, call.name, name))
      call.cancelled = true;
}

bool Engine::HasCalls(const Object& target, const std::string* name) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& c) {
    return !c.cancelled && c.target == target.Handle() && Matches(c.destroy, c.name, name);
  });
}

void Engine::RunDelayedCalls() {
  std::vector<size_t> due;
  for (size_t i = 0; i < delayed_.size(); ++i) {
    const DelayedCall& c = delayed_[i];
    if (!c.cancelled && time_.frameCount > c.scheduledFrame && time_.clockUs >= c.dueUs)
      due.push_back(i);
  }
  if (due.empty()) {
    // Cancelled calls are dropped here too, so a cancel without any due call does not pile up.
    std::erase_if(delayed_, [](const DelayedCall& c) { return c.cancelled; });
    return;
  }
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    const DelayedCall &x = delayed_[a], &y = delayed_[b];
    return x.dueUs != y.dueUs ? x.dueUs < y.dueUs : x.seq < y.seq;
  });
  // Indexes stay valid while calls run: new calls are appended and nothing is erased until the
  // loop is over. Each function is copied out because the vector may reallocate during the call.
  for (size_t i : due) {
    if (delayed_[i].cancelled) continue;  // cancelled by an earlier call of this frame
    delayed_[i].cancelled = true;
    Object* target = Object::Lookup(delayed_[i].target);
    if (!target) continue;
    std::function<void()> fn = delayed_[i].fn;
    std::string name = delayed_[i].name;
    Guard(target, name.c_str(), fn);
  }
  std::erase_if(delayed_, [](const DelayedCall& c) { return c.cancelled; });
}

}  // namespace cp
