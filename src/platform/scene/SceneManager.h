#pragma once
// Scene loading by name. A load is asynchronous: the old scene stays until the end of a later
// frame, when it is torn down (disable callbacks first while everything exists, then
// destruction) and the new scene starts. A load requested while another is pending is queued;
// all loads that are due complete in one end-of-frame step, in request order.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"

namespace cp {

class Engine;
class Scene;

struct AsyncOperation {
  std::string sceneName;
  bool done = false;
  bool failed = false;  // the scene file was missing or invalid; the old scene stays
  uint64_t requestedFrame = 0;
};

/// The engine's first service: its end-of-frame step switches scenes before any other service
/// ends the frame.
class SceneManager final : public EngineService {
 public:
  explicit SceneManager(Engine& engine);
  /// Starts loading the scene `name` ("assets/scenes/<name>.json"), replacing the current one.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// The name of the active scene.
  static const std::string& ActiveSceneName();

  std::shared_ptr<AsyncOperation> Request(const std::string& name);
  /// Loads `name` at once and starts it (for start-up and tests). Returns false on errors.
  bool LoadNow(const std::string& name);
  /// Called at the end of every frame: completes every pending load requested in an earlier frame.
  void OnFrameEnd() override;
  bool HasPending() const { return !pending_.empty(); }
  /// Called with the name of the scene active after a start or an end-of-frame step that loaded.
  std::function<void(const std::string&)> onSceneChanged;
  /// Called with true just before a scene file is read and built, and with false once that is
  /// over (a large scene can take long: the executable lets a stop signal end the run then).
  std::function<void(bool loading)> onLoading;
  /// Set when a requested scene failed to load (validation errors are in the debug log).
  bool loadFailed = false;

 private:
  bool Complete(AsyncOperation& op, bool report);
  Engine& engine_;
  std::deque<std::shared_ptr<AsyncOperation>> pending_;
};

}  // namespace cp
