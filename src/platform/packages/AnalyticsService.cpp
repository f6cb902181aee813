/*
 * Simulates an analytics kit around one process-wide state that opens in stages.
 * CheckAndFixDependenciesAsync stamps the start time and frame and joins the engine's services,
 * OnFrameEnd settles the result and hands it to the continuation, and DefaultApp then opens the
 * gate that LogEvent tests. Until that gate opens, events are only counted as dropped; afterwards
 * they go to memory first and then to Append.
 */
#include "platform/packages/AnalyticsService.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/packages/AdNetworkSettings.h"
#include "platform/storage/AssetDatabase.h"

namespace cp {
namespace {
using Status = AnalyticsService::DependencyStatus;
constexpr const char* kLogFile = "analytics.jsonl";
// A run logs a few events per level; the bound only protects memory in endless runs.
constexpr size_t kMaxEvents = 100000;

// A pending dependency check finishes at the end of a frame, so while one is under way the
// state takes part in the engine's frame as a service.
struct ServiceState final : EngineService {
  bool checkStarted = false;
  bool checkDone = false;
  Status status = Status::Unavailable;
  double checkTime = 0;
  unsigned long long checkFrame = 0;
  double checkSeconds = 0.25;
  bool checkFails = false;
  std::function<void(Status)> continuation;
  bool inEngine = false;
  bool available = false;
  bool writeFailed = false;
  int dropped = 0;
  std::vector<AnalyticsService::Event> events;

  void OnFrameEnd() override;
};

ServiceState& State() {
  static ServiceState state;
  return state;
}
// Kept outside ServiceState, so the assignment in Reset cannot rewind it and successive runs get
// different numbers.
uint64_t& SessionCounter() {
  static uint64_t session = 1;
  return session;
}
std::filesystem::path& Directory() {
  static std::filesystem::path directory;
  return directory;
}

// Once checkDone is set, later frames return at once, so the result is delivered a single time per
// run.
void ServiceState::OnFrameEnd() {
  if (!checkStarted || checkDone || !AdNetworkWorkDone(checkTime, checkFrame, checkSeconds)) return;
  // Result and flag are stored before the continuation runs, so it can call DefaultApp directly.
  checkDone = true;
  status = checkFails ? Status::Unavailable : Status::Available;
  // The continuation is the game's code; whatever it does wrong must not end the frame.
  auto next = std::move(continuation);
  // A moved-from function has unspecified content, hence the explicit null. Running the local copy
  // also lets the continuation call Reset without destroying itself mid-call.
  continuation = nullptr;
  if (next) Engine::Guard(nullptr, "analytics dependency check", [&] { next(status); });
}

void ReadCheckSettings(ServiceState& s) {
  std::string error;
  const nlohmann::json* settings = Engine::Current().Assets().Settings("analytics", error);
  if (!settings) return;
  // A value of the wrong type keeps the default, and a negative delay becomes 0, so -2 waits no
  // longer than 0 does.
  if (auto it = settings->find("dependencyCheckSeconds"); it != settings->end() && it->is_number())
    s.checkSeconds = std::max(0.0, it->get<double>());
  if (auto it = settings->find("dependencyCheckFails"); it != settings->end() && it->is_boolean())
    s.checkFails = it->get<bool>();
}

void Append(const AnalyticsService::Event& e) {
  ServiceState& s = State();
  if (Directory().empty() || s.writeFailed) return;
  nlohmann::ordered_json line = {{"event", e.name}, {"time", e.time}, {"frame", e.frame}};
  const std::filesystem::path file = Directory() / kLogFile;
  std::ofstream out(file, std::ios::app | std::ios::binary);
  // A name that is not valid UTF-8 is written with replacement characters, never refused.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushed before the test, because a buffered write may fail only when it reaches the file.
  out.flush();
  if (!out) {
    // Said once: the game goes on and later events stay in memory only.
    s.writeFailed = true;
    Debug::Log("AnalyticsService: cannot write " + file.string() +
               "; events are kept in memory only");
  }
}
}  // namespace

void AnalyticsService::SetDataDirectory(const std::filesystem::path& directory) {
  Directory() = directory;
  // Lifts the stop left by an earlier write failure, so the next event tries the file again.
  State().writeFailed = false;
}

const std::filesystem::path& AnalyticsService::DataDirectory() { return Directory(); }

void AnalyticsService::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> continuation) {
  ServiceState& s = State();
  if (s.checkStarted) return;
  Engine& engine = Engine::Current();
  s.checkStarted = true;
  s.checkTime = engine.Clock().realTime;
  s.checkFrame = engine.Clock().frameCount;
  s.continuation = std::move(continuation);
  ReadCheckSettings(s);
  // Reset clears this flag with the rest, so the next run's check registers the state again.
  if (!s.inEngine) {
    engine.AddService(&s);
    s.inEngine = true;
  }
}

bool AnalyticsService::DependencyCheckStarted() { return State().checkStarted; }

void AnalyticsService::DefaultApp() {
  ServiceState& s = State();
  if (!s.checkDone) throw std::runtime_error("the analytics dependency check has not completed");
  if (s.status != DependencyStatus::Available)
    throw std::runtime_error("the analytics service's dependencies are not available");
  s.available = true;
}

bool AnalyticsService::Available() { return State().available; }

void AnalyticsService::LogEvent(const std::string& name) {
  ServiceState& s = State();
  if (!s.available) {
    ++s.dropped;
    return;
  }
  Event e;
  e.name = name;
  // Without an engine the event is still logged, with time and frame left at 0.
  if (Engine* engine = Engine::CurrentOrNull()) {
    e.time = engine->Clock().realTime;
    e.frame = engine->Clock().frameCount;
  }
  // Dropping the older half in one go keeps the costly shift rare: at 100000 events the first
  // 50000 go and this one becomes number 50001. Lines already written to the file stay.
  if (s.events.size() >= kMaxEvents)
    s.events.erase(s.events.begin(), s.events.begin() + kMaxEvents / 2);
  s.events.push_back(e);
  Append(e);
}

const std::vector<AnalyticsService::Event>& AnalyticsService::Events() { return State().events; }

int AnalyticsService::DroppedEvents() { return State().dropped; }

uint64_t AnalyticsService::Session() { return SessionCounter(); }

// A continuation still waiting for its result is discarded uncalled.
void AnalyticsService::Reset() {
  ++SessionCounter();
  State() = ServiceState{};
}

}  // namespace cp
