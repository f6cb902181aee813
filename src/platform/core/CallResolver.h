#pragma once
// Builds the calls of a timeline signal or an animation event when they fire, with the same
// rules as the event lists of scene data ({"target": path, "call": "Type.Operation", "arg": …}).
// Paths name objects of the running scenes; "." names the object the call belongs to (the bound
// object of a signal track, the animator's object). What cannot be resolved is logged, one line
// per problem, and left out.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/core/FieldCodec.h"

namespace cp {

class CallResolver final : public LoadContext {
 public:
  /// `self` is what "." names; `what` starts every log line ("Timeline \"x\" signal at 2 s").
  CallResolver(GameObject* self, std::string what);
  /// The calls of `calls` (a JSON list of persistent calls) resolved now; problems are logged.
  EventList Resolve(const nlohmann::json& calls);

  void Error(const std::string& message) override;
  Object* ResolveObject(const std::string& path) override;
  std::shared_ptr<const Asset> LoadAsset(std::type_index type, const std::string& path) override;
  const TypeRegistry& Registry() const override;

 private:
  Ref<GameObject> self_;
  std::string what_;
};

}  // namespace cp
