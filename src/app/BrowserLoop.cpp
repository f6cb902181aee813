#include "app/BrowserLoop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/device/Screen.h"
#include "platform/packages/AdOverlay.h"
#include "platform/packages/AnalyticsService.h"
#include "platform/packages/ThirdPersonUserInput.h"
#include "platform/present/Presenter.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Text.h"

namespace cp::BrowserLoop {
namespace {

using Clock = std::chrono::steady_clock;

struct State {
  Engine* engine = nullptr;
  Presenter* presenter = nullptr;
  std::filesystem::path prefsFile;
  std::filesystem::file_time_type written{};  // the store's file as last sent to IndexedDB
  Clock::time_point last{};
  // Main-thread work per frame (step and draw), reported every kReportEvery frames.
  double workSeconds = 0;
  int frames = 0;
  std::size_t eventsShown = 0;  // analytics events already written to the page's log
};
constexpr int kReportEvery = 600;

std::filesystem::file_time_type WriteTime(const std::filesystem::path& file) {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(file, ec);
  return ec ? std::filesystem::file_time_type{} : time;
}

void Frame(void* arg) {
  State& s = *static_cast<State*>(arg);
  s.presenter->Pump();  // closing the tab ends the page; there is no quit to act on
  const auto start = Clock::now();
  if (s.presenter->paused()) {  // a hidden tab: no frames, and none counted when it returns
    s.last = start;
    return;
  }
  // A long gap (a background tab) is one ordinary frame, as on a device after a pause.
  const double dt = std::min(std::chrono::duration<double>(start - s.last).count(), 0.1);
  s.last = start;
  s.engine->Step(dt);
  if (s.engine->Scenes().loadFailed) {
    Debug::Log("A scene failed to load; the game stops here.");
    emscripten_cancel_main_loop();
    return;
  }
  // The whole store was committed this frame (one atomic rename): one IndexedDB write holds it.
  if (const auto time = WriteTime(s.prefsFile); time != s.written) {
    s.written = time;
    EM_ASM(Module.persist());
  }
  // The game's analytics events go to the page's log too, one line each, for whoever watches it.
  const auto& events = AnalyticsService::Events();
  if (events.size() < s.eventsShown) s.eventsShown = 0;
  for (; s.eventsShown < events.size(); ++s.eventsShown)
    Debug::Log("Event: " + events[s.eventsShown].name);
  s.workSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  if (++s.frames % kReportEvery == 0) {
    char line[96];
    std::snprintf(line, sizeof line, "Frames: %d, main-thread work %.2f ms a frame", s.frames,
                  1000.0 * s.workSeconds / kReportEvery);
    Debug::Log(line);
    s.workSeconds = 0;
  }
}

State g_state;

// The first active object, depth-first in scene order, that the player steers.
GameObject* FindPlayer(const std::vector<std::unique_ptr<GameObject>>& objects) {
  for (const auto& object : objects) {
    if (!object->activeInHierarchy()) continue;
    if (object->GetComponent<ThirdPersonUserInput>()) return object.get();
    if (GameObject* found = FindPlayer(object->children())) return found;
  }
  return nullptr;
}

}  // namespace

// What the page's own test reads to play by touch, as a player reads the screen: where an object
// is shown (fractions of the canvas from its top-left corner) and whether a tap there reaches it,
// whether it is active, where it stands and which way its camera looks (for steering the
// joystick), and the joystick's reach.
// "@advert-close" names the close button of the full-screen advert that is up, "@player" the
// character the joystick walks. Read-only.
extern "C" EMSCRIPTEN_KEEPALIVE const char* checkpoint_probe(const char* path) {
  static std::string out;
  out = "{}";
  if (!g_state.engine || !path) return out.c_str();
  GameObject* object = nullptr;
  if (std::string(path) == "@advert-close") {
    if (GameObject* panel = AdOverlay::FullScreenPanel())
      for (const auto& child : panel->children())
        if (child->name == "Close" && child->activeInHierarchy()) object = child.get();
  } else if (std::string(path) == "@player") {
    object = FindPlayer(g_state.engine->ActiveScene().roots());
  } else {
    object = g_state.engine->Find(path);
  }
  if (!object) return out.c_str();
  const float w = static_cast<float>(std::max(1, Screen::width()));
  const float h = static_cast<float>(std::max(1, Screen::height()));
  const Vec3 at = object->transform().position();
  char text[256];
  int n = std::snprintf(text, sizeof text, "{\"active\":%s,\"x\":%.3f,\"z\":%.3f",
                        object->activeInHierarchy() ? "true" : "false", at.x, at.z);
  Vec2 centre;
  if (EventSystem::ScreenCenterOf(*object, centre)) {
    // Whether a finger at the centre reaches it now: not while a cover lies on top of it or its
    // panel lets touches through (as a menu panel does while it opens).
    const GameObject* hit = EventSystem::Current().Raycast(centre);
    n += std::snprintf(text + n, sizeof text - n, ",\"sx\":%.4f,\"sy\":%.4f,\"tappable\":%s",
                       centre.x / w, 1.0f - centre.y / h,
                       hit && hit->IsSelfOrBelow(*object) ? "true" : "false");
  }
  if (auto* stick = object->GetComponent<OnScreenJoystick>())
    n += std::snprintf(text + n, sizeof text - n, ",\"radius\":%.4f", stick->ScreenRadius() / h);
  if (auto* input = object->GetComponent<ThirdPersonUserInput>())
    if (Transform* view = input->cameraTransform.Get()) {
      const Vec3 f = view->rotation().Rotate({0, 0, 1});
      n += std::snprintf(text + n, sizeof text - n, ",\"fx\":%.4f,\"fz\":%.4f", f.x, f.z);
    }
  std::snprintf(text + n, sizeof text - n, "}");
  out = text;
  if (auto* label = object->GetComponent<Text>()) {  // the label's text, quotes and all escaped
    out.pop_back();
    out += ",\"text\":\"";
    for (const char c : label->text) {
      if (c == '"' || c == '\\') out += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    out += "\"}";
  }
  return out.c_str();
}

void Run(Engine& engine, Presenter& presenter, std::filesystem::path prefsFile) {
  // Lives as long as the page: the browser calls Frame after main has returned.
  State& state = g_state;
  state.engine = &engine;
  state.presenter = &presenter;
  state.prefsFile = std::move(prefsFile);
  state.written = WriteTime(state.prefsFile);
  state.last = Clock::now();
  // 0: the browser's own refresh rate; true: main's stack (the engine) stays as it is.
  emscripten_set_main_loop_arg(Frame, &state, 0, true);
  std::abort();  // not reached: the call above does not return
}

}  // namespace cp::BrowserLoop
#endif
